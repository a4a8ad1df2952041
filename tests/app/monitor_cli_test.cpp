// End to end: "vistrel-cli monitor" against vistrel-sim over a pseudo-terminal and over TCP, with
// the simulator's line faults (silence, damaged bytes, a pulled cable), and "vistrel-cli decode"
// replaying the monitor's capture. Each test runs a few seconds of real link time.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/capture_file.h"
#include "support/child_process.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::Child;
using test::splitLines;
using test::TempDir;
using test::waitUntil;

const QString kCli = QStringLiteral(VISTREL_BINARY_DIR "/vistrel-cli");
const QString kSim = QStringLiteral(VISTREL_BINARY_DIR "/vistrel-sim");

struct CliRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string err;
};

// Runs vistrel-cli to its end within timeoutMs (30 s by default), keeping stdout as lines and
// stderr as one string; a hang is reported but the run is still returned.
CliRun runCli(const QStringList& args, int timeoutMs = 30000) {
  Child c(kCli, args);
  CliRun r;
  EXPECT_TRUE(c.finish(timeoutMs)) << "vistrel-cli " << args.join(' ').toStdString() << " did not end";
  r.exitCode = c.exitCode();
  r.lines = c.outLines();
  r.err = c.err();
  return r;
}

// A simulator on a pseudo-terminal behind the link path; the link exists once it is ready.
std::unique_ptr<Child> startPtySim(const std::string& link, QStringList extra) {
  // Fixed --seed and --exit-after values come first and the case's extra arguments are appended
  // after them, so a case can add --model or a fault option.
  QStringList args{"--pty", "--link", QString::fromStdString(link), "--seed", "5", "--exit-after", "60"};
  args << extra;
  auto sim = std::make_unique<Child>(kSim, args);
  // The link path exists as a symlink only once the simulator is ready; waitUntil polls for it for
  // up to 5000 ms.
  EXPECT_TRUE(waitUntil([&] { return std::filesystem::is_symlink(link); }, 5000)) << "the simulator did not start";
  return sim;
}

// The lines the consoles and the identification produced (what a replay must reproduce).
std::vector<std::string> consoleLines(const std::vector<std::string>& lines) {
  // Keeps only SYS, TXT and ID lines, in order, dropping LINK, END and other status lines so a
  // replay can be compared with the live run.
  std::vector<std::string> out;
  for (const auto& l : lines) {
    if (l.rfind("SYS ", 0) == 0 || l.rfind("TXT ", 0) == 0 || l.rfind("ID ", 0) == 0) out.push_back(l);
  }
  return out;
}

size_t countPrefix(const std::vector<std::string>& lines, const std::string& prefix, size_t from = 0) {
  size_t n = 0;
  // Each matching line adds the bool true, that is 1; from lets a count start after an earlier
  // index.
  for (size_t i = from; i < lines.size(); ++i) n += lines[i].rfind(prefix, 0) == 0;
  return n;
}

// Returns lines.size() when the line is absent, so callers test with EXPECT_LT against the size;
// from chains searches, e.g. a lost link after LINK OK.
size_t indexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  return lines.size();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// The "polls=" figure of the END line, -1 without one.
int pollsSent(const std::vector<std::string>& lines) {
  for (const auto& l : lines) {
    const size_t at = l.find("polls=");
    // Only an END line counts; stoi reads the digits after the six characters of polls= and stops
    // at the first non-digit, so "END frames=12 polls=40 x" gives 40.
    if (l.rfind("END ", 0) == 0 && at != std::string::npos) return std::stoi(l.substr(at + 6));
  }
  return -1;
}

uint16_t freePort() {
  QTcpServer probe;
  // Listening on port 0 lets the system pick a free port; the probe closes it on return, and a
  // failed listen gives 0, which the tests assert against.
  probe.listen(QHostAddress::Any, 0);
  return probe.serverPort();
}

