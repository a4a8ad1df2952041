// "vistrel-cli config": the configuration window's core without a window. Reads a unit's
// configuration into a profile, writes a profile to a unit, compares two profiles and prints a
// profile's summary text, through the same session, protocol, populate and write assembly as the
// window, printing every console line as "monitor" prints it.
#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/console_echo.h"
#include "common/clock.h"
#include "common/cp1250.h"
#include "common/unit_time.h"
#include "config/config_profile.h"
#include "config/config_service.h"
#include "config/config_summary.h"
#include "link/command_line.h"
#include "link/link_board.h"
#include "session/monitor_session.h"

namespace vistrel::cli {
namespace {

// Exit codes of "config", matching the table at the end of the usage text; kExitUnit is also
// returned when the event loop ends on a signal before any outcome was recorded.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;    // bad arguments, or the write was not confirmed
constexpr int kExitUnit = 2;     // the unit refused, gave bad data, did not answer or cannot be reached
constexpr int kExitProfile = 3;  // a profile that cannot be read, written or used for this unit
constexpr int kExitForm = 4;     // "Blad ustawienia danych w formularzu"
constexpr int kExitPlace = 5;    // "Blad danych odczytu": values without a place in the form

constexpr const char* kUsage =
    "usage: vistrel-cli config read PORT [-o FILE] [--timeout N] [switches]\n"
    "       vistrel-cli config write PORT FILE [--yes] [--timeout N] [switches]\n"
    "       vistrel-cli config diff FILE_A FILE_B\n"
    "       vistrel-cli config summary FILE [switches]\n"
    "\n"
    "read     connects like the main window (PORT as in 'vistrel-cli monitor'), waits for the unit\n"
    "         to identify itself, reads its configuration in three stages and saves it as a profile\n"
    "         (-o FILE, default GPS<serial>_<time>.konfig.txt in the current directory)\n"
    "write    reads the unit's configuration first, puts the profile into the form, prints what\n"
    "         changes key by key, asks for the confirmations (--yes answers OK) and writes it\n"
    "diff     prints the keys whose values differ between two profiles\n"
    "summary  prints the summary text of a profile, as the window would describe it\n"
    "\n"
    "Output lines: SYS/TXT console lines, ID the unit's identification, STATUS the window's status\n"
    "line each time it changes, ASK a confirmation and ANSWER its answer, DIFF a changed key,\n"
    "SAVED the profile written. --timeout N ends waiting after N seconds (default 30).\n"
    "switches: +MVRQTZLKHWNEXDPAY (service mode), +ACC3D, +GPSCMD\n"
    "\n"
    "exit codes: 0 read or written; 1 usage, or the write was not confirmed; 2 the unit refused,\n"
    "gave bad data or no answer; 3 bad or unreadable profile; 4 the form could not supply a value\n"
    "(\"Blad ustawienia danych w formularzu\"); 5 the read completed but some values have no place\n"
    "in the form (\"Blad danych odczytu\"; the profile is still saved)\n";

// Filled by parseArgs: action is the first plain word and positional holds the words after it.
// timeout is in seconds and becomes the deadline timer's milliseconds in LiveRun::run.
struct ConfigArgs {
  std::string action;
  std::vector<std::string> positional;
  std::string out;
  bool yes = false;
  double timeout = 30;
  std::vector<std::string> switches;
};

// Returns kExitUsage (1) rather than going through cliError, which returns 2, so that bad
// arguments keep the code this command's usage text promises.
int usageError(const std::string& message) {
  std::fprintf(stderr, "vistrel-cli: %s\n", message.c_str());
  return kExitUsage;
}

// Line breaks become spaces so that a multi-line box text stays on one MSG or ASK line; "a\r\nb"
// becomes "a  b", with two spaces.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Message boxes: questions (OK/Cancel) are asked on the terminal or answered by --yes; other
// boxes are printed as MSG lines (kept while connecting, where a refused port becomes the error).
class TerminalMessages : public MessageSink {
 public:
  explicit TerminalMessages(bool yes) : yes_(yes) {}
  // A box without OK/Cancel is either gathered into collected or printed, and it returns its own
  // default answer. A question is answered OK by --yes or by an accepted reply on a terminal; when
  // stdin is not a terminal it is answered Cancel, so a piped run never confirms a write.
  MessageAnswer show(const MessageRequest& request) override {
    const std::string text = oneLine(request.text);
    if (request.buttons != MessageButtons::OkCancel) {
      if (collecting) {
        // Gathered texts are joined with a single space, with none before the first.
        collected += (collected.empty() ? "" : " ") + text;
      } else {
        printLine(stdout, "MSG ", text);
      }
      return request.defaultAnswer;
    }
    printLine(stdout, "ASK ", text);
    MessageAnswer answer = MessageAnswer::Cancel;
    if (yes_) {
      answer = MessageAnswer::Ok;
    } else if (::isatty(STDIN_FILENO)) {
      std::fprintf(stdout, "OK? [t/N] ");
      std::fflush(stdout);
      std::string reply;
      std::getline(std::cin, reply);
      // Only these exact replies mean OK; an empty line, "n" or anything else leaves the answer at
      // Cancel.
      if (reply == "t" || reply == "T" || reply == "tak" || reply == "y" || reply == "yes" || reply == "ok" ||
          reply == "OK") {
        answer = MessageAnswer::Ok;
      }
    }
    printLine(stdout, "ANSWER ", answer == MessageAnswer::Ok ? "OK" : "Cancel");
    return answer;
  }
  // Callers set collecting around session start and port connection so the boxes shown then become
  // the start note or the reason a port did not open, instead of MSG lines.
  bool collecting = false;
  std::string collected;

