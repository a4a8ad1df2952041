// "vistrel-cli monitor": connects to a unit the way the main window does (the same link manager,
// supervision and decoders), prints every console line as it appears and the link state changes,
// and can capture every received byte to a file for a later "vistrel-cli decode".
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/console_echo.h"
#include "common/cp1250.h"
#include "common/format.h"
#include "link/capture_file.h"
#include "link/command_line.h"
#include "link/link_board.h"
#include "session/monitor_session.h"

namespace vistrel::cli {
namespace {

// Printed to stdout for --help; any argument starting with '+' is passed on as a start-up switch.
constexpr const char* kUsage =
    "usage: vistrel-cli monitor PORT [--capture FILE] [--seconds N] [+MVRQTZLKHWNEXDPAY] [+ACC3D]\n"
    "\n"
    "Connects like the main window's connect button and prints what the consoles show:\n"
    "  SYS line    a line of the system console (events, frame errors)\n"
    "  TXT line    a line of the text console (the unit's own text lines)\n"
    "  ID text     the unit's identification, when it changes\n"
    "  LINK state  the link state when it changes: the warning text (\"Brak polaczenia !!!\"),\n"
    "              OK while the line is open and the warning hidden, - while no line is open\n"
    "  END ...     frames counted and status polls sent, when the monitor ends\n"
    "\n"
    "PORT is what the port box takes: a serial device (/dev/ttyUSB0, ttyS0), a USB adapter\n"
    "description, a TCP port number for remote mode (the unit dials in), or a demonstration\n"
    "model name (RE-600, QT-625, ...).\n"
    "  --capture FILE  record every received byte to the capture file FILE, time-stamped, for\n"
    "                  \"vistrel-cli decode\"\n"
    "  --seconds N     end after N seconds (default: run until Ctrl+C)\n"
    "  +MVRQTZLKHWNEXDPAY, +ACC3D, +GPSCMD  the program's start-up switches\n";

// Message boxes of the link: kept while connecting (a refused port becomes the error line),
// printed as "MSG" lines afterwards.
class CliMessages : public MessageSink {
 public:
  // Flattens line breaks to spaces so each box becomes one output line, and answers with the
  // request's own default so no box waits for a user.
  MessageAnswer show(const MessageRequest& request) override {
    std::string text = request.text;
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
    if (collecting) {
      // While collecting, boxes are joined with single spaces, e.g. "A" then "B\nC" gives "A B C".
      collected += (collected.empty() ? "" : " ") + text;
    } else {
      printLine(stdout, "MSG ", text);
    }
    return request.defaultAnswer;
  }
  bool collecting = false;
  std::string collected;
};

// Parsed command line: seconds stays -1 when --seconds is absent, which runMonitor reads as
// running until quit, and switches keep their leading '+'.
struct MonitorArgs {
  std::string port;
  std::string capture;
  double seconds = -1;
  std::vector<std::string> switches;
};

// Parses the arguments; returns an error text, empty on success.
std::string parseArgs(const std::vector<std::string>& args, MonitorArgs& out) {
  // Arguments may come in any order, e.g. "ttyUSB0 --seconds 2.5 +ACC3D" yields port ttyUSB0,
  // seconds 2.5 and switches {"+ACC3D"}; the first error ends parsing.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--capture" || a == "--seconds") {
      if (i + 1 >= args.size()) return a + " needs a value";
      const std::string& v = args[++i];
      if (a == "--capture") {
        out.capture = v;
        continue;
      }
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      // strtod must consume the whole value, so "10s" and "" fail, and nan, inf, zero, negatives
      // and values above 1e7 are refused.
      if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(s) || s <= 0 || s > 1e7) {
        return "--seconds needs a positive number, got '" + v + "'";
      }
      out.seconds = s;
    } else if (!a.empty() && a[0] == '+') {
      out.switches.push_back(a);
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option '" + a + "' (try vistrel-cli monitor --help)";
    } else if (out.port.empty()) {
      out.port = a;
    } else {
      return "more than one PORT given ('" + out.port + "' and '" + a + "')";
    }
  }
  if (out.port.empty()) return "monitor needs a PORT (try vistrel-cli monitor --help)";
  return {};
}

