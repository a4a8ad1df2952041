// The main window's layout with the widest texts its fields can show: every label of the detailed
// view's columns keeps its whole text on screen at the widths of the width button (740 and 973)
// and at the start-up width (1200), also at 200 % scaling; the service controls of the bottom line
// stay whole and reachable at the narrow width; the simple view keeps each input lamp under its own
// caption when a model hides some of them.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "decode/can_blocks.h"
#include "decode/formatters.h"
#include "decode/status_decoder.h"
#include "link/link_board.h"
#include "monitor/monitor_fixture.h"
#include "support/status_payload_builder.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
using test::StatusPayloadBuilder;
using test::TempDir;

// Set in the child process that repeats the layout tests at 200 % scaling.
constexpr char kScaledChildVariable[] = "VISTREL_LAYOUT_SCALED_CHILD";
// FramedLabel draws its text this far inside its contents on either side.
constexpr int kTextMargin = 2;

// The widest of a set of texts at a font.
std::string widest(const QFontMetrics& fm, const std::vector<std::string>& texts) {
  std::string best;
  int bestWidth = -1;
  for (const std::string& t : texts) {
    const int w = fm.horizontalAdvance(QString::fromStdString(t));
    if (w > bestWidth) {
      bestWidth = w;
      best = t;
    }
  }
  return best;
}

// n copies of the widest character of `set` (digits, hex digits).
std::string widestRun(const QFontMetrics& fm, const char* set, int n) {
  std::vector<std::string> chars;
  for (const char* c = set; *c; ++c) chars.emplace_back(1, *c);
  return std::string(static_cast<size_t>(n), widest(fm, chars)[0]);
}

struct WidestValue {
  const char* label;
  std::string text;
};

