// vistrel-sim: a QT- family tracking unit in software, for trying the program out without a unit
// and for end-to-end tests. Wires the unit's behaviour, the fault shaper and the transport onto
// the Qt event loop.
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>

#include "common/clock.h"
#include "sim/command_log.h"
#include "sim/faults.h"
#include "sim/options.h"
#include "sim/sim_unit.h"
#include "sim/transport.h"

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vistrel::sim;
  const ParseResult parsed = parseSimArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vistrel-sim: %s\n", parsed.error.c_str());
    return 2;
  }
  SimOptions o = parsed.options;
  if (o.help) {
    std::fputs(kSimUsage, stdout);
    return 0;
  }

  QCoreApplication app(argc, argv);
  QElapsedTimer clock;
  clock.start();
  auto now = [&clock] { return static_cast<double>(clock.nsecsElapsed()) / 1e9; };
  o.unit.unixStart = vistrel::systemClock().unixNow();

  // SIGINT and SIGTERM end the event loop, so the link file is removed on the way out.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  std::signal(SIGPIPE, SIG_IGN);
  QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

  OutputShaper shaper(o.faults, o.unit.seed ^ 0x9E3779B9u);
  std::unique_ptr<Transport> transport;
  std::unique_ptr<SimUnit> unit;
  QTimer pump;
  pump.setSingleShot(true);

  auto schedulePump = [&] {
    const double due = shaper.nextDue();
    if (due < 0) return;
    const int ms = static_cast<int>((due - now()) * 1000);
    if (!pump.isActive()) pump.start(std::max(0, ms));
  };
  QObject::connect(&pump, &QTimer::timeout, [&] {
    const std::vector<uint8_t> bytes = shaper.take(now());
    if (!bytes.empty()) transport->write(bytes);
    schedulePump();
  });

  // The log of received commands, flushed line by line so that a reader sees each at once.
  std::FILE* commandFile = nullptr;
  if (!o.logCommands.empty()) {
    commandFile = std::fopen(o.logCommands.c_str(), "a");
    if (!commandFile) {
      std::fprintf(stderr, "vistrel-sim: cannot open %s for the command log\n", o.logCommands.c_str());
      return 1;
    }
  }
  CommandLog commandLog([commandFile](const std::string& line) {
    if (!commandFile) return;
    std::fprintf(commandFile, "%s\n", line.c_str());
    std::fflush(commandFile);
  });

  TransportEvents events;
  events.received = [&](std::span<const uint8_t> bytes) {
    if (o.logCommands.empty()) {
      unit->feed(bytes);
      return;
    }
    // Byte by byte, so raw and framed commands are logged in the order they came.
    for (size_t i = 0; i < bytes.size(); ++i) {
      commandLog.feed(bytes.subspan(i, 1));
      unit->feed(bytes.subspan(i, 1));
    }
  };
  events.connectionReset = [&] {
    commandLog.reset();
    unit->connectionReset();
    shaper.clear();
  };
  events.note = [](const std::string& text) { std::fprintf(stderr, "vistrel-sim: %s\n", text.c_str()); };
  events.path = [](const std::string& path) {
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
  };

  unit = std::make_unique<SimUnit>(o.profile, o.unit, [&](std::vector<uint8_t> bytes, Traffic traffic) {
    const double t = now();
    if (o.faults.silentAt(t)) return;
    if (traffic == Traffic::Unsolicited && !transport->ready()) return;
    shaper.push(std::move(bytes), traffic, t);
    schedulePump();
  });
  unit->commandReceived = [&commandLog](std::string_view text) { commandLog.command(text); };
  if (!o.configItems.empty()) unit->config().applyWrite(o.configItems);
  if (!o.configDump.empty()) {
    // Written whole to a new file and renamed, so a reader never sees half an image.
    auto dump = [path = o.configDump](const ConfigImage& image) {
      const std::string temporary = path + ".new";
      std::FILE* f = std::fopen(temporary.c_str(), "w");
      if (!f) {
        std::fprintf(stderr, "vistrel-sim: cannot write %s\n", temporary.c_str());
        return;
      }
      const std::string text = image.dumpText();
      const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
      if (std::fclose(f) == 0 && ok) std::rename(temporary.c_str(), path.c_str());
    };
    unit->configChanged = dump;
    dump(unit->config());
  }

  if (o.pty) {
    transport = std::make_unique<PtyTransport>(o.linkPath, events);
  } else {
    transport = std::make_unique<DialTransport>(o.dialHost, o.dialPort, events);
  }
  std::string error;
  if (!transport->start(&error)) {
    std::fprintf(stderr, "vistrel-sim: %s\n", error.c_str());
    return 1;
  }

  // The unit's own rhythm: the vehicle moves, lines and frames fall due, hang-ups come.
  double nextHangup = o.faults.hangupAfter > 0 ? o.faults.hangupAfter : -1;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const double t = now();
    unit->advance(t);
    if (nextHangup >= 0 && t >= nextHangup) {
      transport->hangup();
      nextHangup = o.faults.hangupEvery > 0 ? t + o.faults.hangupEvery : -1;
    }
  });
  tick.start(o.unit.rate > 0 ? 10 : 50);

  if (o.exitAfter >= 0) QTimer::singleShot(static_cast<int>(o.exitAfter * 1000), &app, &QCoreApplication::quit);

  const int rc = app.exec();
  transport.reset();  // closes the line and removes the link
  if (commandFile) std::fclose(commandFile);
  return rc;
}
