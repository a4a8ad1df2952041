// A program started by an end-to-end test (vistrel-cli, vistrel-sim) in the background, with its
// output split into lines; it is ended (terminated, then killed) when the test ends.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vistrel::test {

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

class Child {
 public:
  Child(const QString& program, const QStringList& args) {
    p_.setProcessChannelMode(QProcess::SeparateChannels);
    p_.start(program, args);
    p_.waitForStarted(5000);
  }
  ~Child() {
    if (p_.state() == QProcess::NotRunning) return;
    p_.terminate();
    if (!p_.waitForFinished(3000)) p_.kill();
    p_.waitForFinished(1000);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits for the end; false when it did not end in time (it is then killed).
  bool finish(int ms) {
    if (p_.waitForFinished(ms)) return true;
    p_.kill();
    p_.waitForFinished(1000);
    return false;
  }
  int exitCode() const { return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1; }
  // Everything the program printed on its standard output so far.
  std::string out() {
    if (p_.state() == QProcess::Running) p_.waitForReadyRead(200);
    out_ += p_.readAllStandardOutput().toStdString();
    return out_;
  }
  std::vector<std::string> outLines() { return splitLines(out()); }
  std::string err() { return p_.readAllStandardError().toStdString(); }

 private:
  QProcess p_;
  std::string out_;
};

}  // namespace vistrel::test
