// Shared by "vistrel-cli monitor" and "vistrel-cli decode": prints every console line as it
// appears ("SYS " for the system console, "TXT " for the text console), and ends the event loop
// on Ctrl+C or a termination signal.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "link/console.h"

namespace vistrel::cli {

inline void printLine(std::FILE* out, const std::string& prefix, const std::string& line) {
  std::fprintf(out, "%s%s\n", prefix.c_str(), line.c_str());
  std::fflush(out);
}

// Prints the lines appended to both consoles from now on.
inline void echoConsoles(Consoles& consoles, std::FILE* out) {
  auto echo = [out](ConsoleModel& model, const char* prefix) {
    QObject::connect(&model, &ConsoleModel::appended, &model, [&model, out, prefix](int first, int count) {
      const auto& lines = model.lines();
      for (int i = first; i < first + count && i >= 0 && static_cast<size_t>(i) < lines.size(); ++i) {
        printLine(out, prefix, lines[static_cast<size_t>(i)]);
      }
    });
  };
  echo(consoles.system(), "SYS ");
  echo(consoles.texts(), "TXT ");
}

// Quits the application's event loop on SIGINT or SIGTERM (the handler only writes a byte to a
// socket the loop watches, which is safe in a signal handler).
class QuitOnSignals {
 public:
  QuitOnSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds()) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fds()[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  ~QuitOnSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  static int* fds() {
    static int pair[2] = {-1, -1};
    return pair;
  }
  static void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(fds()[1], &c, 1);
  }
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vistrel::cli
