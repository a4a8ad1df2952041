// The simple view of the main window: Panel13 with one verdict line per function of the unit, its
// buttons, the unit picture with the side memo over it and the accessory panels, and the event
// list to its right.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "monitor/board_binder.h"
#include "monitor/event_list_view.h"
#include "monitor/form_builder.h"
#include "monitor/tform1.h"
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

constexpr Line kLinesTop[] = {
    {"SCapLink", "Simple_Link"},     {"SCapTime", "Simple_Time"},       {"SCapPower", "Simple_Power"},
    {"SCapBat", "Simple_Bat"},       {"SCapGps", "Simple_Gps"},         {"SCapGpsDist", "Simple_GpsDist"},
    {"SCapModem", "Simple_Modem"},   {"SCapOper", "Simple_Oper"},       {"SCapTemp", "Simple_Temp"},
    {"SCapIButton", "Simple_IButton"}, {"SCapAuth", "Simple_Auth"},     {"SCapAcc", "Simple_Acc"},
    {"SCapR4851", "Simple_R4851"},   {"SCapR4852", "Simple_R4852"},     {"SCapExtR4851", "Simple_ExtR4851"},
    {"SCapExtR4852", "Simple_ExtR4852"}};

constexpr Line kLinesBottom[] = {
    {"Label208", "Simple_A1"}, {"Label209", "Simple_A2"}, {"SCapIgn", "Simple_Ign"},
    {"SCapArm", "Simple_Arm"}, {"SCapOutput", "Simple_Output"}};

}  // namespace

QWidget* TForm1::buildSimpleView(FormBuilder& b) {
  auto* area = new QWidget;
  auto* h = new QHBoxLayout(area);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(3);

  QFrame* panel = b.frame("Panel13", area);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  auto* outer = new QHBoxLayout(panel);
  outer->setContentsMargins(6, 4, 6, 4);
  outer->setSpacing(8);

  auto* left = new QWidget(panel);
  auto* g = new QGridLayout(left);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(1);
  int r = 0;

  // The identity bar's copy.
  auto* identity = new QHBoxLayout;
  identity->setSpacing(4);
  identity->addWidget(b.label("SCapName", left));
  identity->addWidget(b.label("Label219", left, "RE-600"));
  identity->addWidget(b.label("SCapTel", left));
  identity->addWidget(b.label("ExtLabel1", left, "+48600000000"));
  identity->addWidget(b.label("SCapVer", left));
  identity->addWidget(b.label("Label216", left, "3.45"));
  identity->addWidget(b.label("SCapSerial", left));
  identity->addWidget(b.label("Label217", left, "100000"));
  identity->addStretch(1);
  g->addLayout(identity, r++, 0, 1, 4);

  auto line = [&](const Line& l, const char* sample) {
    g->addWidget(b.label(l.caption, left), r, 0);
    g->addWidget(b.label(l.value, left, sample), r++, 1, 1, 3);
  };
  for (const Line& l : kLinesTop) line(l, "NIEAKTUALNY    23:59.59   2099-12-31");

  // CAN line with the vehicle, its picture and the vehicle values two to a row.
  g->addWidget(b.label("Label210", left), r, 0);
  auto* can = new QHBoxLayout;
  can->setSpacing(6);
  can->addWidget(b.label("Simple_Can", left, "Oczekiwanie na dane"));
  can->addWidget(b.label("Simple_CanCar", left, "(nieznany)"), 1);
  PictureBox* canPicture = b.picture("ImageCan", left);
  canPicture->setPixmap(QPixmap(QStringLiteral(":/monitor/can.png")));
  canPicture->setFixedSize(40, 18);
  can->addWidget(canPicture);
  g->addLayout(can, r++, 1, 1, 3);
  {
    g->addWidget(b.label("Label223", left), r, 0);
    g->addWidget(b.label("Simple_Speed", left, "255km/h"), r, 1);
    g->addWidget(b.label("Label224", left), r, 2);
    g->addWidget(b.label("Simple_Fuel", left, "100%"), r++, 3);
    g->addWidget(b.label("Label225", left), r, 0);
    g->addWidget(b.label("Simple_Dist", left, "9999999km/0m"), r, 1);
    g->addWidget(b.label("Label226", left), r, 2);
    g->addWidget(b.label("Simple_Rpm", left, "8191rpm"), r++, 3);
    g->addWidget(b.label("Label241", left), r, 0);
    g->addWidget(b.label("Simple_TotalFuel", left, "99999.99 L"), r++, 1);
  }

  // J1708 line (trucks).
  QFrame* bevel = b.frame("J1708_Bevel", left);
  auto* j = new QHBoxLayout(bevel);
  j->setContentsMargins(2, 0, 2, 0);
  j->addWidget(b.label("J1708_Text", bevel));
  j->addWidget(b.label("Simple_J1708", bevel, "J1708-oczekiwanie.."), 1);
  g->addWidget(bevel, r++, 0, 1, 4);

  for (const Line& l : kLinesBottom) line(l, "-99.9stC");

  // Input lamps under their names, then the marks, sabotage, counter and eco-driving.
  FramedLabel* names = b.label("SCapInputs", left);
  g->addWidget(names, r++, 1, 1, 3);
  auto* lamps = new QGridLayout;
  lamps->setContentsMargins(0, 0, 0, 0);
  lamps->setHorizontalSpacing(0);
  int c = 0;
  for (const char* lamp : {"AccShape", "UzbShape", "We1Shape", "We2Shape", "We3Shape", "We4Shape"})
    lamps->addWidget(b.lamp(lamp, left), 0, c++, Qt::AlignCenter);
  auto* lampsBox = new QWidget(left);
  lampsBox->setLayout(lamps);
  lampsBox->setFixedWidth(names->sizeHint().width());
  g->addWidget(lampsBox, r++, 1, 1, 3, Qt::AlignLeft);
  line(Line{"SCapInput", "Simple_Input"}, " +   +   +   +   +   + ");
  line(Line{"SCapSabot", "Simple_Sabot"}, "ALARM");
  line(Line{"SCapCnt", "Simple_Cnt"}, "4294967295 pomiar RPM...");
  line(Line{"Simply_EcoDriveLabel", "Simply_EcoDrive"}, "Ustal kierunek!");
  g->setRowStretch(r, 1);
  g->setColumnStretch(3, 1);
  outer->addWidget(left, 1);
  outer->addWidget(buildSimpleRight(b));

  h->addWidget(panel);

  eventsView_ = new EventListView(area);
  eventsView_->setObjectName("EventsView");
  mainBinder_->bind(eventsView_);
  h->addWidget(eventsView_, 1);
  return area;
}

