// The configuration window (TUstawieniaForm) on the offscreen platform: every catalogue control
// has its widget, the widgets follow the core's rules per model, user input reaches the rules,
// the RPM calibration dialog and the persisted values.
#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/config_controls.h"
#include "config/config_form.h"
#include "config/config_preview.h"
#include "config/config_profile.h"
#include "config/config_protocol.h"
#include "config/config_service.h"
#include "config/ui/trpmcalcform.h"
#include "config/ui/tustawieniaform.h"
#include "config/ui/write_confirm_dialog.h"
#include "monitor/board_binder.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"
#include "support/temp_dir.h"
#include "widgets/direction_bar.h"
#include "widgets/framed_label.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

// Fixture giving each test a fresh session and configuration window; the session reports its
// messages into `messages`, so tests can read the requests it made and choose the answer the sink
// gives back.
class ConfigWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MonitorSessionOptions options;
    options.messages = &messages;
    // The vehicle database and device watching are switched off, so the session starts with no
    // list of vehicles and no device events reaching the tests.
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    session = std::make_unique<MonitorSession>(std::move(options));
    // The window is built on the session's configuration, so board and form changes made through
    // `session->config()` are the ones the window's widgets follow.
    window = std::make_unique<TUstawieniaForm>(session->config(), false);
    // The fixed size gives the widgets room before any layout test fits the window to a screen
    // area of its own.
    window->resize(1400, 900);
  }

  // The showing sequence for a unit, as opening the window runs it.
  void showFor(char letter, uint16_t firmware = 0x355, bool service = false) {
    // Widgets change only after `binder().flush()`, so each test flushes after touching the form
    // or board and before reading a widget.
    form().Show(ConfigUnit{letter, firmware, service});
    window->binder().flush();
  }
  ConfigForm& form() { return session->config().form(); }
  Board& board() { return session->config().board(); }
  template <class W = QWidget>
  W* widget(const char* name) {
    // Widgets are looked up by object name; the catalogue names in `cc` double as these object
    // names.
    W* w = window->findChild<W*>(QString::fromLatin1(name));
    // A missing name is recorded as a failure that names the control, and the null pointer is
    // still returned.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  bool shown(const char* name) { return !widget(name)->isHidden(); }
  // The user picks a list entry.
  void pick(const char* name, int index) {
    auto* combo = widget<QComboBox>(name);
    // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for a user's choice,
    // so the signal is emitted by hand to reach the handlers that react to a pick.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  // Records every request the session shows and answers each with `messages.answer`; the write
  // tests rely on both.
  RecordingMessageSink messages;
  std::unique_ptr<MonitorSession> session;
  std::unique_ptr<TUstawieniaForm> window;
};

TEST_F(ConfigWindowTest, EveryControlOfTheCatalogueHasItsWidget) {
  // With no unbound controls, each control of the catalogue found a widget of its name in the
  // window.
  EXPECT_TRUE(window->binder().unboundControls().empty());
  EXPECT_EQ(window->windowTitle(), "Zmiana konfiguracji");
  // The output list is expected to hold 139 entries.
  EXPECT_EQ(widget<QComboBox>(cc::kIn1AlarmOutput)->count(), 139);
  EXPECT_EQ(widget<QComboBox>(cc::kIn2Mode)->itemText(10), "LICZNIK");
  EXPECT_EQ(widget<QPushButton>(cc::kWriteButton)->text(), "Zapis ustawien");
  EXPECT_EQ(widget(cc::kExpanderBox)->toolTip(), "UWAGA! Extender pracuje na predkosci 57600bps");
}

TEST_F(ConfigWindowTest, ModelsSAndGShowTheirGroups) {
  // Model S and then G are shown in the same window, which checks that showing a second model also
  // hides the groups the first one had.
  showFor('S');
  for (const char* name :
       {cc::kIn1Panel, cc::kUzbrPanel, cc::kIgnPanel, cc::kAnalog1Panel, cc::kOutOnIn1, cc::kAuthMode, cc::kAccPanel}) {
    EXPECT_TRUE(shown(name)) << name;
  }
  for (const char* name :
       {cc::kIn2Panel, cc::kIn3Panel, cc::kIn4Panel, cc::kAnalog2Panel, cc::kIbLed, cc::kCanPanel, cc::kProbeType}) {
    EXPECT_FALSE(shown(name)) << name;
  }
  showFor('G');
  for (const char* name : {cc::kIn2Panel, cc::kCanPanel, cc::kVehicle, cc::kFuelMax, cc::kIbLed, cc::kMobileEye}) {
    EXPECT_TRUE(shown(name)) << name;
  }
  for (const char* name : {cc::kProbeType, cc::kExpanderBox, cc::kOutOnIn1, cc::kTachograph}) {
    EXPECT_FALSE(shown(name)) << name;
  }
}

TEST_F(ConfigWindowTest, CounterOnOldFirmwareHasNoRpmControls) {
  // Firmware 0x331 is used here, against the default 0x355 of the next test, so the two tests
  // differ only in firmware.
  showFor('A', 0x331);
  pick(cc::kIn2Mode, kCounterModePosition);
  EXPECT_TRUE(shown(cc::kCounterPanel));
  EXPECT_FALSE(shown(cc::kRpmDivider));
  EXPECT_FALSE(shown(cc::kRatio41Button));
  EXPECT_FALSE(shown(cc::kIn2AlarmOutput));
  // With no divider control the ratio label shows only "x", not a computed ratio.
  EXPECT_EQ(widget<QLabel>(cc::kRpmRatioText)->text(), "x");
}

TEST_F(ConfigWindowTest, RatioButtonsAndTheDividerField) {
  showFor('A', 0x355);
  pick(cc::kIn2Mode, kCounterModePosition);
  window->show();  // the buttons laid out where the click lands
  QTest::mouseClick(widget<QPushButton>(cc::kRatio41Button), Qt::LeftButton);
  // The 4:1 button fills the divider field with 1024, and the ratio label then reads 0.250.
  EXPECT_EQ(widget<QSpinBox>(cc::kRpmDivider)->value(), 1024);
  EXPECT_EQ(widget<QLabel>(cc::kRpmRatioText)->text(), "= 0.250");
  // A divider of zero switches the ratio off, and with it the calibration button disappears.
  widget<QSpinBox>(cc::kRpmDivider)->setValue(0);
  EXPECT_EQ(widget<QLabel>(cc::kRpmRatioText)->text(), "-- wylączony!! --");
  EXPECT_FALSE(shown(cc::kRpmCalibrateButton));
}

TEST_F(ConfigWindowTest, AuthorizationWithOutputControlLocksTheOutputLists) {
  showFor('A');
  // Picking this mode ticks the output lock, and the lock disables all twelve alarm and return
  // output lists of the four inputs, the arming group and the ignition group.
  pick(cc::kAuthMode, 3);  // "Autoryzacja i zwarcie wyjścia"
  EXPECT_TRUE(widget<QCheckBox>(cc::kOutLock)->isChecked());
  for (const char* name : {cc::kIn1AlarmOutput, cc::kIn1ReturnOutput, cc::kIn2AlarmOutput, cc::kIn2ReturnOutput,
                           cc::kIn3AlarmOutput, cc::kIn3ReturnOutput, cc::kIn4AlarmOutput, cc::kIn4ReturnOutput,
                           cc::kUzbrAlarmOutput, cc::kUzbrReturnOutput, cc::kIgnAlarmOutput, cc::kIgnReturnOutput}) {
    EXPECT_FALSE(widget(name)->isEnabled()) << name;
  }
  // Clicking the lock again unticks it, and the lists become usable again.
  widget<QCheckBox>(cc::kOutLock)->click();
  EXPECT_TRUE(widget(cc::kIn1AlarmOutput)->isEnabled());
}

TEST_F(ConfigWindowTest, TachographUnticksMobileEye) {
  showFor('H');
  window->show();
  // MobileEye is ticked first so the test can see the tachograph click clear it; the assertion
  // stops the test if the first click did not take.
  QTest::mouseClick(widget<QCheckBox>(cc::kMobileEye), Qt::LeftButton);
  ASSERT_TRUE(widget<QCheckBox>(cc::kMobileEye)->isChecked());
  QTest::mouseClick(widget<QCheckBox>(cc::kTachograph), Qt::LeftButton);
  EXPECT_TRUE(widget<QCheckBox>(cc::kTachograph)->isChecked());
  EXPECT_FALSE(widget<QCheckBox>(cc::kMobileEye)->isChecked());
  // The window is hidden again because it was shown only so the mouse clicks land on laid-out
  // widgets.
  window->hide();
}

TEST_F(ConfigWindowTest, FlmProfileEntrySetsTheDelay) {
  showFor('A');
  // The profile entry sets the filter, the delay and the fire box of the first analog input in one
  // step, and it makes the delay field visible.
  window->analogProfileChosen(1, 2);  // "Ustaw dla pomiaru paliwa FLM"
  EXPECT_EQ(widget<QComboBox>(cc::kAnalog1Filter)->currentText(), "Filtr >90 sekund ");
  EXPECT_EQ(widget<QSpinBox>(cc::kAnalog1Delay)->value(), 10);
  EXPECT_TRUE(widget<QCheckBox>(cc::kAnalog1Fire)->isChecked());
  EXPECT_TRUE(shown(cc::kAnalog1Delay));
}

TEST(RpmCalcForm, ComputesTheDividerFromTheMeasuredRate) {
  // The expected values match divider × measured rate ÷ wanted rate, truncated: 256 × 1200 ÷ 1000
  // = 307.2, giving 307.
  EXPECT_EQ(RpmDividerFromMeasurement(256, 1200, 1000), 307);
  // 700 × 1000 ÷ 10 = 70000 does not fit in 16 bits, so only its low 16 bits, 4464, are expected.
  EXPECT_EQ(RpmDividerFromMeasurement(700, 1000, 10), 70000 & 0xFFFF);  // 4464: the low 16 bits
  // A wanted rate of 0 gives -1 instead of a division.
  EXPECT_EQ(RpmDividerFromMeasurement(256, 1200, 0), -1);
  // A divider the unit did not report (-1) is taken as an unsigned number.
  EXPECT_EQ(RpmDividerFromMeasurement(0xFFFFFFFFu, 2, 1), 0xFFFE);

  // The dialog is given the current divider and a function that returns the measured rate; here
  // every measurement reads 1200.
  TRpmCalcForm dialog(256, [] { return uint16_t{1200}; });
  dialog.computeClicked();  // RpmWanted 0: stays open
  EXPECT_EQ(dialog.result(), 0);
  // While the dialog is still open no divider has been computed, and `newDivider` reports -1.
  EXPECT_EQ(dialog.newDivider(), -1);
  dialog.rpmWanted()->setValue(1000);
  dialog.computeClicked();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Once a wanted rate is set, the dialog accepts and holds the same 307 that the function above
  // computes for these numbers.
  EXPECT_EQ(dialog.newDivider(), 307);
}

TEST_F(ConfigWindowTest, CalibrationButtonPutsTheComputedDividerIntoTheField) {
  showFor('A', 0x355);
  pick(cc::kIn2Mode, kCounterModePosition);
  int32_t openedWith = 0;
  // Replaces the real dialog: it records the divider the window passes in and returns 307 as if
  // the user had calibrated.
  window->runRpmDialog = [&](int32_t divider) {
    openedWith = divider;
    return 307;
  };
  // The calibration button is forced visible on the board, so the click does not depend on which
  // rule would show it.
  board().setVisible(board().handle(cc::kRpmCalibrateButton), true);
  window->binder().flush();
  window->show();  // the buttons laid out where the click lands
  QTest::mouseClick(widget<QPushButton>(cc::kRpmCalibrateButton), Qt::LeftButton);
  EXPECT_EQ(openedWith, -1);  // nothing read yet
  // The returned divider goes straight into the divider field.
  EXPECT_EQ(widget<QSpinBox>(cc::kRpmDivider)->value(), 307);
}

TEST_F(ConfigWindowTest, PersistedValuesSurviveARestart) {
  test::TempDir dir;
  // The settings file lives in a temporary directory, so the test writes nothing outside it.
  const std::string ini = dir.file("Vistrel.ini");
  showFor('A');
  // Each kind of widget is changed once (check box, spin box, list and analog delay) so the save
  // and restore path is exercised for each kind.
  widget<QCheckBox>(cc::kIn3Polarity)->click();
  widget<QSpinBox>(cc::kIn1AlarmFilter)->setValue(17);
  pick(cc::kIn4Mode, 4);
  pick(cc::kIn1AlarmOutput, 12);
  pick(cc::kAnalog2Filter, 5);
  widget<QSpinBox>(cc::kAnalog2Delay)->setValue(30);
  ASSERT_TRUE(window->saveSettings(ini));

  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  // A second, separate session and window stand for the program after a restart; only the ini file
  // links the two.
  MonitorSession other(std::move(options));
  TUstawieniaForm again(other.config(), false);
  // Settings are restored before the unit is shown, and the values are expected to hold through
  // `Show` and the flush that follows.
  again.restoreSettings(ini);
  other.config().form().Show(ConfigUnit{'A', 0x355, false});
  again.binder().flush();
  auto find = [&again](const char* name) { return again.findChild<QWidget*>(QString::fromLatin1(name)); };
  EXPECT_TRUE(static_cast<QCheckBox*>(find(cc::kIn3Polarity))->isChecked());
  EXPECT_EQ(static_cast<QSpinBox*>(find(cc::kIn1AlarmFilter))->value(), 17);
  EXPECT_EQ(static_cast<QComboBox*>(find(cc::kIn4Mode))->currentIndex(), 4);
  EXPECT_EQ(static_cast<QComboBox*>(find(cc::kIn1AlarmOutput))->currentIndex(), 12);
  EXPECT_EQ(static_cast<QComboBox*>(find(cc::kAnalog2Filter))->currentText(), "Maksymalny > 5 minut");
  EXPECT_EQ(static_cast<QSpinBox*>(find(cc::kAnalog2Delay))->value(), 30);
  // The second analog fire box is expected to be ticked, although this test never clicks it.
  EXPECT_TRUE(static_cast<QCheckBox*>(find(cc::kAnalog2Fire))->isChecked());
}

// A unit's answer to a read request: the keys of `image` in the request's order and syntax.
std::string answer(const ConfigRecord& image, const std::vector<std::string>& keys) {
  // Builds the reply text "ODC OK:" followed by key=value pairs separated by commas; for example
  // DSZA=1 and a Bin8 key of 5 give "ODC OK:DSZA=1,X=101" for a key X.
  std::string out = "ODC OK:";
  for (const std::string& key : keys) {
    // Each key must be in the key table, because its syntax decides how the value is written.
    const ConfigKeyDef* k = findConfigKey(key);
    out += key + "=";
    switch (k->syntax) {
      case KeySyntax::Dec8:
      case KeySyntax::Dec16: out += std::to_string(image.value(key)); break;
      case KeySyntax::Bin8: {
        std::string bits;
        // Writes the binary digits of the value with the most significant first, for example 5
        // becomes "101"; a zero value leaves `bits` empty, and "0" is written instead.
        for (uint32_t v = image.value(key); v; v >>= 1) bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
        out += bits.empty() ? "0" : bits;
        break;
      }
      case KeySyntax::Hex: {
        out += "'";
        // Each byte of the field becomes two upper-case hex digits, and the whole field is quoted,
        // for example bytes 0x0A and 0xFF give '0AFF'.
        for (uint8_t b : image.field(key)) {
          char hex[3];
          std::snprintf(hex, sizeof hex, "%02X", b);
          out += hex;
        }
        out += "'";
        break;
      }
    }
    out += ",";
  }
  // Drops the trailing comma; with no keys it would drop the colon of "ODC OK:" instead.
  out.pop_back();
  return out;
}

// Gathers, in table order, the names of the keys read at the given stage of the read.
std::vector<std::string> stageKeys(int stage) {
  std::vector<std::string> out;
  for (const ConfigKeyDef& k : kConfigKeys) {
    if (k.stage == stage) out.emplace_back(k.name);
  }
  return out;
}

// Reads `image` as a unit without identification answers it (the short third request).
void readImage(TUstawieniaForm& window, const ConfigRecord& image) {
  // Opening the window starts a read, and the three answers below are fed to the protocol as the
  // replies to it, in order.
  window.showWindow();
  ConfigProtocol& protocol = window.service().protocol();
  protocol.HandleConfigAnswer(answer(image, stageKeys(1)), 'K');
  protocol.HandleConfigAnswer(answer(image, stageKeys(2)), 'K');
  // The third answer carries only these five keys, as from a unit without identification.
  protocol.HandleConfigAnswer(answer(image, {"BTGP", "A1CF", "A1DL", "A2CF", "A2DL"}), 'K');
  // Without this flush the widgets would not yet show the values just read.
  window.binder().flush();
}

TEST_F(ConfigWindowTest, CompareBeforeWritingListsTheChangesAndCancelStopsTheWrite) {
  ConfigRecord image;
  // The image sets only these four keys; every other key reads as 0, and this is the "0" in the
  // expected change lines.
  image.setValue("DSZA", 1);
  image.setValue("DPZA", 1);
  image.setValue("IFW1", 4);
  image.setValue("BTGP", 1);
  readImage(*window, image);
  ASSERT_TRUE(session->config().protocol().ConfigLoaded());
  EXPECT_EQ(widget<QLabel>(cc::kStatusLine)->text(), " Status: Odczyt OK");
  EXPECT_EQ(widget<QSpinBox>(cc::kIn1AlarmFilter)->value(), 4);

  std::vector<std::string> shownChanges;
  std::vector<std::string> questions;
  bool confirm = false;
  // Stands in for the compare dialog: it keeps each change list as text and each question it was
  // given, and answers with `confirm`.
  window->confirmWrite = [&](const std::vector<PendingChange>& changes, const std::string& question) {
    shownChanges.push_back(formatPendingChanges(changes));
    questions.push_back(question);
    return confirm;
  };
  // Choosing mode 2 for IN-1 also changes DSW1 and DPW1, which is why four changes are expected
  // for the two edits.
  pick(cc::kIn1Mode, 2);
  widget<QSpinBox>(cc::kIn1AlarmFilter)->setValue(9);
  QTest::mouseClick(widget<QPushButton>(cc::kWriteButton), Qt::LeftButton);
  ASSERT_EQ(shownChanges.size(), 1u);
  EXPECT_EQ(shownChanges[0],
            "IN-1: tryb (TSW1): 0 -> 2\nIN-1: Filtr 125ms x (ALARM) (IFW1): 4 -> 9\n"
            "IN-1: zdarzenia (DSW1): 0 -> 1\nIN-1: zdarzenia (DPW1): 0 -> 1\n");
  EXPECT_TRUE(session->config().protocol().lastWriteCommand().empty());  // cancelled: nothing sent
  // One confirmation: the write question came with the changes, not as a box of its own.
  EXPECT_EQ(questions, std::vector<std::string>{kWriteQuestion});
  // No message box was raised, because the question travelled inside the compare view.
  EXPECT_TRUE(messages.requests.empty());

  confirm = true;
  // The write is confirmed this time, and any message box during it is answered Ok.
  messages.answer = MessageAnswer::Ok;
  QTest::mouseClick(widget<QPushButton>(cc::kWriteButton), Qt::LeftButton);
  const std::string& sent = session->config().protocol().lastWriteCommand();
  EXPECT_NE(sent.find("GPS?ZAP:TSW1=2,"), std::string::npos) << sent;
  EXPECT_NE(sent.find(",IFW1=9,"), std::string::npos) << sent;
  // Simulates the unit acknowledging the write; the status line then reports the save.
  session->config().protocol().HandleConfigAnswer("ZAP OK", 'K');
  window->binder().flush();
  EXPECT_EQ(widget<QLabel>(cc::kStatusLine)->text(), " Status: Zapis OK");
}

TEST_F(ConfigWindowTest, FuelTankWarningComesFirstThenTheChangesWithTheQuestion) {
  ConfigRecord image;
  image.setValue("BTGP", 1);
  readImage(*window, image);
  ASSERT_TRUE(session->config().protocol().ConfigLoaded());
  // A vehicle chosen on the CAN list with no tank capacity given.
  board().setVisible(board().handle(cc::kCanPanel), true);
  board().setVisible(board().handle(cc::kVehicle), true);
  board().setVisible(board().handle(cc::kFuelMax), true);
  {
    Control& vehicle = board().edit(cc::kVehicle);
    vehicle.items.clear();
    // A position of -1 with text set means a vehicle typed in rather than picked from the list.
    vehicle.position = -1;
    vehicle.text = "Pojazd";
  }
  board().edit(cc::kFuelMax).value = 0;
  window->binder().flush();
  // Stops the test if the board state above did not make the form ask for the tank warning.
  ASSERT_TRUE(form().FuelTankWarningNeeded());

  int compareShown = 0;
  window->confirmWrite = [&](const std::vector<PendingChange>&, const std::string& question) {
    ++compareShown;
    EXPECT_EQ(question, kWriteQuestion);
    return false;
  };
  // The warning refused: no compare view, nothing sent.
  messages.answer = MessageAnswer::Cancel;
  QTest::mouseClick(widget<QPushButton>(cc::kWriteButton), Qt::LeftButton);
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, kFuelTankQuestion);
  EXPECT_EQ(compareShown, 0);
  // The warning accepted: the compare view with the question follows, and nothing else.
  messages.answer = MessageAnswer::Ok;
  QTest::mouseClick(widget<QPushButton>(cc::kWriteButton), Qt::LeftButton);
  ASSERT_EQ(messages.requests.size(), 2u);
  EXPECT_EQ(messages.requests[1].text, kFuelTankQuestion);
  EXPECT_EQ(compareShown, 1);
  // The compare view answered false, so no write command was sent even after the warning was
  // accepted.
  EXPECT_TRUE(session->config().protocol().lastWriteCommand().empty());
}

