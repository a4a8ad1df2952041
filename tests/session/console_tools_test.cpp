// Console diagnostics: line stamps that follow the console's limit and clearing, the hex dump of
// received bytes, the notes on ignored frames (with their flood limit) and the saved file names.
#include "session/console_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "support/frame_builder.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::UnitFrame;

// Builds a unit frame from its kind, subkind, request id and payload; the tests then corrupt
// single fields of it.
UnitFrame frame(char kind, char subkind, uint16_t requestId, Bytes payload) {
  UnitFrame f;
  f.kind = kind;
  f.subkind = subkind;
  f.requestId = requestId;
  f.payload = std::move(payload);
  return f;
}

TEST(ConsoleStamp, FormatsTimeOfDay) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {0, "00:00:00.000"},
      {((13 * 60 + 5) * 60 + 9) * 1000 + 42, "13:05:09.042"},
      {24LL * 3600 * 1000 - 1, "23:59:59.999"},
      {-1, "            "},
  };
  // Milliseconds of the day become HH:MM:SS.mmm; for example 47109042 ms gives 13:05:09.042. A
  // negative time gives twelve spaces, the width of a stamp.
  for (const auto& c : cases) EXPECT_EQ(formatConsoleStamp(c.ms), c.text) << c.ms;
}

TEST(ConsoleStamps, FollowLinesThroughLimitAndClearing) {
  ConsoleModel console;
  console.append("before");
  int64_t now = 1000;
  // "before" was appended before the stamps were attached, so it has no time and gets the blank
  // stamp. "a\nb" becomes two lines, both stamped 1000.
  ConsoleStamps stamps(console, [&] { return now; });
  console.append("a\nb");
  now = 2500;
  console.append("c");
  ASSERT_EQ(stamps.stamps().size(), 4u);
  EXPECT_EQ(stamps.stampedLine(0), "             before");
  EXPECT_EQ(stamps.stampedLine(1), "00:00:01.000 a");
  EXPECT_EQ(stamps.stampedLine(3), "00:00:02.500 c");
  // An index past the last line gives an empty string.
  EXPECT_EQ(stamps.stampedLine(9), "");

  // The limit takes the oldest lines and their stamps together.
  for (int i = 0; i < 6000; ++i) console.append("x");
  // After 6000 appends the console's limit has dropped its oldest lines, and the stamps shrank
  // with them. The last stamp is still 2500 because the clock did not move.
  EXPECT_EQ(stamps.stamps().size(), console.lineCount());
  EXPECT_EQ(console.lines().back(), "x");
  EXPECT_EQ(stamps.stamps().back(), 2500);

  console.clear();
  // Clearing the console drops every stamp.
  EXPECT_TRUE(stamps.stamps().empty());
  now = 3000;
  console.append("d");
  EXPECT_EQ(stamps.stampedLine(0), "00:00:03.000 d");
}

TEST(RawBytes, DumpsChunksSixteenBytesALineOnlyWhileOn) {
  RawBytesConsole raw([] { return int64_t{61001}; });
  const Bytes bytes{0x05, 'A', 0x0D, 0x7F, 0x20, 0xFF};
  raw.received(bytes);
  EXPECT_EQ(raw.console().lineCount(), 0u);  // off by default: nothing kept

  raw.setEnabled(true);
  raw.received(bytes);
  ASSERT_EQ(raw.console().lineCount(), 1u);
  // Six bytes leave ten slots empty, padded with 10 * 3 spaces plus the 2 spaces before the text
  // column. In that column 0x05, 0x0D, 0x7F and 0xFF show as '.' and 0x20 stays a space.
  EXPECT_EQ(raw.console().lines()[0], "00:01:01.001  05 41 0D 7F 20 FF" + std::string(10 * 3 + 2, ' ') + "|.A.. .|");

  Bytes many(40, 0x30);
  // 40 bytes fill 16 + 16 + 8, three more lines. The short last line is padded so its text column
  // lines up.
  raw.received(many);
  ASSERT_EQ(raw.console().lineCount(), 4u);
  EXPECT_NE(raw.console().lines()[1].find("30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30  |0000000000000000|"),
            std::string::npos);
  EXPECT_NE(raw.console().lines()[3].find("30 30 30 30 30 30 30 30    "), std::string::npos);
  EXPECT_NE(raw.console().lines()[3].find("|00000000|"), std::string::npos);
  // An empty chunk adds no line.
  raw.received({});
  EXPECT_EQ(raw.console().lineCount(), 4u);
}

class IgnoredFrames : public ::testing::Test {
 protected:
  // ids, consoles and rx are declared before dispatcher and notes, so they are built first and the
  // references passed here are valid. Sending a status poll gives StatusPollId() an expected id
  // for the stale checks.
  IgnoredFrames() : dispatcher(ids, consoles), notes(consoles.system()) {
    dispatcher.attach(rx);
    notes.attach(rx, dispatcher);
    ids.BuildStatusPoll("", 0);
  }
  void feed(const Bytes& b) { rx.feed(b); }
  std::vector<std::string> systemLines() const {
    return {consoles.system().lines().begin(), consoles.system().lines().end()};
  }