// The widest text each field of the detailed view can show, from the formats of the decoders over
// the whole range of their fields (bold fonts where the position is shown fresh).
std::vector<WidestValue> widestValues(const QFontMetrics& fm) {
  const std::string d = widestRun(fm, "0123456789", 1);
  auto digits = [&](int n) { return widestRun(fm, "0123456789", n); };
  const std::string hex8 = widestRun(fm, "0123456789ABCDEF", 8);
  const std::string hex4 = widestRun(fm, "0123456789ABCDEF", 4);
  const std::string hex6 = widestRun(fm, "0123456789ABCDEF", 6);

  std::vector<std::string> modemStates;
  for (unsigned s = 0; s < 16; ++s) {
    modemStates.push_back(std::string("FR:") + modemStateName(s) + (s == 8 ? d : ""));
  }
  std::vector<std::string> tacho;
  for (unsigned v = 0; v < 256; ++v) tacho.push_back(canTachographText(static_cast<uint8_t>(v)));
  std::vector<std::string> flags;
  for (int bit = 0; bit < 8; ++bit)
    for (char status : {' ', '+', '-'}) flags.push_back(canFlagText(bit, status));
  const std::string duration = FormatDuration(0xFFFFFFFFll);
  const std::string time = "23:59.59";
  const std::string date = widest(fm, {FormatDate(0xFFFFFFFFu), "2099-12-31", "2088-08-28"});
  const std::string grouped = FormatGrouped(4294967295u);
  const std::string bytes = FormatByteCount(4294967295u);

  std::vector<WidestValue> v = {
      // Modem panel.
      {"Label19", widest(fm, modemStates)},
      {"Label21", digits(2)},
      {"Label107", "dostepny"},
      {"Label176", widest(fm, {"LISTA (R)", "HOME (R)", "OBCY (R)", "? (R)", "EXT!"})},
      {"Label177", hex6},
      {"Label94", hex4 + "," + hex4},
      {"Label231", widest(fm, {"Jamming!", "Interfer!", "No jamm"})},
      // Supply panel.
      {"Label12", digits(2) + "." + d + "V"},
      {"Label13", digits(2) + "." + d + "V"},
      {"Label14", widest(fm, {"Failed! CHG+", "Failed! CHG-", "Low power!", "Ładowanie"})},
      {"Label44", "Ochrona"},
      // GPS panel.
      {"Label24", "OFF"},
      {"Label26", "NODATA"},
      {"Label96", ">13"},
      {"Label98", ">13"},
      {"Label32", "-" + digits(3) + "." + digits(7)},
      {"Label33", "-" + digits(3) + "." + digits(7)},
      {"Label55", digits(3) + "st"},
      {"Label56", digits(3) + "km/h"},
      {"Label106", digits(5) + "m"},
      {"Label57", digits(2)},
      {"Label28", digits(2)},
      {"Label117", widest(fm, {"+" + FormatDuration(16776959), "-" + FormatDuration(256), "????"})},
      {"Label52", time},
      {"Label53", date},
      // I/O panel.
      {"Label99", "+ENGINE"},
      {"Label100", "OFF"},
      {"Label103", widest(fm, {digits(2) + "." + digits(2) + "V", "-" + digits(3) + "." + d + "stC", "ERR stC"})},
      {"Label104", widest(fm, {digits(2) + "." + digits(2) + "V", "-" + digits(3) + "." + d + "stC", "ERR stC"})},
      {"Label193", widest(fm, {digits(10) + " pomiar RPM...", digits(10) + " " + digits(5) + "rpm"})},
      {"Label180", "! " + digits(3) + "." + digits(2) + "° (" + digits(3) + "." + digits(2) + "°) PHC"},
      {"Label43", "OFF"},
      {"EcoStatus", widest(fm, {"Ustal kierunek!", "OK (" + digits(3) + "st)", "Wypoziomuj!"})},
      {"Label189", "ALARM (" + digits(2) + ")"},
      {"Label188", widest(fm, {hex4 + hex4 + hex4 + " TEMP", "Temp : -128°C (" + digits(3) + ")"})},
      {"Label181", digits(1) + "/" + digits(1)},
      {"Label194", "!" + digits(5)},
      {"Label196", "!" + digits(5)},
      {"Label233", digits(2) + "/" + digits(2)},
      {"Label236", " TEMP:" + digits(2) + "/" + digits(2) + ", " + hex4 + hex4 + hex6},
      {"Label237", " TEMP:" + digits(2) + "/" + digits(2) + ", " + hex4 + hex4 + hex6},
      // Counters panel.
      {"Label60", "-128C"},
      {"Label64", duration},
      {"Label71", duration},
      {"Label187", "3." + digits(2) + "V"},
      {"Label68", "-155%"},
      {"Label49", ">200"},
      {"Label119", date + "  " + time},
      {"Label115", hex8},
      {"Label116", hex8},
      {"Label50", date},
      {"Label51", time},
      {"Label162", digits(8) + " km"},
      {"Label89", grouped},
      {"Label90", grouped},
      {"Label66", digits(10)},
      {"Label85", digits(10)},
      {"Label87", digits(10)},
      {"Label39", bytes},
      {"Label179", bytes},
      {"Label182", digits(10)},
      {"Label185", digits(4) + "d/" + digits(2) + "h"},
      {"Label92", FormatGrouped(65535)},
      // CAN panel.
      {"Label36", widest(fm, {"CAN QUASAR:", "CAN FORMULA:", "CAN BUILT-IN:", "CAN: ---"})},
      {"Label135", digits(3) + "km/h"},
      {"Label136", digits(3) + "%"},
      {"Label137", widest(fm, {digits(10) + " L", digits(7) + "." + digits(2) + " L"})},
      {"Label138", digits(3) + "%"},
      {"Label139", digits(4) + "rpm"},
      {"Label140", widest(fm, {digits(9) + "h/" + digits(2) + "m", digits(6) + "h." + digits(2) + "m", digits(8) + "km",
                               "K=" + digits(4) + "." + d + "°"})},
      {"Label141", widest(fm, {digits(8) + "km/" + digits(3) + "m", digits(8) + "km"})},
      {"Label142", widest(fm, {digits(3) + "stC", "-" + digits(2) + "stC"})},
      {"Label143", digits(4) + "." + d + "l/h"},
      {"Label149", widest(fm, tacho)},
      {"Label150", widest(fm, tacho)},
      {"Label151", digits(5) + "kg"},
      {"Label144", digits(6) + "kg"},
      {"Label153", digits(6) + "kg"},
  };
  for (const char* flag :
       {"Label154", "Label155", "Label156", "Label157", "Label158", "Label159", "Label160", "Label169"})
    v.push_back({flag, widest(fm, flags)});
  return v;
}

