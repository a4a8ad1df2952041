// The main window on the offscreen platform: hotkeys, the width button, adaptation to the
// identified unit, the side memo and the persisted settings, checked on the real widgets.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "monitor/monitor_fixture.h"
#include "widgets/framed_label.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
using test::TempDir;

// An identification text laid out as a unit sends it: model letter at 74, firmware at 7-10,
// serial at 25-30, the extension field after ":A".
std::string identityText(char model, const char* firmware = "3.00", const std::string& extension = ":0000B5A6",
                         const char* serial = "100000") {
  // The default arguments let each test vary only the model, firmware or extension field.
  return std::string("RE-600:") + firmware + ":+48600000000:" + serial + ":DEMO MODE!! DEMO MODE!!!:44701020501010000" +
         model + ":4:029344" + extension + ":123456789012345:O02m26001:S1234567890123456789F:K0367S@:";
}

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
 public:
  int presses = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    // Returning false lets every key press go on to the widget; the filter only counts.
    return false;
  }
};

class TForm1Test : public ::testing::Test {
 protected:
  TempDir dir;
  // Uses dir, so dir must stay declared first; each test gets its own settings file in a fresh
  // temporary directory.
  std::string settings = dir.file("Vistrel.ini");
};

TEST_F(TForm1Test, WindowStartsWithItsCaptionSizeAndControls) {
  MonitorWindow w(settings);
  // Only the first 11 characters are compared, since the caption may go on after "GPS Vistrel".
  EXPECT_EQ(w.form->windowTitle().left(11), "GPS Vistrel");
  EXPECT_EQ(w.form->width(), 1200);
  EXPECT_EQ(w.form->height(), 735);
  EXPECT_EQ(w.form->minimumHeight(), 550);
  // Every control of the core's table has its widget, named after it.
  for (const ControlSpec& spec : mainControlSpecs()) {
    // The window entry of the table is the form itself, not a child widget.
    if (spec.kind == ControlKind::Window) continue;
    EXPECT_NE(w.widget(std::string(spec.name).c_str()), nullptr) << spec.name;
  }
  EXPECT_EQ(w.widget<FramedLabel>("Label2")->text(), "Zapłon ........");
  EXPECT_EQ(w.widget<QPushButton>("SpeedButton4")->text(), "Połacz (F1)");
  EXPECT_EQ(w.widget<QPushButton>("BitBtn1")->text(), "Raport z instalacji  (F5)");
  EXPECT_EQ(w.widget<QCheckBox>("CheckBox1")->text(), "Do pliku");
  EXPECT_TRUE(w.widget<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_EQ(w.widget("SpeedButton14")->toolTip(), "Polaczenia nadajnika w sewererm aktualizacji firmware'u");
  EXPECT_FALSE(w.shown("Panel13"));
  EXPECT_FALSE(w.shown("EventsView"));
  EXPECT_FALSE(w.shown("DbButton"));
}

TEST_F(TForm1Test, F5WithTheReportButtonDisabledDoesNothingAndNeverReachesTheFocusedEdit) {
  MonitorWindow w(settings);
  int reports = 0;
  // Replaces the report action with a counter, so F5 can be checked without opening the report
  // window.
  w.form->openReport = [&] { ++reports; };
  auto* edit = w.widget<QLineEdit>("DirectoryEdit1");
  KeyCounter counter;
  edit->installEventFilter(&counter);
  edit->setFocus();

  Board& main = w.session->mainBoard();
  // The button is disabled through the main board. settle lets the change reach the widget before
  // the assertion.
  main.setEnabled(main.handle("BitBtn1"), false);
  w.settle();
  ASSERT_FALSE(w.widget("BitBtn1")->isEnabled());
  // The key is sent to the focused edit. The form must handle F5 without the edit receiving it,
  // whether the button is enabled or not.
  QTest::keyClick(edit, Qt::Key_F5);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(counter.presses, 0);

  main.setEnabled(main.handle("BitBtn1"), true);
  w.settle();
  QTest::keyClick(edit, Qt::Key_F5);
  EXPECT_EQ(reports, 1);
  // Even when F5 opens a report it is consumed before the edit, so the count stays 0.
  EXPECT_EQ(counter.presses, 0);

  // Other keys go to the focused control as usual.
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_EQ(counter.presses, 1);
}

TEST_F(TForm1Test, F8AndF9OpenTheirWindowsOnlyWhileTheirButtonsAreEnabledAndF9OnlyForAnIdentifiedUnit) {
  MonitorWindow w(settings);
  int calibration = 0, configuration = 0;
  w.form->openCalibration = [&] { ++calibration; };
  w.form->openConfiguration = [&] { ++configuration; };
  QTest::keyClick(w.form.get(), Qt::Key_F8);
  QTest::keyClick(w.form.get(), Qt::Key_F9);
  EXPECT_EQ(calibration, 1);
  // F9 also needs a unit that has identified itself, so only F8 counted here.
  EXPECT_EQ(configuration, 0);       // no unit has identified itself yet
  w.session->connectPort("VO-660");  // a demonstration identifies itself at once
  w.settle();
  QTest::keyClick(w.form.get(), Qt::Key_F9);
  EXPECT_EQ(configuration, 1);
  Board& main = w.session->mainBoard();
  // With the two buttons that F8 and F9 follow disabled, neither key opens its window.
  main.setEnabled(main.handle("SpeedButton5"), false);
  main.setEnabled(main.handle("SpeedButton6"), false);
  w.settle();
  QTest::keyClick(w.form.get(), Qt::Key_F8);
  QTest::keyClick(w.form.get(), Qt::Key_F9);
  EXPECT_EQ(calibration, 1);
  EXPECT_EQ(configuration, 1);
}

TEST_F(TForm1Test, WidthButtonNarrowsTo740AndWidensTo973) {
  MonitorWindow w(settings);
  auto* button = w.widget<QPushButton>("SpeedButton1");
  ASSERT_EQ(w.form->width(), 1200);
  QTest::mouseClick(button, Qt::LeftButton);
  // Polls for up to 2 s for the new width instead of checking right after the click; the button
  // then reads ">>".
  EXPECT_TRUE(MonitorWindow::waitFor([&] { return w.form->width() == 740; }, 2000)) << w.form->width();
  w.settle();
  EXPECT_EQ(button->text(), ">>");
  QTest::mouseClick(button, Qt::LeftButton);
  // A second click widens to 973, not back to the starting 1200, and the button reads "<<".
  EXPECT_TRUE(MonitorWindow::waitFor([&] { return w.form->width() == 973; }, 2000)) << w.form->width();
  w.settle();
  EXPECT_EQ(button->text(), "<<");
}

TEST_F(TForm1Test, LayoutFitsTheNarrowAndWideWidths) {
  MonitorWindow w(settings);
  // The three main columns lie within the narrow width, the CAN column within the wide one.
  const QWidget* central = w.form->centralWidget();
  auto right = [&](const char* name) {
    const QWidget* panel = w.widget(name);
    // The right edge is the panel's top-right corner mapped into central-widget coordinates. For
    // example, a panel 300 wide starting at x 400 ends at 700, within 740.
    return panel->mapTo(central, QPoint(panel->width(), 0)).x();
  };
  EXPECT_LE(right("Panel3"), 740);
  EXPECT_LE(right("Panel1"), 740);
  EXPECT_LE(right("Panel8"), 740);
  const QWidget* can = w.widget("Panel10");
  // The CAN panel is measured by its minimum size hint, so it fits at 973 even when shrunk to the
  // least it accepts.
  EXPECT_LE(can->mapTo(central, QPoint(0, 0)).x() + can->minimumSizeHint().width(), 973);
}

TEST_F(TForm1Test, IdentificationOfModelSHidesInputs2To4AndTheCounterAndModelAShowsThem) {
  MonitorWindow w(settings);
  const char* hidden[] = {"Shape6",  "Shape7",  "Shape8",   "Label7",     "Label8",    "Label9",  "Label77",
                          "Label78", "Label79", "Label193", "Simple_Cnt", "Simple_A2", "Label104"};
  // Feeds the identification text straight to the handler, with no port open.
  w.session->link().identification().HandleIdentification(identityText('S'));
  w.settle();
  for (const char* name : hidden) EXPECT_FALSE(w.shown(name)) << name;
  EXPECT_EQ(w.widget<FramedLabel>("Label120")->text(), "RE-600");

  w.session->link().identification().HandleIdentification(identityText('A'));
  w.settle();
  // Model A shows every one of the same widgets again, so the switch works both ways.
  for (const char* name : hidden) EXPECT_TRUE(w.shown(name)) << name;
}

TEST_F(TForm1Test, MobileEyePanelNeedsFirmware345OnModelA) {
  MonitorWindow w(settings);
  // Firmware 3.44 is just below the threshold; 3.45 is the first version that shows both panels.
  w.session->link().identification().HandleIdentification(identityText('A', "3.44"));
  w.settle();
  EXPECT_FALSE(w.shown("MobileEyePanel"));
  EXPECT_FALSE(w.shown("MobileEyePanel2"));
  w.session->link().identification().HandleIdentification(identityText('A', "3.45"));
  w.settle();
  EXPECT_TRUE(w.shown("MobileEyePanel"));
  EXPECT_TRUE(w.shown("MobileEyePanel2"));
}

TEST_F(TForm1Test, ExtensionCode35ShowsTheJ1708Controls) {
  MonitorWindow w(settings);
  w.session->link().identification().HandleIdentification(identityText('A'));
  w.settle();
  EXPECT_FALSE(w.shown("J1708_Panel"));
  // Changing only the extension field turns the code into 0x35, which shows the J1708 controls;
  // the default extension leaves them hidden.
  w.session->link().identification().HandleIdentification(identityText('A', "3.00", ":A1:00000035"));
  w.settle();
  ASSERT_EQ(w.session->identity().extensionCode, 0x35);
  for (const char* name : {"J1708_Panel", "Simple_J1708", "J1708_Bevel", "J1708_Text"})
    EXPECT_TRUE(w.shown(name)) << name;
}

TEST_F(TForm1Test, DriverAnswerInTheDetailedViewLeavesTheSideMemoHidden) {
  MonitorWindow w(settings);
  std::vector<uint8_t> payload{'D', 'R', 'V', ' ', '1', '2', '3', 0};
  FrameView frame;
  frame.kind = 'X';
  frame.subkind = 'K';
  // The span stops before the trailing zero, so the handler sees "DRV 123" without the terminator.
  frame.payload = std::span<const uint8_t>(payload.data(), payload.size() - 1);
  auto& handlers = w.session->link().dispatcher().handlers();
  handlers.sideMemo(frame);
  w.settle();
  auto* memo = w.widget<QPlainTextEdit>("Memo3");
  // In the detailed view the answer neither shows the memo nor writes into it.
  EXPECT_FALSE(w.shown("Memo3"));
  EXPECT_TRUE(memo->toPlainText().isEmpty());

  // BitBtn3 switches to the simple view, where the same answer shows the memo.
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.settle();
  handlers.sideMemo(frame);
  w.settle();
  EXPECT_TRUE(w.shown("Memo3"));
  // The answer is written after two line breaks.
  EXPECT_EQ(memo->toPlainText(), "\n\nDRV 123");
}

TEST_F(TForm1Test, ViewButtonsSwitchBetweenDetailedAndSimpleView) {
  MonitorWindow w(settings, {"+MVRQTZLKHWNEXDPAY"});
  EXPECT_TRUE(w.shown("DbButton"));
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.settle();
  EXPECT_TRUE(w.widget("Panel13")->isVisible());
  EXPECT_TRUE(w.widget("EventsView")->isVisible());
  EXPECT_FALSE(w.widget("Panel3")->isVisible());
  EXPECT_FALSE(w.shown("DbButton"));
  EXPECT_FALSE(w.shown("DirectoryEdit1"));
  QTest::mouseClick(w.widget<QPushButton>("BitBtn2"), Qt::LeftButton);
  w.settle();
  EXPECT_FALSE(w.widget("Panel13")->isVisible());
  EXPECT_TRUE(w.widget("Panel3")->isVisible());
  EXPECT_TRUE(w.shown("DbButton"));
  EXPECT_TRUE(w.shown("DirectoryEdit1"));
}

TEST_F(TForm1Test, SettingsAreWrittenOnCloseAndRestoredOnTheNextStart) {
  {
    MonitorWindow w(settings);
    auto* port = w.widget<QComboBox>("ComboBox2");
    port->setEditText("/dev/ttyUSB7");
    auto* logDir = w.widget<QLineEdit>("DirectoryEdit1");
    logDir->setText("/tmp/vistrel-logs");
    QTest::mouseClick(w.widget<QCheckBox>("CheckBox1"), Qt::LeftButton);
    // Each click toggles its box. CheckBox2 starts checked, so it must come back unchecked, while
    // the other two come back checked.
    QTest::mouseClick(w.widget<QCheckBox>("CheckBox2"), Qt::LeftButton);
    QTest::mouseClick(w.widget<QCheckBox>("CheckBox4"), Qt::LeftButton);
    // The simple view is saved too, and the next start restores it.
    QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
    w.settle();
    w.form->close();
  }
  MonitorWindow again(settings);
  EXPECT_EQ(again.widget<QComboBox>("ComboBox2")->currentText(), "/dev/ttyUSB7");
  EXPECT_EQ(again.widget<QLineEdit>("DirectoryEdit1")->text(), "/tmp/vistrel-logs");
  EXPECT_TRUE(again.widget<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_FALSE(again.widget<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_TRUE(again.widget<QCheckBox>("CheckBox4")->isChecked());
  EXPECT_TRUE(again.widget("Panel13")->isVisible());
  EXPECT_TRUE(again.widget("EventsView")->isVisible());
  EXPECT_FALSE(again.widget("Panel3")->isVisible());
}

TEST_F(TForm1Test, ConsolesShowTheirLinesAndAreClearedByADoubleClick) {
  MonitorWindow w(settings);
  w.session->consoles().ConsoleOut("first line", kConsoleSystem);
  w.session->consoles().ConsoleOut("text line", kConsoleTexts);
  w.settle();
  auto* memo1 = w.widget<QPlainTextEdit>("Memo1");
  // New lines are shown together within a quarter of a second.
  EXPECT_TRUE(MonitorWindow::waitFor([&] { return memo1->toPlainText().contains("first line"); }, 2000));
  EXPECT_TRUE(MonitorWindow::waitFor(
      [&] { return w.widget<QPlainTextEdit>("Memo2")->toPlainText().contains("text line"); }, 2000));
  // The double click goes to the viewport, which receives mouse events. It clears both the memo
  // and the session's system console.
  QTest::mouseDClick(memo1->viewport(), Qt::LeftButton);
  w.settle();
  EXPECT_TRUE(memo1->toPlainText().isEmpty());
  EXPECT_EQ(w.session->systemConsole().lineCount(), 0u);
}

TEST_F(TForm1Test, LacCidClickWritesTheWindowSize) {
  MonitorWindow w(settings);
  QTest::mouseClick(w.widget("Label93"), Qt::LeftButton);
  // Clicking Label93 writes the form's size, 735×1200, into Memo1.
  EXPECT_TRUE(MonitorWindow::waitFor(
      [&] { return w.widget<QPlainTextEdit>("Memo1")->toPlainText().contains("Height=735 Width=1200"); }, 2000));
}

TEST_F(TForm1Test, EventListShowsNewRowsWithTheirColumnsAndIsClearedByADoubleClick) {
  MonitorWindow w(settings);
  // The events view is shown only in the simple view, so the test switches to it first.
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.settle();
  EventList& events = w.session->events();
  events.AddEventToList(" 14:07.09  2016-03-05 :EVENT: zaplon on", 0);
  events.AddEventToList(" 14:07.10  2016-03-05 :TRASA (czas)", 1);
  auto* view = w.widget<QAbstractItemView>("EventsView");
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return view->model()->rowCount() == 2; }, 2000));
  QAbstractItemModel* model = view->model();
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Zdarzenie");
  // Column 2 holds the first two letters of the kind, "EV" for EVENT and "TR" for TRASA.
  EXPECT_EQ(model->index(0, 2).data().toString(), "EV");
  EXPECT_EQ(model->index(1, 2).data().toString(), "TR");
  // The second argument of AddEventToList picks the colour: 0 gives red and 1 gives black.
  EXPECT_EQ(model->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
  auto* table = static_cast<QTableView*>(view);
  EXPECT_EQ(table->columnWidth(0), 40);
  EXPECT_EQ(table->columnWidth(1), 140);
  EXPECT_EQ(table->columnWidth(2), 42);
  // The last column takes the rest of the width less 10. For example, a 600-wide table gives 600 −
  // 40 − 140 − 42 − 10 = 368.
  EXPECT_EQ(table->columnWidth(3), table->width() - 40 - 140 - 42 - 10);
  // Double-clicking inside the list clears both the view's model and the session's rows.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  w.settle();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_TRUE(events.rows().empty());
}

}  // namespace
}  // namespace vistrel
