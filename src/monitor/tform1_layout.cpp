// The detailed view of the main window: the identity bar, four columns of dense panels, the two
// consoles side by side, the link bar and the bottom line.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <string>
#include <tuple>
#include <utility>

#include "decode/can_blocks.h"
#include "link/link_board.h"
#include "monitor/console_area.h"
#include "monitor/form_builder.h"
#include "monitor/tform1.h"
#include "session/main_controls.h"
#include "widgets/console_memo.h"
#include "widgets/drop_down_combo.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"

namespace vistrel {
namespace {

// Builds the tight grid every panel uses, already installed on `parent`: two pixels of margin (one
// at the top), two pixels between columns and none between rows, so a panel's lines stack without
// gaps.
QGridLayout* grid(QWidget* parent) {
  auto* g = new QGridLayout(parent);
  g->setContentsMargins(2, 1, 2, 2);
  g->setHorizontalSpacing(2);
  g->setVerticalSpacing(0);
  return g;
}

// The vertical stack of one column of panels: no margin of its own, so the panels' frames line up
// with the column's edges, and two pixels between consecutive panels.
QVBoxLayout* column(QWidget* parent) {
  auto* v = new QVBoxLayout(parent);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  return v;
}

// Sample texts that reserve the room of the widest value a field can show: n digits (or hex digits)
// each as wide as the widest of them at the window's font, so no value is ever cut.
class Samples {
 public:
  // Finds the widest decimal digit and the widest hex digit once, from the metrics of the font
  // given here; d and x then only repeat that character. Example: if '8' has the largest advance
  // among 0-9, d(3) is "888", at least as wide as any three-digit value.
  explicit Samples(const QFontMetrics& fm)
      : digit_(widestOf(fm, "0123456789")), hex_(widestOf(fm, "0123456789ABCDEF")) {}
  // n copies of the widest digit; d(0) is the empty string. n is expected to be zero or more.
  std::string d(int n) const { return std::string(static_cast<size_t>(n), digit_); }
  std::string x(int n) const { return std::string(static_cast<size_t>(n), hex_); }

 private:
  // Keeps the first character whose advance is strictly larger than the best so far, so on a tie
  // the earlier character of `set` wins. `set` is expected to hold at least one character.
  static char widestOf(const QFontMetrics& fm, const char* set) {
    char best = *set;
    for (const char* c = set; *c; ++c)
      if (fm.horizontalAdvance(QLatin1Char(*c)) > fm.horizontalAdvance(QLatin1Char(best))) best = *c;
    return best;
  }
  // Taken at construction; a later font change is not followed, so a new Samples is built per
  // column from the window's current metrics.
  char digit_;
  char hex_;
};

// Keeps a widget's enabled state equal to another's.
class EnabledFollower : public QObject {
 public:
  // Parented to the leader, so it is deleted with it. The state is copied once here so the
  // follower already matches a leader that was disabled before this object existed.
  EnabledFollower(QWidget* leader, QWidget* follower) : QObject(leader), follower_(follower) {
    leader->installEventFilter(this);
    follower_->setEnabled(leader->isEnabled());
  }
  // Only EnabledChange is acted on, and the follower simply copies the leader's current
  // isEnabled(). Returning false leaves the event to the leader's own handling.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) follower_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
    return false;
  }

 private:
  QWidget* follower_;
};

// Shows a row while at least one of its widgets is shown and hides it otherwise.
class ShownWithChildren : public QObject {
 public:
  // Only the direct children present at construction are watched, so the row must be complete
  // before this object is created. The first update hides the row at once if every child is
  // already hidden.
  explicit ShownWithChildren(QWidget* row) : QObject(row), row_(row) {
    for (QWidget* child : row_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      child->installEventFilter(this);
    update();
  }
  // ShowToParent and HideToParent report a child being shown or hidden relative to its parent.
  // That is why update tests isHidden (the child's own flag) and not isVisible, which is false for
  // every child while the row itself is hidden and would keep the row hidden for good.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) update();
    return false;
  }