TEST(MonitorCli, ShowsTheUnitOnAPtyAndDecodeReplaysTheCapture) {
  TempDir dir;
  const std::string link = dir.file("unit");
  const std::string capture = dir.file("capture.bin");
  const std::string board = dir.file("board.json");
  auto sim = startPtySim(link, {"--model", "R"});

  const CliRun mon =
      runCli({"monitor", QString::fromStdString(link), "--seconds", "6", "--capture", QString::fromStdString(capture)});
  ASSERT_EQ(mon.exitCode, 0) << mon.err;
  const std::string all = joined(mon.lines);
  // Exactly one identification line, beginning with the model R simulator's identity fields.
  EXPECT_EQ(countPrefix(mon.lines, "ID RE-627:3.55:+48600123456:100123:"), 1u) << all;
  EXPECT_GE(countPrefix(mon.lines, "SYS * "), 1u) << all;  // event lines
  EXPECT_NE(all.find(":EVENT: alarm wejscia 1"), std::string::npos) << all;
  EXPECT_GE(countPrefix(mon.lines, "TXT "), 1u) << all;  // the unit's text lines
  EXPECT_LT(indexOf(mon.lines, "LINK OK"), mon.lines.size()) << all;
  // The END summary must be the very last line, after every console line.
  EXPECT_EQ(mon.lines.back().rfind("END frames=", 0), 0u) << all;

  std::ifstream head(capture, std::ios::binary);
  std::string firstLine, unitLine;
  std::getline(head, firstLine);
  std::getline(head, unitLine);
  // The capture starts with kCaptureMagic (its newline is stripped by getline, hence the one added
  // back) and then a unit: line naming the link path.
  EXPECT_EQ(firstLine + "\n", kCaptureMagic) << "the monitor writes a capture file";
  EXPECT_EQ(unitLine, "unit: " + link);
  const CliRun dec = runCli({"decode", QString::fromStdString(capture), "--board", QString::fromStdString(board)});
  ASSERT_EQ(dec.exitCode, 0) << dec.err;
  // Replaying the capture must give the same console lines in the same order as the live monitor.
  EXPECT_EQ(consoleLines(dec.lines), consoleLines(mon.lines));

  std::ifstream in(board);
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const QJsonObject controls = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  // A missing control or text field gives an empty string, so the fuel probe checks catch an unset
  // label as well as a blank one.
  auto text = [&](const char* name) { return controls.value(name).toObject().value("text").toString().toStdString(); };
  EXPECT_EQ(text("Label120"), "RE-627");        // model name
  EXPECT_EQ(text("Label122"), "3.55");          // firmware
  EXPECT_EQ(text("Label110"), "100123");        // serial number
  EXPECT_EQ(text("Label125"), "[ Test   83]");  // the vehicle of the unit's CAN vehicle code
  EXPECT_EQ(text("Label151"), "7150kg");        // axle 1 load from the CAN block
  EXPECT_FALSE(text("Label194").empty());       // fuel probe 1
  EXPECT_NE(text("Label194"), " ");
}

TEST(MonitorCli, ShowsTheUnitThatDialsIntoRemoteMode) {
  const uint16_t port = freePort();
  ASSERT_NE(port, 0);
  // The monitor is started before the simulator so its port is listening when the unit dials
  // 127.0.0.1.
  Child mon(kCli, {"monitor", QString::number(port), "--seconds", "6"});
  Child sim(kSim, {"--dial", QString("127.0.0.1:%1").arg(port), "--seed", "6", "--exit-after", "60"});
  ASSERT_TRUE(mon.finish(30000));
  EXPECT_EQ(mon.exitCode(), 0) << mon.err();
  const auto lines = mon.outLines();
  const std::string all = joined(lines);
  // The dialled-in unit identifies as a different model, RE-600.
  EXPECT_EQ(countPrefix(lines, "ID RE-600:"), 1u) << all;
  EXPECT_GE(countPrefix(lines, "SYS * "), 1u) << all;
  EXPECT_GE(countPrefix(lines, "TXT "), 1u) << all;
}

TEST(MonitorCli, SilentUnitIsShownLostWhilePollingGoesOn) {
  TempDir dir;
  const std::string link = dir.file("unit");
  auto sim = startPtySim(link, {"--silence-after", "4"});
  const CliRun mon = runCli({"monitor", QString::fromStdString(link), "--seconds", "10"});
  ASSERT_EQ(mon.exitCode, 0) << mon.err;
  const std::string all = joined(mon.lines);
  size_t identified = 0;
  while (identified < mon.lines.size() && mon.lines[identified].rfind("ID ", 0) != 0) ++identified;
  ASSERT_LT(identified, mon.lines.size()) << all;  // the unit answered before falling silent
  const size_t lost = indexOf(mon.lines, "LINK Brak polaczenia !!!", identified);
  EXPECT_LT(lost, mon.lines.size()) << all;
  // Once lost, the link must not report OK again for the rest of the run.
  EXPECT_EQ(countPrefix(mon.lines, "LINK OK", lost), 0u) << all;
  EXPECT_GE(pollsSent(mon.lines), 3) << all;  // polling went on after the unit fell silent
}

