// The simple view of the main window: Panel13 with one verdict line per function of the unit, its
// buttons, the unit picture with the side memo over it and the accessory panels, and the event
// list to its right.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "monitor/board_binder.h"
#include "monitor/event_list_view.h"
#include "monitor/form_builder.h"
#include "monitor/tform1.h"
#include "session/main_controls.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"
#include "widgets/picture_box.h"

namespace vistrel {
namespace {

// Caption and verdict of one simple-view line.
struct Line {
  const char* caption;
  const char* value;
};

constexpr Line kLinesTop[] = {{main_controls::kSimpleLinkCaption, main_controls::kSimpleLink},
                              {main_controls::kSimpleTimeCaption, main_controls::kSimpleTime},
                              {main_controls::kSimplePowerCaption, main_controls::kSimplePower},
                              {main_controls::kSimpleBatCaption, main_controls::kSimpleBat},
                              {main_controls::kSimpleGpsCaption, main_controls::kSimpleGps},
                              {main_controls::kSimpleGpsDistCaption, main_controls::kSimpleGpsDist},
                              {main_controls::kSimpleModemCaption, main_controls::kSimpleModem},
                              {main_controls::kSimpleOperCaption, main_controls::kSimpleOper},
                              {main_controls::kSimpleTempCaption, main_controls::kSimpleTemp},
                              {main_controls::kSimpleIButtonCaption, main_controls::kSimpleIButton},
                              {main_controls::kSimpleAuthCaption, main_controls::kSimpleAuth},
                              {main_controls::kSimpleAccCaption, main_controls::kSimpleAcc},
                              {main_controls::kSimpleR4851Caption, main_controls::kSimpleR4851},
                              {main_controls::kSimpleR4852Caption, main_controls::kSimpleR4852},
                              {main_controls::kSimpleExtR4851Caption, main_controls::kSimpleExtR4851},
                              {main_controls::kSimpleExtR4852Caption, main_controls::kSimpleExtR4852}};

constexpr Line kLinesBottom[] = {{main_controls::kSimpleA1Caption, main_controls::kSimpleA1},
                                 {main_controls::kSimpleA2Caption, main_controls::kSimpleA2},
                                 {main_controls::kSimpleIgnCaption, main_controls::kSimpleIgn},
                                 {main_controls::kSimpleArmCaption, main_controls::kSimpleArm},
                                 {main_controls::kSimpleOutputCaption, main_controls::kSimpleOutput}};

// The six input lamps of the simple view, each placed under the centre of its own name in the
// caption line above ("  ACC        UZB        WE1 ..."). A lamp that a model hides leaves its
// place empty, so the other lamps stay under their names.
class LampRow : public QWidget {
 public:
  // Installs the row as an event filter on the caption so lamps are re-placed whenever the caption
  // moves, resizes, changes font or is shown. The fixed vertical policy keeps the row at the
  // height from sizeHint.
  LampRow(FramedLabel* caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    caption_->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // Places every lamp at once, so a lamp gets its position even if no resize or move event
  // follows.
  void add(QWidget* lamp, const char* name) {
    lamps_.push_back({lamp, QString::fromLatin1(name)});
    place();
  }
  // The width follows the caption's hint, so the row is as wide as the names line above it. The
  // height is that of the tallest lamp, so a row with no lamps asks for zero height.
  QSize sizeHint() const override {
    int h = 0;
    for (const Entry& e : lamps_) h = std::max(h, e.lamp->sizeHint().height());
    return {caption_->sizeHint().width(), h};
  }
  // Matching the hint stops the layout from squeezing the row below the caption width or the lamp
  // height.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // place() works with positions relative to the window, so any change to this row's own geometry
  // changes every lamp's offset.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    place();
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    place();
  }
  // Only the caption's events trigger placement. The event is passed on to the base class, so the
  // caption still receives it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == caption_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                event->type() == QEvent::FontChange || event->type() == QEvent::Show))
      place();
    return QWidget::eventFilter(watched, event);
  }

 private:
  struct Entry {
    QWidget* lamp;
    QString name;
  };
  // FramedLabel draws its text this far inside its contents.
  static constexpr int kTextMargin = 2;