QWidget* TForm1::buildSimpleRight(FormBuilder& b) {
  auto* right = new QWidget;
  auto* v = new QVBoxLayout(right);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);
  v->addWidget(b.button("BitBtn2", right));
  v->addWidget(b.button("SpeedButton9", right));
  v->addWidget(b.button("SpeedButton8", right));
  auto* logistic = new QHBoxLayout;
  logistic->setSpacing(2);
  logistic->addWidget(b.button("LogisticButton", right), 1);
  QPushButton* second = b.button("SpeedButton10", right);
  second->setMaximumWidth(second->fontMetrics().horizontalAdvance("222") + 14);
  logistic->addWidget(second);
  v->addLayout(logistic);
  v->addWidget(b.button("SpeedButton12", right));
  v->addWidget(b.button("SpeedButton7", right));
  v->addWidget(b.button("SpeedButton11", right));

  // The unit picture with the side memo over it.
  auto* pictureArea = new QWidget(right);
  auto* stack = new QStackedLayout(pictureArea);
  stack->setStackingMode(QStackedLayout::StackAll);
  image1_ = b.picture("Image1", pictureArea);
  image1_->setMinimumSize(150, 150);
  auto* memo = new QPlainTextEdit(pictureArea);
  memo->setReadOnly(true);
  memo->viewport()->installEventFilter(this);
  b.bind(memo, "Memo3");
  stack->addWidget(image1_);
  stack->addWidget(memo);
  memo->raise();
  v->addWidget(pictureArea, 1);

  // MobileEye and tachograph share one place.
  QFrame* mobileEye = b.frame("MobileEyePanel2", right);
  auto* m = new QVBoxLayout(mobileEye);
  m->setContentsMargins(3, 1, 3, 1);
  m->setSpacing(0);
  auto* mTop = new QHBoxLayout;
  mTop->addWidget(b.label("SCapMobileEye", mobileEye));
  mTop->addWidget(b.label("MobileEyeStatus", mobileEye, "OK - połączony"), 1);
  m->addLayout(mTop);
  m->addWidget(b.label("MobileEyeStatus2", mobileEye, "widok: OK, strefa: DZIEŃ"));
  v->addWidget(mobileEye);

  QFrame* tacho = b.frame("TachoPanel2", right);
  auto* t = new QHBoxLayout(tacho);
  t->setContentsMargins(3, 1, 3, 1);
  PictureBox* tachoPicture = b.picture("Image17", tacho);
  tachoPicture->setPixmap(QPixmap(QStringLiteral(":/monitor/tacho.png")));
  tachoPicture->setFixedSize(44, 30);
  t->addWidget(tachoPicture);
  auto* tachoTexts = new QVBoxLayout;
  tachoTexts->setSpacing(0);
  tachoTexts->addWidget(b.label("TachoLabel2", tacho, "Brak danych!"));
  tachoTexts->addWidget(b.label("TachoNrRej2", tacho, "Nr rej: WA 12345"));
  t->addLayout(tachoTexts, 1);
  v->addWidget(tacho);
  right->setFixedWidth(190);
  return right;
}

}  // namespace vistrel
