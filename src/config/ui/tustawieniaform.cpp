/*
 * Builds the configuration window from the board's named controls and connects it to the
 * configuration service. The constructor creates a BoardBinder over the service's board and uses a
 * FormBuilder to make six input panels from kInputWidgets, four columns of other groups and the
 * bottom row of buttons and status line. arrange then lays out the shown groups for a given width.
 * User edits reach the board through the binder, then the form's ControlChanged, and each handler
 * calls binder_->flush() afterwards. A timer drives the protocol's ticks, and layout requests on
 * the scrolled content queue refitIfGroupsChanged, so the window resizes when groups appear or
 * vanish. Function members such as confirmWrite, chooseProfilePath and runRpmDialog are set to
 * dialogs here.
 */
#include "config/ui/tustawieniaform.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include "common/messages.h"
#include "config/config_controls.h"
#include "config/config_form.h"
#include "config/config_preview.h"
#include "config/config_profile.h"
#include "config/config_protocol.h"
#include "config/config_service.h"
#include "config/config_settings.h"
#include "config/ui/trpmcalcform.h"
#include "config/ui/write_confirm_dialog.h"
#include "link/device_identity.h"
#include "monitor/board_binder.h"
#include "monitor/form_builder.h"
#include "widgets/direction_bar.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

// One input row's controls, in the window's column order.
struct InputWidgets {
  const char* panel;
  const char* caption;
  const char* mode;  // the ignition shows its source list here
  const char* polarity;
  const char* polarityText;
  const char* filterCaption;
  const char* outputCaption;
  // alarmRow and returnRow are the row captions; each of the two rows holds a filter spin and an
  // output list.
  const char* alarmRow;
  const char* alarmFilter;
  const char* alarmOutput;
  const char* returnRow;
  const char* returnFilter;
  const char* returnOutput;
};

// The order matters: buildInput gives index 1 (IN2) the counter panel and index 4 (UZBR) the
// arming-source list.
constexpr InputWidgets kInputWidgets[] = {
    {cc::kIn1Panel, cc::kIn1Caption, cc::kIn1Mode, cc::kIn1Polarity, cc::kIn1PolarityText, cc::kIn1FilterCaption,
     cc::kIn1OutputCaption, cc::kIn1AlarmRow, cc::kIn1AlarmFilter, cc::kIn1AlarmOutput, cc::kIn1ReturnRow,
     cc::kIn1ReturnFilter, cc::kIn1ReturnOutput},
    {cc::kIn2Panel, cc::kIn2Caption, cc::kIn2Mode, cc::kIn2Polarity, cc::kIn2PolarityText, cc::kIn2FilterCaption,
     cc::kIn2OutputCaption, cc::kIn2AlarmRow, cc::kIn2AlarmFilter, cc::kIn2AlarmOutput, cc::kIn2ReturnRow,
     cc::kIn2ReturnFilter, cc::kIn2ReturnOutput},
    {cc::kIn3Panel, cc::kIn3Caption, cc::kIn3Mode, cc::kIn3Polarity, cc::kIn3PolarityText, cc::kIn3FilterCaption,
     cc::kIn3OutputCaption, cc::kIn3AlarmRow, cc::kIn3AlarmFilter, cc::kIn3AlarmOutput, cc::kIn3ReturnRow,
     cc::kIn3ReturnFilter, cc::kIn3ReturnOutput},
    {cc::kIn4Panel, cc::kIn4Caption, cc::kIn4Mode, cc::kIn4Polarity, cc::kIn4PolarityText, cc::kIn4FilterCaption,
     cc::kIn4OutputCaption, cc::kIn4AlarmRow, cc::kIn4AlarmFilter, cc::kIn4AlarmOutput, cc::kIn4ReturnRow,
     cc::kIn4ReturnFilter, cc::kIn4ReturnOutput},
    {cc::kUzbrPanel, cc::kUzbrCaption, cc::kUzbrMode, cc::kUzbrPolarity, cc::kUzbrPolarityText, cc::kUzbrFilterCaption,
     cc::kUzbrOutputCaption, cc::kUzbrAlarmRow, cc::kUzbrAlarmFilter, cc::kUzbrAlarmOutput, cc::kUzbrReturnRow,
     cc::kUzbrReturnFilter, cc::kUzbrReturnOutput},
    {cc::kIgnPanel, cc::kIgnCaption, cc::kIgnSource, cc::kIgnPolarity, cc::kIgnPolarityText, cc::kIgnFilterCaption,
     cc::kIgnOutputCaption, cc::kIgnAlarmRow, cc::kIgnAlarmFilter, cc::kIgnAlarmOutput, cc::kIgnReturnRow,
     cc::kIgnReturnFilter, cc::kIgnReturnOutput},
};

// Every list is as wide as its longest entry, so nothing a technician chooses from is cut.
QComboBox* list(FormBuilder& b, const char* name, QWidget* parent) {
  QComboBox* w = b.combo(name, parent, false);
  w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Keeps long entries whole in the popup instead of eliding them.
  w->view()->setTextElideMode(Qt::ElideNone);
  return w;
}

// Output lists are long (139 actions): show a good part of them at once.
QComboBox* outputList(FormBuilder& b, const char* name, QWidget* parent) {
  QComboBox* w = list(b, name, parent);
  w->setMaxVisibleItems(24);
  return w;
}

// A spin as wide as its largest value needs.
QSpinBox* spin(FormBuilder& b, const char* name, QWidget* parent) {
  auto* w = new QSpinBox(parent);
  // A fixed policy holds the spin at its size hint. With keyboard tracking off, valueChanged fires
  // on Enter or focus loss rather than per keystroke, so a typed number reaches the form's rules
  // once.
  w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  w->setKeyboardTracking(false);
  b.bind(w, name);
  return w;
}