// A status frame whose fields are at the ends of their ranges: the decoders write the long texts
// and mark the position fresh (bold), as a unit with a fix does.
std::vector<uint8_t> extremeStatusPayload() {
  StatusPayloadBuilder b(' ');
  b.eventCode(0).stateFlags(0xFF).supplyByte(0xFF).batteryByte(0xFF).analog(1023, 1023).temperature(-128);
  b.satellitesNow(15, 15).gsm(31, 2, true).modem(8, true, true, true).statusByte3(0xFF);
  b.ageCode(0x000100).latitude(-2147483647).longitude(-2147483647).speed(255);
  b.smsSent(4294967295u).pdpActivations(4294967295u).recordTime(0xFFFFFFF0u).secondsSinceReset(0xFFFFFFFFu);
  b.loggerIndexes(0xDDDDDDDDu, 0xDDDDDDDDu).startTime(0xFFFFFFF0u).resetCounter(0xFFFF).cpuLoad(255);
  b.alarmCounter(4294967295u).trackPoints(4294967295u).systemEvents(4294967295u).secondsToTest(0xFFFFFFFFu);
  b.extension(0, 0xFFFFFF, 0x06);
  return b.build();
}

void feedStatus(MonitorWindow& w, const std::vector<uint8_t>& payload) {
  FrameView frame;
  frame.kind = 'S';
  frame.subkind = ' ';
  frame.payload = std::span<const uint8_t>(payload.data(), payload.size());
  FrameHandlers& handlers = w.session->link().dispatcher().handlers();
  handlers.decodeEvent(frame);
  handlers.decodeStatus(frame);
}

// Shows every panel of the detailed view with the widest values.
void showWidestValues(MonitorWindow& w) {
  feedStatus(w, extremeStatusPayload());
  Board& main = w.session->mainBoard();
  for (const char* panel : {"Panel5", "Panel10", "EcoPanel", "MobileEyePanel", "TachoPanel", "Label231"})
    main.setVisible(main.handle(panel), true);
  w.settle();
  const QFontMetrics fm(w.form->font());
  for (const WidestValue& v : widestValues(fm)) main.setText(main.handle(v.label), v.text);
  // The position labels are bold while the position is fresh.
  w.settle();
}

// The part of a widget that the window shows: its rectangle in window coordinates cut by every
// ancestor up to the window's client area.
QRect shownRect(const QWidget* widget, const QWidget* window) {
  QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
  for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
    r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return r & window->rect();
}

// Every problem of the labels (and buttons) inside the named panels: a text wider than its
// label, or a label that the window does not show whole.
std::vector<std::string> clippedTexts(MonitorWindow& w, std::initializer_list<const char*> panels) {
  std::vector<std::string> problems;
  QWidget* window = w.form.get();
  for (const char* name : panels) {
    QWidget* panel = w.widget(name);
    if (!panel) {
      problems.push_back(std::string("no panel ") + name);
      continue;
    }
    if (!panel->isVisible()) continue;
    std::vector<QWidget*> widgets;
    for (FramedLabel* l : panel->findChildren<FramedLabel*>()) widgets.push_back(l);
    for (QPushButton* b : panel->findChildren<QPushButton*>()) widgets.push_back(b);
    if (auto* self = qobject_cast<QPushButton*>(panel)) widgets.push_back(self);
    for (QWidget* widget : widgets) {
      if (!widget->isVisible()) continue;
      const std::string id = widget->objectName().toStdString() + " (" + name + ")";
      if (auto* label = qobject_cast<FramedLabel*>(widget)) {
        if (label->text().isEmpty()) continue;
        int textWidth = 0;
        for (const QString& line : label->text().split('\n'))
          textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(line));
        const int room = label->contentsRect().width() - 2 * kTextMargin;
        if (textWidth > room)
          problems.push_back(id + " \"" + label->text().toStdString() + "\" needs " + std::to_string(textWidth) +
                             " px, has " + std::to_string(room));
      } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        if (textWidth > button->width() - 4)
          problems.push_back(id + " button text \"" + button->text().toStdString() + "\" needs " +
                             std::to_string(textWidth) + " px, has " + std::to_string(button->width()));
      }
      const QRect shown = shownRect(widget, window);
      if (shown.size() != widget->size())
        problems.push_back(id + " shown " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
                           " of " + std::to_string(widget->width()) + "x" + std::to_string(widget->height()));
    }
  }
  return problems;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

