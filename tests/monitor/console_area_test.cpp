// The console tools of the main window: search with next/previous and wrap-round, time stamps
// on the shown lines only (never in the log files), a console scrolled back staying put, the
// raw-bytes console, notes on ignored frames and "Zapisz konsole...".
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <string>

#include "link/frame_builder.h"
#include "link/link_manager.h"
#include "monitor/console_area.h"
#include "monitor/monitor_fixture.h"
#include "support/frame_builder.h"
#include "widgets/console_memo.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
using test::TempDir;
namespace mc = main_controls;

class ConsoleTools : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the temporary directory exists before the window
  // reads its settings file from it; `area` is only set once the window is up.
  ConsoleTools() : w(dir.file("Vistrel.ini")) { area = w.form->consoleArea(); }

  // Flushes the area's pending output first, so lines sent through ConsoleOut are in the memo
  // before its text is read; splitting on newlines gives one entry per line, so back() is the
  // newest line.
  QStringList memoLines(ConsoleMemo* memo) {
    area->flushPending();
    return memo->toPlainText().split('\n');
  }
  // The line of the system console holding the search's selection.
  int selectedLine() {
    // The cursor's block is where the search left its selection, and a one-line match lies in one
    // block; -1 means no selection.
    const QTextCursor c = area->systemMemo()->textCursor();
    return c.hasSelection() ? c.blockNumber() : -1;
  }

  TempDir dir;
  MonitorWindow w;
  ConsoleArea* area = nullptr;
};

TEST_F(ConsoleTools, SearchFindsNextAndPreviousAndWrapsRound) {
  for (const char* line : {"alpha", "beta 1", "gamma", "Beta 2"})
    w.session->consoles().ConsoleOut(line, kConsoleSystem);
  auto* edit = w.widget<QLineEdit>(mc::kConsoleSearchEdit);
  ASSERT_NE(edit, nullptr);
  edit->setText("beta");
  // Trace: next from nowhere gives 1, next gives 3, next wraps round to 1, previous wraps back to
  // 3, previous gives 1.
  const struct {
    bool next;
    int line;
  } steps[] = {{true, 1}, {true, 3}, {true, 1}, {false, 3}, {false, 1}};
  for (const auto& s : steps) {
    EXPECT_TRUE(s.next ? area->searchNext() : area->searchPrevious());
    EXPECT_EQ(selectedLine(), s.line);
  }
  // A text the console does not hold: no match, the field says so, the selection stays.
  edit->setText("delta");
  EXPECT_FALSE(area->searchNext());
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 200, 200));
  EXPECT_EQ(selectedLine(), 1);
  // An empty search text also reports no match.
  edit->setText("");
  EXPECT_FALSE(area->searchNext());
}

TEST_F(ConsoleTools, CtrlFGoesToTheSearchFieldAndEnterSearchesTheFocusedConsole) {
  w.session->consoles().ConsoleOut("text line with needle", kConsoleTexts);
  w.session->consoles().ConsoleOut("system line", kConsoleSystem);
  // The text console has focus before Ctrl+F, so the later Enter searches it rather than the
  // system console, which has no "needle".
  w.form->activateWindow();
  area->textMemo()->setFocus();
  // Lets the window's activation and focus change take effect before the key is sent.
  QCoreApplication::processEvents();
  QTest::keyClick(area->textMemo(), Qt::Key_F, Qt::ControlModifier);
  auto* edit = w.widget<QLineEdit>(mc::kConsoleSearchEdit);
  EXPECT_TRUE(edit->hasFocus());
  QTest::keyClicks(edit, "needle");
  QTest::keyClick(edit, Qt::Key_Return);
  // The match is selected in the text console's own cursor.
  EXPECT_EQ(area->textMemo()->textCursor().selectedText(), "needle");
  // The board follows the field.
  EXPECT_EQ(w.session->mainBoard().get(mc::kConsoleSearchEdit).text, "needle");
}