  // Each lamp is centred under the first place its name occurs in the caption text. For example,
  // with the caption contents at window x 120 and this row at window x 110, textLeft is 120 + 2 −
  // 110 = 12. If the text before the name is 40 px wide and the name is 24 px, the centre is 12 +
  // 40 + 12 = 64, and a lamp 14 px wide goes to x 57. Lamps are placed independently of one
  // another, so a hidden lamp does not shift the rest.
  void place() {
    const QString text = caption_->text();
    const QFontMetrics fm = caption_->fontMetrics();
    // Both positions are mapped through the window, so the result holds wherever the caption and
    // the row sit in the widget tree.
    const int textLeft = caption_->mapTo(window(), caption_->contentsRect().topLeft()).x() + kTextMargin -
                         mapTo(window(), QPoint(0, 0)).x();
    for (const Entry& e : lamps_) {
      const QSize size = e.lamp->sizeHint();
      const qsizetype at = text.indexOf(e.name);
      // If the name is not in the caption text, the centre is 0 and the lamp is centred on the
      // row's left edge.
      const int centre = at < 0 ? 0 : textLeft + fm.horizontalAdvance(text.left(at)) + fm.horizontalAdvance(e.name) / 2;
      e.lamp->setGeometry(centre - size.width() / 2, (height() - size.height()) / 2, size.width(), size.height());
    }
  }

  // The row watches this label but does not own it.
  FramedLabel* caption_;
  std::vector<Entry> lamps_;
};

// Room the event list keeps for the start of its "Zdarzenie" column.
constexpr int kEventListMinimumEventWidth = 80;

}  // namespace