void resizeTo(MonitorWindow& w, int width) {
  w.form->resize(width, TForm1::kInitialHeight);
  w.settle();
  ASSERT_EQ(w.form->width(), width);
}

// The identification of a unit of a model (the text layout a unit sends).
std::string identityText(char model, const char* firmware = "3.55") {
  return std::string("RE-600:") + firmware + ":+48600000000:100000:DEMO MODE!! DEMO MODE!!!:44701020501010000" + model +
         ":4:029344:0000B5A6:123456789012345:O02m26001:S1234567890123456789F:K0367S@:";
}

class MainWindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the scaled child the screen must really be scaled, or the run proves nothing.
    if (std::getenv(kScaledChildVariable)) {
      ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    }
  }
  TempDir dir;
  std::string settings = dir.file("Vistrel.ini");
};

TEST_F(MainWindowLayoutTest, WidestValuesFitEveryLabelOfTheColumnsAtEveryWidth) {
  MonitorWindow w(settings, {"+MVRQTZLKHWNEXDPAY"});
  w.session->link().identification().HandleIdentification(identityText('H'));
  showWidestValues(w);
  // The decoders themselves produce texts as wide as the table's for the fields of the frame.
  EXPECT_EQ(w.widget<FramedLabel>("Label89")->text().toStdString(), FormatGrouped(4294967295u));

  for (int width : {740, 973, 1200}) {
    SCOPED_TRACE("window width " + std::to_string(width));
    resizeTo(w, width);
    const auto main = clippedTexts(
        w, {"Panel3", "Panel2", "Panel4", "Panel1", "Panel6", "Panel11", "Panel12", "Panel14", "Panel8", "BitBtn3"});
    EXPECT_TRUE(main.empty()) << joined(main);
    // The CAN column is whole from the wide width on; below it, it is left out rather than cut.
    const auto can = clippedTexts(w, {"Panel16", "Panel10", "MobileEyePanel", "TachoPanel"});
    EXPECT_TRUE(can.empty()) << joined(can);
    if (width >= 973) {
      for (const char* panel : {"Panel16", "Panel10", "MobileEyePanel", "TachoPanel"})
        EXPECT_TRUE(w.widget(panel)->isVisible()) << panel;
    }
    // The identity bar's texts and buttons too; only its long info line runs out at the right end.
    auto top = clippedTexts(w, {"IdentityBar"});
    std::erase_if(top, [](const std::string& p) { return p.rfind("Label123 ", 0) == 0; });
    EXPECT_TRUE(top.empty()) << joined(top);
  }
}

TEST_F(MainWindowLayoutTest, ServiceControlsOfTheBottomLineAreWholeAtTheNarrowWidth) {
  MonitorWindow w(settings, {"+MVRQTZLKHWNEXDPAY", "+ACC3D", "+GPSCMD"});
  // The first click on "CM" shows the free command box.
  QTest::mouseClick(w.widget<QPushButton>("CmButton"), Qt::LeftButton);
  w.settle();
  ASSERT_TRUE(w.shown("ComboCmdButton"));
  for (int width : {740, 973, 1200}) {
    SCOPED_TRACE("window width " + std::to_string(width));
    resizeTo(w, width);
    QWidget* window = w.form.get();
    for (const char* name : {"ServiceModemButton", "ServiceGpsButton", "ServiceNoneButton", "DbButton", "ComboBox1",
                             "ModemResetButton", "TcpEndButton", "SleepButton", "ComboCmdButton", "CmButton",
                             "SpeedButton1", "DirectoryEdit1", "DirectoryButton", "CheckBox1", "RxClock1"}) {
      QWidget* control = w.widget(name);
      ASSERT_NE(control, nullptr) << name;
      EXPECT_TRUE(control->isVisible()) << name;
      EXPECT_EQ(shownRect(control, window).size(), control->size()) << name << " is cut or off-screen";
      if (auto* button = qobject_cast<QPushButton*>(control)) {
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4) << name;
      }
      if (auto* box = qobject_cast<QCheckBox*>(control)) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << name;
      }
    }
    // The command boxes keep room to type a command (they scroll longer ones).
    EXPECT_GE(w.widget("ComboCmdButton")->width(), 100);
    EXPECT_GE(w.widget("ComboBox1")->width(), 100);
    // The order of the line stays: each control right of (or below) the one before it.
    const char* order[] = {"ServiceModemButton", "ServiceGpsButton", "ServiceNoneButton", "DbButton",       "ComboBox1",
                           "ModemResetButton",   "TcpEndButton",     "SleepButton",       "ComboCmdButton", "CmButton"};
    for (size_t i = 1; i < std::size(order); ++i) {
      const QRect a = shownRect(w.widget(order[i - 1]), window), b = shownRect(w.widget(order[i]), window);
      EXPECT_TRUE(b.left() >= a.right() || b.top() >= a.bottom()) << order[i - 1] << " before " << order[i];
    }
  }
}