 private:
  // Recounts all direct children on every change instead of keeping a count, so no event order can
  // leave it wrong. A row with no children stays hidden.
  void update() {
    bool any = false;
    for (QWidget* child : row_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      any = any || !child->isHidden();
    row_->setVisible(any);
  }
  QWidget* row_;
};

// Shows its content only while the content fits whole: at the narrow width the CAN column is left
// out rather than shown cut ("Sp", "Ac" at the window's edge tell the technician nothing).
class WholeOrHidden : public QWidget {
 public:
  // Takes ownership of the content by reparenting it and watches its events for layout requests.
  // The expanding horizontal policy lets this widget take the width left over in its row.
  explicit WholeOrHidden(QWidget* content) : content_(content) {
    content_->setParent(this);
    content_->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  // The preferred size is the content's; the minimum width is zero, so the layout may give less
  // than the content needs, which is exactly the case where the content is hidden instead of
  // squeezed. The minimum height stays the content's, so the row does not lose height when it
  // hides.
  QSize sizeHint() const override { return content_->sizeHint(); }
  QSize minimumSizeHint() const override { return {0, content_->minimumSizeHint().height()}; }

 protected:
  // Every resize re-checks whether the content still fits, after the base class has handled the
  // event.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    place();
  }
  // A LayoutRequest from the content means its size hints may have changed, for example after a
  // longer text. updateGeometry makes the parent layout read this widget's hints again, and place
  // re-checks the fit at the current width. The event still goes on to the base class.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
      updateGeometry();
      place();
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  // The content always covers the whole rectangle, shown or not, and both geometry and visibility
  // are set only when they differ, so no needless resize or show/hide events are sent back.
  // Example: content minimum 300, width 280: fits is false, isHidden() is false, the two are
  // equal, so the content is hidden; at width 320 fits is true, isHidden() is true, so it is shown
  // again.
  void place() {
    const bool fits = width() >= content_->minimumSizeHint().width();
    if (content_->geometry() != rect()) content_->setGeometry(rect());
    if (content_->isHidden() == fits) content_->setVisible(fits);
  }
  QWidget* content_;
};

// Adds widgets left to right on one grid row (null leaves a cell empty).
void row(QGridLayout* g, int r, std::initializer_list<QWidget*> cells) {
  // The column index advances for null cells too: {a, nullptr, b} puts b in column 2 and leaves
  // column 1 empty. Columns beyond the list are left untouched.
  int c = 0;
  for (QWidget* w : cells) {
    if (w) g->addWidget(w, r, c);
    ++c;
  }
}

}  // namespace

// The value labels get sample texts that reserve their width; the captions keep their own texts.
QWidget* TForm1::buildIdentityBar(FormBuilder& b) {
  QFrame* bar = b.frame(main_controls::kIdentityBar, this);
  bar->setFrameShape(QFrame::NoFrame);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(2, 2, 2, 2);
  h->setSpacing(3);
  h->addWidget(b.label(main_controls::kModelNameCaption, bar));
  h->addWidget(b.label(main_controls::kModelName, bar, "RE-600 "));
  h->addWidget(b.label(main_controls::kFirmwareCaption, bar));
  h->addWidget(b.label(main_controls::kFirmware, bar, "3.45 "));
  h->addWidget(b.label(main_controls::kSerialCaption, bar));
  h->addWidget(b.label(main_controls::kSerial, bar, "100000 "));
  h->addWidget(b.label(main_controls::kPhoneCaption, bar));
  h->addWidget(b.label(main_controls::kPhone, bar, "+48600000000 "));
  // The ignored horizontal policy plus stretch 1 lets the information line take whatever width is
  // left without ever widening the window, however long its text.
  FramedLabel* info = b.label(main_controls::kInfoLine, bar);
  info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  h->addWidget(info, 1);
  // Each button gets at least its caption's advance plus 16 pixels, so its text is never cut when
  // the bar is squeezed.
  for (const char* name : {main_controls::kBatteryCutButton, main_controls::kFirmwareUpdateButton}) {
    QPushButton* button = b.button(name, bar);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    h->addWidget(button);
  }
  return bar;
}

// The modem grid has four columns, captions in 0 and 2 and values in 1 and 3; the jamming label
// takes columns 2 and 3 of the first line.
QWidget* TForm1::buildColumnA(FormBuilder& b) {
  auto* col = new QWidget;
  QVBoxLayout* v = column(col);
  const Samples n(fontMetrics());

  QGroupBox* modem = b.group(main_controls::kModemPanel, col);
  QGridLayout* g = grid(modem);
  row(g, 0,
      {b.label(main_controls::kModemStateCaption, modem), b.label(main_controls::kModemState, modem, "FR:GSM READY")});
  g->addWidget(b.label(main_controls::kJamming, modem), 0, 2, 1, 2);
  row(g, 1,
      {b.label(main_controls::kCsqCaption, modem), b.label(main_controls::kCsq, modem, n.d(2).c_str()),
       b.label(main_controls::kGprsCaption, modem), b.label(main_controls::kGprs, modem, "dostepny")});
  row(g, 2, {b.label(main_controls::kOperatorCaption, modem), b.label(main_controls::kOperator, modem, "LISTA (R)")});
  g->addWidget(b.label(main_controls::kOperatorCode, modem, n.x(6).c_str()), 2, 2, 1, 2);
  row(g, 3, {b.label(main_controls::kLacCidCaption, modem)});
  // The sample is two groups of four of the widest hex digit, and the value spans columns 1 to 3
  // next to its caption.
  g->addWidget(b.label(main_controls::kLacCid, modem, (n.x(4) + "," + n.x(4)).c_str()), 3, 1, 1, 3);
  // Only the value columns stretch, so the captions in columns 0 and 2 keep their natural widths.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  v->addWidget(modem);

  QGroupBox* supply = b.group(main_controls::kSupplyPanel, col);
  g = grid(supply);
  row(g, 0,
      {b.label(main_controls::kSupplyCaption, supply),
       b.label(main_controls::kSupply, supply, (n.d(2) + "." + n.d(1) + "V").c_str())});
  row(g, 1,
      {b.label(main_controls::kBatteryCaption, supply),
       b.label(main_controls::kBattery, supply, (n.d(2) + "." + n.d(1) + "V").c_str())});
  row(g, 2,
      {b.label(main_controls::kChargeState, supply, "Failed! CHG+"),
       b.label(main_controls::kProtection, supply, "Ochrona")});
  g->setColumnStretch(1, 1);
  v->addWidget(supply);

  QGroupBox* gps = b.group(main_controls::kGpsPanel, col);
  g = grid(gps);
  row(g, 0,
      {b.label(main_controls::kGpsPowerCaption, gps), b.label(main_controls::kGpsPower, gps, "OFF"),
       b.label(main_controls::kGpsStateCaption, gps), b.label(main_controls::kGpsState, gps, "NODATA")});
  row(g, 1,
      {b.label(main_controls::kGpsSatCaption, gps), b.label(main_controls::kGpsSat, gps, ">13"),
       b.label(main_controls::kGpsHdopCaption, gps), b.label(main_controls::kGpsHdop, gps, ">13")});
  // The position group is nested in the GPS panel's grid and is added later across all four
  // columns on row 2, between the status lines and the map buttons.
  QGroupBox* position = b.group(main_controls::kPositionGroup, gps);
  QGridLayout* p = grid(position);
  row(p, 0, {b.label(main_controls::kLatCaption, position)});
  // One sample for both latitude and longitude: a sign, three integer digits and seven decimals.
  const std::string coordinate = "-" + n.d(3) + "." + n.d(7);
  p->addWidget(b.label(main_controls::kLat, position, coordinate.c_str()), 0, 1, 1, 3);
  row(p, 1, {b.label(main_controls::kLonCaption, position)});
  p->addWidget(b.label(main_controls::kLon, position, coordinate.c_str()), 1, 1, 1, 3);
  row(p, 2,
      {b.label(main_controls::kCourseCaption, position),
       b.label(main_controls::kCourse, position, (n.d(3) + "st").c_str()),
       b.label(main_controls::kSpeedCaption, position),
       b.label(main_controls::kSpeed, position, (n.d(3) + "km/h").c_str())});
  row(p, 3,
      {b.label(main_controls::kAltitudeCaption, position),
       b.label(main_controls::kAltitude, position, (n.d(5) + "m").c_str()),
       b.label(main_controls::kFixSatCaption, position), b.label(main_controls::kFixSat, position, n.d(2).c_str())});
  row(p, 4,
      {b.label(main_controls::kFixHdopCaption, position), b.label(main_controls::kFixHdop, position, n.d(2).c_str())});
  // The position's age can read "+194d04h15m59s": it gets a row of its own.
  row(p, 5, {b.label(main_controls::kUtcDiffCaption, position)});
  p->addWidget(b.label(main_controls::kUtcDiff, position,
                       ("+" + n.d(3) + "d" + n.d(2) + "h" + n.d(2) + "m" + n.d(2) + "s").c_str()),
               5, 1, 1, 3);
  row(p, 6,
      {b.label(main_controls::kFixTimeCaption, position),
       b.label(main_controls::kFixTime, position, (n.d(2) + ":" + n.d(2) + "." + n.d(2)).c_str())});
  // The fix date stands to the right of the fix time, over columns 2 and 3.
  p->addWidget(b.label(main_controls::kFixDate, position, (n.d(4) + "-" + n.d(2) + "-" + n.d(2)).c_str()), 6, 2, 1, 2);
  p->setColumnStretch(1, 1);
  p->setColumnStretch(3, 1);
  g->addWidget(position, 2, 0, 1, 4);
  // The map buttons and the GPS box share row 3 across all four columns; the trailing stretch
  // keeps them at their own widths on the left.
  auto* maps = new QHBoxLayout;
  maps->setSpacing(2);
  maps->addWidget(b.button(main_controls::kGoogleMapsButton, gps));
  maps->addWidget(b.button(main_controls::kMapButton, gps));
  maps->addWidget(b.check(main_controls::kGpsBox, gps));
  maps->addStretch(1);
  g->addLayout(maps, 3, 0, 1, 4);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  v->addWidget(gps);
  v->addStretch(1);
  return col;
}

QWidget* TForm1::buildColumnB(FormBuilder& b) {
  auto* col = new QWidget;
  QVBoxLayout* v = column(col);
  const Samples n(fontMetrics());

  QGroupBox* io = b.group(main_controls::kIoPanel, col);
  QGridLayout* g = grid(io);
  struct Line {
    const char *lamp, *caption, *letter, *value;
  };
  // A null value means the line has no value label: only ignition and arming show one.
  const Line lines[] = {
      {main_controls::kIgnitionLamp, main_controls::kIgnitionCaption, main_controls::kIgnitionAlarm,
       main_controls::kIgnitionState},
      {main_controls::kInternalSabotageLamp, main_controls::kInternalSabotageCaption,
       main_controls::kInternalSabotageAlarm, nullptr},
      {main_controls::kExternalSabotageLamp, main_controls::kExternalSabotageCaption,
       main_controls::kExternalSabotageAlarm, nullptr},
      {main_controls::kArmingLamp, main_controls::kArmingCaption, main_controls::kArmingAlarm,
       main_controls::kArmingState},
      {main_controls::kInput1Lamp, main_controls::kInput1Caption, main_controls::kInput1Alarm, nullptr},
      {main_controls::kInput2Lamp, main_controls::kInput2Caption, main_controls::kInput2Alarm, nullptr},
      {main_controls::kInput3Lamp, main_controls::kInput3Caption, main_controls::kInput3Alarm, nullptr},
      {main_controls::kInput4Lamp, main_controls::kInput4Caption, main_controls::kInput4Alarm, nullptr}};
  int r = 0;
  // The letter label is created with the lamp as parent, so it is drawn inside the lamp. Rows
  // follow the table, so after the loop r is 8 and the output line lands on row 8.
  for (const Line& line : lines) {
    LampShape* lamp = b.lamp(line.lamp, io);
    lamp->setLetter(b.label(line.letter, lamp));
    g->addWidget(lamp, r, 0);
    g->addWidget(b.label(line.caption, io), r, 1);
    // Both value labels share the same sample and span columns 2 and 3.
    if (line.value) g->addWidget(b.label(line.value, io, "+ENGINE"), r, 2, 1, 2);
    ++r;
  }
  // Clickable captions keep their own width, so their frames show what can be clicked.
  FramedLabel* out = b.label(main_controls::kOutputCaption, io);
  out->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  g->addWidget(out, r, 1, Qt::AlignLeft);
  g->addWidget(b.lamp(main_controls::kOutputLamp, io), r, 0);
  ++r;
  // Each analog input takes one row: check box in column 0, clickable caption in column 1, value
  // over columns 2 and 3; r++ in the last call moves to the next row only after the value is
  // placed.
  for (const auto& [box, caption, value] :
       {std::tuple{main_controls::kAnalog1AsTemperature, main_controls::kAnalog1Caption, main_controls::kAnalog1},
        std::tuple{main_controls::kAnalog2AsTemperature, main_controls::kAnalog2Caption, main_controls::kAnalog2}}) {
    FramedLabel* label = b.label(caption, io);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    g->addWidget(b.check(box, io), r, 0);
    g->addWidget(label, r, 1, Qt::AlignLeft);
    g->addWidget(b.label(value, io, ("-" + n.d(3) + "." + n.d(1) + "stC").c_str()), r++, 2, 1, 2);
  }
  // The counter and the 3D sensor have the longest texts of the panel ("4294967295 pomiar RPM...",
  // "! 254.14° (254.15°) PHC"): each value follows its caption directly over the whole width.
  const std::string angle = n.d(3) + "." + n.d(2) + "°";
  // Caption and value go into one horizontal box across all four columns, so the value starts
  // right after its caption instead of at column 2 and gets every remaining pixel.
  const std::pair<FramedLabel*, FramedLabel*> wide[] = {
      {b.label(main_controls::kCounterCaption, io),
       b.label(main_controls::kCounter, io, (n.d(10) + " pomiar RPM...").c_str())},
      {b.label(main_controls::kAccel3DCaption, io),
       b.label(main_controls::kAccel3D, io, ("! " + angle + " (" + angle + ") PHC").c_str())}};
  for (const auto& [caption, value] : wide) {
    auto* line = new QHBoxLayout;
    line->setSpacing(3);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(caption);
    line->addWidget(value, 1);
    g->addLayout(line, r++, 0, 1, 4);
  }
  // The two window buttons take the last row of the panel, r, across all four columns.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  buttons->addWidget(b.button(main_controls::kCalibrationButton, io));
  buttons->addWidget(b.button(main_controls::kConfigurationButton, io));
  g->addLayout(buttons, r, 0, 1, 4);
  // Only column 3 stretches, so lamps, captions and the start of the values keep their widths.
  g->setColumnStretch(3, 1);
  v->addWidget(io);

  QFrame* usb = b.frame(main_controls::kUsbPanel, col);
  auto* h = new QHBoxLayout(usb);
  h->setContentsMargins(4, 1, 4, 1);
  h->addWidget(b.label(main_controls::kUsbCaption, usb));
  h->addWidget(b.label(main_controls::kUsb, usb, "OFF"));
  // The eco frame sits inside the USB panel with stretch 1, taking the width left after the USB
  // caption and value.
  QFrame* eco = b.frame(main_controls::kEcoPanel, usb);
  eco->setFrameShape(QFrame::NoFrame);
  auto* e = new QHBoxLayout(eco);
  e->setContentsMargins(0, 0, 0, 0);
  e->addWidget(b.label(main_controls::kEcoCaption, eco));
  e->addWidget(b.label(main_controls::kEco, eco, "Ustal kierunek!"));
  h->addWidget(eco, 1);
  h->addStretch(0);
  v->addWidget(usb);

  QFrame* auth = b.frame(main_controls::kAuthorizationPanel, col);
  g = grid(auth);
  row(g, 0,
      {b.label(main_controls::kAuthorizationCaption, auth),
       b.label(main_controls::kAuthorization, auth, ("ALARM (" + n.d(2) + ")").c_str())});
  // The driver key sample is twelve widest hex digits plus " TEMP", in a box spanning both grid
  // columns.
  auto* key = new QHBoxLayout;
  key->setSpacing(3);
  key->addWidget(b.label(main_controls::kDriverKeyCaption, auth));
  key->addWidget(b.label(main_controls::kDriverKey, auth, (n.x(12) + " TEMP").c_str()), 1);
  g->addLayout(key, 1, 0, 1, 2);
  g->setColumnStretch(1, 1);
  v->addWidget(auth);

  QGroupBox* probes = b.group(main_controls::kProbePanel, col);
  g = grid(probes);
  // The probe count spans both columns on row 0, above the two probe lines.
  g->addWidget(b.label(main_controls::kProbeCount, probes, "2/2"), 0, 0, 1, 2);
  row(g, 1,
      {b.label(main_controls::kProbe1Caption, probes),
       b.label(main_controls::kProbe1, probes, ("!" + n.d(5)).c_str())});
  row(g, 2,
      {b.label(main_controls::kProbe2Caption, probes),
       b.label(main_controls::kProbe2, probes, ("!" + n.d(5)).c_str())});
  g->setColumnStretch(1, 1);
  v->addWidget(probes);

  QFrame* expander = b.frame(main_controls::kExpanderPanel, col);
  g = grid(expander);
  // The expander count follows its caption in one box over both columns, taking the width left.
  auto* head = new QHBoxLayout;
  head->setSpacing(3);
  head->addWidget(b.label(main_controls::kExpanderCaption, expander));
  head->addWidget(b.label(main_controls::kExpanderCount, expander, (n.d(2) + "/" + n.d(2)).c_str()), 1);
  g->addLayout(head, 0, 0, 1, 2);
  // The short text of an expander with a key: " TEMP:16/16, " and the key's 14 hex digits.
  const std::string expanderText = " TEMP:" + n.d(2) + "/" + n.d(2) + ", " + n.x(14);
  row(g, 1,
      {b.label(main_controls::kExpander1Caption, expander),
       b.label(main_controls::kExpander1, expander, expanderText.c_str())});
  row(g, 2,
      {b.label(main_controls::kExpander2Caption, expander),
       b.label(main_controls::kExpander2, expander, expanderText.c_str())});
  g->setColumnStretch(1, 1);
  v->addWidget(expander);
  v->addStretch(1);
  return col;
}

// The simple view button is added first, above the counters panel, so it stays in this column.
QWidget* TForm1::buildColumnC(FormBuilder& b) {
  auto* col = new QWidget;
  QVBoxLayout* v = column(col);
  const Samples n(fontMetrics());
  // The view button stays within the narrow window (the CAN column to the right is cut there).
  v->addWidget(b.button(main_controls::kSimpleViewButton, col));

  QFrame* counters = b.frame(main_controls::kCountersPanel, col);
  QGridLayout* g = grid(counters);
  int r = 0;
  // Captions in the first column, values over the other two; the long caption of the logger queue
  // and the start time's value share a column with their neighbours.
  auto pair = [&](const char* caption, const char* value, const char* sample) {
    g->addWidget(b.label(caption, counters), r, 0);
    g->addWidget(b.label(value, counters, sample), r++, 1, 1, 2);
  };
  // The duration sample allows five digits of days; the same text sizes both the since-reset and
  // the to-test values.
  const std::string duration = n.d(5) + "d" + n.d(2) + "h" + n.d(2) + "m" + n.d(2) + "s";
  const std::string date = n.d(4) + "-" + n.d(2) + "-" + n.d(2);
  const std::string time = n.d(2) + ":" + n.d(2) + "." + n.d(2);
  pair(main_controls::kTemperatureCaption, main_controls::kTemperature, "-128C");
  pair(main_controls::kSinceResetCaption, main_controls::kSinceReset, duration.c_str());
  pair(main_controls::kToTestCaption, main_controls::kToTest, duration.c_str());
  pair(main_controls::kCpuVccCaption, main_controls::kCpuVcc, (n.d(1) + "." + n.d(2) + "V").c_str());
  pair(main_controls::kCpuSleepCaption, main_controls::kCpuSleep, ("-" + n.d(3) + "%").c_str());
  // The queue caption spans columns 0 and 1 and its value takes only column 2, the reverse of the
  // usual split.
  g->addWidget(b.label(main_controls::kQueueCaption, counters), r, 0, 1, 2);
  g->addWidget(b.label(main_controls::kQueue, counters, ">200"), r++, 2);
  pair(main_controls::kStartTimeCaption, main_controls::kStartTime, (date + "  " + time).c_str());
  // The index row puts its two eight-hex-digit values in columns 1 and 2 separately.
  row(g, r++,
      {b.label(main_controls::kIndexCaption, counters), b.label(main_controls::kIndex1, counters, n.x(8).c_str()),
       b.label(main_controls::kIndex2, counters, n.x(8).c_str())});
  row(g, r++,
      {b.label(main_controls::kUnitTimeCaption, counters), b.label(main_controls::kUnitDate, counters, date.c_str()),
       b.label(main_controls::kUnitTime, counters, time.c_str())});
  pair(main_controls::kGpsDistanceCaption, main_controls::kGpsDistance, (n.d(8) + " km").c_str());

  // The service counters sit in a frameless frame nested in the counters panel, spanning its three
  // columns on the row after the GPS distance.
  QFrame* service = b.frame(main_controls::kServiceCountersPanel, counters);
  service->setFrameShape(QFrame::NoFrame);
  QGridLayout* s = grid(service);
  s->setContentsMargins(0, 2, 0, 0);
  const char* serviceLabels[][2] = {{main_controls::kPdpCaption, main_controls::kPdp},
                                    {main_controls::kSmsOutCaption, main_controls::kSmsOut},
                                    {main_controls::kTrackCaption, main_controls::kTrack},
                                    {main_controls::kAlarmsCaption, main_controls::kAlarms},
                                    {main_controls::kSystemCaption, main_controls::kSystem},
                                    {main_controls::kSessionCaption, main_controls::kSession},
                                    {main_controls::kTraceCaption, main_controls::kTrace},
                                    {main_controls::kTcpTryCaption, main_controls::kTcpTry},
                                    {main_controls::kDaysCaption, main_controls::kDays},
                                    {main_controls::kResetsCaption, main_controls::kResets}};
  // One counter a line: the widest values (grouped and byte counts of 32 bits) leave no room for two.
  const std::string grouped = n.d(1) + " " + n.d(3) + " " + n.d(3) + " " + n.d(3);
  const std::string byteCount = n.d(4) + "M" + n.d(3) + "k" + n.d(3) + "b";
  // The samples match serviceLabels index by index; both hold ten entries and the loop bound is
  // ten, so all three change together.
  const std::string samples[10] = {
      grouped, grouped, n.d(10), n.d(10), n.d(10), byteCount, byteCount, n.d(10), n.d(4) + "d/" + n.d(2) + "h",
      grouped};
  for (int i = 0; i < 10; ++i) {
    s->addWidget(b.label(serviceLabels[i][0], service), i, 0);
    s->addWidget(b.label(serviceLabels[i][1], service, samples[i].c_str()), i, 1);
  }
  s->setColumnStretch(1, 1);
  g->addWidget(service, r++, 0, 1, 3);
  // liftServiceLabel finds this label by name and expects its parent's layout to be a grid with
  // the label below row 0, so the label must stay a direct child of `counters` in this grid, on a
  // row of its own after the service frame.
  FramedLabel* serviceButton = b.label(main_controls::kServiceCountersButton, counters);
  serviceButton->setAlignment(Qt::AlignCenter);
  g->addWidget(serviceButton, r++, 2, Qt::AlignRight);
  g->setColumnStretch(2, 1);
  v->addWidget(counters);
  v->addStretch(1);
  return col;
}

QWidget* TForm1::buildColumnD(FormBuilder& b) {
  auto* col = new QWidget;
  QVBoxLayout* v = column(col);
  const Samples n(fontMetrics());

  // The CAN header grid: lamp, caption, vehicle text and the J1708 sub-frame on row 0, the CAN
  // state over all four columns on row 1.
  QFrame* header = b.frame(main_controls::kCanHeaderPanel, col);
  QGridLayout* g = grid(header);
  g->addWidget(b.lamp(main_controls::kCanLamp, header), 0, 0);
  g->addWidget(b.label(main_controls::kCanCaption, header, "CAN BUILT-IN:"), 0, 1);
  // The ignored policy keeps a long vehicle text from widening the column; it takes the stretched
  // column 2.
  FramedLabel* canInfo = b.label(main_controls::kCanVehicle, header);
  canInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  g->addWidget(canInfo, 0, 2);
  QFrame* j1708 = b.frame(main_controls::kJ1708Panel, header);
  j1708->setFrameShape(QFrame::NoFrame);
  auto* j = new QHBoxLayout(j1708);
  j->setContentsMargins(0, 0, 0, 0);
  j->setSpacing(2);
  j->addWidget(b.lamp(main_controls::kJ1708Lamp, j1708));
  j->addWidget(b.label(main_controls::kJ1708Caption, j1708));
  g->addWidget(j1708, 0, 3);
  FramedLabel* state = b.label(main_controls::kCanState, header);
  state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  g->addWidget(state, 1, 0, 1, 4);
  g->setColumnStretch(2, 1);
  v->addWidget(header);

  QFrame* can = b.frame(main_controls::kCanPanel, col);
  g = grid(can);
  // The tachograph texts: a driver state and a driving time; the widest pair reserves the room.
  std::string tachoSample;
  for (unsigned driverState = 0; driverState < 8; ++driverState)
    for (unsigned time = 0; time < 16; ++time) {
      const std::string text = std::string("+") + canDriverStateName(driverState) + "/" + canDrivingTimeName(time);
      if (fontMetrics().horizontalAdvance(QString::fromUtf8(text)) >
          fontMetrics().horizontalAdvance(QString::fromUtf8(tachoSample)))
        tachoSample = text;
    }
  // Each row of the table holds the caption's name, the value's name and the value's sample text.
  const std::string values[][3] = {
      {main_controls::kCanSpeedCaption, main_controls::kCanSpeed, n.d(3) + "km/h"},
      {main_controls::kCanAccelCaption, main_controls::kCanAccel, n.d(3) + "%"},
      {main_controls::kCanTotalFuelCaption, main_controls::kCanTotalFuel, n.d(10) + " L"},
      {main_controls::kCanFuelLevelCaption, main_controls::kCanFuelLevel, n.d(3) + "%"},
      {main_controls::kCanRpmCaption, main_controls::kCanRpm, n.d(4) + "rpm"},
      {main_controls::kCanHoursCaption, main_controls::kCanHours, n.d(9) + "h/" + n.d(2) + "m"},
      {main_controls::kCanDistanceCaption, main_controls::kCanDistance, n.d(8) + "km/" + n.d(3) + "m"},
      {main_controls::kCanTemperatureCaption, main_controls::kCanTemperature, n.d(3) + "stC"},
      {main_controls::kCanFuelRateCaption, main_controls::kCanFuelRate, n.d(4) + "." + n.d(1) + "l/h"},
      {main_controls::kCanTacho1Caption, main_controls::kCanTacho1, tachoSample},
      {main_controls::kCanTacho2Caption, main_controls::kCanTacho2, tachoSample},
      {main_controls::kCanAxle1Caption, main_controls::kCanAxle1, n.d(5) + "kg"},
      {main_controls::kCanAxle2Caption, main_controls::kCanAxle2, n.d(6) + "kg"},
      {main_controls::kCanAxle3Caption, main_controls::kCanAxle3, n.d(6) + "kg"}};
  int r = 0;
  // The first seven values (up to "Dist:", the longest texts) use the whole width; the eight
  // flags stand beside the shorter values below them.
  constexpr int kFlagsFromRow = 7;
  // Rows 0 to 6 put the value over columns 1 and 2; from row 7 the value takes column 1 only and
  // column 2 holds a flag. With 14 values on rows 0 to 13 and flags on rows 7 to 14, row 14 holds
  // the last flag beside the two extra labels.
  for (const auto& value : values) {
    g->addWidget(b.label(value[0].c_str(), can), r, 0);
    g->addWidget(b.label(value[1].c_str(), can, value[2].c_str()), r, 1, 1, r < kFlagsFromRow ? 2 : 1);
    ++r;
  }
  const char* flags[] = {main_controls::kCanDriverDoor, main_controls::kCanOtherDoor,   main_controls::kCanTrunk,
                         main_controls::kCanIgnition,   main_controls::kCanCentralLock, main_controls::kCanAirCondition,
                         main_controls::kCanRpmFlag,    main_controls::kCanAlarm};
  // All eight flags share one sample, so they line up at the same width.
  for (int i = 0; i < 8; ++i) g->addWidget(b.label(flags[i], can, "+ CentrLock "), kFlagsFromRow + i, 2);
  // Two labels of the CAN panel that only the fading names; they stay empty, beside the last flag.
  g->addWidget(b.label(main_controls::kCanExtra1, can), kFlagsFromRow + 7, 0);
  g->addWidget(b.label(main_controls::kCanExtra2, can), kFlagsFromRow + 7, 1);
  g->setColumnStretch(1, 1);
  v->addWidget(can);

  QFrame* mobileEye = b.frame(main_controls::kMobileEyePanel, col);
  g = grid(mobileEye);
  row(g, 0,
      {b.label(main_controls::kMobileEyeCaption, mobileEye),
       b.label(main_controls::kMobileEyeState, mobileEye, "Błąd połączenia!")});
  // The second state line spans both columns below the first.
  g->addWidget(b.label(main_controls::kMobileEyeState2, mobileEye), 1, 0, 1, 2);
  g->setColumnStretch(1, 1);
  v->addWidget(mobileEye);

  QFrame* tacho = b.frame(main_controls::kTachoPanel, col);
  g = grid(tacho);
  row(g, 0, {b.label(main_controls::kTachoCaption, tacho), b.label(main_controls::kTachoState, tacho, "Brak danych!")});
  row(g, 1,
      {b.label(main_controls::kTachoDataButton, tacho),
       b.label(main_controls::kTachoRegistration, tacho, "Nr rej: WA 12345")});
  g->setColumnStretch(1, 1);
  v->addWidget(tacho);
  v->addStretch(1);
  return col;
}

// mainBinder_ must exist before this is called, since the console area is built on it. The two
// memo pointers are set here as a side effect and are only valid after this call.
QWidget* TForm1::buildConsoles() {
  consoleArea_ = new ConsoleArea(session_, *mainBinder_);
  memo1_ = consoleArea_->systemMemo();
  memo2_ = consoleArea_->textMemo();
  return consoleArea_;
}

// Column D alone is wrapped in WholeOrHidden and given stretch 1: it takes the spare width and is
// the only column dropped when the window is narrow. The panel row has stretch 0 and the consoles
// stretch 1, so all extra height goes to the consoles.
QWidget* TForm1::buildDetailedView(FormBuilder& b) {
  auto* area = new QWidget;
  auto* v = new QVBoxLayout(area);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(3);
  columns->addWidget(buildColumnA(b));
  columns->addWidget(buildColumnB(b));
  columns->addWidget(buildColumnC(b));
  columns->addWidget(new WholeOrHidden(buildColumnD(b)), 1);
  v->addLayout(columns, 0);
  v->addWidget(buildConsoles(), 1);
  return area;
}

QWidget* TForm1::buildLinkBar(FormBuilder& b) {
  QFrame* bar = b.frame(main_controls::kLinkPanel, this);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(3, 2, 3, 2);
  h->setSpacing(4);
  // The port box is editable but NoInsert keeps typed text out of the list; the minimum contents
  // length reserves sixteen characters. It is bound to the link board's port box instead of being
  // created by the builder.
  auto* port = new DropDownComboBox(bar);
  port->setEditable(true);
  port->setInsertPolicy(QComboBox::NoInsert);
  port->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  port->setMinimumContentsLength(16);
  b.bind(port, link_controls::kPortBox);
  h->addWidget(port);
  h->addWidget(b.toggle(link_controls::kConnectButton, bar));
  h->addWidget(b.check(link_controls::kAuto, bar));
  h->addWidget(b.toggle(link_controls::kUsbPower, bar));
  h->addWidget(b.check(link_controls::kKonfiguracja, bar));
  h->addSpacing(8);
  h->addWidget(b.button(main_controls::kReportButton, bar));
  h->addSpacing(8);
  // The frame counter's sample of seven digits reserves its width; right alignment keeps the
  // digits in place as the count grows.
  FramedLabel* counter = b.label(link_controls::kFrameCounter, bar, "0000000");
  counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  counter->setFrameShape(QFrame::Panel);
  counter->setFrameShadow(QFrame::Sunken);
  h->addWidget(counter);
  FramedLabel* warning = b.label(link_controls::kWarning, bar, "DEMO QT-650 !!!");
  warning->setAlignment(Qt::AlignCenter);
  h->addWidget(warning);
  h->addWidget(b.check(main_controls::kFadeBox, bar));
  h->addStretch(1);
  return bar;
}

// Two rows: the clock, logging and information controls on top, the service controls below.
QWidget* TForm1::buildBottomLine(FormBuilder& b) {
  auto* line = new QWidget;
  auto* rows = new QVBoxLayout(line);
  rows->setContentsMargins(3, 0, 3, 2);
  rows->setSpacing(2);
  auto* h = new QHBoxLayout;
  h->setSpacing(4);
  rows->addLayout(h);
  FramedLabel* clock = b.label(main_controls::kClock, line, "00:00:00");
  clock->setFrameShape(QFrame::Panel);
  clock->setFrameShadow(QFrame::Sunken);
  h->addWidget(clock);
  h->addWidget(b.check(link_controls::kLogToFile, line));
  QLineEdit* dir = b.edit(link_controls::kLogDir, line);
  dir->setMinimumWidth(180);
  h->addWidget(dir);
  QPushButton* choose = b.button(main_controls::kDirectoryButton, line);
  // The directory and width buttons are capped at their short caption's advance plus 12 pixels, so
  // they stay small beside the stretching field.
  choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance("....") + 12);
  h->addWidget(choose);
  // The chooser belongs to the directory field: it looks as locked as the field does.
  new EnabledFollower(dir, choose);
  QPushButton* width = b.toggle(main_controls::kWidthButton, line);
  width->setMaximumWidth(width->fontMetrics().horizontalAdvance(">>>>") + 12);
  h->addWidget(width);

