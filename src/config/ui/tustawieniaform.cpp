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
  const char* alarmRow;
  const char* alarmFilter;
  const char* alarmOutput;
  const char* returnRow;
  const char* returnFilter;
  const char* returnOutput;
};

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

QSpinBox* spin(FormBuilder& b, const char* name, QWidget* parent, int width = 56) {
  auto* w = new QSpinBox(parent);
  w->setFixedWidth(width);
  w->setKeyboardTracking(false);
  b.bind(w, name);
  return w;
}

QLabel* caption(FormBuilder& b, const char* name, QWidget* parent) {
  auto* w = new QLabel(parent);
  b.bind(w, name);
  return w;
}

// A list wide enough for its longest usual entry.
QComboBox* list(FormBuilder& b, const char* name, QWidget* parent, int chars) {
  QComboBox* w = b.combo(name, parent, false);
  w->setMinimumContentsLength(chars);
  return w;
}

// Output lists are long (139 actions): show a good part of them at once.
QComboBox* outputList(FormBuilder& b, const char* name, QWidget* parent) {
  QComboBox* w = b.combo(name, parent, false);
  w->setMaxVisibleItems(24);
  // Narrow enough for four input panels in a row on a screen 1200 pixels wide; the open list
  // is as wide as its longest entry.
  w->setMinimumContentsLength(8);
  w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  w->view()->setTextElideMode(Qt::ElideNone);
  w->view()->setMinimumWidth(w->fontMetrics().averageCharWidth() * 34);
  return w;
}

}  // namespace

TUstawieniaForm::TUstawieniaForm(ConfigService& service, bool startTimer, QWidget* parent)
    : QDialog(parent), service_(service) {
  setObjectName(QString::fromLatin1(cc::kWindow));
  setModal(true);
  binder_ = new BoardBinder(service_.board(), this);
  FormBuilder b(*binder_, *binder_);

  // The groups sit in a scroll area: on a screen narrower or lower than the window (a small
  // laptop, 200 % scaling) they scroll instead of being cut; the buttons and the status line stay.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 2);
  outer->setSpacing(4);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  auto* content = new QWidget(scroll_);
  auto* v = new QVBoxLayout(content);
  v->setContentsMargins(6, 6, 6, 0);
  v->setSpacing(4);

  auto* inputs = new QHBoxLayout;
  for (size_t i = 0; i < 4; ++i) inputs->addWidget(buildInput(b, i));
  v->addLayout(inputs);

  auto* second = new QHBoxLayout;
  second->addWidget(buildInput(b, 4));
  second->addWidget(buildInput(b, 5));
  second->addWidget(buildAnalog(b, 1));
  second->addWidget(buildAnalog(b, 2));
  v->addLayout(second);

  auto* features = new QHBoxLayout;
  features->addWidget(buildRs485(b), 3);
  features->addWidget(buildCan(b), 3);
  features->addWidget(buildAccelerometer(b), 3);
  features->addWidget(buildOutputLock(b), 1);
  v->addLayout(features);
  v->addStretch(1);
  // Lists take the width their panel gives them rather than their longest entry, so four input
  // panels fit a screen 1200 pixels wide; the open list is wide enough to read every entry.
  for (QComboBox* combo : content->findChildren<QComboBox*>()) {
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon) continue;
    combo->setMinimumContentsLength(std::clamp(combo->minimumContentsLength(), 8, 14));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->view()->setMinimumWidth(combo->fontMetrics().averageCharWidth() * 30);
  }
  scroll_->setWidget(content);
  outer->addWidget(scroll_, 1);
  QWidget* bottom = buildBottom(b);
  bottom->layout()->setContentsMargins(6, 0, 6, 0);
  outer->addWidget(bottom);
  binder_->bind(this);

  connectChanges();
  confirmWrite = [this](const std::vector<PendingChange>& changes, const std::string& question) {
    WriteConfirmDialog dialog(changes, question, this);
    return dialog.exec() == QDialog::Accepted;
  };
  chooseProfilePath = [this](bool save) {
    const QString filter = QStringLiteral("Profile konfiguracji (*.cfg.txt);;Wszystkie pliki (*)");
    const QString path = save ? QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz profil"), QString(), filter)
                              : QFileDialog::getOpenFileName(this, QStringLiteral("Wczytaj profil"), QString(), filter);
    return path.toStdString();
  };
  runRpmDialog = [this](int32_t divider) {
    TRpmCalcForm dialog(static_cast<uint32_t>(divider), measuredPulseRate, this);
    return dialog.exec() == QDialog::Accepted ? dialog.newDivider() : -1;
  };

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerIntervalMs);
  connect(timer_, &QTimer::timeout, this, &TUstawieniaForm::Timer1Timer);
  if (startTimer) timer_->start();
}