TEST_F(MainWindowLayoutTest, DirectoryChooserIsLockedWithTheDirectoryField) {
  MonitorWindow w(settings);
  Board& link = w.session->linkBoard();
  ASSERT_TRUE(w.widget("DirectoryButton")->isEnabled());
  link.setEnabled(link.handle(link_controls::kLogDir), false);
  w.settle();
  ASSERT_FALSE(w.widget("DirectoryEdit1")->isEnabled());
  EXPECT_FALSE(w.widget("DirectoryButton")->isEnabled());
  link.setEnabled(link.handle(link_controls::kLogDir), true);
  w.settle();
  EXPECT_TRUE(w.widget("DirectoryButton")->isEnabled());
}

TEST_F(MainWindowLayoutTest, SimpleViewOfModelSKeepsEachLampUnderItsOwnCaption) {
  MonitorWindow w(settings);
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.settle();
  const char* lamps[] = {"AccShape", "UzbShape", "We1Shape", "We2Shape", "We3Shape", "We4Shape"};
  const char* captions[] = {"ACC", "UZB", "WE1", "WE2", "WE3", "WE4"};
  for (char model : {'A', 'S', 'T'}) {
    SCOPED_TRACE(std::string("model ") + model);
    w.session->link().identification().HandleIdentification(identityText(model));
    w.settle();
    auto* names = w.widget<FramedLabel>("SCapInputs");
    const QString text = names->text();
    const QFontMetrics fm = names->fontMetrics();
    const int textLeft = names->mapTo(w.form.get(), QPoint(0, 0)).x() + names->contentsRect().left() + kTextMargin;
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
      QWidget* lamp = w.widget(lamps[i]);
      const bool expected = model == 'A' || i < 3;
      EXPECT_EQ(lamp->isVisible(), expected) << lamps[i];
      if (!lamp->isVisible()) continue;
      ++shown;
      const qsizetype at = text.indexOf(QLatin1String(captions[i]));
      ASSERT_GE(at, 0) << captions[i];
      const int captionCentre =
          textLeft + fm.horizontalAdvance(text.left(at)) + fm.horizontalAdvance(QLatin1String(captions[i])) / 2;
      const int lampCentre = lamp->mapTo(w.form.get(), QPoint(lamp->width() / 2, 0)).x();
      EXPECT_LE(std::abs(lampCentre - captionCentre), fm.horizontalAdvance('W'))
          << lamps[i] << " under " << captions[i];
    }
    EXPECT_EQ(shown, model == 'A' ? 6 : 3);
  }
}

TEST_F(MainWindowLayoutTest, NarrowSimpleViewShowsTheEventListsFourColumns) {
  MonitorWindow w(settings);
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.settle();
  for (int width : {740, 973, 1200}) {
    SCOPED_TRACE("window width " + std::to_string(width));
    resizeTo(w, width);
    QWidget* list = w.widget("EventsView");
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->width(), 40 + 140 + 42 + 60);
    // Where the window is narrow the view scrolls sideways to bring the whole list in sight.
    auto* scroll = w.widget<QScrollArea>("SimpleViewScroll");
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(list, 0, 0);
    w.settle();
    EXPECT_EQ(shownRect(list, w.form.get()).size(), list->size());
    // The panel's verdicts are not squeezed for it.
    EXPECT_GE(w.widget("Panel13")->width(), w.widget("Panel13")->minimumSizeHint().width());
  }
}