 private:
  bool yes_;
};

// Returns an error text, or an empty string when the arguments fit the action. An option that
// takes a value consumes the next argument, and a lone "-" counts as a word. For example, "read
// PORT -o x.txt" gives action "read", positional {PORT} and out "x.txt".
std::string parseArgs(const std::vector<std::string>& args, ConfigArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output" || a == "--timeout") {
      if (i + 1 >= args.size()) return a + " needs a value";
      const std::string& v = args[++i];
      if (a == "--timeout") {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        // The whole value must parse: "10s" stops strtod at the 's' and is refused, as are 0,
        // negatives, infinities and NaN. The 1e6 ceiling keeps timeout * 1000 (at most 1e9) within
        // an int for the deadline timer.
        if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(s) || s <= 0 || s > 1e6) {
          return "--timeout needs a positive number of seconds, got '" + v + "'";
        }
        out.timeout = s;
      } else {
        out.out = v;
      }
    } else if (a == "--yes") {
      out.yes = true;
    } else if (!a.empty() && a[0] == '+') {
      out.switches.push_back(a);
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option '" + a + "' (try vistrel-cli config --help)";
    } else if (out.action.empty()) {
      out.action = a;
    } else {
      out.positional.push_back(a);
    }
  }
  // The number of positional words each action takes; 0 marks an unknown or missing action.
  const size_t needed = out.action == "read"      ? 1
                        : out.action == "write"   ? 2
                        : out.action == "diff"    ? 2
                        : out.action == "summary" ? 1
                                                  : 0;
  if (needed == 0)
    return out.action.empty() ? "config needs read, write, diff or summary (try --help)"
                              : "unknown config action '" + out.action + "' (try --help)";
  if (out.positional.size() != needed) return "config " + out.action + ": wrong number of arguments (try --help)";
  if (!out.out.empty() && out.action != "read") return "-o is for config read";
  if (out.yes && out.action != "write") return "--yes is for config write";
  return {};
}

// A file name part made of the serial number's letters and digits only.
std::string safeName(const std::string& text) {
  // Any byte that is not an ASCII letter or digit becomes '_', including bytes of 0x80 and above;
  // "AB-12 3" gives "AB_12_3", and an empty serial gives "unknown".
  std::string s;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    s += ok ? c : '_';
  }
  return s.empty() ? "unknown" : s;
}