TEST(WriteConfirmDialogTest, ListsEachChangeAboveTheQuestionWithCancelAsDefault) {
  const std::vector<PendingChange> changes = {{"TSW1", "IN-1: tryb", "0", "2"},
                                              {"IFW1", "IN-1: Filtr 125ms x (ALARM)", "4", "9"}};
  WriteConfirmDialog dialog(changes, kWriteQuestionFuelReset);
  EXPECT_EQ(dialog.windowTitle(), kQuestionCaption);
  // The summary counts the entries in the change list, here 2.
  EXPECT_EQ(dialog.summaryText(), "Zapis zmieni w nadajniku 2 ustawien:");
  EXPECT_EQ(dialog.questionText(), kWriteQuestionFuelReset);
  QTreeWidget* list = dialog.changeList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  const QStringList second = {list->topLevelItem(1)->text(0), list->topLevelItem(1)->text(1),
                              list->topLevelItem(1)->text(2), list->topLevelItem(1)->text(3)};
  // The columns run description, key, old value, new value, not in the order of the
  // `PendingChange` fields.
  EXPECT_EQ(second, (QStringList{"IN-1: Filtr 125ms x (ALARM)", "IFW1", "4", "9"}));
  EXPECT_TRUE(dialog.cancelButton()->isDefault());
  EXPECT_FALSE(dialog.okButton()->isDefault());
  // Enter answers with the default: Cancel.
  dialog.show();
  // The dialog has to be shown for the key press to reach its default button.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // With no changes, the list is hidden and only the no-difference summary remains.
  WriteConfirmDialog same({}, kWriteQuestion);
  EXPECT_EQ(same.summaryText(), "Konfiguracja w formularzu nie rozni sie od odczytanej z nadajnika.");
  EXPECT_TRUE(same.changeList()->isHidden());
  same.show();
  QTest::mouseClick(same.okButton(), Qt::LeftButton);
  EXPECT_EQ(same.result(), QDialog::Accepted);
}