// Builds the simple view: the panel with the grid of lines and the right column, then the event
// list, all wrapped in a scroll area that is returned without a parent. The call sets eventsView_,
// and image1_ through buildSimpleRight. mainBinder_ is dereferenced here, so it must already
// exist.
QWidget* TForm1::buildSimpleView(FormBuilder& b) {
  auto* area = new QWidget;
  auto* h = new QHBoxLayout(area);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(3);

  QFrame* panel = b.frame(main_controls::kSimplePanel, area);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  // Holds the grid, which takes the spare width, beside the right column, which has a fixed width.
  auto* outer = new QHBoxLayout(panel);
  outer->setContentsMargins(6, 4, 6, 4);
  outer->setSpacing(8);

  auto* left = new QWidget(panel);
  auto* g = new QGridLayout(left);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(1);
  // Next free grid row. Each addition that fills a row advances it, so rows appear in the order of
  // the code.
  int r = 0;

  // The identity bar's copy.
  auto* identity = new QHBoxLayout;
  identity->setSpacing(4);
  identity->addWidget(b.label(main_controls::kSimpleModelNameCaption, left));
  identity->addWidget(b.label(main_controls::kSimpleModelName, left, "RE-600"));
  identity->addWidget(b.label(main_controls::kSimplePhoneCaption, left));
  identity->addWidget(b.label(main_controls::kSimplePhone, left, "+48600000000"));
  identity->addWidget(b.label(main_controls::kSimpleFirmwareCaption, left));
  identity->addWidget(b.label(main_controls::kSimpleFirmware, left, "3.45"));
  identity->addWidget(b.label(main_controls::kSimpleSerialCaption, left));
  identity->addWidget(b.label(main_controls::kSimpleSerial, left, "100000"));
  identity->addStretch(1);
  // The identity copy takes row 0 across all four columns.
  g->addLayout(identity, r++, 0, 1, 4);

  // Each call fills exactly one row: the caption in column 0 and the value across columns 1 to 3.
  auto line = [&](const Line& l, const char* sample) {
    g->addWidget(b.label(l.caption, left), r, 0);
    g->addWidget(b.label(l.value, left, sample), r++, 1, 1, 3);
  };
  // Sixteen rows, in the order of kLinesTop.
  for (const Line& l : kLinesTop) line(l, "NIEAKTUALNY    23:59.59   2099-12-31");

  // CAN line with the vehicle, its picture and the vehicle values two to a row.
  g->addWidget(b.label(main_controls::kSimpleCanCaption, left), r, 0);
  // The vehicle label takes the spare width. The picture keeps a fixed 40×18 at the right end.
  auto* can = new QHBoxLayout;
  can->setSpacing(6);
  can->addWidget(b.label(main_controls::kSimpleCan, left, "Oczekiwanie na dane"));
  can->addWidget(b.label(main_controls::kSimpleCanCar, left, "(nieznany)"), 1);
  PictureBox* canPicture = b.picture(main_controls::kSimpleCanPicture, left);
  canPicture->setPixmap(QPixmap(QStringLiteral(":/monitor/can.png")));
  canPicture->setFixedSize(40, 18);
  can->addWidget(canPicture);
  g->addLayout(can, r++, 1, 1, 3);
  {
    // Vehicle values sit two to a row, with captions in columns 0 and 2 and values in 1 and 3. The
    // third row holds only the total fuel pair.
    g->addWidget(b.label(main_controls::kSimpleSpeedCaption, left), r, 0);
    g->addWidget(b.label(main_controls::kSimpleSpeed, left, "255km/h"), r, 1);
    g->addWidget(b.label(main_controls::kSimpleFuelCaption, left), r, 2);
    g->addWidget(b.label(main_controls::kSimpleFuel, left, "100%"), r++, 3);
    g->addWidget(b.label(main_controls::kSimpleDistCaption, left), r, 0);
    g->addWidget(b.label(main_controls::kSimpleDist, left, "9999999km/0m"), r, 1);
    g->addWidget(b.label(main_controls::kSimpleRpmCaption, left), r, 2);
    g->addWidget(b.label(main_controls::kSimpleRpm, left, "8191rpm"), r++, 3);
    g->addWidget(b.label(main_controls::kSimpleTotalFuelCaption, left), r, 0);
    g->addWidget(b.label(main_controls::kSimpleTotalFuel, left, "99999.99 L"), r++, 1);
  }

  // J1708 line (trucks).
  QFrame* bevel = b.frame(main_controls::kSimpleJ1708Panel, left);
  auto* j = new QHBoxLayout(bevel);
  j->setContentsMargins(2, 0, 2, 0);
  j->addWidget(b.label(main_controls::kSimpleJ1708Caption, bevel));
  j->addWidget(b.label(main_controls::kSimpleJ1708, bevel, "J1708-oczekiwanie.."), 1);
  // The bevel spans all four columns, so its own layout arranges its caption and value.
  g->addWidget(bevel, r++, 0, 1, 4);

  for (const Line& l : kLinesBottom) line(l, "-99.9stC");

  // Input lamps under their names, then the marks, sabotage, counter and eco-driving.
  FramedLabel* names = b.label(main_controls::kSimpleLampCaptions, left);
  g->addWidget(names, r++, 1, 1, 3);
  auto* lampsBox = new LampRow(names, left);
  // Pairs a lamp's control name with the text searched for in the caption.
  const std::pair<const char*, const char*> lamps[] = {
      {main_controls::kSimpleIgnitionLamp, "ACC"}, {main_controls::kSimpleArmingLamp, "UZB"},
      {main_controls::kSimpleInput1Lamp, "WE1"},   {main_controls::kSimpleInput2Lamp, "WE2"},
      {main_controls::kSimpleInput3Lamp, "WE3"},   {main_controls::kSimpleInput4Lamp, "WE4"}};
  for (const auto& [lamp, caption] : lamps) lampsBox->add(b.lamp(lamp, lampsBox), caption);
  g->addWidget(lampsBox, r++, 1, 1, 3);
  line(Line{main_controls::kSimpleInputCaption, main_controls::kSimpleInput}, " +   +   +   +   +   + ");
  line(Line{main_controls::kSimpleSabotCaption, main_controls::kSimpleSabot}, "ALARM");
  line(Line{main_controls::kSimpleCntCaption, main_controls::kSimpleCnt}, "4294967295 pomiar RPM...");
  line(Line{main_controls::kSimpleEcoDriveCaption, main_controls::kSimpleEcoDrive}, "Ustal kierunek!");
  // After the last line, r points at an empty row. Stretching that row pushes spare height below
  // all the lines, and column 3 takes the spare width.
  g->setRowStretch(r, 1);
  g->setColumnStretch(3, 1);
  outer->addWidget(left, 1);
  outer->addWidget(buildSimpleRight(b));

  h->addWidget(panel);

  // The list is a child of the area, so it scrolls together with the panel.
  eventsView_ = new EventListView(area);
  eventsView_->setObjectName(main_controls::kEventList);
  mainBinder_->bind(eventsView_);
  // The list keeps room for its four columns; where the window is too narrow for the panel and
  // the list side by side, the simple view scrolls sideways instead of squeezing the list.
  eventsView_->setMinimumWidth(kEventColumns[0].width + kEventColumns[1].width + kEventColumns[2].width +
                               kEventListMinimumEventWidth);
  // Stretch 1 gives the list all the width the panel does not need.
  h->addWidget(eventsView_, 1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("SimpleViewScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // With a resizable widget, the area follows the viewport's width until its minimum width is
  // reached. Below that, a horizontal scroll bar appears instead.
  scroll->setWidgetResizable(true);
  scroll->setWidget(area);
  return scroll;
}

// Builds the fixed 190 px column: the buttons, the unit picture with the read-only memo laid over
// it, then the two accessory frames, stacked top to bottom. image1_ is set here.
QWidget* TForm1::buildSimpleRight(FormBuilder& b) {
  auto* right = new QWidget;
  auto* v = new QVBoxLayout(right);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);
  v->addWidget(b.button(main_controls::kDetailedViewButton, right));
  v->addWidget(b.button(main_controls::kSimpleConfigurationButton, right));
  v->addWidget(b.button(main_controls::kSimpleCalibrationButton, right));
  auto* logistic = new QHBoxLayout;
  logistic->setSpacing(2);
  logistic->addWidget(b.button(main_controls::kLogistic1Button, right), 1);
  QPushButton* second = b.button(main_controls::kLogistic2Button, right);
  // The second logistic button is held to the width of "222" plus 14 px. The first button takes
  // the rest of the row through its stretch.
  second->setMaximumWidth(second->fontMetrics().horizontalAdvance("222") + 14);
  logistic->addWidget(second);
  v->addLayout(logistic);
  v->addWidget(b.button(main_controls::kSimpleBatteryCutButton, right));
  v->addWidget(b.button(main_controls::kSimpleFirmwareUpdateButton, right));
  v->addWidget(b.button(main_controls::kTestEventButton, right));

  // The unit picture with the side memo over it.
  auto* pictureArea = new QWidget(right);
  auto* stack = new QStackedLayout(pictureArea);
  // StackAll shows every page at once, so the memo and the picture occupy the same rectangle.
  stack->setStackingMode(QStackedLayout::StackAll);
  image1_ = b.picture(main_controls::kUnitPicture, pictureArea);
  image1_->setMinimumSize(150, 150);
  auto* memo = new QPlainTextEdit(pictureArea);
  memo->setReadOnly(true);
  // The form receives the memo viewport's events through its own event filter.
  memo->viewport()->installEventFilter(this);
  b.bind(memo, main_controls::kLogisticMemo);
  stack->addWidget(image1_);
  stack->addWidget(memo);
  // Raising the memo, which was added after the picture, keeps it drawn on top.
  memo->raise();
  // Stretch 1 gives the picture area all of the column's spare height.
  v->addWidget(pictureArea, 1);

  // MobileEye and tachograph share one place.
  QFrame* mobileEye = b.frame(main_controls::kSimpleMobileEyePanel, right);
  auto* m = new QVBoxLayout(mobileEye);
  m->setContentsMargins(3, 1, 3, 1);
  m->setSpacing(0);
  auto* mTop = new QHBoxLayout;
  mTop->addWidget(b.label(main_controls::kSimpleMobileEyeCaption, mobileEye));
  mTop->addWidget(b.label(main_controls::kSimpleMobileEye, mobileEye, "OK - połączony"), 1);
  m->addLayout(mTop);
  m->addWidget(b.label(main_controls::kSimpleMobileEye2, mobileEye, "widok: OK, strefa: DZIEŃ"));
  v->addWidget(mobileEye);

  QFrame* tacho = b.frame(main_controls::kSimpleTachoPanel, right);
  auto* t = new QHBoxLayout(tacho);
  t->setContentsMargins(3, 1, 3, 1);
  PictureBox* tachoPicture = b.picture(main_controls::kTachoPicture, tacho);
  tachoPicture->setPixmap(QPixmap(QStringLiteral(":/monitor/tacho.png")));
  tachoPicture->setFixedSize(44, 30);
  t->addWidget(tachoPicture);
  auto* tachoTexts = new QVBoxLayout;
  tachoTexts->setSpacing(0);
  tachoTexts->addWidget(b.label(main_controls::kSimpleTachoState, tacho, "Brak danych!"));
  tachoTexts->addWidget(b.label(main_controls::kSimpleTachoRegistration, tacho, "Nr rej: WA 12345"));
  t->addLayout(tachoTexts, 1);
  v->addWidget(tacho);
  // The fixed width matches the hint the simple view relies on when it places this column beside
  // the grid.
  right->setFixedWidth(190);
  return right;
}

}  // namespace vistrel