int runMonitor(const std::vector<std::string>& args) {
  if (wantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  MonitorArgs m;
  if (const std::string error = parseArgs(args, m); !error.empty()) return cliError(error);

  // The capture names the unit by the port it is reached through; the identification itself
  // arrives in the captured bytes.
  CaptureWriter captureWriter;
  CaptureWriter* capture = nullptr;
  if (!m.capture.empty()) {
    std::string error;
    // Opening the capture before the session means a bad FILE ends with status 2 before any port
    // is touched.
    if (!captureWriter.open(m.capture, {m.port, kProgramVersion, captureStartTimeNow()}, error)) return cliError(error);
    capture = &captureWriter;
  }

  CliMessages messages;
  MonitorSessionOptions options;
  options.messages = &messages;
  options.switches = m.switches;
  options.exeDir = ExeDir();
  MonitorSession session(options);
  // What start-up reports (a missing vehicle database) is a note, not part of the monitor's output.
  messages.collecting = true;
  session.start();
  messages.collecting = false;
  const std::string startNote = messages.collected;
  messages.collected.clear();
  echoConsoles(session.consoles(), stdout);

  std::string lastIdentity;
  // Prints ID only when the identification text differs from the last one printed, converted from
  // CP1250 to UTF-8.
  session.link().identification().addIdentifiedHook([&lastIdentity](const DeviceIdentity& unit) {
    if (unit.text == lastIdentity) return;
    lastIdentity = unit.text;
    printLine(stdout, "ID ", cp1250ToUtf8(unit.text));
  });
  if (capture) {
    session.link().receivedBytesTap = [capture,
                                       started = std::chrono::steady_clock::now()](std::span<const uint8_t> bytes) {
      // Milliseconds since the tap was installed, clamped at UINT32_MAX (about 49.7 days) so the
      // cast cannot wrap.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
      capture->write(static_cast<uint32_t>(std::min<int64_t>(ms.count(), UINT32_MAX)), bytes);
    };
  }

  messages.collecting = true;
  // Collecting again means a box raised by a refused port becomes the error reason below instead
  // of a MSG line.
  session.connectPort(m.port);
  messages.collecting = false;
  Board& link = session.linkBoard();
  // An unchecked connect button after connectPort counts as a failed open: the capture is closed
  // and the run ends with status 2.
  if (!link.get(link_controls::kConnectButton).checked) {
    if (capture) capture->close();
    std::string reason = messages.collected;
    if (reason.empty()) {
      std::error_code ec;
      // Without a message the reason comes from the device path: "/dev/ttyUSB0" is checked as
      // given, "ttyUSB0" with kDevicePrefix in front; PORT is never empty here because parseArgs
      // requires it.
      const std::string path = m.port[0] == '/' ? m.port : kDevicePrefix + m.port;
      reason = std::filesystem::exists(path, ec) ? "it does not open (in use by another program?)" : "no such device";
    }
    return cliError("cannot open port " + m.port + ": " + reason);
  }
  if (!startNote.empty()) std::fprintf(stderr, "vistrel-cli: %s\n", startNote.c_str());

  std::string linkState;
  // A shown warning's text wins; otherwise the line is open when a transport is set and, for
  // remote TCP, a client has dialled in; LINK is printed only when this string changes.
  auto reportLinkState = [&] {
    const Control& warning = link.get(link_controls::kWarning);
    LinkManager& lm = session.link();
    const bool lineOpen = lm.transport() != LinkTransport::None &&
                          (lm.transport() != LinkTransport::TcpRemote || lm.tcpServer().hasClient());
    const std::string state = warning.visible ? warning.text : (lineOpen ? "OK" : "-");
    if (state == linkState) return;
    linkState = state;
    printLine(stdout, "LINK ", state);
  };

  QuitOnSignals quitOnSignals;
  QTimer tick;
  // Each tick drives the session, then samples the link, so a LINK change appears at most one tick
  // late.
  QObject::connect(&tick, &QTimer::timeout, [&] {
    session.tick();
    reportLinkState();
  });
  tick.start(MonitorSession::kTickIntervalMs);
  // E.g. --seconds 2.5 quits the event loop after 2500 ms.
  if (m.seconds > 0) QTimer::singleShot(static_cast<int>(m.seconds * 1000), [] { QCoreApplication::quit(); });
  QCoreApplication::exec();

  tick.stop();
  // The tap is cleared before disconnecting and closing, so bytes arriving during shutdown are not
  // written to the capture.
  session.link().receivedBytesTap = nullptr;
  session.disconnect();
  if (capture && !capture->close())
    std::fprintf(stderr, "vistrel-cli: writing the capture file %s failed\n", m.capture.c_str());
  // Read after disconnect, so the counts cover the whole run.
  printLine(stdout, "END ", strPrintf("frames=%u polls=%u", session.link().frameTotal(), session.link().pollsSent()));
  return 0;
}

// Makes the command known by name, with its one-line summary for the top-level usage list.
const CliCommandRegistrar kRegistrar({"monitor", "connect to a unit and print its consoles as they fill", &runMonitor});

}  // namespace
}  // namespace vistrel::cli