TEST_F(ConfigWindowTest, DirectionBarsDrawWhereTheBoardPlacesThem) {
  struct Case {
    const char* bar;
    int position;
    double length;
    Colour colour;
    Qt::Orientation orientation;
    int start;  // what the bar shows
    int shownLength;
  };
  // Each case places a bar with a start position and a length; the last two fields give what the
  // bar is expected to draw after any clipping.
  const Case cases[] = {
      {cc::kFrontBackBar, 4, 28, colours::kRed, Qt::Vertical, 4, 28},        // -20: ends at 32
      {cc::kLeftRightBar, 33, 10, colours::kGreen, Qt::Horizontal, 33, 10},  // +5: starts at 33
      {cc::kTopBottomBar, 33, 0, colours::kGreen, Qt::Vertical, -1, 0},      // at rest: the empty track
      {cc::kLeftRightBar, 60, 28, colours::kRed, Qt::Horizontal, 60, 6},     // clipped to the track
      {cc::kFrontBackBar, -1, 12, colours::kGreen, Qt::Vertical, -1, 0},     // not placed yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    const Board::Handle h = board().handle(c.bar);
    // The board holds the position and value of each bar, and its background colour becomes the
    // colour the bar paints.
    board().edit(h).position = c.position;
    board().edit(h).value = c.length;
    board().setBackground(h, c.colour);
    window->binder().flush();
    auto* bar = widget<DirectionBar>(c.bar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), c.orientation);
    EXPECT_EQ(bar->start(), c.start);
    EXPECT_EQ(bar->length(), c.shownLength);
    // A bar that draws nothing has an empty rectangle, and its colour is not checked.
    if (c.shownLength == 0) {
      EXPECT_TRUE(bar->barRect().isEmpty());
      continue;
    }
    EXPECT_EQ(bar->colour(), QColor(c.colour.r, c.colour.g, c.colour.b));
    // Drawn along the bar's long side, at its share of the track.
    const QRect r = bar->barRect();
    const int span = c.orientation == Qt::Horizontal ? bar->width() : bar->height();
    const int from = c.orientation == Qt::Horizontal ? r.left() : r.top();
    const int along = c.orientation == Qt::Horizontal ? r.width() : r.height();
    // Drawing maps steps to pixels by proportion: a start of 33 on a track 200 pixels long gives
    // 33 × 200 ÷ kSteps.
    EXPECT_EQ(from, c.start * span / DirectionBar::kSteps);
    EXPECT_EQ(from + along, (c.start + c.shownLength) * span / DirectionBar::kSteps);
  }
}