TUstawieniaForm::~TUstawieniaForm() = default;

QWidget* TUstawieniaForm::buildInput(FormBuilder& b, size_t row) {
  const InputWidgets& in = kInputWidgets[row];
  QGroupBox* panel = b.group(in.panel, this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 2, 4, 4);
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(2);
  QLabel* title = caption(b, in.caption, panel);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  g->addWidget(title, 0, 0);
  QComboBox* mode = b.combo(in.mode, panel, false);
  // As wide as the panel's rows below, not as its longest entry (the open list shows them whole).
  mode->setMinimumContentsLength(12);
  mode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  mode->view()->setMinimumWidth(mode->fontMetrics().averageCharWidth() * 26);
  g->addWidget(mode, 0, 1, 1, 2);
  auto* polarity = new QHBoxLayout;
  polarity->addWidget(caption(b, in.polarityText, panel));
  polarity->addWidget(b.check(in.polarity, panel));
  polarity->addStretch();
  g->addLayout(polarity, 1, 0, 1, 3);
  if (row == 4) g->addWidget(b.combo(cc::kUzbrSource, panel, false), 2, 0, 1, 3);
  g->addWidget(caption(b, in.filterCaption, panel), 3, 1);
  g->addWidget(caption(b, in.outputCaption, panel), 3, 2);
  g->addWidget(caption(b, in.alarmRow, panel), 4, 0);
  g->addWidget(spin(b, in.alarmFilter, panel), 4, 1);
  g->addWidget(outputList(b, in.alarmOutput, panel), 4, 2);
  g->addWidget(caption(b, in.returnRow, panel), 5, 0);
  g->addWidget(spin(b, in.returnFilter, panel), 5, 1);
  g->addWidget(outputList(b, in.returnOutput, panel), 5, 2);
  g->setColumnStretch(2, 1);
  if (row == 1) g->addWidget(buildCounter(b, panel), 6, 0, 1, 3);
  g->setRowStretch(7, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildCounter(FormBuilder& b, QWidget* parent) {
  QGroupBox* panel = b.group(cc::kCounterPanel, parent);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 2, 4, 4);
  g->setVerticalSpacing(2);
  g->addWidget(caption(b, cc::kCounterDividerCaption, panel), 0, 0);
  g->addWidget(spin(b, cc::kCounterDivider, panel, 64), 0, 1);
  g->addWidget(caption(b, cc::kCounterFilterCaption, panel), 1, 0);
  g->addWidget(list(b, cc::kCounterFilter, panel, 26), 1, 1, 1, 3);
  g->addWidget(caption(b, cc::kRpmCaption, panel), 2, 0);
  auto* rpm = new QHBoxLayout;
  rpm->addWidget(caption(b, cc::kRpmTimes256, panel));
  rpm->addWidget(spin(b, cc::kRpmDivider, panel, 72));
  rpm->addWidget(caption(b, cc::kRpmRatioText, panel));
  rpm->addStretch();
  g->addLayout(rpm, 2, 1, 1, 3);
  auto* ratios = new QHBoxLayout;
  for (const char* name : {cc::kRatio11Button, cc::kRatio12Button, cc::kRatio21Button, cc::kRatio41Button}) {
    QPushButton* button = b.button(name, panel);
    button->setFixedWidth(40);
    ratios->addWidget(button);
  }
  QPushButton* calibrate = b.button(cc::kRpmCalibrateButton, panel);
  calibrate->setFixedWidth(32);
  ratios->addWidget(calibrate);
  ratios->addStretch();
  g->addLayout(ratios, 3, 0, 1, 4);
  g->addWidget(b.label(cc::kCounterLiveValue, panel, "12345 rpm"), 4, 0, 1, 4);
  return panel;
}

QWidget* TUstawieniaForm::buildAnalog(FormBuilder& b, int input) {
  const bool first = input == 1;
  QGroupBox* panel = b.group(first ? cc::kAnalog1Panel : cc::kAnalog2Panel, this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 2, 4, 4);
  g->setVerticalSpacing(2);
  FramedLabel* label = b.label(first ? cc::kAnalog1Label : cc::kAnalog2Label, panel);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
  g->addWidget(label, 0, 0, 1, 2);
  g->addWidget(caption(b, first ? cc::kAnalog1FilterCaption : cc::kAnalog2FilterCaption, panel), 1, 0);
  g->addWidget(list(b, first ? cc::kAnalog1Filter : cc::kAnalog2Filter, panel, 18), 1, 1);
  g->addWidget(caption(b, first ? cc::kAnalog1MultiplierCaption : cc::kAnalog2MultiplierCaption, panel), 2, 0);
  g->addWidget(list(b, first ? cc::kAnalog1Multiplier : cc::kAnalog2Multiplier, panel, 5), 2, 1);
  g->addWidget(b.check(first ? cc::kAnalog1Fire : cc::kAnalog2Fire, panel), 3, 0, 1, 2);
  auto* delay = new QHBoxLayout;
  delay->addWidget(caption(b, first ? cc::kAnalog1DelayCaption : cc::kAnalog2DelayCaption, panel));
  delay->addWidget(spin(b, first ? cc::kAnalog1Delay : cc::kAnalog2Delay, panel));
  delay->addStretch();
  g->addLayout(delay, 4, 0, 1, 2);
  g->setRowStretch(5, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildRs485(FormBuilder& b) {
  QGroupBox* panel = b.group(cc::kRs485Panel, this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 2, 4, 4);
  g->setVerticalSpacing(2);
  g->addWidget(caption(b, cc::kRs485Caption, panel), 0, 0, 1, 4);
  g->addWidget(list(b, cc::kProbeType, panel, 22), 1, 0, 1, 4);
  g->addWidget(caption(b, cc::kProbeIdsCaption, panel), 2, 0, 1, 2);
  g->addWidget(spin(b, cc::kProbe1Address, panel), 2, 2);
  g->addWidget(spin(b, cc::kProbe2Address, panel), 2, 3);
  g->addWidget(b.check(cc::kExpanderBox, panel), 3, 0, 1, 4);
  g->addWidget(caption(b, cc::kExpanderIdsCaption, panel), 4, 0, 1, 4);
  g->addWidget(spin(b, cc::kExpander1Address, panel), 5, 0);
  g->addWidget(list(b, cc::kExpander1Kind, panel, 8), 5, 1);
  g->addWidget(spin(b, cc::kExpander2Address, panel), 5, 2);
  g->addWidget(list(b, cc::kExpander2Kind, panel, 8), 5, 3);
  g->addWidget(caption(b, cc::kIdentCaption, panel), 6, 0, 1, 4);
  g->addWidget(list(b, cc::kAuthMode, panel, 34), 7, 0, 1, 4);
  auto* boxes = new QHBoxLayout;
  for (const char* name : {cc::kAuthIn1, cc::kIdentOnFire, cc::kBiMode}) boxes->addWidget(b.check(name, panel));
  boxes->addStretch();
  g->addLayout(boxes, 8, 0, 1, 4);
  g->addWidget(caption(b, cc::kIbLedCaption, panel), 9, 0, 1, 4);
  g->addWidget(list(b, cc::kIbLed, panel, 28), 10, 0, 1, 3);
  g->addWidget(b.check(cc::kLedInvert, panel), 10, 3);
  g->setRowStretch(11, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildCan(FormBuilder& b) {
  QGroupBox* panel = b.group(cc::kCanPanel, this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 2, 4, 4);
  g->setVerticalSpacing(2);
  g->addWidget(caption(b, cc::kCan1Caption, panel), 0, 0);
  QComboBox* vehicles = b.combo(cc::kVehicle, panel, true);
  vehicles->setMaxVisibleItems(30);
  g->addWidget(vehicles, 0, 1, 1, 2);
  g->addWidget(b.check(cc::kZezedoCan, panel), 1, 0, 1, 3);
  auto* description = new QPlainTextEdit(panel);
  description->setReadOnly(true);
  description->setMinimumHeight(60);
  b.bind(description, cc::kVehicleDescription);
  g->addWidget(description, 2, 0, 1, 3);
  g->addWidget(caption(b, cc::kFuelMaxCaption, panel), 3, 0, 1, 2);
  g->addWidget(spin(b, cc::kFuelMax, panel, 64), 3, 2);
  g->addWidget(caption(b, cc::kFuelFilterCaption, panel), 4, 0, 1, 2);
  g->addWidget(list(b, cc::kFuelFilter, panel, 14), 4, 2);
  g->addWidget(b.label(cc::kCanStateLabel, panel), 5, 0, 1, 3);
  g->setColumnStretch(1, 1);
  g->setRowStretch(2, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildAccelerometer(FormBuilder& b) {
  QGroupBox* panel = b.group(cc::kAccPanel, this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 2, 4, 4);
  g->setVerticalSpacing(2);
  g->addWidget(b.button(cc::kLevelButton, panel), 0, 0);
  g->addWidget(b.label(cc::kAccLabel, panel, "! 88.8° (88.8°) PHC"), 0, 1, 1, 2);
  g->addWidget(caption(b, cc::kDetectCaption, panel), 1, 0);
  g->addWidget(b.check(cc::kAccidentBox, panel), 1, 1);
  g->addWidget(b.check(cc::kTiltBox, panel), 1, 2);
  g->addWidget(caption(b, cc::kHitCaption, panel), 2, 0);
  g->addWidget(list(b, cc::kHitBox, panel, 14), 2, 1, 1, 2);
  g->addWidget(caption(b, cc::kMotionCaption, panel), 3, 0);
  g->addWidget(list(b, cc::kMotionSensitivity, panel, 22), 3, 1, 1, 2);
  g->addWidget(caption(b, cc::kEcoCaption, panel), 4, 0);
  g->addWidget(b.label(cc::kEcoState, panel), 4, 1);
  g->addWidget(b.button(cc::kEcoOnButton, panel), 4, 2);

  QGroupBox* can2 = b.group(cc::kCan2Panel, panel);
  auto* h = new QHBoxLayout(can2);
  h->setContentsMargins(4, 2, 4, 2);
  h->addWidget(caption(b, cc::kCan2Caption, can2));
  h->addWidget(b.check(cc::kMobileEye, can2));
  h->addWidget(b.check(cc::kTachograph, can2));
  h->addStretch();
  g->addWidget(can2, 5, 0, 1, 3);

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
  d->addWidget(frontBack, 1, 1, Qt::AlignCenter);
  d->addWidget(leftRight, 1, 1, Qt::AlignCenter);
  d->addWidget(caption(b, cc::kDirRightCaption, direction), 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
  d->addWidget(caption(b, cc::kDirBackCaption, direction), 2, 1, Qt::AlignHCenter | Qt::AlignTop);
  d->addWidget(topBottom, 1, 3, Qt::AlignCenter);
  // The values: front-back beside "F", left-right beside "B", the vertical one under its bar.
  d->addWidget(b.label(cc::kFrontBackValue, direction, "8.8"), 0, 2, 1, 2, Qt::AlignLeft);
  d->addWidget(b.label(cc::kLeftRightValue, direction, "8.8"), 2, 2, Qt::AlignLeft);
  d->addWidget(b.label(cc::kTopBottomValue, direction, "8.8"), 2, 3, Qt::AlignLeft);
  d->setColumnStretch(4, 1);
  g->addWidget(direction, 6, 0, 1, 3);
  g->setRowStretch(7, 1);
  return panel;
}

QWidget* TUstawieniaForm::buildOutputLock(FormBuilder& b) {
  QGroupBox* panel = b.group(cc::kOutPanel, this);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(4, 2, 4, 4);
  v->addWidget(caption(b, cc::kOutCaption, panel));
  auto* lock = new QHBoxLayout;
  lock->addWidget(b.check(cc::kOutLock, panel));
  lock->addWidget(caption(b, cc::kOutLockCaption, panel));
  lock->addStretch();
  v->addLayout(lock);
  v->addWidget(b.check(cc::kOutOnIn1, panel));
  v->addStretch();
  return panel;
}

QWidget* TUstawieniaForm::buildBottom(FormBuilder& b) {
  auto* bottom = new QWidget(this);
  auto* v = new QVBoxLayout(bottom);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  auto* h = new QHBoxLayout;
  h->addWidget(b.button(cc::kReadButton, bottom));
  h->addWidget(b.button(cc::kWriteButton, bottom));
  h->addSpacing(24);
  h->addWidget(b.button(cc::kSaveProfileButton, bottom));
  h->addWidget(b.button(cc::kLoadProfileButton, bottom));
  h->addStretch();
  LampShape* activity = b.lamp(cc::kActivity, bottom);
  activity->setFixedSize(12, 12);
  h->addWidget(activity);
  h->addSpacing(12);
  h->addWidget(b.button(cc::kCloseButton, bottom));
  v->addLayout(h);
  QLabel* status = caption(b, cc::kStatusLine, bottom);
  status->setFrameShape(QFrame::StyledPanel);
  status->setFrameShadow(QFrame::Sunken);
  status->setMinimumHeight(status->fontMetrics().height() + 6);
  v->addWidget(status);
  return bottom;
}

void TUstawieniaForm::connectChanges() {
  Board& board = service_.board();
  ConfigForm& form = service_.form();
  ConfigProtocol& protocol = service_.protocol();
  // User changes reach the board through the binder first (connected earlier), then the rules.
  for (QWidget* w : findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    if (name.empty() || !board.contains(name)) continue;
    const Board::Handle h = board.handle(name);
    auto changed = [this, &form, h] {
      form.ControlChanged(h);
      binder_->flush();
    };
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      connect(box, &QCheckBox::clicked, this, changed);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      connect(combo, &QComboBox::activated, this, changed);
      if (combo->isEditable()) connect(combo, &QComboBox::editTextChanged, this, changed);
    } else if (auto* spinBox = qobject_cast<QSpinBox*>(w)) {
      connect(spinBox, &QSpinBox::valueChanged, this, changed);
    }
  }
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
  click(cc::kCloseButton, [this] { hide(); });
  click(cc::kLevelButton, [&protocol] { protocol.LevelButtonClick(); });
  click(cc::kEcoOnButton, [&protocol] { protocol.EcoOnButtonClick(); });
  click(cc::kRpmCalibrateButton, [this] { openRpmDialog(); });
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
  CompareBeforeWrite(MessageSink* outer, const std::vector<PendingChange>& changes,
                     const std::function<bool(const std::vector<PendingChange>&, const std::string&)>& confirm)
      : outer_(outer), changes_(changes), confirm_(confirm) {}
  MessageAnswer show(const MessageRequest& request) override {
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
  const WritePreview preview = PreviewWrite(service_.form(), protocol.CurrentConfig(), service_.unit());
  if (preview.errorCount > 0) {
    protocol.StartConfigWrite();
    return;
  }
  MessageSink* outer = service_.messages();
  CompareBeforeWrite compare(outer, preview.changes, confirmWrite);
  service_.setMessages(&compare);
  protocol.StartConfigWrite();
  service_.setMessages(outer);
}

void TUstawieniaForm::saveProfileClicked() {
  ConfigProtocol& protocol = service_.protocol();
  if (!protocol.ConfigLoaded()) {
    protocol.FinishExchange(kResultFormError, "Brak odczytanej konfiguracji");
    return;
  }
  const std::string path = chooseProfilePath ? chooseProfilePath(true) : std::string();
  if (path.empty()) return;
  ConfigProfile profile;
  profile.record = protocol.CurrentConfig();
  profile.modelLetter = service_.unit().modelLetter;
  if (const DeviceIdentity* id = identity ? identity() : nullptr) {
    profile.firmware = std::string(id->firmwareText());
    profile.serial = id->serial();
  }
  profile.timeStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")).toStdString();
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
  const ProfileLoad load = loadProfile(path);
  if (!load.ok) {
    protocol.FinishExchange(kResultBadData, "Blad profilu: " + load.error);
    return;
  }
  // The profile fills the window as a read would; the unit gets it with "Zapis ustawien".
  const int unplaced = PopulateFromProfile(service_.form(), load.profile, service_.unit());
  if (unplaced > 0) {
    protocol.FinishExchange(kResultBadData, "Blad danych odczytu");
  } else {
    protocol.FinishExchange(kResultReadOk, "Wczytano profil");
  }
}

void TUstawieniaForm::showWindow() {
  service_.show();
  binder_->flush();
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  fitToScreen();
  open();
}

void TUstawieniaForm::fitToScreen() {
  // The whole window when the screen has room for it, otherwise the screen's free area (the
  // groups scroll).
  QWidget* content = scroll_->widget();
  // The showing sequence has just hidden the groups the unit lacks: measure without them.
  if (content->layout()) content->layout()->activate();
  const QSize inner = content->sizeHint();
  const int bars = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  // The rest of the window (the buttons, the status line, the margins) as the layout wants it.
  const int rest = layout()->sizeHint().height() - scroll_->sizeHint().height();
  QSize wanted(inner.width() + bars, inner.height() + rest + bars);
  wanted = wanted.expandedTo(QSize(480, 320));
  if (const QScreen* where = screen()) {
    const QRect free = where->availableGeometry();
    // Leave room for the window frame the window manager adds.
    wanted = wanted.boundedTo(QSize(free.width() - 16, free.height() - 48));
  }
  resize(wanted);
}

void TUstawieniaForm::Timer1Timer() {
  service_.protocol().ConfigTimerTick();
  binder_->flush();
}

void TUstawieniaForm::openRpmDialog() {
  if (!runRpmDialog) return;
  const int32_t divider = runRpmDialog(service_.protocol().RpmDividerInEffect());
  if (divider >= 0) service_.form().SetRpmDivider(divider);
}

void TUstawieniaForm::analogProfileChosen(int input, int entry) {
  service_.form().ApplyAnalogProfile(input, entry);
  binder_->flush();
}

void TUstawieniaForm::openAnalogMenu(int input, const QPoint& globalPos) {
  QMenu menu(this);
  for (size_t i = 0; i < kAnalogProfileEntries.size(); ++i) {
    QAction* action = menu.addAction(
        QString::fromUtf8(kAnalogProfileEntries[i].data(), static_cast<qsizetype>(kAnalogProfileEntries[i].size())));
    connect(action, &QAction::triggered, this, [this, input, i] { analogProfileChosen(input, static_cast<int>(i)); });
  }
  menu.exec(globalPos);
}

bool TUstawieniaForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const QString name = watched->objectName();
    const int input = name == QLatin1String(cc::kAnalog1Label) ? 1 : name == QLatin1String(cc::kAnalog2Label) ? 2 : 0;
    if (input != 0) {
      auto* press = static_cast<QMouseEvent*>(event);
      // The menu opens just below the pressed point.
      openAnalogMenu(input, press->globalPosition().toPoint() + QPoint(0, 4));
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
  applyConfigSettings(readConfigSettings(path), service_.board());
  binder_->flush();
}

bool TUstawieniaForm::saveSettings(const std::string& path) {
  return writeConfigSettings(path, collectConfigSettings(service_.board()));
}

}  // namespace vistrel