TEST_F(MainWindowLayoutTest, AbsurdAndWrongTypedGeometryStartsAWindowThatFitsTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    SCOPED_TRACE("absurd numbers");
    std::ofstream(settings) << "[TForm1]\nLeft=-70000\nTop=99999999\nWidth=99999999\nHeight=99999999\nWindowState=9\n";
  }
  {
    MonitorWindow w(settings);
    EXPECT_LE(w.form->width(), screen.width());
    EXPECT_LE(w.form->height(), screen.height());
    EXPECT_GE(w.form->height(), std::min(TForm1::kMinimumHeight, screen.height()));
    EXPECT_TRUE(screen.contains(w.form->geometry().topLeft())) << w.form->x() << "," << w.form->y();
    EXPECT_FALSE(w.form->isMaximized());
    w.form->close();
  }
  {
    // Values of the wrong type are ignored: the window starts at its own size.
    std::ofstream(settings) << "[TForm1]\nLeft=x\nTop=y\nWidth=very wide\nHeight=-5\n[.]\nPanel13.Visible=perhaps\n";
  }
  MonitorWindow w(settings);
  EXPECT_EQ(w.form->width(), TForm1::kInitialWidth);
  EXPECT_EQ(w.form->height(), TForm1::kInitialHeight);
  EXPECT_FALSE(w.widget("Panel13")->isVisible());
}

TEST_F(MainWindowLayoutTest, SettingsThatCannotBeSavedGiveOneMessage) {
  // A settings path below a plain file: nothing can be written there, not even by root.
  { std::ofstream(dir.file("plain")) << "x"; }
  MonitorWindow w(dir.file("plain/Vistrel.ini"));
  w.form->close();
  w.form->saveSettings();
  ASSERT_EQ(w.messages.requests.size(), 1u);
  EXPECT_EQ(w.messages.requests[0].caption, "UWAGA");
  EXPECT_NE(w.messages.requests[0].text.find("plain/Vistrel.ini"), std::string::npos);

  // A writable place gives no message.
  MonitorWindow fine(settings);
  fine.form->close();
  EXPECT_TRUE(fine.messages.requests.empty());
}

// Takes the "open" requests for local files (the manual) instead of the desktop.
class FileOpenCatcher : public QObject {
  Q_OBJECT

 public:
  FileOpenCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~FileOpenCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
  int opened = 0;

 public slots:
  void open(const QUrl&) { ++opened; }
};

TEST_F(MainWindowLayoutTest, UnitPictureFlipsAfterTheDoubleClickIntervalAndADoubleClickOnlyOpensTheManual) {
  FileOpenCatcher catcher;
  MonitorWindow w(settings);
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.settle();
  QWidget* picture = w.widget("Image1");
  auto* timer = w.form->findChild<QTimer*>("PictureClickTimer");
  ASSERT_NE(timer, nullptr);
  const int first = w.session->rules().pictureIndex();

  // A click flips the picture once the double-click interval has passed.
  QTest::mouseClick(picture, Qt::LeftButton);
  EXPECT_EQ(w.session->rules().pictureIndex(), first);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(MonitorWindow::waitFor([&] { return w.session->rules().pictureIndex() != first; }, 3000));

  // A double click (press, release, double click, release) opens the manual and flips nothing.
  const int before = w.session->rules().pictureIndex();
  QTest::mouseClick(picture, Qt::LeftButton);
  QTest::mouseDClick(picture, Qt::LeftButton);
  QTest::mouseRelease(picture, Qt::LeftButton);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(catcher.opened, 1);
  EXPECT_EQ(w.session->rules().pictureIndex(), before);
}

// The same layout tests once more in a child process whose screen is scaled to 200 %.
TEST_F(MainWindowLayoutTest, LayoutTestsHoldAtDoubleScaling) {
  if (std::getenv(kScaledChildVariable)) GTEST_SKIP() << "this is the scaled run";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_SCALE_FACTOR", "2");
  env.insert(kScaledChildVariable, "1");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=MainWindowLayoutTest.*-MainWindowLayoutTest.LayoutTestsHoldAtDoubleScaling"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // The scaled run did run the layout tests (a filter that matched nothing would pass too).
  for (const char* test :
       {"WidestValuesFitEveryLabelOfTheColumnsAtEveryWidth", "ServiceControlsOfTheBottomLineAreWholeAtTheNarrowWidth",
        "SimpleViewOfModelSKeepsEachLampUnderItsOwnCaption"})
    EXPECT_TRUE(output.contains(QByteArray("[       OK ] MainWindowLayoutTest.") + test)) << test << "\n"
                                                                                          << output.toStdString();
}

}  // namespace
}  // namespace vistrel

#include "main_window_layout_test.moc"
