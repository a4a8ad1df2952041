// The consoles, their log files and FormatBytes.
#include "link/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "support/frame_builder.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::readFileBytes;
using test::TempDir;

// Each log starts with these three bytes every time it is opened, so a reopened log holds them
// again between entries.
const std::string kOpening = "\r\n\r";  // "\n\r" written on opening, in text mode

TEST(Consoles, TargetsReachConsolesAndOpenLogs) {
  TempDir dir;
  Consoles c;
  c.OpenLogs(dir.path(), true);
  ASSERT_TRUE(c.systemLogOpen());
  ASSERT_TRUE(c.textLogOpen());
  c.ConsoleOut("both", kConsoleBoth);
  c.ConsoleOut("system", kConsoleSystem);
  c.ConsoleOut("texts", kConsoleTexts);
  c.ConsoleOut("Błąd", kConsoleSystem);
  c.textConsoleOnly("not in a file");

  // The system console gets the both and system targets only.
  EXPECT_EQ(c.system().lines(), (std::deque<std::string>{"both", "system", "Błąd"}));
  const std::string log1 = "Log1 otwarty " + dir.path() + "/gps_system.log";
  const std::string log2 = "Log2 otwarty " + dir.path() + "/gps_texts.log";
  // The texts console first gets the two messages from OpenLogs naming the files. textConsoleOnly
  // reaches this console but not its file.
  EXPECT_EQ(c.texts().lines(), (std::deque<std::string>{log1, log2, "both", "texts", "not in a file"}));
  // Each line ends in 0x0D 0x0A 0x0D on disk, in cp1250.
  EXPECT_EQ(readFileBytes(dir.file("gps_system.log")), kOpening + "both\r\n\r" + "system\r\n\r" +
                                                           "B\xB3\xB9"
                                                           "d\r\n\r");
  EXPECT_EQ(readFileBytes(dir.file("gps_texts.log")), kOpening + "both\r\n\r" + "texts\r\n\r");

  // Lines written while the logs are closed go to the consoles only.
  c.CloseLogs();
  EXPECT_FALSE(c.systemLogOpen());
  c.ConsoleOut("after", kConsoleBoth);
  EXPECT_EQ(c.system().lines().back(), "after");
  // After CloseLogs, lines still reach the consoles, and the file is unchanged.
  EXPECT_EQ(readFileBytes(dir.file("gps_texts.log")), kOpening + "both\r\n\r" + "texts\r\n\r");
}

TEST(Consoles, LogsAreAppendedAcrossConnections) {
  TempDir dir;
  Consoles c;
  // A trailing separator produces a single slash in the file name shown below.
  c.OpenLogs(dir.path() + "/", true);  // a separator already there is not doubled
  c.ConsoleOut("one", kConsoleSystem);
  // Reopening appends, so the file holds both openings, each with its own opening bytes.
  c.OpenLogs(dir.path() + "/", true);  // closes and opens again
  c.ConsoleOut("two", kConsoleSystem);
  c.CloseLogs();
  EXPECT_EQ(readFileBytes(dir.file("gps_system.log")), kOpening + "one\r\n\r" + kOpening + "two\r\n\r");
  EXPECT_EQ(c.texts().lines()[0], "Log1 otwarty " + dir.path() + "/gps_system.log");
}

