// A main window over a session for the GUI tests: offscreen, a temporary settings file, no timer
// (tests tick by hand), no vehicle database, message boxes recorded instead of shown.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "common/messages.h"
#include "monitor/board_binder.h"
#include "monitor/tform1.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"
#include "support/temp_dir.h"

namespace vistrel::test {

class MonitorWindow {
 public:
  explicit MonitorWindow(std::string settingsPath, std::vector<std::string> switches = {}, bool startTimer = false) {
    MonitorSessionOptions options;
    options.messages = &messages;
    options.switches = std::move(switches);
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    session = std::make_unique<MonitorSession>(std::move(options));
    TForm1Options formOptions;
    formOptions.settingsPath = std::move(settingsPath);
    formOptions.startTimer = startTimer;
    form = std::make_unique<TForm1>(*session, formOptions);
    form->show();
    settle();
  }

  // Lets queued board flushes and layout run.
  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    form->mainBinder().flush();
    form->linkBinder().flush();
    QCoreApplication::processEvents();
  }

  template <class W = QWidget>
  W* widget(const char* name) {
    return form->findChild<W*>(QString::fromLatin1(name));
  }
  // Whether the widget is shown as far as its own state goes (independent of its window).
  bool shown(const char* name) { return !widget(name)->isHidden(); }

  // Waits until `done` holds, processing events, for at most `ms`.
  static bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  RecordingMessageSink messages;
  std::unique_ptr<MonitorSession> session;
  std::unique_ptr<TForm1> form;
};

// The unit simulator on a pseudo-terminal for the end-to-end window tests: started with the given
// switches (after "--pty"), its pty path read from its first output line, killed when the test ends.
class SimulatorOnPty {
 public:
  SimulatorOnPty() = default;
  SimulatorOnPty(const SimulatorOnPty&) = delete;
  SimulatorOnPty& operator=(const SimulatorOnPty&) = delete;
  ~SimulatorOnPty() {
    process_.kill();
    process_.waitForFinished(2000);
  }
  // Starts it; false (with the reason in `error`) when it did not start or named no pty.
  bool start(const QStringList& switches, std::string& error) {
    process_.setProgram(QString::fromUtf8(VISTREL_BINARY_DIR "/vistrel-sim"));
    process_.setArguments(QStringList{"--pty"} + switches);
    process_.start();
    if (!process_.waitForStarted(3000)) return error = "vistrel-sim did not start", false;
    if (!MonitorWindow::waitFor([&] { return process_.canReadLine(); }, 3000))
      return error = "no pty path from vistrel-sim", false;
    pty_ = QString::fromUtf8(process_.readLine()).trimmed();
    if (!pty_.startsWith("/dev/")) return error = "not a pty path: " + pty_.toStdString(), false;
    return true;
  }
  const QString& pty() const { return pty_; }

 private:
  QProcess process_;
  QString pty_;
};

}  // namespace vistrel::test