TEST_F(ConfigWindowTest, LoadedProfileShowsExactlyItsDifferencesBeforeTheWrite) {
  test::TempDir dir;
  ConfigRecord image;
  image.setValue("DSZA", 1);
  image.setValue("DPZA", 1);
  image.setValue("BTGP", 1);
  readImage(*window, image);

  // Saved as read...
  window->chooseProfilePath = [&](bool) { return dir.file("unit.cfg.txt"); };
  QTest::mouseClick(widget<QPushButton>(cc::kSaveProfileButton), Qt::LeftButton);
  const ProfileLoad saved = loadProfile(dir.file("unit.cfg.txt"));
  ASSERT_TRUE(saved.ok) << saved.error;
  // The saved profile holds exactly the configuration last read from the unit.
  EXPECT_EQ(saved.profile.record, session->config().protocol().CurrentConfig());

  // ... and another configuration loaded into the window.
  ConfigProfile other = saved.profile;
  other.record.setValue("TSW3", 4);
  other.record.setValue("DSW3", 1);
  other.record.setValue("DPW3", 1);
  // 0x2B is 43, which the change list writes in binary as 101011.
  other.record.setValue("A2CF", 0x2B);
  ASSERT_TRUE(saveProfile(dir.file("other.cfg.txt"), other));
  window->chooseProfilePath = [&](bool) { return dir.file("other.cfg.txt"); };
  QTest::mouseClick(widget<QPushButton>(cc::kLoadProfileButton), Qt::LeftButton);
  EXPECT_EQ(widget<QLabel>(cc::kStatusLine)->text(), " Status: Wczytano profil");
  // Loading a profile changes the widgets without a write; the compare view below shows how far
  // they now differ from what was read.
  EXPECT_EQ(widget<QComboBox>(cc::kIn3Mode)->currentIndex(), 4);

  std::string shown;
  window->confirmWrite = [&](const std::vector<PendingChange>& changes, const std::string&) {
    shown = formatPendingChanges(changes);
    return false;
  };
  QTest::mouseClick(widget<QPushButton>(cc::kWriteButton), Qt::LeftButton);
  EXPECT_EQ(shown,
            "IN-3: tryb (TSW3): 0 -> 4\nIN-3: zdarzenia (DSW3): 0 -> 1\nIN-3: zdarzenia (DPW3): 0 -> 1\n"
            "ANALOG-2 (A2CF): 0 -> 101011\n");

  // A damaged profile is refused.
  {
    std::ofstream f(dir.file("bad.cfg.txt"));
    // A file with the header and only one key is expected to be refused.
    f << ";Vistrel konfiguracja\nTSW1=1\n";
  }
  window->chooseProfilePath = [&](bool) { return dir.file("bad.cfg.txt"); };
  QTest::mouseClick(widget<QPushButton>(cc::kLoadProfileButton), Qt::LeftButton);
  // Only the first 21 characters are compared, so whatever detail follows the error prefix is not
  // part of the check.
  EXPECT_EQ(widget<QLabel>(cc::kStatusLine)->text().left(21), " Status: Blad profilu");
}