// Prints the summary one line at a time and drops a CR before each LF, so CRLF text comes out with
// plain newlines. A final LF adds no empty line, because the loop stops once start reaches the
// size.
void printSummary(const std::string& summary) {
  size_t start = 0;
  while (start < summary.size()) {
    size_t lf = summary.find('\n', start);
    if (lf == std::string::npos) lf = summary.size();
    std::string line = summary.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::printf("%s\n", line.c_str());
    start = lf + 1;
  }
  std::fflush(stdout);
}

// --- diff and summary: no unit ---------------------------------------------------------------

int runDiff(const ConfigArgs& a) {
  // Both profiles are loaded before anything is printed; either failing gives exit 3, with the
  // error printed by the comma expression in the return.
  const ProfileLoad before = loadProfile(a.positional[0]);
  if (!before.ok) return std::fprintf(stderr, "vistrel-cli: %s\n", before.error.c_str()), kExitProfile;
  const ProfileLoad after = loadProfile(a.positional[1]);
  if (!after.ok) return std::fprintf(stderr, "vistrel-cli: %s\n", after.error.c_str()), kExitProfile;
  // Prints nothing when the profiles agree, unlike write, which prints "DIFF none".
  for (const KeyDifference& d : diffConfigs(before.profile.record, after.profile.record)) {
    printLine(stdout, "DIFF ", d.key + ": " + d.before + " -> " + d.after);
  }
  return kExitOk;
}

// Builds a session without a port or device watching only to obtain the form and board. Every box
// stays collected and is never printed. The summary is printed even when some values have no place
// in the form; only the exit code then becomes 5.
int runSummary(const ConfigArgs& a) {
  const ProfileLoad loaded = loadProfile(a.positional[0]);
  if (!loaded.ok) return std::fprintf(stderr, "vistrel-cli: %s\n", loaded.error.c_str()), kExitProfile;
  TerminalMessages messages(false);
  messages.collecting = true;
  MonitorSessionOptions options;
  options.messages = &messages;
  options.switches = a.switches;
  options.exeDir = ExeDir();
  options.watchDevices = false;
  MonitorSession session(options);
  session.start();
  ConfigService& config = session.config();
  const ConfigUnit unit = profileUnit(loaded.profile, session.switches().ServiceMode);
  config.form().Show(unit);
  const int errors = PopulateFromProfile(config.form(), loaded.profile, unit);
  printSummary(BuildConfigSummary(config.board()));
  if (errors > 0) {
    std::fprintf(stderr, "vistrel-cli: %d value(s) have no place in the form (Blad danych odczytu)\n", errors);
    return kExitPlace;
  }
  return kExitOk;
}

// --- read and write: a live unit --------------------------------------------------------------

class LiveRun {
 public:
  // A null toWrite means read; otherwise the profile is written after a read. Both references must
  // outlive run(), as runConfig's locals do.
  LiveRun(const ConfigArgs& args, const ConfigProfile* toWrite) : args_(args), toWrite_(toWrite), messages_(args.yes) {}

