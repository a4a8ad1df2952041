// Replaying a capture into a session: chunks arrive at the recorded pace, ten times faster, all at
// once or not at all, driven by ticks; a damaged capture stops at the damage; and the board a
// replay leaves is the board the captured bytes give when decoded in one go.
#include "session/capture_replay.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/monitor_session.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes a capture with the given (time, bytes) chunks and returns its path.
std::string writeCapture(const test::TempDir& dir, const std::vector<std::pair<uint32_t, std::string>>& chunks) {
  // The unit name written in the header is what the pace test reads back through header().unit.
  const std::string path = dir.file("replay.cap");
  CaptureWriter writer;
  std::string error;
  EXPECT_TRUE(writer.open(path, {"RE-627", kProgramVersion, "2026-12-12T10:00:00Z"}, error)) << error;
  for (const auto& [time, text] : chunks)
    writer.write(time, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  EXPECT_TRUE(writer.close());
  return path;
}

// Collects every byte the replay hands its sink. The lambda captures this, so a Fed must outlive
// the replay that holds its sink; each test declares it first.
struct Fed {
  std::string bytes;
  CaptureReplay::Sink sink() {
    return [this](std::span<const uint8_t> b) { bytes.append(reinterpret_cast<const char*>(b.data()), b.size()); };
  }
};

TEST(CaptureReplay, FollowsTheRecordedPaceAtEachSpeed) {
  test::TempDir dir;
  const std::string path = writeCapture(dir, {{0, "a"}, {1000, "b"}, {1500, "c"}, {9000, "d"}});
  Fed fed;
  CaptureReplay replay(fed.sink());
  std::string error;
  ASSERT_TRUE(replay.open(path, error)) << error;
  EXPECT_EQ(replay.header().unit, "RE-627");

  // Chunks lie at 0, 1000, 1500 and 9000 ms. tick(0) feeds only the chunk at 0.
  replay.tick(0);
  EXPECT_EQ(fed.bytes, "a");
  replay.tick(999);
  EXPECT_EQ(fed.bytes, "a") << "1x: not yet at 1000 ms";
  replay.tick(1);
  EXPECT_EQ(fed.bytes, "ab");
  replay.setSpeed(ReplaySpeed::Paused);
  replay.tick(60000);
  EXPECT_EQ(fed.bytes, "ab") << "paused: nothing moves";
  // Pausing stops the replay clock itself, not just the feeding, so the position stays at 1000
  // after 60000 ms of ticks.
  EXPECT_EQ(replay.positionMs(), 1000u);
  replay.setSpeed(ReplaySpeed::Ten);
  replay.tick(49);
  EXPECT_EQ(fed.bytes, "ab");
  replay.tick(1);  // 1000 + 10 * 50 = 1500
  EXPECT_EQ(fed.bytes, "abc");
  EXPECT_FALSE(replay.finished());
  // Fastest ignores the recorded times and feeds the chunk at 9000 ms on a zero-length tick.
  replay.setSpeed(ReplaySpeed::Fastest);
  replay.tick(0);
  EXPECT_EQ(fed.bytes, "abcd");
  EXPECT_TRUE(replay.finished());
  EXPECT_FALSE(replay.failed());
  EXPECT_EQ(replay.bytesFed(), 4u);
  // A finished replay feeds nothing more, whatever the tick.
  replay.tick(1000);
  EXPECT_EQ(fed.bytes, "abcd");
}

TEST(CaptureReplay, FastestFeedsABoundedAmountPerTick) {
  test::TempDir dir;
  std::vector<std::pair<uint32_t, std::string>> chunks;
  const std::string block(kMaxChunkBytes, 'x');
  // Ten chunks more than one tick's limit holds, so one Fastest tick cannot finish. The first tick
  // stops at exactly kFastestBytesPerTick and the second feeds the rest.
  const size_t count = CaptureReplay::kFastestBytesPerTick / kMaxChunkBytes + 10;
  for (size_t i = 0; i < count; ++i) chunks.emplace_back(static_cast<uint32_t>(i), block);
  const std::string path = writeCapture(dir, chunks);
  Fed fed;
  CaptureReplay replay(fed.sink());
  replay.setSpeed(ReplaySpeed::Fastest);
  std::string error;
  ASSERT_TRUE(replay.open(path, error)) << error;
  replay.tick(0);
  EXPECT_EQ(fed.bytes.size(), CaptureReplay::kFastestBytesPerTick);
  EXPECT_FALSE(replay.finished());
  replay.tick(0);
  EXPECT_EQ(fed.bytes.size(), count * kMaxChunkBytes);
  EXPECT_TRUE(replay.finished());
}

TEST(CaptureReplay, BadFilesAreRefusedOrStopAtTheDamage) {
  test::TempDir dir;
  Fed fed;
  CaptureReplay replay(fed.sink());
  std::string error;
  EXPECT_FALSE(replay.open(dir.file("missing.cap"), error));
  // A missing file fails to open with a "cannot read" message.
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

  const std::string raw = dir.file("raw.bin");
  std::ofstream(raw, std::ios::binary) << "@@ plain bytes, no header";
  error.clear();
  // A file without a capture header is refused, and the replay stays closed.
  EXPECT_FALSE(replay.open(raw, error));
  EXPECT_NE(error.find("not a capture file"), std::string::npos) << error;
  EXPECT_FALSE(replay.isOpen());

  const std::string path = writeCapture(dir, {{0, "first"}, {10, "second"}});
  const std::string whole = test::readFileBytes(path);
  // Cutting the last two bytes damages the final chunk "second" and leaves "first" intact.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 2);
  // The same replay object opens again after the two refused opens.
  ASSERT_TRUE(replay.open(path, error)) << error;
  replay.setSpeed(ReplaySpeed::Fastest);
  replay.tick(0);
  EXPECT_EQ(fed.bytes, "first");
  EXPECT_TRUE(replay.finished());
  EXPECT_TRUE(replay.failed());
  // The intact chunk is fed, then the replay ends as finished and failed, with the damage named in
  // error().
  EXPECT_NE(replay.error().find("truncated capture file"), std::string::npos) << replay.error();
}

// The "must show" of recording: a capture replayed through ticks at the recorded pace leaves the
// same main window board as the same bytes decoded at once (what "vistrel-cli decode" does).
TEST(CaptureReplay, ReplayedSessionGivesTheSameBoardAsDecodingTheBytes) {
  std::ifstream in(VISTREL_TEST_DATA "/board/sim_model_r.bin", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(raw.empty());
  test::TempDir dir;
  std::vector<std::pair<uint32_t, std::string>> chunks;
  // Chunk sizes follow step * 5 % 311 + 1 (7, 36, 181, 284, ...), which stays between 1 and 311,
  // with 120 ms between chunks. Frames are therefore cut at varied points across chunk boundaries.
  for (size_t pos = 0, step = 7, time = 0; pos < raw.size(); pos += step, step = step * 5 % 311 + 1, time += 120)
    chunks.emplace_back(static_cast<uint32_t>(time), raw.substr(pos, step));
  const std::string path = writeCapture(dir, chunks);

  // Both sessions are built the same way, with fake clocks, recorded messages, no vehicle database
  // and no device watching. Accepting any request id keeps recorded frames from being dropped for
  // ids this session never issued.
  auto makeSession = [](FakeClock& clock, RecordingMessageSink& messages) {
    MonitorSessionOptions options;
    options.clock = &clock;
    options.messages = &messages;
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    auto session = std::make_unique<MonitorSession>(std::move(options));
    session->start();
    session->link().dispatcher().setAcceptAnyRequestId(true);
    return session;
  };
  FakeClock clockA, clockB;
  RecordingMessageSink messagesA, messagesB;
  auto decoded = makeSession(clockA, messagesA);
  // The reference session gets the whole stream in a single feed.
  decoded->link().receiver().feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));

  auto replayed = makeSession(clockB, messagesB);
  CaptureReplay replay([&](std::span<const uint8_t> b) { replayed->link().receiver().feed(b); });
  std::string error;
  ASSERT_TRUE(replay.open(path, error)) << error;
  int ticks = 0;
  // The 100000-tick cap ends the loop if the replay never finishes, so the test fails instead of
  // hanging.
  while (!replay.finished() && ticks < 100000) {
    replay.tick(MonitorSession::kTickIntervalMs);
    ++ticks;
  }
  EXPECT_TRUE(replay.finished());
  EXPECT_FALSE(replay.failed()) << replay.error();
  // At the default speed each tick advances one kTickIntervalMs. The expected count, the last
  // chunk's time in intervals plus one, shows the replay kept the recorded pace rather than
  // rushing.
  EXPECT_EQ(ticks, static_cast<int>(chunks.back().first / MonitorSession::kTickIntervalMs) + 1) << "recorded pace";
  EXPECT_EQ(replay.bytesFed(), raw.size());
  // The two boards are compared through their JSON form and the system console through its lines.
  EXPECT_EQ(replayed->mainBoard().toJson(), decoded->mainBoard().toJson());
  EXPECT_EQ(replayed->systemConsole().lines(), decoded->systemConsole().lines());
}

}  // namespace
}  // namespace vistrel