TEST(Consoles, EmptyDirectoryMeansTheCurrentDirectory) {
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  // Changes the process working directory. c lives only in the inner block, so it is gone before
  // the directory is restored and the file is read.
  std::filesystem::current_path(dir.path());
  {
    Consoles c;
    c.OpenLogs("", true);
    c.ConsoleOut("here", kConsoleTexts);
    // With an empty directory the messages show the bare file names.
    EXPECT_EQ(c.texts().lines()[0], "Log1 otwarty gps_system.log");
    EXPECT_EQ(c.texts().lines()[1], "Log2 otwarty gps_texts.log");
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(readFileBytes(dir.file("gps_texts.log")), kOpening + "here\r\n\r");
  EXPECT_TRUE(std::filesystem::exists(dir.file("gps_system.log")));
}

TEST(Consoles, DoPlikuUntickedOpensNothingAndSaysNothing) {
  TempDir dir;
  Consoles c;
  // With false no file is created, the directory stays empty, and no opening message appears.
  c.OpenLogs(dir.path(), false);
  c.ConsoleOut("line", kConsoleBoth);
  EXPECT_FALSE(c.systemLogOpen());
  EXPECT_FALSE(c.textLogOpen());
  EXPECT_EQ(c.texts().lines(), (std::deque<std::string>{"line"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Consoles, LogThatCannotBeOpenedIsReported) {
  TempDir dir;
  Consoles c;
  // The subdirectory does not exist, so both opens fail and each failure is reported on the texts
  // console; the consoles keep working.
  c.OpenLogs(dir.path() + "/missing", true);
  EXPECT_EQ(c.texts().lines(), (std::deque<std::string>{"Blad otwarcia pliku log1", "Blad otwarcia pliku log2"}));
  c.ConsoleOut("still shown", kConsoleBoth);
  EXPECT_EQ(c.system().lines().back(), "still shown");
}

TEST(Consoles, FrameErrorMarkerStaysOutOfTheTextLog) {
  TempDir dir;
  Consoles c;
  FrameBuilder ids(9);
  FrameDispatcher d(ids, c);
  FrameReceiver rx;
  d.attach(rx);
  // Every event decode returns a result starting with -1, and the marker checked below then
  // appears.
  d.handlers().decodeEvent = [](const FrameView&) { return EventDecodeResult{-1, {}, 0}; };
  ids.BuildStatusPoll("", 0);
  c.OpenLogs(dir.path(), true);
  rx.feed(test::toBytes("unit says hi\r"));
  // The frame carries the id of the poll built above.
  rx.feed(test::unitFrame('S', 'Z', ids.StatusPollId(), test::statusPayload(84, 'A')));
  c.CloseLogs();
  // The marker reaches the texts console, but the texts log holds only the unit's own line.
  EXPECT_EQ(c.texts().lines().back(), "błąd ramki");
  EXPECT_EQ(readFileBytes(dir.file("gps_texts.log")), kOpening + "unit says hi\r\n\r");
  const std::string system = readFileBytes(dir.file("gps_system.log"));
  // Only the start of the system log is compared: the marker line is 13 bytes (four for the first
  // word, a space, five letters, then CR LF CR).
  EXPECT_EQ(system.substr(0, kOpening.size() + 13), kOpening +
                                                        "B\xB3\xB9"
                                                        "d ramki\r\n\r");
}

TEST(Consoles, TrimmingCutsTheFirst200LinesAbove6000) {
  // Appending keeps a console within its limit, so the trimming tick finds 6000 lines at most.
  for (const auto& [before, after] : {std::pair{6000u, 6000u}, {6001u, 5801u}, {7000u, 6000u}}) {
    ConsoleModel m;
    int removed = 0;
    QObject::connect(&m, &ConsoleModel::removedFront, [&](int n) { removed += n; });
    for (unsigned i = 0; i < before; ++i) m.append(std::to_string(i));
    EXPECT_FALSE(m.trim());
    EXPECT_EQ(m.lineCount(), after);
    EXPECT_EQ(removed, static_cast<int>(before - after));
    EXPECT_EQ(m.lines().front(), std::to_string(before - after));
  }
  // Each console on its own.
  Consoles c;
  for (int i = 0; i < 6001; ++i) c.ConsoleOut("s", kConsoleSystem);
  for (int i = 0; i < 6000; ++i) c.ConsoleOut("t", kConsoleTexts);
  c.TrimConsoles();
  // 6001 lines already dropped 200 when appended, while 6000 lines are left alone.
  EXPECT_EQ(c.system().lineCount(), 5801u) << "the 6001st line made room at once";
  EXPECT_EQ(c.texts().lineCount(), 6000u);
}

TEST(Consoles, EveryAppendKeepsTheConsoleWithin6000Lines) {
  struct Case {
    size_t before;
    std::string text;
    size_t after;
    int removed;
    std::string last;
  };
  // 5999 plus "x\ny" gives 6001, which drops 200 to 5801. 5900 plus 401 lines is 301 over, so two
  // steps of 200 drop 400 and leave 5901. With 7001 new lines only the 10 old lines count as
  // removed, and the last 6000 lines are kept.
  const Case cases[] = {
      {6000, "x", 5801, 200, "x"},                           // the 6001st line: the first 200 go
      {5999, "x", 6000, 0, "x"},                             // fits
      {5999, "x\ny", 5801, 200, "y"},                        // two lines, one too many
      {5900, std::string(400, '\n') + "z", 5901, 400, "z"},  // 401 lines: 401 over, two steps
      {10, std::string(7000, '\n') + "z", 6000, 10, "z"},    // more than a console holds
  };
  for (const Case& k : cases) {
    ConsoleModel m;
    for (size_t i = 0; i < k.before; ++i) m.append("old");
    int removed = 0;
    int appendedFirst = -1;
    QObject::connect(&m, &ConsoleModel::removedFront, [&](int n) { removed += n; });
    QObject::connect(&m, &ConsoleModel::appended, [&](int first, int) { appendedFirst = first; });
    m.append(k.text);
    SCOPED_TRACE(k.before);
    EXPECT_EQ(m.lineCount(), k.after);
    EXPECT_EQ(removed, k.removed);
    EXPECT_EQ(m.lines().back(), k.last);
    // After the drops, the first index in the appended signal must still be a row of the model.
    EXPECT_LE(appendedFirst, static_cast<int>(m.lineCount())) << "appended names lines that exist";
  }
  // A flood of single lines never holds more than 6000.
  ConsoleModel flood;
  size_t most = 0;
  for (int i = 0; i < 20000; ++i) {
    flood.append("line");
    most = std::max(most, flood.lineCount());
  }
  // The peak is exactly 6000: the limit is reached but never exceeded.
  EXPECT_EQ(most, 6000u);
}

TEST(Consoles, LinesAfterTheLimitHoldTheirOwnText) {
  // Lines appended after the limit dropped older ones take over the dropped lines' buffers: each
  // must read exactly its own text, whether longer or shorter than the line it replaces, one that
  // holds its own buffer or a very long one, alone or within a text of several lines.
  auto lineText = [](int i) {
    // Lengths cycle through eight values, short and long, so each reused line gets text of a
    // different size than the one before.
    const size_t lengths[] = {3, 40, 17, 300, 90, 16, 255, 1};
    return std::to_string(i) + std::string(lengths[static_cast<size_t>(i) % 8], static_cast<char>('a' + i % 26));
  };
  ConsoleModel m;
  std::deque<std::string> expected;
  for (int i = 0; i < 15000;) {
    // Every fifth text is three lines at once.
    const int count = i % 5 == 4 ? 3 : 1;
    std::string text;
    for (int k = 0; k < count; ++k, ++i) {
      if (k > 0) text += "\r\n";
      text += lineText(i);
      expected.push_back(lineText(i));
    }
    while (expected.size() > 6000) expected.erase(expected.begin(), expected.begin() + 200);
    m.append(text);
    // True right after i passes a multiple of 1000, so trim() runs between appends about every
    // 1000 lines.
    if (i % 1000 < count) m.trim();
  }
  ASSERT_EQ(m.lineCount(), expected.size());
  EXPECT_EQ(m.lines(), expected);
  m.clear();
  m.append("after clear");
  EXPECT_EQ(m.lines(), (std::deque<std::string>{"after clear"}));
}

TEST(Consoles, ModelNotifiesItsView) {
  ConsoleModel m;
  std::vector<std::string> seen;
  QObject::connect(&m, &ConsoleModel::appended, [&](int first, int count) {
    seen.push_back("appended " + std::to_string(first) + "+" + std::to_string(count));
  });
  QObject::connect(&m, &ConsoleModel::cleared, [&] { seen.push_back("cleared"); });
  m.append("one");
  // Splitting on CR LF gives four lines, two of them empty, so the signal reports 4 lines from
  // index 1; empty lines are kept.
  m.append("\r\n\r\n---- summary\r\nend");  // a text with line breaks becomes several lines
  m.clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"appended 0+1", "appended 1+4", "cleared"}));
  m.append("a");
  m.append("b");
  // text() joins the lines with '\n' and adds none at the end.
  EXPECT_EQ(m.text(), "a\nb");
}

TEST(Consoles, MultiLineTextKeepsItsBytesInTheLog) {
  TempDir dir;
  Consoles c;
  c.OpenLogs(dir.path(), true);
  c.ConsoleOut("\r\n--- A\r\nB", kConsoleTexts);
  EXPECT_EQ(c.texts().lines().back(), "B");
  // The console shows only the last line. In the log each LF gains a CR before it, and the usual
  // CR LF CR closes the text.
  EXPECT_EQ(readFileBytes(dir.file("gps_texts.log")), kOpening + "\r\r\n--- A\r\r\nB\r\n\r");
}

TEST(Consoles, SaveConsolesWritesBothTexts) {
  TempDir dir;
  Consoles c;
  c.ConsoleOut("e1", kConsoleSystem);
  c.ConsoleOut("e2", kConsoleSystem);
  c.ConsoleOut("t1", kConsoleTexts);
  // Returns 2 when both files are written. Lines are joined by CR LF, and each file ends with CR
  // LF CR.
  EXPECT_EQ(c.SaveConsoles(dir.file("s.log"), dir.file("t.log")), 2);
  EXPECT_EQ(readFileBytes(dir.file("s.log")), "e1\r\ne2\r\n\r");
  EXPECT_EQ(readFileBytes(dir.file("t.log")), "t1\r\n\r");
  // Saving again truncates.
  c.system().clear();
  EXPECT_EQ(c.SaveConsoles(dir.file("s.log"), dir.file("t.log")), 2);
  // An empty console still saves the closing three bytes.
  EXPECT_EQ(readFileBytes(dir.file("s.log")), "\r\n\r");
  // A first file that cannot be created ends the saving.
  EXPECT_EQ(c.SaveConsoles(dir.path() + "/missing/s.log", dir.file("t2.log")), 0);
  // When the first file cannot be created the result is 0 and the second file is never created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("t2.log")));
}

TEST(FormatBytes, Modes) {
  const uint8_t bytes[] = {0x41, 0x0D, 0x7F, 0x20, 0x7E, 0x1F, 0xFF};
  struct Row {
    int count, mode;
    const char* text;
  };
  // Mode 0 prints bytes from 0x20 to 0x7E as characters and every other byte as <XX> in uppercase
  // hex, including 0x7F. Mode 1 prints all bytes as hex. Any other mode, or a count of zero or
  // below, gives an empty string.
  for (const Row& r : {Row{3, 0, "A<0D><7F>"}, Row{7, 0, "A<0D><7F> ~<1F><FF>"}, Row{3, 1, "<41><0D><7F>"},
                       Row{3, 2, ""}, Row{3, -1, ""}, Row{0, 0, ""}, Row{-4, 1, ""}}) {
    EXPECT_EQ(FormatBytes(bytes, r.count, r.mode), r.text) << r.count << " " << r.mode;
  }
  // At most 255 bytes are rendered, 4 characters each.
  const std::vector<uint8_t> many(400, 0x01);
  // 400 bytes are capped at 255, and each "<01>" takes 4 characters, giving 1020.
  EXPECT_EQ(FormatBytes(many.data(), 400, 1).size(), 255u * 4);
}

}  // namespace
}  // namespace vistrel