TEST_F(ConsoleTools, TimeStampsAreShownOnRequestButNeverWrittenToTheLogs) {
  Board& link = w.session->linkBoard();
  // Points the log directory field at the temporary directory and opens the logs there before any
  // line is written; kConsoleBoth sends each line to both consoles.
  link.setText(link.handle(link_controls::kLogDir), dir.path());
  w.session->consoles().OpenLogs(dir.path(), true);
  w.session->consoles().ConsoleOut("first", kConsoleBoth);

  auto* box = w.widget<QCheckBox>(mc::kConsoleStampsBox);
  ASSERT_NE(box, nullptr);
  // With stamps off the first line is shown bare.
  EXPECT_FALSE(box->isChecked());  // off by default
  EXPECT_EQ(memoLines(area->systemMemo()).back(), "first");

  // Two-digit hours, minutes and seconds, three-digit milliseconds, a space, then the text, e.g.
  // "09:15:02.047 second".
  const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (first|second)$"));
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
  // Confirms that the mouse click on the box toggled it on.
  ASSERT_TRUE(box->isChecked());
  w.session->consoles().ConsoleOut("second", kConsoleBoth);
  // Both consoles are checked: the new line and also the earlier "first", which is still there
  // exactly once, so switching stamps on stamps lines already shown as well.
  for (ConsoleMemo* memo : {area->systemMemo(), area->textMemo()}) {
    const QStringList lines = memoLines(memo);
    EXPECT_TRUE(stamped.match(lines.back()).hasMatch()) << lines.back().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("first")).size() == 1 &&
                stamped.match(lines.filter("first")[0]).hasMatch());
  }
  w.session->consoles().CloseLogs();
  // The exact bytes of the system log hold only the two texts and their line endings, with no
  // stamp.
  EXPECT_EQ(test::readFileBytes(dir.file(kSystemLogName)), std::string("\r\n\rfirst\r\n\rsecond\r\n\r"));
  // The text log is only checked for ':', which every stamp contains.
  EXPECT_EQ(test::readFileBytes(dir.file(kTextLogName)).find(':'), std::string::npos);

  // Switching stamps off shows the plain text again, so stamps are only a way of showing the kept
  // lines.
  box->click();
  EXPECT_EQ(memoLines(area->systemMemo()).back(), "second");
}

TEST_F(ConsoleTools, AConsoleScrolledBackStaysPutWhileLinesArrive) {
  // A fixed window size gives the memo a known height; 300 lines overflow it, so the bar has a
  // range.
  w.form->resize(1200, 735);
  for (int i = 0; i < 300; ++i) w.session->consoles().ConsoleOut("line " + std::to_string(i), kConsoleSystem);
  area->flushPending();
  QScrollBar* bar = area->systemMemo()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());  // following the newest line

  // Scrolled back to 10, the view stays there while 50 more lines arrive.
  bar->setValue(10);
  for (int i = 0; i < 50; ++i) w.session->consoles().ConsoleOut("more", kConsoleSystem);
  area->flushPending();
  EXPECT_EQ(bar->value(), 10);

  // Back at the bottom, the console follows new lines again.
  bar->setValue(bar->maximum());
  w.session->consoles().ConsoleOut("newest", kConsoleSystem);
  area->flushPending();
  EXPECT_EQ(bar->value(), bar->maximum());
}

// A long console keeps the text layouts of the lines in view only; a line scrolled back to is laid
// out again and shown whole, and a console emptied and refilled keeps doing so.
TEST_F(ConsoleTools, LinesFarAboveTheViewGiveTheirLayoutsBackAndAreLaidOutAgainWhenShown) {
  w.form->resize(1200, 735);
  ConsoleMemo* memo = area->systemMemo();
  // Whether a line holds a laid-out text (asking creates an empty layout for one that does not).
  auto laidOut = [&](int line) { return memo->document()->findBlockByNumber(line).layout()->lineCount() > 0; };
  // A second round after the console is cleared checks that layouts are still given back and
  // rebuilt once it is refilled.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // 1000 lines arrive in ten batches of 100; painting after each batch lays out the lines then
    // in view, among them the last of each batch (99, 199, ... 999).
    for (int batch = 0; batch < 10; ++batch) {
      for (int i = 0; i < 100; ++i)
        w.session->consoles().ConsoleOut("line " + std::to_string(batch * 100 + i), kConsoleSystem);
      area->flushPending();
      QCoreApplication::processEvents();  // paints the lines in view
    }
    // With the view at the bottom of 1000 lines, its first line is past 500.
    const int first = memo->firstShownLine();
    ASSERT_GT(first, 500);
    // The last line of each batch was in view once; those far above the view are laid out no more.
    for (int line = 99; line < first - 400; line += 100) EXPECT_FALSE(laidOut(line)) << line;
    EXPECT_TRUE(laidOut(999));

    memo->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(laidOut(1));
    EXPECT_EQ(memo->document()->findBlockByNumber(1).text(), "line 1");
    // 1000 lines give 999 newlines: nothing was dropped.
    EXPECT_EQ(memo->toPlainText().count('\n'), 999);
    // Emptied through the session's system console, ready for the next round.
    w.session->systemConsole().clear();
  }
}

