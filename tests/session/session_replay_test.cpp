// Recording a session's received bytes and replaying a capture into a session: the capture holds
// exactly what the unit sent and decodes to the same board; a replay is paced by the refresh
// ticks, shows itself on the link bar, keeps every control that would talk to a unit disabled and
// gives everything back when it ends, cleanly or at damage.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/cp1250.h"
#include "link/capture_file.h"
#include "session/monitor_session.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

std::string simulatorBytes() {
  std::ifstream in(VISTREL_TEST_DATA "/board/sim_model_r.bin", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::span<const uint8_t> asBytes(const std::string& text) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::unique_ptr<MonitorSession> makeSession(FakeClock& clock, RecordingMessageSink& messages) {
  MonitorSessionOptions options;
  options.clock = &clock;
  options.messages = &messages;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  auto session = std::make_unique<MonitorSession>(std::move(options));
  session->start();
  return session;
}

// Builds a capture in memory: (time, bytes) chunks under a header naming `unit`.
std::string captureOf(const std::vector<std::pair<uint32_t, std::string>>& chunks, const std::string& unit = "RE-627") {
  test::TempDir dir;
  const std::string path = dir.file("c.cap");
  CaptureWriter writer;
  std::string error;
  EXPECT_TRUE(writer.open(path, {unit, kProgramVersion, "2026-12-12T10:00:00Z"}, error)) << error;
  for (const auto& [time, text] : chunks) writer.write(time, asBytes(text));
  EXPECT_TRUE(writer.close());
  return test::readFileBytes(path);
}

// Every control a replay locks, as (enabled) in catalogue order.
std::vector<bool> lockedStates(MonitorSession& session) {
  std::vector<bool> states;
  for (const auto& [onLinkBar, name] : MonitorSession::replayLockedControls()) {
    Board& b = onLinkBar ? session.linkBoard() : session.mainBoard();
    states.push_back(b.get(name).enabled);
  }
  return states;
}

bool anyEnabled(const std::vector<bool>& states) {
  for (bool s : states)
    if (s) return true;
  return false;
}

TEST(SessionRecording, CapturesWhatTheUnitSentAndDecodesToTheSameBoard) {
  test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  test::TempDir dir;
  FakeClock clock;
  RecordingMessageSink messages;
  auto live = makeSession(clock, messages);
  live->link().dispatcher().setAcceptAnyRequestId(true);
  live->connectPort(pty.slaveName());
  ASSERT_TRUE(live->link().Comm1().Enabled());
  // The raw-bytes console keeps its own tap while recording.
  size_t tapped = 0;
  live->link().receivedBytesTap = [&tapped](std::span<const uint8_t> b) { tapped += b.size(); };

  std::string error;
  const std::string path = dir.file("session.cap");
  ASSERT_TRUE(live->startRecording(path, error)) << error;
  EXPECT_TRUE(live->recording());
  const std::string raw = simulatorBytes();
  ASSERT_FALSE(raw.empty());
  for (size_t pos = 0; pos < raw.size(); pos += 512) {
    const std::string piece = raw.substr(pos, 512);
    ASSERT_TRUE(pty.send(piece));
    const size_t want = pos + piece.size();
    ASSERT_TRUE(test::waitUntil([&] { return tapped >= want; })) << "received " << tapped << " of " << want;
  }
  EXPECT_TRUE(live->stopRecording());
  EXPECT_FALSE(live->recording());

  // The capture names the port (the unit had not identified itself when recording began) and
  // holds the received bytes, in order, nothing more.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  CaptureReader reader(fileCaptureSource(file));
  ASSERT_TRUE(reader.readHeader()) << reader.error();
  EXPECT_EQ(reader.header().unit, pty.slaveName());
  EXPECT_EQ(reader.header().program, kProgramVersion);
  std::string recorded;
  CaptureChunk chunk;
  CaptureReader::Next next;
  while ((next = reader.next(chunk)) == CaptureReader::Next::Chunk)
    recorded.append(chunk.bytes.begin(), chunk.bytes.end());
  std::fclose(file);
  EXPECT_EQ(next, CaptureReader::Next::End) << reader.error();
  EXPECT_EQ(recorded, raw);

  // Replayed into a fresh session, as fast as possible, it gives the live session's board.
  FakeClock clockB;
  RecordingMessageSink messagesB;
  auto replayed = makeSession(clockB, messagesB);
  replayed->setReplaySpeed(ReplaySpeed::Fastest);
  ASSERT_TRUE(replayed->startReplay(path, error)) << error;
  replayed->tick();
  EXPECT_FALSE(replayed->replaying()) << "a small capture ends within one fastest tick";
  // The window's own clock is no part of what the unit sent.
  replayed->mainBoard().setText(replayed->mainBoard().handle(main_controls::kClock), "");
  EXPECT_EQ(replayed->mainBoard().toJson(), live->mainBoard().toJson());

  // Once a unit identified itself, the next recording is named after it.
  const std::string second = dir.file("second.cap");
  ASSERT_TRUE(live->startRecording(second, error)) << error;
  EXPECT_TRUE(live->stopRecording());
  const std::string text = test::readFileBytes(second);
  ASSERT_FALSE(live->identity().text.empty());
  EXPECT_NE(text.find("unit: " + cp1250ToUtf8(live->identity().text)), std::string::npos) << text;
  EXPECT_EQ(text.find(pty.slaveName()), std::string::npos) << text;

  // A recording cannot be made where no file can be created.
  EXPECT_FALSE(live->startRecording(dir.file("no/such/dir/x.cap"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(live->recording());
}

TEST(SessionReplay, ShowsTheReplayOnTheLinkBarAndLocksCommandsUntilItEnds) {
  test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  FakeClock clock;
  RecordingMessageSink messages;
  auto session = makeSession(clock, messages);
  Board& bar = session->linkBoard();
  Board& main = session->mainBoard();
  // Service mode controls and the report button as a technician could have them; the replay
  // ends with the link bar as it is without a unit.
  main.setEnabled(main.handle(main_controls::kServiceModemButton), true);
  main.setEnabled(main.handle(main_controls::kReportButton), false);
  const std::vector<bool> before = lockedStates(*session);
  session->connectPort(pty.slaveName());
  ASSERT_TRUE(session->link().Comm1().Enabled());
  ASSERT_NE(lockedStates(*session), before) << "an open port changes the link bar";

  const std::string raw = simulatorBytes();
  const size_t half = raw.size() / 2;
  const std::string capture = captureOf({{0, raw.substr(0, half)}, {1000, raw.substr(half)}});
  std::string error;
  ASSERT_TRUE(session->startReplay(memoryCaptureSource(asBytes(capture)), "dzien.cap", error)) << error;
  EXPECT_TRUE(session->replaying());
  EXPECT_FALSE(session->link().Comm1().Enabled()) << "the unit is disconnected for the replay";
  EXPECT_EQ(bar.get(link_controls::kConnectButton).text, "Odtwarzanie");
  EXPECT_EQ(bar.get(link_controls::kPortBox).text, "dzien.cap");
  EXPECT_FALSE(anyEnabled(lockedStates(*session)));

  // Nothing reconnects or talks to a unit while the replay runs.
  bar.setChecked(bar.handle(link_controls::kConnectButton), true);
  session->connectButtonClicked();
  EXPECT_FALSE(session->link().Comm1().Enabled());
  EXPECT_FALSE(bar.get(link_controls::kConnectButton).checked);
  EXPECT_EQ(session->hotKey(HotKey::F1), WindowRequest::None);
  session->connectPort(pty.slaveName());
  EXPECT_FALSE(session->link().Comm1().Enabled());
  EXPECT_FALSE(session->serviceButtonClicked(ServiceButton::Modem));
  EXPECT_EQ(session->hotKey(HotKey::F5), WindowRequest::None);

  // The first half arrives at once, the second after a recorded second; the recorded unit's
  // identification does not unlock anything meanwhile.
  session->tick();
  const auto fedAfterFirst = session->replay()->bytesFed();
  EXPECT_EQ(fedAfterFirst, half);
  EXPECT_FALSE(session->activeUnit()) << "a replayed unit's counters cannot be set";
  EXPECT_FALSE(anyEnabled(lockedStates(*session)));
  session->setReplaySpeed(ReplaySpeed::Paused);
  for (int i = 0; i < 20; ++i) session->tick();
  ASSERT_TRUE(session->replaying());
  EXPECT_EQ(session->replay()->bytesFed(), half) << "paused";
  session->setReplaySpeed(ReplaySpeed::Normal);
  for (int i = 0; i < 3; ++i) session->tick();
  ASSERT_TRUE(session->replaying());
  EXPECT_EQ(session->replay()->bytesFed(), half) << "800 ms into the recording";
  session->tick();

  // At the end: the link bar and the controls come back; what the replayed unit's
  // identification enabled (the report button) stays enabled.
  EXPECT_FALSE(session->replaying());
  EXPECT_EQ(bar.get(link_controls::kConnectButton).text, kCaptionConnect);
  EXPECT_EQ(bar.get(link_controls::kPortBox).text, pty.slaveName());
  std::vector<bool> expected = before;
  const auto& locked = MonitorSession::replayLockedControls();
  for (size_t i = 0; i < locked.size(); ++i)
    if (std::string(locked[i].second) == main_controls::kReportButton) expected[i] = true;
  EXPECT_EQ(lockedStates(*session), expected);
  EXPECT_NE(session->systemConsole().lines().back().find("Koniec odtwarzania zapisu: dzien.cap"), std::string::npos)
      << session->systemConsole().lines().back();
  session->connectPort(pty.slaveName());
  EXPECT_TRUE(session->link().Comm1().Enabled()) << "the unit can be connected again";
}

TEST(SessionReplay, StopsAtDamageOrRefusesAFileThatIsNoCapture) {
  test::TempDir dir;
  FakeClock clock;
  RecordingMessageSink messages;
  auto session = makeSession(clock, messages);
  const std::string captionBefore = session->linkBoard().get(link_controls::kConnectButton).text;
  const std::vector<bool> before = lockedStates(*session);
  std::string error;

  const std::string raw = dir.file("raw.bin");
  std::ofstream(raw, std::ios::binary) << "plain bytes";
  EXPECT_FALSE(session->startReplay(raw, error));
  EXPECT_NE(error.find("not a capture file"), std::string::npos) << error;
  EXPECT_FALSE(session->replaying());
  EXPECT_EQ(session->linkBoard().get(link_controls::kConnectButton).text, captionBefore);

  std::string capture = captureOf({{0, "first"}, {10, "second"}});
  capture.resize(capture.size() - 3);
  const std::string damaged = dir.file("damaged.cap");
  std::ofstream(damaged, std::ios::binary) << capture;
  ASSERT_TRUE(session->startReplay(damaged, error)) << error;
  EXPECT_EQ(session->linkBoard().get(link_controls::kPortBox).text, "damaged.cap");
  // A recording cannot start while a replay runs.
  EXPECT_FALSE(session->startRecording(dir.file("r.cap"), error));
  EXPECT_FALSE(session->recording());
  session->tick();
  EXPECT_FALSE(session->replaying());
  const std::string last = session->systemConsole().lines().back();
  EXPECT_NE(last.find("damaged.cap"), std::string::npos) << last;
  EXPECT_NE(last.find("truncated capture file"), std::string::npos) << last;
  EXPECT_EQ(session->linkBoard().get(link_controls::kConnectButton).text, captionBefore);
  EXPECT_EQ(lockedStates(*session), before);

  // Stopped by hand, a replay gives everything back as well.
  const std::string longCapture = captureOf({{0, "x"}, {99999, "y"}});
  ASSERT_TRUE(session->startReplay(memoryCaptureSource(asBytes(longCapture)), "long.cap", error));
  session->stopReplay();
  EXPECT_FALSE(session->replaying());
  EXPECT_EQ(lockedStates(*session), before);
  EXPECT_EQ(session->linkBoard().get(link_controls::kConnectButton).text, captionBefore);
}

}  // namespace
}  // namespace vistrel

namespace vistrel {
namespace {

TEST(SessionRecording, AWindowClosedWhileRecordingLeavesACompleteCapture) {
  test::TempDir dir;
  FakeClock clock;
  RecordingMessageSink messages;
  const std::string path = dir.file("closed.cap");
  {
    auto session = makeSession(clock, messages);
    std::string error;
    ASSERT_TRUE(session->startRecording(path, error)) << error;
  }
  const std::string text = test::readFileBytes(path);
  CaptureReader reader(memoryCaptureSource(asBytes(text)));
  ASSERT_TRUE(reader.readHeader()) << reader.error();
  CaptureChunk chunk;
  EXPECT_EQ(reader.next(chunk), CaptureReader::Next::End) << reader.error();
}

}  // namespace
}  // namespace vistrel