  int run() {
    MonitorSessionOptions options;
    options.messages = &messages_;
    options.switches = args_.switches;
    options.exeDir = ExeDir();
    MonitorSession session(options);
    session_ = &session;
    // Boxes raised while the session starts are kept as a note and printed only once the port has
    // opened, so a failed connection reports just its own reason.
    messages_.collecting = true;
    session.start();
    messages_.collecting = false;
    const std::string startNote = messages_.collected;
    messages_.collected.clear();
    echoConsoles(session.consoles(), stdout);

    ConfigService& config = session.config();
    // The configuration service's boxes, such as the write confirmations, go through the same
    // terminal sink, so they appear as ASK and ANSWER lines.
    config.setMessages(&messages_);
    ConfigProtocol& protocol = config.protocol();
    // A status text is printed only when it differs from the previous one, so repeated updates
    // make a single STATUS line.
    protocol.statusShown = [this](const std::string& text) {
      if (text == lastStatus_) return;
      lastStatus_ = text;
      printLine(stdout, "STATUS ", text);
    };
    // evaluate is queued on the event loop rather than called here, so it runs after this callback
    // and the protocol's own steps have returned.
    protocol.finished = [this](int) { QTimer::singleShot(0, [this] { evaluate(); }); };

    std::string lastIdentity;
    // ID is printed only when the identification text changes. Only the first identification moves
    // from WaitIdentity to Reading and opens the configuration; later ones change no phase.
    session.link().identification().addIdentifiedHook([this, &lastIdentity](const DeviceIdentity& unit) {
      if (unit.text != lastIdentity) {
        lastIdentity = unit.text;
        printLine(stdout, "ID ", cp1250ToUtf8(unit.text));
      }
      if (phase_ != Phase::WaitIdentity) return;
      phase_ = Phase::Reading;
      // After the identification frame has been handled completely.
      QTimer::singleShot(0, [this] { session_->config().show(); });
    });

    messages_.collecting = true;
    session.connectPort(args_.positional[0]);
    messages_.collecting = false;
    // Whether the port opened is read from the connect button's checked state on the link board,
    // as the main window shows it.
    if (!session.linkBoard().get(link_controls::kConnectButton).checked) {
      const std::string reason = messages_.collected.empty() ? "it does not open" : messages_.collected;
      std::fprintf(stderr, "vistrel-cli: cannot open port %s: %s\n", args_.positional[0].c_str(), reason.c_str());
      return kExitUnit;
    }
    if (!startNote.empty()) std::fprintf(stderr, "vistrel-cli: %s\n", startNote.c_str());

    QuitOnSignals quitOnSignals;
    QTimer timer;
    int ticks = 0;
    // One 100 ms timer drives both clocks, so the session ticks every 200 ms.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // The configuration window's 100 ms timer; every second tick the main window's 200 ms one.
      protocol.ConfigTimerTick();
      if (++ticks % 2 == 0) session.tick();
    });
    timer.start(100);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [this] {
      std::fprintf(stderr, "vistrel-cli: %s\n",
                   phase_ == Phase::WaitIdentity ? "the unit did not identify itself in time" : "no end in time");
      done(kExitUnit);
    });
    // For example, --timeout 30 gives 30000 ms. On expiry the message depends on whether the unit
    // ever identified itself.
    deadline.start(static_cast<int>(args_.timeout * 1000));
    QCoreApplication::exec();
    timer.stop();
    session.disconnect();
    session_ = nullptr;
    // exitCode_ is still -1 when exec() ended through QuitOnSignals rather than through done().
    return exitCode_ < 0 ? kExitUnit : exitCode_;  // ended by a signal: nothing completed
  }

 private:
  enum class Phase { WaitIdentity, Reading, Writing, Done };

  // The first outcome wins: once the phase is Done, later deadline or evaluate calls change
  // nothing.
  void done(int code) {
    if (phase_ == Phase::Done) return;
    phase_ = Phase::Done;
    exitCode_ = code;
    QCoreApplication::quit();
  }

  // After each end of an exchange (once the protocol has finished its own steps).
  void evaluate() {
    // session_ is null after run() has returned, so an evaluate still queued then does nothing.
    if (!session_) return;
    ConfigProtocol& protocol = session_->config().protocol();
    if (phase_ == Phase::Reading) {
      // Nothing is decided between read stages. Failure is declared only when no exchange is
      // pending and the last result is below 1.
      if (protocol.ConfigLoaded()) {
        readCompleted();
      } else if (!protocol.exchange().pending() && protocol.lastResult() < 1) {
        done(kExitUnit);
      }
    } else if (phase_ == Phase::Writing) {
      const int result = protocol.lastResult();
      // After a write, kResultWriteOk maps to 0, kResultFormError to 4 and any other result to 2.
      done(result == kResultWriteOk ? kExitOk : result == kResultFormError ? kExitForm : kExitUnit);
    }
  }

  void readCompleted() {
    ConfigService& config = session_->config();
    ConfigProtocol& protocol = config.protocol();
    const DeviceIdentity& id = session_->identity();
    if (!toWrite_) {
      ConfigProfile profile;
      profile.record = protocol.CurrentConfig();
      profile.modelLetter = config.unit().modelLetter;
      profile.firmware = std::string(id.firmwareText());
      profile.serial = id.serial();
      profile.timeStamp = fileTimeStamp(systemClock().localNow());
      profile.rpmDivider = protocol.RpmDividerInEffect();
      // Without -o the name is built from the serial and time stamp; serial "12-34" gives
      // "GPS12_34_<stamp>.konfig.txt" in the current directory.
      const std::string path =
          args_.out.empty() ? "GPS" + safeName(profile.serial) + "_" + profile.timeStamp + ".konfig.txt" : args_.out;
      std::string error;
      if (!saveProfile(path, profile, &error)) {
        std::fprintf(stderr, "vistrel-cli: cannot save the profile: %s\n", error.c_str());
        return done(kExitProfile);
      }
      printLine(stdout, "SAVED ", path);
      // Values without a place in the form still leave the profile saved; only the exit code
      // becomes 5.
      return done(protocol.lastReadHadPlaceErrors() ? kExitPlace : kExitOk);
    }

    const ConfigUnit unit = config.unit();
    // A profile for another model letter is refused before anything is written; a letter of 0 is
    // printed as '?'.
    if (toWrite_->modelLetter != unit.modelLetter) {
      std::fprintf(stderr, "vistrel-cli: the profile is for model '%c', the unit is model '%c'; nothing written\n",
                   toWrite_->modelLetter ? toWrite_->modelLetter : '?', unit.modelLetter ? unit.modelLetter : '?');
      return done(kExitProfile);
    }
    // Here a value without a place aborts the write with exit 3, whereas summary reports the same
    // case as 5.
    const int errors = PopulateFromProfile(config.form(), *toWrite_, unit);
    if (errors > 0) {
      std::fprintf(stderr,
                   "vistrel-cli: %d value(s) of the profile have no place in the form (Blad danych odczytu); "
                   "nothing written\n",
                   errors);
      return done(kExitProfile);
    }
    // Compares the configuration just read with the profile, so the DIFF lines show what the write
    // would change; an empty difference still goes on to write.
    const auto differences = diffConfigs(protocol.CurrentConfig(), toWrite_->record);
    for (const KeyDifference& d : differences) printLine(stdout, "DIFF ", d.key + ": " + d.before + " -> " + d.after);
    if (differences.empty()) printLine(stdout, "DIFF ", "none");
    // The phase is set before StartConfigWrite, so any finish it triggers is evaluated as a write.
    // If afterwards no write is active and the result is not a form error, the confirmation was
    // declined and the run ends with 1.
    phase_ = Phase::Writing;
    protocol.StartConfigWrite();
    if (phase_ == Phase::Writing && protocol.activeOperation() != ConfigProtocol::Operation::Write &&
        protocol.lastResult() != kResultFormError) {
      std::fprintf(stderr, "vistrel-cli: the write was not confirmed; nothing written\n");
      done(kExitUsage);
    }
  }

  const ConfigArgs& args_;
  const ConfigProfile* toWrite_;
  TerminalMessages messages_;
  MonitorSession* session_ = nullptr;
  Phase phase_ = Phase::WaitIdentity;
  int exitCode_ = -1;
  std::string lastStatus_;
};

// Help is checked before parsing, so "--help" works with any other arguments. A write loads its
// profile before the port is touched, so an unreadable file fails with 3 and no connection.
int runConfig(const std::vector<std::string>& args) {
  if (wantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  ConfigArgs a;
  if (const std::string error = parseArgs(args, a); !error.empty()) return usageError(error);
  if (a.action == "diff") return runDiff(a);
  if (a.action == "summary") return runSummary(a);
  if (a.action == "read") return LiveRun(a, nullptr).run();
  const ProfileLoad loaded = loadProfile(a.positional[1]);
  if (!loaded.ok) {
    std::fprintf(stderr, "vistrel-cli: %s\n", loaded.error.c_str());
    return kExitProfile;
  }
  return LiveRun(a, &loaded.profile).run();
}

// The static registrar adds "config" to the command list when the program is loaded.
const CliCommandRegistrar kRegistrar({"config", "read, write, compare and describe a unit's configuration",
                                      &runConfig});

}  // namespace
}  // namespace vistrel::cli