QLabel* caption(FormBuilder& b, const char* name, QWidget* parent) {
  auto* w = new QLabel(parent);
  b.bind(w, name);
  return w;
}

QGridLayout* panelGrid(QWidget* panel) {
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(6, 4, 6, 6);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  return g;
}

QHBoxLayout* row() {
  auto* h = new QHBoxLayout;
  h->setSpacing(6);
  return h;
}

// A small button as narrow as its caption ("1:1", "..."), where the style would make it as wide as a
// dialog's "OK".
void fitToCaption(QPushButton* button, const std::string& text) {
  // Measures the style's padding from the contents rect of a notional 200x30 button. The fixed
  // width is the caption's text width plus that padding plus 12 pixels, so a 20-pixel caption with
  // 10 pixels of padding gives 42.
  QStyleOptionButton opt;
  opt.initFrom(button);
  opt.rect = QRect(0, 0, 200, 30);
  const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
  const int margins = opt.rect.width() - contents.width();
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + margins + 12);
}

void setBold(QWidget* w) {
  QFont bold = w->font();
  bold.setBold(true);
  w->setFont(bold);
}

}  // namespace

TUstawieniaForm::TUstawieniaForm(ConfigService& service, bool startTimer, QWidget* parent)
    : QDialog(parent), service_(service) {
  setObjectName(QString::fromLatin1(cc::kWindow));
  setModal(true);
  binder_ = new BoardBinder(service_.board(), this);
  FormBuilder b(*binder_, *binder_);

  // The groups sit in a scroll area: on a screen smaller than they need they scroll instead of
  // being cut; the buttons and the status line stay.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 2);
  outer->setSpacing(4);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The content widget is resized to the scroll area's width whenever the area is wider than the
  // content needs.
  scroll_->setWidgetResizable(true);
  auto* content = new QWidget(scroll_);
  groups_ = new QVBoxLayout(content);
  groups_->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, 0);
  groups_->setSpacing(kGroupSpacing);
  // The panels are kept in table order in inputPanels_, which arrange and shownGroups walk.
  for (size_t i = 0; i < std::size(kInputWidgets); ++i) inputPanels_.push_back(buildInput(b, i, content));

  // The other groups in columns below the inputs: RS485 and identification; CAN with the output
  // lock under it; the accelerometer; the two analog inputs.
  auto column = [this, content](std::initializer_list<QWidget*> panels) {
    // Each column is a holder widget stacking its panels above a stretch. The panels are
    // reparented to the holder and recorded in columnPanels_, in the order shownGroups reports
    // them.
    auto* holder = new QWidget(content);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(kGroupSpacing);
    for (QWidget* panel : panels) {
      panel->setParent(holder);
      v->addWidget(panel);
      columnPanels_.push_back(panel);
    }
    v->addStretch(1);
    return holder;
  };
  // arrange places the columns left to right in this order.
  featureColumns_ = {column({buildRs485(b, content)}), column({buildCan(b, content), buildOutputLock(b, content)}),
                     column({buildAccelerometer(b, content)}),
                     column({buildAnalog(b, 1, content), buildAnalog(b, 2, content)})};
  // The filter on the content catches its LayoutRequest events, which queue the refit check.
  content->installEventFilter(this);
  scroll_->setWidget(content);
  outer->addWidget(scroll_, 1);
  bottom_ = buildBottom(b);
  // Same side margins as the groups, so the buttons line up with them.
  bottom_->layout()->setContentsMargins(kGroupMargin, 0, kGroupMargin, 0);
  outer->addWidget(bottom_);
  binder_->bind(this);
  // The first layout has no width limit: inputs go three to a row and all the columns sit in one
  // row. fitToScreen arranges again for the screen when the window is shown.
  arrange(QWIDGETSIZE_MAX);

  // connectChanges finds widgets by object name, so it must run after every widget has been built
  // and bound.
  connectChanges();
  // True only when the compare dialog is accepted; CompareBeforeWrite turns that into Ok or
  // Cancel.
  confirmWrite = [this](const std::vector<PendingChange>& changes, const std::string& question) {
    WriteConfirmDialog dialog(changes, question, this);
    return dialog.exec() == QDialog::Accepted;
  };
  // A cancelled file dialog gives an empty path, which makes both profile handlers return without
  // doing anything.
  chooseProfilePath = [this](bool save) {
    const QString filter = QStringLiteral("Profile konfiguracji (*.cfg.txt);;Wszystkie pliki (*)");
    const QString path = save ? QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz profil"), QString(), filter)
                              : QFileDialog::getOpenFileName(this, QStringLiteral("Wczytaj profil"), QString(), filter);
    return path.toStdString();
  };
  // The dialog gets its own copy of measuredPulseRate. A rejected dialog yields -1, which
  // openRpmDialog ignores.
  runRpmDialog = [this](int32_t divider) {
    TRpmCalcForm dialog(static_cast<uint32_t>(divider), measuredPulseRate, this);
    return dialog.exec() == QDialog::Accepted ? dialog.newDivider() : -1;
  };

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerIntervalMs);
  connect(timer_, &QTimer::timeout, this, &TUstawieniaForm::Timer1Timer);
  // Without startTimer the timer is created but not started here.
  if (startTimer) timer_->start();
}

TUstawieniaForm::~TUstawieniaForm() = default;

