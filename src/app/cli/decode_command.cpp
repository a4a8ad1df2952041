// "vistrel-cli decode": replays a captured byte stream through the same receiver, dispatcher and
// decoders as a live link, prints the console lines it produces and can write the main window's
// board as JSON. No poll is sent, so every status and answer frame is accepted whatever its
// request identifier.
//
// The input is read and fed in chunks, so a replay of any length (a day of a unit at full line
// speed is about 1 GB) runs in constant memory: the consoles keep their last 6000 lines and the
// printed lines go out in large blocks. A summary line on stderr ends the replay.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/console_echo.h"
#include "common/cp1250.h"
#include "common/format.h"
#include "link/capture_file.h"
#include "link/command_line.h"
#include "session/monitor_session.h"

namespace vistrel::cli {
namespace {

constexpr const char* kUsage =
    "usage: vistrel-cli decode [FILE|-] [--identity TEXT] [--board OUT.json] [--quiet] [+MVRQTZLKHWNEXDPAY] [+ACC3D]\n"
    "\n"
    "Feeds a captured byte stream (FILE, or standard input for - or no FILE) through the\n"
    "program's receiver and decoders and prints the lines the consoles show (SYS, TXT) and\n"
    "the unit's identification (ID), as \"vistrel-cli monitor\" does live. A capture of any\n"
    "length is read in chunks; a summary (bytes, frames, bad frames, events, seconds, MB/s)\n"
    "goes to standard error at the end. FILE is a capture file (\"vistrel-cli monitor --capture\")\n"
    "or plain raw bytes; a damaged capture is decoded up to the damage, then reported as an error.\n"
    "  --identity TEXT   the unit's identification text, as if it had been received first\n"
    "  --board OUT.json  write the main window's controls after the stream, as JSON\n"
    "  --quiet           print no console lines: only the board and the summary\n"
    "  +MVRQTZLKHWNEXDPAY, +ACC3D, +GPSCMD  the program's start-up switches\n";

// How much of the input is read and fed at a time, and how much output is gathered before it is
// written.
constexpr size_t kChunkBytes = 1 << 20;
constexpr size_t kOutputBlock = 1 << 20;

struct DecodeArgs {
  std::string input;
  bool inputGiven = false;
  bool identityGiven = false;
  std::string identity;
  std::string boardFile;
  bool quiet = false;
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
    } else if (a == "--quiet") {
      out.quiet = true;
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

// Standard output gathered into large blocks; written when a block is full and at the end.
class BlockOutput {
 public:
  explicit BlockOutput(std::FILE* out) : out_(out) { buffer_.reserve(kOutputBlock + 4096); }
  ~BlockOutput() { flush(); }
  void line(const char* prefix, const std::string& text) {
    buffer_ += prefix;
    buffer_ += text;
    buffer_ += '\n';
    if (buffer_.size() >= kOutputBlock) flush();
  }
  void flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  std::string buffer_;
};

// Prints the lines appended to both consoles from now on, through the block output.
void echoConsolesTo(Consoles& consoles, BlockOutput& out) {
  auto echo = [&out](ConsoleModel& model, const char* prefix) {
    QObject::connect(&model, &ConsoleModel::appended, &model, [&model, &out, prefix](int first, int count) {
      const auto& lines = model.lines();
      for (int i = first; i < first + count && i >= 0 && static_cast<size_t>(i) < lines.size(); ++i)
        out.line(prefix, lines[static_cast<size_t>(i)]);
    });
  };
  echo(consoles.system(), "SYS ");
  echo(consoles.texts(), "TXT ");
}

int runDecode(const std::vector<std::string>& args) {
  if (wantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  DecodeArgs d;
  if (const std::string error = parseArgs(args, d); !error.empty()) return cliError(error);
  std::FILE* in = d.input == "-" ? stdin : std::fopen(d.input.c_str(), "rb");
  if (!in) return cliError("cannot read " + d.input + ": no such file or no access");
  struct InputCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, InputCloser> closeInput(in == stdin ? nullptr : in);

  RecordingMessageSink boxes;
  MonitorSessionOptions options;
  options.messages = &boxes;
  options.switches = d.switches;
  options.exeDir = ExeDir();
  options.watchDevices = false;
  MonitorSession session(options);
  session.start();
  BlockOutput out(stdout);
  if (!d.quiet) echoConsolesTo(session.consoles(), out);

  std::string lastIdentity;
  session.link().identification().addIdentifiedHook([&lastIdentity, &out, quiet = d.quiet](const DeviceIdentity& unit) {
    if (unit.text == lastIdentity) return;
    lastIdentity = unit.text;
    if (!quiet) out.line("ID ", cp1250ToUtf8(unit.text));
  });
  if (d.identityGiven) session.link().identification().HandleIdentification(utf8ToCp1250(d.identity));

  session.link().dispatcher().setAcceptAnyRequestId(true);
  FrameReceiver& receiver = session.link().receiver();
  const auto started = std::chrono::steady_clock::now();
  uint64_t total = 0;
  bool readError = false;
  std::string captureError;
  // A capture file is recognised by its first line; anything else is a plain stream of raw bytes.
  std::vector<uint8_t> first(kCaptureMagicSize);
  size_t firstSize = 0;
  while (firstSize < first.size()) {
    const size_t n = std::fread(first.data() + firstSize, 1, first.size() - firstSize, in);
    if (n == 0) break;
    firstSize += n;
  }
  first.resize(firstSize);
  if (looksLikeCapture(first)) {
    CaptureReader reader(fileCaptureSource(in, std::move(first)));
    if (!reader.readHeader()) {
      captureError = reader.error();
    } else {
      CaptureChunk chunk;
      CaptureReader::Next next;
      while ((next = reader.next(chunk)) == CaptureReader::Next::Chunk) {
        receiver.feed(std::span<const uint8_t>(chunk.bytes.data(), chunk.bytes.size()));
        total += chunk.bytes.size();
      }
      // What came before the damage has been decoded; the board and summary still follow.
      if (next == CaptureReader::Next::Error) captureError = reader.error();
    }
    readError = std::ferror(in) != 0;
  } else {
    receiver.feed(std::span<const uint8_t>(first.data(), first.size()));
    total += first.size();
    std::vector<uint8_t> chunk(kChunkBytes);
    while (!std::feof(in) && !std::ferror(in)) {
      const size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
      receiver.feed(std::span<const uint8_t>(chunk.data(), n));
      total += n;
      if (n < chunk.size()) break;
    }
    readError = std::ferror(in) != 0;
  }
  out.flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (readError) return cliError("cannot read " + d.input);

  if (!d.boardFile.empty()) {
    std::ofstream file(d.boardFile, std::ios::binary | std::ios::trunc);
    file << session.mainBoard().toJson() << '\n';
    file.close();
    if (!file) return cliError("cannot write the board file " + d.boardFile);
  }
  // The summary: what the stream held and how fast it was decoded.
  const DispatchStats& stats = session.link().dispatcher().stats();
  std::fprintf(stderr, "decode: %llu bytes, %u frames, %llu bad frames, %llu events, %.2f s, %.1f MB/s\n",
               static_cast<unsigned long long>(total), stats.frames,
               static_cast<unsigned long long>(receiver.badFrames() + stats.frameErrors),
               static_cast<unsigned long long>(session.events().count()), seconds,
               seconds > 0 ? static_cast<double>(total) / 1e6 / seconds : 0.0);
  if (!captureError.empty()) return cliError(d.input + ": " + captureError);
  return 0;
}

const CliCommandRegistrar kRegistrar({"decode", "replay a captured byte stream through the decoders", &runDecode});

}  // namespace
}  // namespace vistrel::cli