  FrameBuilder ids{7};
  Consoles consoles;
  FrameReceiver rx;
  FrameDispatcher dispatcher;
  IgnoredFrameNotes notes;
};

TEST_F(IgnoredFrames, SayWhyEachFrameWasDropped) {
  const uint16_t poll = ids.StatusPollId();
  UnitFrame stale = frame('S', 'K', static_cast<uint16_t>(poll + 1), Bytes(20, 'x'));
  UnitFrame badSum = frame('S', 'K', poll, Bytes(6, 'x'));
  badSum.sumOffset = 1;
  UnitFrame badEnd = frame('S', 'K', poll, Bytes(6, 'x'));
  badEnd.endByte = 0x04;
  UnitFrame badLength = frame('S', 'K', poll, Bytes(6, 'x'));
  badLength.lengthOverride = 1101;
  // An answer frame whose id is three past the current command id.
  UnitFrame staleAnswer = frame('X', 'a', static_cast<uint16_t>(ids.CommandId() + 3), Bytes(8, 'y'));

  const struct {
    UnitFrame frame;
    std::string line;
  } cases[] = {
      {stale, "Pominięta ramka SK: stary identyfikator zapytania " + std::to_string(uint16_t(poll + 1)) +
                  " (oczekiwany " + std::to_string(poll) + ")"},
      {badSum, "Pominięta ramka (20 B): błędna suma kontrolna"},
      {badEnd, "Pominięta ramka (20 B): brak bajtu końca 0x03"},
      {badLength, "Pominięta ramka: błędna długość (poza 14..1100)"},
      {staleAnswer, "Pominięta ramka Xa: stary identyfikator zapytania " +
                        std::to_string(uint16_t(ids.CommandId() + 3)) + " (oczekiwany " +
                        std::to_string(ids.CommandId()) + ")"},
  };
  for (const auto& c : cases) {
    consoles.system().clear();
    feed(c.frame.bytes());
    // A byte that ends whatever partial frame the fault left behind.
    feed(Bytes{0x05, 0x00});
    ASSERT_FALSE(consoles.system().lines().empty()) << c.line;
    EXPECT_EQ(consoles.system().lines().front(), c.line);
  }
  // Only the two stale-id cases count as staleDropped; damaged frames do not.
  EXPECT_EQ(dispatcher.stats().staleDropped, 2u);
}

TEST_F(IgnoredFrames, NotesStayOutOfTheLogFile) {
  const std::string dir = ::testing::TempDir() + "ignored_notes/";
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir + kSystemLogName);
  consoles.OpenLogs(dir, true);
  feed(frame('S', 'K', static_cast<uint16_t>(ids.StatusPollId() + 1), Bytes(4, 'x')).bytes());
  consoles.CloseLogs();
  // The note reaches the system console even though the log file stays empty.
  EXPECT_EQ(consoles.system().lineCount(), 1u);
  EXPECT_EQ(std::filesystem::file_size(dir + kSystemLogName), 3u);  // the opening's empty line only
}

TEST_F(IgnoredFrames, ARunOfOneKindIsCutUntilSomethingElseIsSaid) {
  const Bytes stale = frame('S', ' ', static_cast<uint16_t>(ids.StatusPollId() + 1), Bytes(84, 0)).bytes();
  // Fifty identical stale frames give kRepeatLimit notes and one closing line. The remaining 50 -
  // kRepeatLimit notes are counted as held.
  for (int i = 0; i < 50; ++i) feed(stale);
  std::vector<std::string> lines = systemLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(IgnoredFrameNotes::kRepeatLimit + 1));
  EXPECT_EQ(lines.back(), "(kolejne takie ramki są pomijane bez opisu)");
  EXPECT_EQ(notes.notesWritten(), static_cast<uint64_t>(IgnoredFrameNotes::kRepeatLimit));
  EXPECT_EQ(notes.notesHeld(), 50u - IgnoredFrameNotes::kRepeatLimit);

  // Another line in the console (an accepted frame's event, say) starts a new run.
  consoles.ConsoleOut("* event", kConsoleSystem);
  feed(stale);
  // Subkind ' ' makes the frame's name "S ", so the new note starts with "Pominięta ramka S ".
  EXPECT_EQ(consoles.system().lines().back().rfind("Pominięta ramka S ", 0), 0u);
}

TEST(SaveConsoles, FileNamesFromOneBase) {
  const struct {
    const char* base;
    const char* system;
    const char* text;
  } cases[] = {
      {"/tmp/unit", "/tmp/unit.SystLog.log", "/tmp/unit.TextLog.log"},
      {"/tmp/unit.SystLog.log", "/tmp/unit.SystLog.log", "/tmp/unit.TextLog.log"},
      {"/tmp/unit.TextLog.log", "/tmp/unit.SystLog.log", "/tmp/unit.TextLog.log"},
  };
  // A base ending in either log suffix loses that suffix before both names are built, so all three
  // bases give the same pair.
  for (const auto& c : cases) {
    const auto [system, text] = consoleFileNames(c.base);
    EXPECT_EQ(system, c.system);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace vistrel
