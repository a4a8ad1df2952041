// "vistrel-cli decode": replays a captured byte stream through the same receiver, dispatcher and
// decoders as a live link, prints the console lines it produces and can write the main window's
// board as JSON. No poll is sent, so every status and answer frame is accepted whatever its
// request identifier.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/console_echo.h"
#include "common/cp1250.h"
#include "link/command_line.h"
#include "session/monitor_session.h"

namespace vistrel::cli {
namespace {

constexpr const char* kUsage =
    "usage: vistrel-cli decode [FILE|-] [--identity TEXT] [--board OUT.json] [+MVRQTZLKHWNEXDPAY] [+ACC3D]\n"
    "\n"
    "Feeds a captured byte stream (FILE, or standard input for - or no FILE) through the\n"
    "program's receiver and decoders and prints the lines the consoles show (SYS, TXT) and\n"
    "the unit's identification (ID), as \"vistrel-cli monitor\" does live.\n"
    "  --identity TEXT   the unit's identification text, as if it had been received first\n"
    "  --board OUT.json  write the main window's controls after the stream, as JSON\n"
    "  +MVRQTZLKHWNEXDPAY, +ACC3D, +GPSCMD  the program's start-up switches\n";

// The largest capture read (a day of a unit at full line speed is about 1 GB; replays are shorter).
constexpr uint64_t kMaxCaptureBytes = 512ull * 1024 * 1024;

struct DecodeArgs {
  std::string input;
  bool inputGiven = false;
  bool identityGiven = false;
  std::string identity;
  std::string boardFile;
  std::vector<std::string> switches;
};

std::string parseArgs(const std::vector<std::string>& args, DecodeArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--identity" || a == "--board") {
      if (i + 1 >= args.size()) return a + " needs a value";
      if (a == "--identity") {
        out.identity = args[++i];
        out.identityGiven = true;
      } else {
        out.boardFile = args[++i];
        if (out.boardFile.empty()) return "--board needs a file name";
      }
    } else if (!a.empty() && a[0] == '+') {
      out.switches.push_back(a);
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option '" + a + "' (try vistrel-cli decode --help)";
    } else if (!out.inputGiven) {
      out.input = a;
      out.inputGiven = true;
    } else {
      return "more than one input given ('" + out.input + "' and '" + a + "')";
    }
  }
  if (!out.inputGiven || out.input.empty()) out.input = "-";
  return {};
}

// Reads the whole input; returns an error text, empty on success.
std::string readInput(const std::string& name, std::vector<uint8_t>& bytes) {
  std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!in) return "cannot read " + name + ": no such file or no access";
  uint8_t buf[65536];
  std::string error;
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, in);
    bytes.insert(bytes.end(), buf, buf + n);
    if (bytes.size() > kMaxCaptureBytes) {
      error = name + ": capture larger than 512 MB";
      break;
    }
    if (n < sizeof buf) {
      if (std::ferror(in)) error = "cannot read " + name;
      break;
    }
  }
  if (in != stdin) std::fclose(in);
  return error;
}

int runDecode(const std::vector<std::string>& args) {
  if (wantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  DecodeArgs d;
  if (const std::string error = parseArgs(args, d); !error.empty()) return cliError(error);
  std::vector<uint8_t> bytes;
  if (const std::string error = readInput(d.input, bytes); !error.empty()) return cliError(error);

  RecordingMessageSink quiet;
  MonitorSessionOptions options;
  options.messages = &quiet;
  options.switches = d.switches;
  options.exeDir = ExeDir();
  options.watchDevices = false;
  MonitorSession session(options);
  session.start();
  echoConsoles(session.consoles(), stdout);

  std::string lastIdentity;
  session.link().identification().addIdentifiedHook([&lastIdentity](const DeviceIdentity& unit) {
    if (unit.text == lastIdentity) return;
    lastIdentity = unit.text;
    printLine(stdout, "ID ", cp1250ToUtf8(unit.text));
  });
  if (d.identityGiven) session.link().identification().HandleIdentification(utf8ToCp1250(d.identity));

  session.link().dispatcher().setAcceptAnyRequestId(true);
  session.link().receiver().feed(bytes);

  if (!d.boardFile.empty()) {
    std::ofstream out(d.boardFile, std::ios::binary | std::ios::trunc);
    out << session.mainBoard().toJson() << '\n';
    out.close();
    if (!out) return cliError("cannot write the board file " + d.boardFile);
  }
  return 0;
}

const CliCommandRegistrar kRegistrar({"decode", "replay a captured byte stream through the decoders", &runDecode});

}  // namespace
}  // namespace vistrel::cli