TEST_F(ConsoleTools, HexToggleShowsTheRawReceivedBytes) {
  auto* toggle = w.widget<QPushButton>(mc::kRawBytesButton);
  ASSERT_NE(toggle, nullptr);
  // The raw-bytes console starts hidden, and bytes tapped while it is off are not kept.
  EXPECT_TRUE(area->rawMemo()->isHidden());
  const std::vector<uint8_t> bytes{'O', 'K', 0x0D};
  // The link's tap must be set before it can be called here.
  ASSERT_TRUE(static_cast<bool>(w.session->link().receivedBytesTap));
  w.session->link().receivedBytesTap(bytes);
  EXPECT_TRUE(area->rawMemo()->toPlainText().isEmpty());  // off: nothing kept

  // Switching on shows the console and sets the button's checked state on the main board.
  toggle->click();
  EXPECT_FALSE(area->rawMemo()->isHidden());
  EXPECT_TRUE(w.session->mainBoard().get(mc::kRawBytesButton).checked);
  w.session->link().receivedBytesTap(bytes);
  // The line shows each byte in hex (" 4F 4B 0D ") and ends with the printable bytes between bars,
  // with 0x0D shown as '.'.
  const QString line = memoLines(area->rawMemo()).back();
  EXPECT_TRUE(line.endsWith(QStringLiteral("|OK.|"))) << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral(" 4F 4B 0D "))) << line.toStdString();

  toggle->click();
  EXPECT_TRUE(area->rawMemo()->isHidden());
}

TEST_F(ConsoleTools, AFrameWithAnOldRequestIdIsNotedInTheSystemConsole) {
  w.session->link().SendStatusPoll();
  // One below the id of the poll just sent; the uint16_t cast keeps the value in range, e.g. an id
  // of 0 gives 65535.
  const uint16_t old = static_cast<uint16_t>(w.session->link().builder().StatusPollId() - 1);
  test::UnitFrame frame;
  frame.kind = 'S';
  frame.subkind = 'K';
  frame.requestId = old;
  frame.payload = test::Bytes(30, 'x');
  // An S/K frame with 30 payload bytes and the old request id is fed to the receiver as raw bytes.
  w.session->link().receiver().feed(frame.bytes());
  const QStringList lines = memoLines(area->systemMemo());
  // The system console notes the skipped frame under a fixed prefix.
  EXPECT_TRUE(lines.back().startsWith(QString::fromUtf8("Pominięta ramka SK: stary identyfikator zapytania ")))
      << lines.back().toStdString();
}

TEST_F(ConsoleTools, SaveConsolesWritesBothFilesOrSaysWhy) {
  w.session->consoles().ConsoleOut("sys", kConsoleSystem);
  w.session->consoles().ConsoleOut("txt", kConsoleTexts);
  std::string suggested;
  // Stands in for the file chooser: it records the suggested name and answers with the base "unit"
  // in the temporary directory.
  area->chooseSaveBase = [&](const std::string& s) {
    suggested = s;
    return dir.file("unit");
  };
  auto* save = w.widget<QPushButton>(mc::kSaveConsolesButton);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), QString::fromUtf8("Zapisz konsole..."));
  // Saving writes base + ".SystLog.log" and base + ".TextLog.log", each holding its own console's
  // line with the same ending as the logs, and raises no message.
  save->click();
  EXPECT_NE(suggested.find("konsole_"), std::string::npos);
  EXPECT_EQ(test::readFileBytes(dir.file("unit.SystLog.log")), "sys\r\n\r");
  EXPECT_EQ(test::readFileBytes(dir.file("unit.TextLog.log")), "txt\r\n\r");
  EXPECT_TRUE(w.messages.requests.empty());

  // A base inside a directory that does not exist fails, and the one message names the system
  // log's path.
  EXPECT_FALSE(area->saveConsoles(dir.file("missing/unit")));
  ASSERT_EQ(w.messages.requests.size(), 1u);
  EXPECT_NE(w.messages.requests[0].text.find("missing/unit.SystLog.log"), std::string::npos);
}

}  // namespace
}  // namespace vistrel