  // The information button and the three link labels sit in one frameless frame, added after the
  // width button.
  QFrame* info = b.frame(main_controls::kInfoPanel, line);
  info->setFrameShape(QFrame::NoFrame);
  auto* i = new QHBoxLayout(info);
  i->setContentsMargins(0, 0, 0, 0);
  i->setSpacing(4);
  QPushButton* about = b.button(main_controls::kInfoButton, info);
  about->setMaximumWidth(about->fontMetrics().horizontalAdvance("???") + 12);
  i->addWidget(about);
  for (const char* link : {main_controls::kLinkWebPage, main_controls::kLinkDownload, main_controls::kLinkDatabase})
    i->addWidget(b.label(link, info));
  h->addWidget(info);
  h->addStretch(1);

  // The service controls get a row of their own, in their order, so that every one of them is
  // whole and reachable at the narrow width; the row takes no room while all of them are hidden.
  auto* service = new QWidget(line);
  auto* s = new QHBoxLayout(service);
  s->setContentsMargins(0, 0, 0, 0);
  s->setSpacing(3);
  // Caps each service button at its caption's advance plus 16 pixels, so buttons take no more room
  // than their texts.
  auto narrow = [](QPushButton* button) {
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    return button;
  };
  for (const char* name : {main_controls::kServiceModemButton, main_controls::kServiceGpsButton,
                           main_controls::kServiceNoneButton, main_controls::kDbButton})
    s->addWidget(narrow(b.button(name, service)));
  QComboBox* debug = b.combo(main_controls::kDebugCommandBox, service, true);
  debug->setMinimumContentsLength(12);
  // The debug box gets stretch 1 and the free command box stretch 2, so the free box gets twice
  // the spare width of the row.
  s->addWidget(debug, 1);
  for (const char* name : {main_controls::kModemResetButton, main_controls::kTcpEndButton, main_controls::kSleepButton})
    s->addWidget(narrow(b.button(name, service)));
  QComboBox* free = b.combo(main_controls::kFreeCommandBox, service, true);
  free->setMinimumContentsLength(14);
  s->addWidget(free, 2);
  s->addWidget(narrow(b.button(main_controls::kFreeCommandButton, service)));
  s->addStretch(0);
  new ShownWithChildren(service);
  rows->addWidget(service);
  return line;
}

}  // namespace vistrel