TEST(MonitorCli, DamagedLineDecodesWhatArrivesIntactWithoutCrashing) {
  TempDir dir;
  const std::string heavy = dir.file("heavy");
  const std::string light = dir.file("light");
  const std::string capture = dir.file("heavy.bin");
  // Heavy damage: hardly a frame survives; nothing may crash and a replay sees the same.
  auto simHeavy = startPtySim(heavy, {"--corrupt", "5", "--split", "--garbage"});
  // Light damage with more traffic: the frames that arrive intact are decoded.
  auto simLight = startPtySim(light, {"--corrupt", "0.5", "--split", "--garbage", "--rate", "5"});
  // Both monitors run side by side for 6 seconds, each against its own simulator.
  Child monHeavy(
      kCli, {"monitor", QString::fromStdString(heavy), "--seconds", "6", "--capture", QString::fromStdString(capture)});
  Child monLight(kCli, {"monitor", QString::fromStdString(light), "--seconds", "6"});
  ASSERT_TRUE(monHeavy.finish(30000));
  ASSERT_TRUE(monLight.finish(30000));

  EXPECT_EQ(monHeavy.exitCode(), 0) << monHeavy.err();
  const auto heavyLines = monHeavy.outLines();
  ASSERT_FALSE(heavyLines.empty());
  // Reaching the END line shows the heavy run finished without crashing.
  EXPECT_EQ(heavyLines.back().rfind("END ", 0), 0u) << joined(heavyLines);
  const CliRun dec = runCli({"decode", QString::fromStdString(capture)});
  EXPECT_EQ(dec.exitCode, 0) << dec.err;
  // Even from a capture of damaged bytes the replay must match the live console lines.
  EXPECT_EQ(consoleLines(dec.lines), consoleLines(heavyLines));

  EXPECT_EQ(monLight.exitCode(), 0) << monLight.err();
  const auto lightLines = monLight.outLines();
  EXPECT_GE(countPrefix(lightLines, "SYS * "), 1u) << joined(lightLines);
}

TEST(MonitorCli, PulledCableIsReconnectedByItself) {
  TempDir dir;
  const std::string link = dir.file("unit");
  auto sim = startPtySim(link, {"--hangup-after", "3"});
  const CliRun mon = runCli({"monitor", QString::fromStdString(link), "--seconds", "9"});
  ASSERT_EQ(mon.exitCode, 0) << mon.err;
  const std::string all = joined(mon.lines);
  // Search order: the first LINK OK, then the first loss after it, then a new LINK OK and at least
  // one event line after the loss.
  const size_t ok = indexOf(mon.lines, "LINK OK");
  const size_t lost = indexOf(mon.lines, "LINK Brak polaczenia !!!", ok);
  ASSERT_LT(lost, mon.lines.size()) << all;
  EXPECT_LT(indexOf(mon.lines, "LINK OK", lost), mon.lines.size()) << all;  // answering again
  EXPECT_GE(countPrefix(mon.lines, "SYS * ", lost), 1u) << all;
  EXPECT_GE(sim->outLines().size(), 2u);  // the simulator printed the new slave
}

TEST(MonitorCli, DecodeTakesTheIdentityGivenAndWritesTheBoard) {
  TempDir dir;
  const std::string empty = dir.file("empty.bin");
  // An empty capture: the only output is the ID line built from --identity, and the board takes
  // the serial from it.
  std::ofstream(empty).close();
  const std::string board = dir.file("b.json");
  // Fields are separated and ended by colons; the fourth, 222333, is what must land in Label110.
  const QString identity = "DU-626:3.44:+48600000001:222333:NAZWA:44701020501010000P:4:027000:0000B5A6:1:O:S:K:";
  const CliRun dec = runCli(
      {"decode", QString::fromStdString(empty), "--identity", identity, "--board", QString::fromStdString(board)});
  ASSERT_EQ(dec.exitCode, 0) << dec.err;
  ASSERT_EQ(dec.lines.size(), 1u) << joined(dec.lines);
  EXPECT_EQ(dec.lines[0], "ID " + identity.toStdString());
  std::ifstream in(board);
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const QJsonObject controls = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  EXPECT_EQ(controls.value("Label110").toObject().value("text").toString(), "222333");
}

TEST(MonitorCli, ErrorsGiveOneLineAndExitCode2) {
  TempDir dir;
  const std::string file = dir.file("f.bin");
  std::ofstream(file) << "x";
  // Each case is a usage error or an unopenable device, file or output path; all must exit 2.
  const QStringList cases[] = {
      {"monitor"},
      {"monitor", "/dev/vistrel-no-such-tty"},
      {"monitor", "/dev/null", "--seconds", "x"},
      {"monitor", "/dev/null", "--capture"},
      {"monitor", "a", "b"},
      {"monitor", "/dev/null", "--bogus"},
      {"monitor", "/dev/vistrel-no-such-tty", "--capture", QString::fromStdString(dir.file("no/dir/c.bin"))},
      {"decode", QString::fromStdString(dir.file("missing.bin"))},
      {"decode", QString::fromStdString(file), "--board"},
      {"decode", QString::fromStdString(file), "--board", QString::fromStdString(dir.file("no/dir/b.json"))},
      {"decode", QString::fromStdString(file), "--bogus"},
  };
  for (const auto& args : cases) {
    const CliRun r = runCli(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_EQ(r.err.rfind("vistrel-cli: ", 0), 0u) << args.join(' ').toStdString() << ": " << r.err;
    // The error must be exactly one line, starting with the program name prefix.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args.join(' ').toStdString() << ": " << r.err;
  }
  // --help is not an error: exit 0 with a usage line naming the command first.
  for (const char* command : {"monitor", "decode"}) {
    const CliRun help = runCli({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.lines.at(0).rfind(std::string("usage: vistrel-cli ") + command, 0), 0u);
  }
}

}  // namespace
}  // namespace vistrel