QWidget* TUstawieniaForm::buildInput(FormBuilder& b, size_t index, QWidget* parent) {
  // index must be below the table's size of six.
  const InputWidgets& in = kInputWidgets[index];
  QGroupBox* panel = b.group(in.panel, parent);
  // Columns: the row captions, the filter spins, the output lists.
  QGridLayout* g = panelGrid(panel);
  QLabel* title = caption(b, in.caption, panel);
  setBold(title);
  g->addWidget(title, 0, 0);
  // The mode list (the ignition's source list) with the polarity box beside it; the arming source
  // under them.
  auto* top = row();
  top->addWidget(list(b, in.mode, panel));
  top->addStretch(1);
  auto* polarity = row();
  polarity->setSpacing(2);
  polarity->addWidget(caption(b, in.polarityText, panel));
  polarity->addWidget(b.check(in.polarity, panel));
  top->addLayout(polarity);
  g->addLayout(top, 0, 1, 1, 2);
  // Only UZBR's panel gets the arming-source list, spanning row 2; no other panel uses that row.
  if (index == 4) g->addWidget(list(b, cc::kUzbrSource, panel), 2, 0, 1, 3, Qt::AlignLeft);
  g->addWidget(caption(b, in.filterCaption, panel), 3, 0, 1, 2, Qt::AlignRight | Qt::AlignBottom);
  g->addWidget(caption(b, in.outputCaption, panel), 3, 2, Qt::AlignLeft | Qt::AlignBottom);
  g->addWidget(caption(b, in.alarmRow, panel), 4, 0);
  g->addWidget(spin(b, in.alarmFilter, panel), 4, 1);
  g->addWidget(outputList(b, in.alarmOutput, panel), 4, 2);
  g->addWidget(caption(b, in.returnRow, panel), 5, 0);
  g->addWidget(spin(b, in.returnFilter, panel), 5, 1);
  g->addWidget(outputList(b, in.returnOutput, panel), 5, 2);
  // Column 2, the output lists, takes any spare width.
  g->setColumnStretch(2, 1);
  // IN-2 counting: the counter panel takes the place of the rows above, which are hidden then.
  if (index == 1) g->addWidget(buildCounter(b, panel), 6, 0, 1, 3);
  // Row 7 stretches, so the rows stay packed at the top when the panel is taller than it needs to
  // be.
  g->setRowStretch(7, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildCounter(FormBuilder& b, QWidget* parent) {
  QGroupBox* panel = b.group(cc::kCounterPanel, parent);
  QGridLayout* g = panelGrid(panel);
  g->addWidget(caption(b, cc::kCounterDividerCaption, panel), 0, 0);
  g->addWidget(spin(b, cc::kCounterDivider, panel), 0, 1, Qt::AlignLeft);
  g->addWidget(caption(b, cc::kCounterFilterCaption, panel), 1, 0);
  g->addWidget(list(b, cc::kCounterFilter, panel), 1, 1, Qt::AlignLeft);
  g->addWidget(caption(b, cc::kRpmCaption, panel), 2, 0);
  auto* rpm = row();
  rpm->setSpacing(3);
  rpm->addWidget(caption(b, cc::kRpmTimes256, panel));
  rpm->addWidget(spin(b, cc::kRpmDivider, panel));
  rpm->addWidget(caption(b, cc::kRpmRatioText, panel));
  rpm->addStretch(1);
  g->addLayout(rpm, 2, 1);
  // The ratio buttons, the calibration button and the live value.
  auto* ratios = row();
  ratios->setSpacing(3);
  Board& board = service_.board();
  for (const char* name :
       {cc::kRatio11Button, cc::kRatio12Button, cc::kRatio21Button, cc::kRatio41Button, cc::kRpmCalibrateButton}) {
    QPushButton* button = b.button(name, panel);
    // Each button's width comes from the caption text the board holds when the window is built.
    fitToCaption(button, board.get(name).text);
    ratios->addWidget(button);
  }
  ratios->addSpacing(6);
  ratios->addWidget(b.label(cc::kCounterLiveValue, panel, "4294967295 pomiar RPM..."));
  ratios->addStretch(1);
  g->addLayout(ratios, 3, 0, 1, 2);
  g->setColumnStretch(1, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildAnalog(FormBuilder& b, int input, QWidget* parent) {
  const bool first = input == 1;
  // Both analog panels share this builder; `input` other than 1 builds the second.
  QGroupBox* panel = b.group(first ? cc::kAnalog1Panel : cc::kAnalog2Panel, parent);
  QGridLayout* g = panelGrid(panel);
  FramedLabel* label = b.label(first ? cc::kAnalog1Label : cc::kAnalog2Label, panel);
  setBold(label);
  // A press on the label opens the analog profile menu. eventFilter tells the two labels apart by
  // their object names.
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
  g->addWidget(label, 0, 0, 1, 2, Qt::AlignLeft);
  g->addWidget(caption(b, first ? cc::kAnalog1FilterCaption : cc::kAnalog2FilterCaption, panel), 1, 0);
  g->addWidget(list(b, first ? cc::kAnalog1Filter : cc::kAnalog2Filter, panel), 1, 1);
  g->addWidget(caption(b, first ? cc::kAnalog1MultiplierCaption : cc::kAnalog2MultiplierCaption, panel), 2, 0);
  g->addWidget(list(b, first ? cc::kAnalog1Multiplier : cc::kAnalog2Multiplier, panel), 2, 1, Qt::AlignLeft);
  g->addWidget(b.check(first ? cc::kAnalog1Fire : cc::kAnalog2Fire, panel), 3, 0, 1, 2);
  auto* delay = row();
  delay->addWidget(caption(b, first ? cc::kAnalog1DelayCaption : cc::kAnalog2DelayCaption, panel));
  delay->addWidget(spin(b, first ? cc::kAnalog1Delay : cc::kAnalog2Delay, panel));
  delay->addStretch(1);
  g->addLayout(delay, 4, 0, 1, 2);
  g->setColumnStretch(1, 1);
  g->setRowStretch(5, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildRs485(FormBuilder& b, QWidget* parent) {
  QGroupBox* panel = b.group(cc::kRs485Panel, parent);
  QGridLayout* g = panelGrid(panel);
  g->addWidget(caption(b, cc::kRs485Caption, panel), 0, 0);
  g->addWidget(list(b, cc::kProbeType, panel), 1, 0, Qt::AlignLeft);
  auto* probeIds = row();
  probeIds->addWidget(caption(b, cc::kProbeIdsCaption, panel));
  probeIds->addWidget(spin(b, cc::kProbe1Address, panel));
  probeIds->addWidget(spin(b, cc::kProbe2Address, panel));
  probeIds->addStretch(1);
  g->addLayout(probeIds, 2, 0);
  auto* expander = row();
  expander->addWidget(b.check(cc::kExpanderBox, panel));
  expander->addWidget(caption(b, cc::kExpanderIdsCaption, panel));
  expander->addStretch(1);
  g->addLayout(expander, 3, 0);
  auto* expanders = row();
  expanders->setSpacing(3);
  expanders->addWidget(spin(b, cc::kExpander1Address, panel));
  expanders->addWidget(list(b, cc::kExpander1Kind, panel));
  expanders->addSpacing(9);
  expanders->addWidget(spin(b, cc::kExpander2Address, panel));
  expanders->addWidget(list(b, cc::kExpander2Kind, panel));
  expanders->addStretch(1);
  g->addLayout(expanders, 4, 0);
  g->addWidget(caption(b, cc::kIdentCaption, panel), 5, 0);
  g->addWidget(list(b, cc::kAuthMode, panel), 6, 0, Qt::AlignLeft);
  auto* boxes = row();
  // The three identification boxes share one row.
  for (const char* name : {cc::kAuthIn1, cc::kIdentOnFire, cc::kBiMode}) boxes->addWidget(b.check(name, panel));
  boxes->addStretch(1);
  g->addLayout(boxes, 7, 0);
  auto* led = row();
  led->addWidget(caption(b, cc::kIbLedCaption, panel));
  led->addStretch(1);
  led->addWidget(b.check(cc::kLedInvert, panel));
  g->addLayout(led, 8, 0);
  g->addWidget(list(b, cc::kIbLed, panel), 9, 0, Qt::AlignLeft);
  g->setRowStretch(10, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildCan(FormBuilder& b, QWidget* parent) {
  QGroupBox* panel = b.group(cc::kCanPanel, parent);
  QGridLayout* g = panelGrid(panel);
  g->addWidget(caption(b, cc::kCan1Caption, panel), 0, 0);
  QComboBox* vehicles = b.combo(cc::kVehicle, panel, true);
  vehicles->setMaxVisibleItems(30);
  // As wide as the longest name of the installed vehicle list, and room for a typed name.
  vehicles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  vehicles->setMinimumContentsLength(16);
  vehicles->view()->setTextElideMode(Qt::ElideNone);
  // The vehicle list is editable, so connectChanges also reports its typed text.
  g->addWidget(vehicles, 0, 1, 1, 2);
  g->addWidget(b.check(cc::kZezedoCan, panel), 1, 0, 1, 3);
  auto* description = new QPlainTextEdit(panel);
  description->setReadOnly(true);
  // Three lines at least, else what the other groups of its row leave: the box's own preferred
  // size (a text editor's) would make the row taller than it needs to be.
  description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // Three lines of the font plus 8 pixels of allowance for the frame.
  description->setMinimumHeight(description->fontMetrics().lineSpacing() * 3 + 8);
  b.bind(description, cc::kVehicleDescription);
  g->addWidget(description, 2, 0, 1, 3);
  g->addWidget(caption(b, cc::kFuelMaxCaption, panel), 3, 0, 1, 2);
  g->addWidget(spin(b, cc::kFuelMax, panel), 3, 2, Qt::AlignLeft);
  g->addWidget(caption(b, cc::kFuelFilterCaption, panel), 4, 0, 1, 2);
  g->addWidget(list(b, cc::kFuelFilter, panel), 4, 2, Qt::AlignLeft);
  g->addWidget(caption(b, cc::kCanStateLabel, panel), 5, 0, 1, 3);
  g->setColumnStretch(1, 1);
  // Row 2, the description box, takes any extra height.
  g->setRowStretch(2, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildAccelerometer(FormBuilder& b, QWidget* parent) {
  QGroupBox* panel = b.group(cc::kAccPanel, parent);
  QGridLayout* g = panelGrid(panel);
  // Columns: the captions, the lists; rows of their own for the level button with the live
  // reading, the detection boxes and the eco-driving state with its button.
  auto* level = row();
  level->addWidget(b.button(cc::kLevelButton, panel));
  level->addWidget(b.label(cc::kAccLabel, panel, "! 254.14° "));
  level->addStretch(1);
  g->addLayout(level, 0, 0, 1, 2);
  auto* detect = row();
  detect->addWidget(caption(b, cc::kDetectCaption, panel));
  detect->addWidget(b.check(cc::kAccidentBox, panel));
  detect->addWidget(b.check(cc::kTiltBox, panel));
  detect->addStretch(1);
  g->addLayout(detect, 1, 0, 1, 2);
  g->addWidget(caption(b, cc::kHitCaption, panel), 2, 0);
  g->addWidget(list(b, cc::kHitBox, panel), 2, 1, Qt::AlignLeft);
  g->addWidget(caption(b, cc::kMotionCaption, panel), 3, 0);
  g->addWidget(list(b, cc::kMotionSensitivity, panel), 3, 1, Qt::AlignLeft);
  auto* eco = row();
  eco->addWidget(caption(b, cc::kEcoCaption, panel));
  eco->addWidget(b.label(cc::kEcoState, panel, "Ustal kierunek!"));
  eco->addStretch(1);
  eco->addWidget(b.button(cc::kEcoOnButton, panel));
  g->addLayout(eco, 4, 0, 1, 2);

  // The CAN2 boxes form a group of their own inside the accelerometer panel, below the eco row.
  QGroupBox* can2 = b.group(cc::kCan2Panel, panel);
  auto* h = new QHBoxLayout(can2);
  h->setContentsMargins(6, 3, 6, 3);
  h->setSpacing(8);
  h->addWidget(caption(b, cc::kCan2Caption, can2));
  h->addWidget(b.check(cc::kMobileEye, can2));
  h->addWidget(b.check(cc::kTachograph, can2));
  h->addStretch(1);
  g->addWidget(can2, 5, 0, 1, 2);

  // The car direction: the upright front-back bar ("F" above, "B" below) crossing the horizontal
  // left-right bar ("L", "R" at its ends), the upright vertical bar beside them, each with its value.
  QFrame* direction = b.frame(cc::kCarDirectionPanel, panel);
  auto* d = new QGridLayout(direction);
  d->setContentsMargins(4, 2, 4, 2);
  d->setHorizontalSpacing(3);
  d->setVerticalSpacing(1);
  auto* frontBack = new DirectionBar(Qt::Vertical, direction);
  auto* leftRight = new DirectionBar(Qt::Horizontal, direction);
  auto* topBottom = new DirectionBar(Qt::Vertical, direction);
  b.bind(frontBack, cc::kFrontBackBar);
  b.bind(leftRight, cc::kLeftRightBar);
  b.bind(topBottom, cc::kTopBottomBar);
  d->addWidget(caption(b, cc::kDirFrontCaption, direction), 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
  d->addWidget(caption(b, cc::kDirLeftCaption, direction), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
  // frontBack and leftRight share cell (1,1), both centred, so the two bars cross.
  d->addWidget(frontBack, 1, 1, Qt::AlignCenter);
  d->addWidget(leftRight, 1, 1, Qt::AlignCenter);
  d->addWidget(caption(b, cc::kDirRightCaption, direction), 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
  d->addWidget(caption(b, cc::kDirBackCaption, direction), 2, 1, Qt::AlignHCenter | Qt::AlignTop);
  d->addWidget(topBottom, 1, 3, Qt::AlignCenter);
  // The values: front-back beside "F", left-right beside "B", the vertical one under its bar.
  d->addWidget(b.label(cc::kFrontBackValue, direction, "88.8"), 0, 2, 1, 2, Qt::AlignLeft);
  d->addWidget(b.label(cc::kLeftRightValue, direction, "88.8"), 2, 2, Qt::AlignLeft);
  d->addWidget(b.label(cc::kTopBottomValue, direction, "88.8"), 2, 3, Qt::AlignLeft);
  // Column 4 takes the spare width, keeping the direction cluster at the left.
  d->setColumnStretch(4, 1);
  g->addWidget(direction, 6, 0, 1, 2);
  g->setColumnStretch(1, 1);
  g->setRowStretch(7, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildOutputLock(FormBuilder& b, QWidget* parent) {
  QGroupBox* panel = b.group(cc::kOutPanel, parent);
  QGridLayout* g = panelGrid(panel);
  QLabel* out = caption(b, cc::kOutCaption, panel);
  setBold(out);
  g->addWidget(out, 0, 0, Qt::AlignTop);
  g->addWidget(b.check(cc::kOutLock, panel), 0, 1, Qt::AlignTop);
  g->addWidget(caption(b, cc::kOutLockCaption, panel), 0, 2, Qt::AlignTop);
  g->addWidget(b.check(cc::kOutOnIn1, panel), 1, 0, 1, 3);
  g->setColumnStretch(2, 1);
  g->setRowStretch(2, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildBottom(FormBuilder& b) {
  auto* bottom = new QWidget(this);
  auto* v = new QVBoxLayout(bottom);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  auto* h = row();
  h->addWidget(b.button(cc::kReadButton, bottom));
  h->addWidget(b.button(cc::kWriteButton, bottom));
  h->addSpacing(24);
  h->addWidget(b.button(cc::kSaveProfileButton, bottom));
  h->addWidget(b.button(cc::kLoadProfileButton, bottom));
  h->addStretch(1);
  LampShape* activity = b.lamp(cc::kActivity, bottom);
  // The activity lamp is fixed at 12x12 pixels.
  activity->setFixedSize(12, 12);
  h->addWidget(activity);
  h->addSpacing(12);
  h->addWidget(b.button(cc::kCloseButton, bottom));
  v->addLayout(h);
  QLabel* status = caption(b, cc::kStatusLine, bottom);
  status->setFrameShape(QFrame::StyledPanel);
  status->setFrameShadow(QFrame::Sunken);
  // At least one text line plus 6 pixels high, so the status panel does not collapse while it is
  // empty.
  status->setMinimumHeight(status->fontMetrics().height() + 6);
  v->addWidget(status);
  return bottom;
}

void TUstawieniaForm::arrange(int width) {
  // Shown groups only: a unit without IN-2 to IN-4 gets no holes.
  std::vector<QWidget*> inputs;
  for (QWidget* panel : inputPanels_) {
    // isHidden counts a panel's explicit hidden state even while the window itself is not shown;
    // isVisible would report every panel as hidden then.
    if (!panel->isHidden()) inputs.push_back(panel);
  }
  // The input panels in rows of three, else two, else one, as the width allows; a column is as
  // wide as its widest panel.
  auto gridWidth = [&inputs](int perRow) {
    // Panel i goes to column i % perRow, so a column is as wide as its widest panel. For example,
    // widths 300, 320, 310 and 280 with perRow 3 give columns 300, 320 and 310, for a total of 930
    // plus two spacings.
    std::vector<int> columns(static_cast<size_t>(perRow), 0);
    for (size_t i = 0; i < inputs.size(); ++i) {
      int& c = columns[i % static_cast<size_t>(perRow)];
      c = std::max(c, inputs[i]->sizeHint().width());
    }
    int sum = (perRow - 1) * kGroupSpacing;
    for (int c : columns) sum += c;
    return sum;
  };
  // Starts at three, or at the number of shown panels if fewer, never below one. One panel per row
  // is kept even when it is wider than the width.
  int perRow = std::min<int>(3, std::max<int>(1, static_cast<int>(inputs.size())));
  while (perRow > 1 && gridWidth(perRow) > width) --perRow;

  // Rebuilt from scratch: a grid keeps the rows and columns it once had.
  delete inputGrid_;
  // Layouts do not own widgets, so the panels and columns survive the delete and are added to the
  // new grids. On the first call both pointers are null, so the deletes do nothing.
  delete featureGrid_;
  inputGrid_ = new QGridLayout;
  featureGrid_ = new QGridLayout;
  for (QGridLayout* grid : {inputGrid_, featureGrid_}) grid->setSpacing(kGroupSpacing);
  for (size_t i = 0; i < inputs.size(); ++i) {
    inputGrid_->addWidget(inputs[i], static_cast<int>(i) / perRow, static_cast<int>(i) % perRow);
  }
  for (int c = 0; c < perRow; ++c) inputGrid_->setColumnStretch(c, 1);

  // The other groups' columns side by side, wrapping to another row when the width is used up.
  int r = 0, c = 0, used = 0;
  for (QWidget* column : featureColumns_) {
    bool any = false;
    // A column shows when any of its direct child panels is not hidden. Otherwise the holder is
    // hidden and takes no grid cell.
    for (QWidget* panel : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) any = any || !panel->isHidden();
    column->setVisible(any);
    if (!any) continue;
    const int w = column->sizeHint().width();
    // A new row starts only when the current row already has a column, so an over-wide column
    // still gets its own row. At width 1000 with kGroupSpacing 6 and columns of 400, 400 and 300,
    // the third would need 806+6+300 and wraps.
    if (c > 0 && used + kGroupSpacing + w > width) {
      ++r;
      c = 0;
      used = 0;
    }
    featureGrid_->addWidget(column, r, c);
    featureGrid_->setColumnStretch(c, 1);
    used += (c > 0 ? kGroupSpacing : 0) + w;
    ++c;
  }
  // The two grids go to positions 0 and 1. The stretch is added only while groups_ has fewer than
  // three items, keeping a single stretch below them.
  groups_->insertLayout(0, inputGrid_);
  groups_->insertLayout(1, featureGrid_);
  if (groups_->count() < 3) groups_->addStretch(1);
  // Recorded so refitIfGroupsChanged can tell whether the set of shown groups has changed since
  // this layout.
  arranged_ = shownGroups();
}

std::vector<bool> TUstawieniaForm::shownGroups() const {
  // One flag per input panel, then one per column panel, in construction order; two results
  // compare equal only if every group kept its state.
  std::vector<bool> shown;
  for (QWidget* panel : inputPanels_) shown.push_back(!panel->isHidden());
  for (QWidget* panel : columnPanels_) shown.push_back(!panel->isHidden());
  return shown;
}

void TUstawieniaForm::connectChanges() {
  Board& board = service_.board();
  ConfigForm& form = service_.form();
  ConfigProtocol& protocol = service_.protocol();
  // User changes reach the board through the binder first (connected earlier), then the rules.
  for (QWidget* w : findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    // Only widgets whose object name is a board control are connected; holders, layouts' widgets
    // and scroll parts are skipped.
    if (name.empty() || !board.contains(name)) continue;
    const Board::Handle h = board.handle(name);
    // Each control reports its own handle to the form's rules, and the binder flushes afterwards.
    auto changed = [this, &form, h] {
      form.ControlChanged(h);
      binder_->flush();
    };
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      // clicked is emitted on user clicks, not on setChecked, so the binder setting a box does not
      // call the rules.
      connect(box, &QCheckBox::clicked, this, changed);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // activated is emitted only when the user picks an entry; an editable list also reports each
      // change of its text.
      connect(combo, &QComboBox::activated, this, changed);
      if (combo->isEditable()) connect(combo, &QComboBox::editTextChanged, this, changed);
    } else if (auto* spinBox = qobject_cast<QSpinBox*>(w)) {
      connect(spinBox, &QSpinBox::valueChanged, this, changed);
    }
  }
  // A button that is missing from the window is simply not connected. Each action is followed by a
  // flush.
  auto click = [this](const char* name, auto action) {
    if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name))) {
      connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        binder_->flush();
      });
    }
  };
  click(cc::kReadButton, [&protocol] { protocol.StartConfigRead(); });
  click(cc::kWriteButton, [this] { writeClicked(); });
  click(cc::kSaveProfileButton, [this] { saveProfileClicked(); });
  click(cc::kLoadProfileButton, [this] { loadProfileClicked(); });
  // Close only hides the dialog; hideEvent then calls the closed hook.
  click(cc::kCloseButton, [this] { hide(); });
  click(cc::kLevelButton, [&protocol] { protocol.LevelButtonClick(); });
  click(cc::kEcoOnButton, [&protocol] { protocol.EcoOnButtonClick(); });
  click(cc::kRpmCalibrateButton, [this] { openRpmDialog(); });
  // The ratio buttons have no action of their own: the form's rules handle them like any changed
  // control.
  for (const char* name : {cc::kRatio11Button, cc::kRatio12Button, cc::kRatio21Button, cc::kRatio41Button}) {
    const Board::Handle h = board.handle(name);
    click(name, [&form, h] { form.ControlChanged(h); });
  }
}

namespace {

// Answers the write question with the compare view: the changes and the question in one box. Other
// questions (the fuel tank warning) go to the program's own message boxes as before.
class CompareBeforeWrite : public MessageSink {
 public:
  // Holds references to the change list and the hook, so it lives only inside writeClicked, around
  // a single StartConfigWrite call.
  CompareBeforeWrite(MessageSink* outer, const std::vector<PendingChange>& changes,
                     const std::function<bool(const std::vector<PendingChange>&, const std::string&)>& confirm)
      : outer_(outer), changes_(changes), confirm_(confirm) {}
  MessageAnswer show(const MessageRequest& request) override {
    // Matched on the exact question text. Any other request, or a missing confirm hook, goes to
    // the outer sink, or is cancelled when there is no outer sink.
    if (confirm_ && (request.text == kWriteQuestion || request.text == kWriteQuestionFuelReset)) {
      return confirm_(changes_, request.text) ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    return outer_ ? outer_->show(request) : MessageAnswer::Cancel;
  }

 private:
  MessageSink* outer_;
  const std::vector<PendingChange>& changes_;
  const std::function<bool(const std::vector<PendingChange>&, const std::string&)>& confirm_;
};

}  // namespace

void TUstawieniaForm::writeClicked() {
  ConfigProtocol& protocol = service_.protocol();
  // Without a complete read the write does nothing; with a form error it asks as usual and then
  // reports the error, so there is nothing to compare.
  if (!protocol.ConfigLoaded()) {
    protocol.StartConfigWrite();
    return;
  }
  // The preview compares the form against the record last read; its changes are what the compare
  // view lists.
  const WritePreview preview = PreviewWrite(service_.form(), protocol.CurrentConfig(), service_.unit());
  if (preview.errorCount > 0) {
    protocol.StartConfigWrite();
    return;
  }
  // The outer sink is kept so it can be restored after the write starts.
  MessageSink* outer = service_.messages();
  CompareBeforeWrite compare(outer, preview.changes, confirmWrite);
  // Only questions asked while StartConfigWrite runs reach the compare view; the outer sink is put
  // back right after.
  service_.setMessages(&compare);
  protocol.StartConfigWrite();
  service_.setMessages(outer);
}

void TUstawieniaForm::saveProfileClicked() {
  ConfigProtocol& protocol = service_.protocol();
  if (!protocol.ConfigLoaded()) {
    // A save needs a completed read: the status line reports the missing configuration and no file
    // dialog opens.
    protocol.FinishExchange(kResultFormError, "Brak odczytanej konfiguracji");
    return;
  }
  const std::string path = chooseProfilePath ? chooseProfilePath(true) : std::string();
  if (path.empty()) return;
  ConfigProfile profile;
  profile.record = protocol.CurrentConfig();
  profile.modelLetter = service_.unit().modelLetter;
  // Firmware and serial are filled in only when an identity hook is set and returns a device.
  if (const DeviceIdentity* id = identity ? identity() : nullptr) {
    profile.firmware = std::string(id->firmwareText());
    profile.serial = id->serial();
  }
  // Local time formatted as yyyyMMdd_HHmmss.
  profile.timeStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")).toStdString();
  // Taken from the protocol, not from the divider spin on the form.
  profile.rpmDivider = protocol.RpmDividerInEffect();
  std::string error;
  if (saveProfile(path, profile, &error)) {
    protocol.FinishExchange(kResultReadOk, "Zapisano profil");
  } else {
    protocol.FinishExchange(kResultFormError, "Blad zapisu profilu: " + error);
  }
}

void TUstawieniaForm::loadProfileClicked() {
  ConfigProtocol& protocol = service_.protocol();
  const std::string path = chooseProfilePath ? chooseProfilePath(false) : std::string();
  if (path.empty()) return;
  // A failed load leaves the window as it was and reports the loader's error text.
  const ProfileLoad load = loadProfile(path);
  if (!load.ok) {
    protocol.FinishExchange(kResultBadData, "Blad profilu: " + load.error);
    return;
  }
  // The profile fills the window as a read would; the unit gets it with "Zapis ustawien".
  const int unplaced = PopulateFromProfile(service_.form(), load.profile, service_.unit());
  // Any value the form could not place reports the same message as a bad read.
  if (unplaced > 0) {
    protocol.FinishExchange(kResultBadData, "Blad danych odczytu");
  } else {
    protocol.FinishExchange(kResultReadOk, "Wczytano profil");
  }
}

void TUstawieniaForm::showWindow() {
  service_.show();
  binder_->flush();
  // Already open: brought to the front without being refitted or moved.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  // Fitted while still hidden, so fitToScreen uses the estimated frame and does not move the
  // window.
  fitToScreen();
  // open() shows the dialog modally without blocking, unlike exec().
  open();
}

void TUstawieniaForm::fitToScreen() {
  QWidget* content = scroll_->widget();
  // The availableArea hook takes precedence. An invalid rect from it, or no hook, falls back to
  // the screen's available geometry.
  QRect free = availableArea ? availableArea() : QRect();
  if (!free.isValid() && screen()) free = screen()->availableGeometry();
  // The window manager's frame: as it is once shown, else a usual title bar and border.
  QSize frame(8, 48);
  if (isVisible() && frameGeometry().size() != size()) frame = frameGeometry().size() - size();
  // With no known area the room is unlimited, and the window takes its full size.
  const QSize room = free.isValid() ? free.size() - frame : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Two pixels beyond the style's scroll bar width.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  const QMargins outer = layout()->contentsMargins();
  // rest is the height outside the scroll area: the outer margins, the one gap and the bottom row.
  const int rest = outer.top() + outer.bottom() + layout()->spacing() + bottom_->sizeHint().height();
  const int margins = groups_->contentsMargins().left() + groups_->contentsMargins().right();
  // Arranges the groups for a window width minus the groups' side margins and returns the
  // content's size. activate makes the hint reflect the new grids at once.
  auto measure = [&](int width) {
    arrange(width - margins);
    groups_->activate();
    return content->sizeHint();
  };
  QSize inner = measure(room.width());
  // Too tall for the screen: the groups scroll up and down, which takes a scroll bar's width.
  const bool upDown = inner.height() + rest > room.height();
  // Only when vertical scrolling is needed is the layout redone for the width left beside the
  // scroll bar, which may wrap more groups.
  if (upDown) inner = measure(room.width() - bar);
  // Horizontal scrolling is needed only when even that arrangement is wider than the room, such as
  // a single panel wider than the screen.
  const bool sideways = inner.width() + (upDown ? bar : 0) > room.width();
  QSize wanted(inner.width() + (upDown ? bar : 0), inner.height() + rest + (sideways ? bar : 0));
  // Never smaller than the dialog's minimum hint nor larger than the room; if the two conflict,
  // the room wins.
  wanted = wanted.expandedTo(minimumSizeHint()).boundedTo(room);
  resize(wanted);
  // Remembered so that a later content hint that differs triggers a refit.
  fitted_ = inner;
  // Nothing off the screen: a window the user had placed keeps its place as far as it can.
  if (isVisible() && free.isValid()) {
    const QRect outerRect(frameGeometry().topLeft(), wanted + frame);
    // Clamped so the frame's right and bottom edges stay inside the free area; a window larger
    // than the area keeps its top left corner in it. With an area 1920 wide starting at 0 and a
    // window 800 wide at x 1500, x becomes 1120.
    const int x =
        std::clamp(outerRect.left(), free.left(), std::max(free.left(), free.right() + 1 - outerRect.width()));
    const int y = std::clamp(outerRect.top(), free.top(), std::max(free.top(), free.bottom() + 1 - outerRect.height()));
    if (x != outerRect.left() || y != outerRect.top()) move(x, y);
  }
}

void TUstawieniaForm::refitIfGroupsChanged() {
  // Cleared first, so a layout request during the refit can queue another check.
  refitPending_ = false;
  if (!isVisible()) return;
  // A read that shows or hides groups (IN-2 counting, an analog delay, the expander) or a unit of
  // another model: the window takes the size they now need.
  const QSize hint = scroll_->widget()->sizeHint();
  // Refits only when a group's shown state differs from the last arrangement, or the content wants
  // a different size than the last fit.
  if (shownGroups() != arranged_ || hint != fitted_) fitToScreen();
}

void TUstawieniaForm::Timer1Timer() {
  // Every interval the protocol's tick runs, then the widgets are updated from the board.
  service_.protocol().ConfigTimerTick();
  binder_->flush();
}

void TUstawieniaForm::openRpmDialog() {
  if (!runRpmDialog) return;
  // Calibrates from the divider the protocol reports in effect. A negative result, from a
  // cancelled dialog, leaves the form untouched.
  const int32_t divider = runRpmDialog(service_.protocol().RpmDividerInEffect());
  if (divider >= 0) service_.form().SetRpmDivider(divider);
}

void TUstawieniaForm::analogProfileChosen(int input, int entry) {
  service_.form().ApplyAnalogProfile(input, entry);
  binder_->flush();
}

void TUstawieniaForm::openAnalogMenu(int input, const QPoint& globalPos) {
  QMenu menu(this);
  // One action per entry, labelled with its text; choosing one passes the entry's index and the
  // input number to the form.
  for (size_t i = 0; i < kAnalogProfileEntries.size(); ++i) {
    QAction* action = menu.addAction(
        QString::fromUtf8(kAnalogProfileEntries[i].data(), static_cast<qsizetype>(kAnalogProfileEntries[i].size())));
    connect(action, &QAction::triggered, this, [this, input, i] { analogProfileChosen(input, static_cast<int>(i)); });
  }
  // exec blocks until the menu closes; the menu and its actions are destroyed on return.
  menu.exec(globalPos);
}

bool TUstawieniaForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && scroll_ && watched == scroll_->widget()) {
    // Groups shown or hidden: once the changes of this round are in, see whether the window
    // should take another size.
    if (!refitPending_ && isVisible()) {
      refitPending_ = true;
      QMetaObject::invokeMethod(this, &TUstawieniaForm::refitIfGroupsChanged, Qt::QueuedConnection);
    }
    // The content still gets the event.
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    const QString name = watched->objectName();
    // Only the two analog labels react; any other watched object gives 0 and is passed on.
    const int input = name == QLatin1String(cc::kAnalog1Label) ? 1 : name == QLatin1String(cc::kAnalog2Label) ? 2 : 0;
    if (input != 0) {
      auto* press = static_cast<QMouseEvent*>(event);
      // The menu opens just below the pressed point.
      openAnalogMenu(input, press->globalPosition().toPoint() + QPoint(0, 4));
      // Consumed, so the label gets no press of its own.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TUstawieniaForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Closed by the user or the program, not hidden with a minimized main window.
  if (!event->spontaneous() && closed) closed();
}

void TUstawieniaForm::restoreSettings(const std::string& path) {
  // Applied to the board, then flushed so the widgets show the restored values.
  applyConfigSettings(readConfigSettings(path), service_.board());
  binder_->flush();
}

bool TUstawieniaForm::saveSettings(const std::string& path) {
  // Collected from the board rather than the widgets; returns false when the file could not be
  // written.
  return writeConfigSettings(path, collectConfigSettings(service_.board()));
}

}  // namespace vistrel