TEST_F(ConfigWindowTest, EcoDrivingOnShowsTheMainWindowsEcoState) {
  showFor('F');
  Board& main = session->mainBoard();
  // The eco label on the main board is set first, so the configuration window can be seen to copy
  // it.
  main.setText(main.handle(main_controls::kEco), "OK (90st)");
  ConfigRecord r;
  // With CNCF 0x80 in group 3 the eco state mirrors the main window's text; with CNCF 0 it shows
  // the off text.
  r.setValue("CNCF", 0x80);
  form().PopulateGroup(3, r, ConfigUnit{'F', 0x355, false});
  window->binder().flush();
  EXPECT_EQ(widget<FramedLabel>(cc::kEcoState)->text(), "OK (90st)");
  r.setValue("CNCF", 0);
  form().PopulateGroup(3, r, ConfigUnit{'F', 0x355, false});
  window->binder().flush();
  EXPECT_EQ(widget<FramedLabel>(cc::kEcoState)->text(), "-wylączony-");
}

TEST_F(ConfigWindowTest, TimerTickEndsAnUnansweredRead) {
  window->showWindow();
  EXPECT_TRUE(window->isVisible());
  // While the read is waiting, the read button is disabled.
  EXPECT_FALSE(widget(cc::kReadButton)->isEnabled());
  // Ten timer ticks with no reply are enough to end the read as unanswered.
  for (int i = 0; i < 10; ++i) window->Timer1Timer();
  EXPECT_EQ(widget<QLabel>(cc::kStatusLine)->text(), " Status: Brak odpowiedzi");
  EXPECT_TRUE(widget(cc::kReadButton)->isEnabled());
  bool closed = false;
  // The close callback is checked here so the test can see that the close button reports closing
  // and does not only hide the window.
  window->closed = [&closed] { closed = true; };
  QTest::mouseClick(widget<QPushButton>(cc::kCloseButton), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(closed);
}

// The window's layout as a technician sees it: every shown caption, list, box and button has room
// for its whole text (a list for its longest entry), no two neighbours overlap, nothing sticks out
// of its panel, and on the screen it was fitted to the groups need no sideways scrolling.
class ConfigWindowLayoutTest : public ConfigWindowTest {
 protected:
  // Opens the window for a unit as the showing sequence and a read leave it, with live values as
  // long as the unit sends them, fitted to a screen whose free area is `area`.
  void openFor(char letter, bool service, const QRect& area) {
    // Firmware 0x355 is used for every layout case, so the rules that depend on firmware do not
    // vary between them.
    showFor(letter, 0x355, service);
    // What a read of a fully used unit shows: IN-2 counting, a probe with both addresses, the
    // expander, both analog delays.
    if (shown(cc::kIn2Panel)) pick(cc::kIn2Mode, kCounterModePosition);
    if (shown(cc::kProbeType)) pick(cc::kProbeType, 1);
    if (shown(cc::kExpanderBox) && !widget<QCheckBox>(cc::kExpanderBox)->isChecked()) {
      widget<QCheckBox>(cc::kExpanderBox)->click();
    }
    // A vehicle name as long as the longest of the shipped vehicle database.
    board().edit(cc::kVehicle).items.push_back("Kestrel Vanto Kombi 1.6");
    widget<QSpinBox>(cc::kAnalog1Delay)->setValue(120);
    widget<QSpinBox>(cc::kAnalog2Delay)->setValue(120);
    // Puts the widest live texts into their labels, so the fit checks measure the worst case.
    const std::pair<const char*, const char*> live[] = {
        {cc::kAccLabel, "! 254.14° "},
        {cc::kCounterLiveValue, "4294967295 pomiar RPM..."},
        {cc::kCanStateLabel, "dane odbierane (255idx, 255fps)"},
        {cc::kEcoState, "Ustal kierunek!"},
        {cc::kFrontBackValue, "16.3"},
        {cc::kLeftRightValue, "16.3"},
        {cc::kTopBottomValue, "16.3"},
    };
    for (const auto& [name, text] : live) board().setText(board().handle(name), text);
    window->binder().flush();
    // The screen area is stubbed before fitting, so `fitToScreen` sizes the window to the area of
    // the case.
    window->availableArea = [area] { return area; };
    window->fitToScreen();
    window->show();
    settle();
  }
  static void settle() {
    // Several passes let layout requests posted during one pass be handled in the next, before any
    // geometry is read.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
  QScrollArea* scroll() { return window->findChild<QScrollArea*>(); }

  static std::string describe(const QWidget* w) {
    // Names a widget in failure messages by its object name, or by its class name when it has
    // none.
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString());
  }
  // The lines of a caption as drawn ("\r\n" breaks a line; blanks at a line's end show nothing).
  static QStringList linesOf(QString text) {
    // For example "Filtr \r\nx " becomes the two lines "Filtr" and "x".
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    }
    return lines;
  }
  static int widest(const QFontMetrics& fm, const QStringList& lines) {
    int w = 0;
    for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
    return w;
  }

  // Every shown widget whose text does not fit the room its style gives the text.
  std::vector<std::string> clippedTexts() {
    // Gathers one line for each widget whose text needs more pixels than it has, giving both
    // numbers.
    std::vector<std::string> faults;
    auto fits = [&faults](const QWidget* w, const QString& text, int need, int room) {
      if (need > room) {
        faults.push_back(describe(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                         std::to_string(room));
      }
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Hidden widgets and separate windows such as popups are skipped, since a technician never
      // sees their text in the window.
      if (!w->isVisibleTo(window.get()) || w->isWindow()) continue;
      const QFontMetrics fm = w->fontMetrics();
      QStyle* style = w->style();
      if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        QString longest;
        for (int i = 0; i < combo->count(); ++i) {
          // A multi-line entry is measured joined into one line, as the closed list shows it on
          // one line.
          const QString item = linesOf(combo->itemText(i)).join(QLatin1Char(' '));
          if (fm.horizontalAdvance(item) > fm.horizontalAdvance(longest)) longest = item;
        }
        // The shown entry is drawn one pixel inside the field on either side.
        fits(w, longest, fm.horizontalAdvance(longest), field.width() - 2);
      } else if (auto* spinBox = qobject_cast<QSpinBox*>(w)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(spinBox);
        opt.frame = spinBox->hasFrame();
        opt.buttonSymbols = spinBox->buttonSymbols();
        opt.subControls =
            QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect field = style->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, spinBox);
        // The wider of the extremes, with prefix and suffix, is the longest text the spin box can
        // show, for example "-10 s" against "120 s".
        const QString high = spinBox->prefix() + QString::number(spinBox->maximum()) + spinBox->suffix();
        const QString low = spinBox->prefix() + QString::number(spinBox->minimum()) + spinBox->suffix();
        const QString text = fm.horizontalAdvance(high) >= fm.horizontalAdvance(low) ? high : low;
        // The edit inside keeps a pixel of margin on either side.
        fits(w, text, fm.horizontalAdvance(text) + 2, field.width());
      } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        // A box with no text has nothing to clip.
        if (box->text().isEmpty()) continue;
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
        fits(w, box->text(), fm.horizontalAdvance(box->text()), room.width());
      } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        fits(w, button->text(), fm.horizontalAdvance(button->text()), room.width());
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        const QStringList lines = linesOf(label->text());
        fits(w, label->text(), widest(fm, lines), room.width());
        // n lines need n-1 line spacings plus one font height, for example 3 lines at spacing 16
        // and height 15 need 47 pixels.
        fits(w, label->text() + " (height)", static_cast<int>(lines.size() - 1) * fm.lineSpacing() + fm.height(),
             room.height());
      } else if (auto* framed = qobject_cast<FramedLabel*>(w)) {
        // Drawn two pixels inside the frame on either side.
        const QRect room = framed->contentsRect().adjusted(2, 0, -2, 0);
        const QStringList lines = linesOf(framed->text());
        fits(w, framed->text(), widest(fm, lines), room.width());
        // A framed label is measured as n font heights, with no extra line spacing.
        fits(w, framed->text() + " (height)", static_cast<int>(lines.size()) * fm.height(), room.height());
      } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty()) continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        // The title's right edge plus one is its width from the box's left edge, so it must not go
        // past the box.
        fits(w, group->title(), title.right() + 1, group->width());
      }
    }
    return faults;
  }

  // Shown neighbours that overlap, and shown widgets that stick out of the panel holding them. The
  // insides of lists, spins, text boxes and the scroll area are theirs; the two crossing direction
  // bars share their place on purpose.
  std::vector<std::string> overlaps() {
    std::vector<std::string> faults;
    // The window itself is checked as a parent as well, so its direct children are also tested for
    // overlap.
    QList<QWidget*> parents = window->findChildren<QWidget*>();
    parents.prepend(window.get());
    for (QWidget* parent : parents) {
      if (!parent->isVisibleTo(window.get()) && parent != window.get()) continue;
      // Inside these widgets, and inside a scroll area's viewport, the children are their own
      // parts and are skipped.
      if (qobject_cast<QAbstractScrollArea*>(parent) || qobject_cast<QComboBox*>(parent) ||
          qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QAbstractScrollArea*>(parent->parentWidget())) {
        continue;
      }
      std::vector<QWidget*> children;
      for (QObject* o : parent->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && child->isVisibleTo(window.get())) children.push_back(child);
      }
      for (size_t i = 0; i < children.size(); ++i) {
        // Child geometry is in the parent's coordinates, so it is compared with the parent's own
        // rectangle.
        if (!parent->rect().contains(children[i]->geometry())) {
          faults.push_back(describe(children[i]) + " sticks out of " + describe(parent));
        }
        // Each pair is compared once, since j starts after i.
        for (size_t j = i + 1; j < children.size(); ++j) {
          const bool crossingBars =
              qobject_cast<DirectionBar*>(children[i]) && qobject_cast<DirectionBar*>(children[j]);
          if (!crossingBars && children[i]->geometry().intersects(children[j]->geometry())) {
            faults.push_back(describe(children[i]) + " overlaps " + describe(children[j]));
          }
        }
      }
    }
    return faults;
  }
};

TEST_F(ConfigWindowLayoutTest, EveryGroupIsWholeOnTheScreen) {
  struct Case {
    const char* what;
    char letter;
    bool service;
    QRect area;
    bool wholeHeight;  // the area is tall enough for every group without scrolling
  };
  // 973 pixels is the narrowest width at which the groups must still fit without sideways
  // scrolling; the small area is below it.
  const QRect wide(0, 0, 1200, 800), laptop(0, 0, 973, 800), small(0, 0, 740, 560);
  const Case cases[] = {
      {"A (every group of the RE-600)", 'A', false, wide, true},
      {"A in service mode", 'A', true, wide, true},
      {"C (inputs only)", 'C', false, wide, true},
      {"S (DA-200)", 'S', false, wide, true},
      {"G (no RS485)", 'G', false, wide, true},
      {"I in service mode (eco-driving, tachograph)", 'I', true, wide, true},
      {"A on a narrower screen", 'A', true, laptop, false},
      {"A on a small screen", 'A', true, small, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case reuses the fixture's window, which is hidden at the end of the case before the
    // next one opens it.
    openFor(c.letter, c.service, c.area);
    EXPECT_TRUE(c.area.contains(window->geometry())) << "window " << window->width() << "x" << window->height();
    for (const std::string& fault : clippedTexts()) ADD_FAILURE() << fault;
    for (const std::string& fault : overlaps()) ADD_FAILURE() << fault;
    QScrollArea* groups = scroll();
    ASSERT_NE(groups, nullptr);
    // Sideways scrolling is checked only for areas at least 973 wide, so the small screen may
    // scroll.
    if (c.area.width() >= 973) {
      EXPECT_EQ(groups->horizontalScrollBar()->maximum(), 0) << "content " << groups->widget()->width();
    }
    // Vertical scrolling is allowed only in the cases marked as not tall enough.
    if (c.wholeHeight) {
      EXPECT_EQ(groups->verticalScrollBar()->maximum(), 0);
    }
    window->hide();
  }
}

TEST_F(ConfigWindowLayoutTest, WindowFollowsTheGroupsAReadShows) {
  const QRect area(0, 0, 1200, 800);
  openFor('A', false, area);
  // IN-2 is set back to mode 0 and the window is fitted again, so the starting size has no counter
  // panel.
  pick(cc::kIn2Mode, 0);
  window->fitToScreen();
  settle();
  const QSize before = window->size();
  EXPECT_EQ(scroll()->verticalScrollBar()->maximum(), 0);
  // The read finds IN-2 counting pulses: the counter panel comes up in place of its rows.
  ConfigRecord r;
  // LICF 1 in group 3 puts IN-2 into counting, as a read from the unit would.
  r.setValue("LICF", 1);
  form().PopulateGroup(3, r, ConfigUnit{'A', 0x355, false});
  window->binder().flush();
  settle();
  ASSERT_TRUE(shown(cc::kCounterPanel));
  EXPECT_GT(window->height(), before.height());
  EXPECT_EQ(scroll()->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll()->horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(area.contains(window->geometry()));
  for (const std::string& fault : overlaps()) ADD_FAILURE() << fault;
  // Another unit with fewer groups: the window shrinks to them.
  showFor('S');
  settle();
  EXPECT_LT(window->width(), before.width());
  EXPECT_EQ(scroll()->horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(area.contains(window->geometry()));
}

}  // namespace
}  // namespace vistrel
