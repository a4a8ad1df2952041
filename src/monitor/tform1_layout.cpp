// The detailed view of the main window: the identity bar, four columns of dense panels, the two
// consoles side by side, the link bar and the bottom line.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <tuple>

#include "monitor/form_builder.h"
#include "monitor/tform1.h"
#include "widgets/console_memo.h"
#include "widgets/drop_down_combo.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"

namespace vistrel {
namespace {

QGridLayout* grid(QWidget* parent) {
  auto* g = new QGridLayout(parent);
  g->setContentsMargins(3, 2, 3, 3);
  g->setHorizontalSpacing(3);
  g->setVerticalSpacing(0);
  return g;
}

QVBoxLayout* column(QWidget* parent) {
  auto* v = new QVBoxLayout(parent);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  return v;
}

// Adds widgets left to right on one grid row (null leaves a cell empty).
void row(QGridLayout* g, int r, std::initializer_list<QWidget*> cells) {
  int c = 0;
  for (QWidget* w : cells) {
    if (w) g->addWidget(w, r, c);
    ++c;
  }
}

}  // namespace

QWidget* TForm1::buildIdentityBar(FormBuilder& b) {
  QFrame* bar = b.frame("IdentityBar", this);
  bar->setFrameShape(QFrame::NoFrame);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(2, 2, 2, 2);
  h->setSpacing(3);
  h->addWidget(b.label("CapName", bar));
  h->addWidget(b.label("Label120", bar, "RE-600 "));
  h->addWidget(b.label("CapVer", bar));
  h->addWidget(b.label("Label122", bar, "3.45 "));
  h->addWidget(b.label("CapSerial", bar));
  h->addWidget(b.label("Label110", bar, "100000 "));
  h->addWidget(b.label("CapTel", bar));
  h->addWidget(b.label("Label112", bar, "+48600000000 "));
  FramedLabel* info = b.label("Label123", bar);
  info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  h->addWidget(info, 1);
  for (const char* name : {"SpeedButton13", "SpeedButton14"}) {
    QPushButton* button = b.button(name, bar);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    h->addWidget(button);
  }
  return bar;
}

QWidget* TForm1::buildColumnA(FormBuilder& b) {
  auto* col = new QWidget;
  QVBoxLayout* v = column(col);

  QGroupBox* modem = b.group("Panel3", col);
  QGridLayout* g = grid(modem);
  row(g, 0, {b.label("CapModemState", modem), b.label("Label19", modem, "   GSM READY")});
  g->addWidget(b.label("Label231", modem), 0, 2, 1, 2);
  row(g, 1, {b.label("CapCsq", modem), b.label("Label21", modem, "31"), b.label("CapGprs", modem),
             b.label("Label107", modem, "dostepny")});
  row(g, 2, {b.label("CapOper", modem), b.label("Label176", modem, "HOME (R)")});
  g->addWidget(b.label("Label177", modem, "260 01 "), 2, 2, 1, 2);
  row(g, 3, {b.label("Label93", modem)});
  g->addWidget(b.label("Label94", modem, "0000,0000"), 3, 1, 1, 3);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  v->addWidget(modem);

  QGroupBox* supply = b.group("Panel2", col);
  g = grid(supply);
  row(g, 0, {b.label("CapSupply", supply), b.label("Label12", supply, "12.5V")});
  row(g, 1, {b.label("CapBattery", supply), b.label("Label13", supply, "4.1V")});
  row(g, 2, {b.label("Label14", supply, "Failed! CHG+"), b.label("Label44", supply, "Ochrona")});
  g->setColumnStretch(1, 1);
  v->addWidget(supply);

  QGroupBox* gps = b.group("Panel4", col);
  g = grid(gps);
  row(g, 0, {b.label("CapGpsPower", gps), b.label("Label24", gps, "OFF"), b.label("CapGpsState", gps),
             b.label("Label26", gps, "NODATA")});
  row(g, 1, {b.label("CapGpsSat", gps), b.label("Label96", gps, ">13"), b.label("CapGpsHdop", gps),
             b.label("Label98", gps, ">13")});
  QGroupBox* position = b.group("PositionGroup", gps);
  QGridLayout* p = grid(position);
  row(p, 0, {b.label("CapLat", position)});
  p->addWidget(b.label("Label32", position, "-90.0000000"), 0, 1, 1, 3);
  row(p, 1, {b.label("CapLon", position)});
  p->addWidget(b.label("Label33", position, "-180.0000000"), 1, 1, 1, 3);
  row(p, 2, {b.label("CapCourse", position), b.label("Label55", position, "359st"), b.label("CapSpeed", position),
             b.label("Label56", position, "255km/h")});
  row(p, 3, {b.label("CapAltitude", position), b.label("Label106", position, "-511m"),
             b.label("CapFixSat", position), b.label("Label57", position, "15")});
  row(p, 4, {b.label("CapFixHdop", position), b.label("Label28", position, "31"), b.label("CapUtcDiff", position),
             b.label("Label117", position, "+59m59s")});
  row(p, 5, {b.label("CapFixTime", position), b.label("Label52", position, "23:59.59")});
  p->addWidget(b.label("Label53", position, "2099-12-31"), 5, 2, 1, 2);
  p->setColumnStretch(1, 1);
  p->setColumnStretch(3, 1);
  g->addWidget(position, 2, 0, 1, 4);
  auto* maps = new QHBoxLayout;
  maps->setSpacing(2);
  maps->addWidget(b.button("SpeedButton2", gps));
  maps->addWidget(b.button("SpeedButton3", gps));
  maps->addWidget(b.check("CheckBox5", gps));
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

  QGroupBox* io = b.group("Panel1", col);
  QGridLayout* g = grid(io);
  struct Line {
    const char *lamp, *caption, *letter, *value;
  };
  const Line lines[] = {{"Shape1", "Label2", "Label61", "Label99"}, {"Shape2", "Label3", "Label73", nullptr},
                        {"Shape3", "Label4", "Label74", nullptr},   {"Shape4", "Label5", "Label75", "Label100"},
                        {"Shape5", "Label6", "Label76", nullptr},   {"Shape6", "Label7", "Label77", nullptr},
                        {"Shape7", "Label8", "Label78", nullptr},   {"Shape8", "Label9", "Label79", nullptr}};
  int r = 0;
  for (const Line& line : lines) {
    LampShape* lamp = b.lamp(line.lamp, io);
    lamp->setLetter(b.label(line.letter, lamp));
    g->addWidget(lamp, r, 0);
    g->addWidget(b.label(line.caption, io), r, 1);
    if (line.value) g->addWidget(b.label(line.value, io, "+ENGINE"), r, 2, 1, 2);
    ++r;
  }
  // Clickable captions keep their own width, so their frames show what can be clicked.
  FramedLabel* out = b.label("Label46", io);
  out->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  g->addWidget(out, r, 1, Qt::AlignLeft);
  g->addWidget(b.lamp("Shape9", io), r, 0);
  ++r;
  for (const auto& [box, caption, value] : {std::tuple{"ShowAsTempIn1", "Label101", "Label103"},
                                            std::tuple{"ShowAsTempIn2", "Label102", "Label104"}}) {
    FramedLabel* label = b.label(caption, io);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    g->addWidget(b.check(box, io), r, 0);
    g->addWidget(label, r, 1, Qt::AlignLeft);
    g->addWidget(b.label(value, io, "-99.9stC"), r++, 2, 1, 2);
  }
  g->addWidget(b.label("CapCounter", io), r, 1);
  g->addWidget(b.label("Label193", io, "4294967295"), r++, 2, 1, 2);
  g->addWidget(b.label("CapAccel3D", io), r, 1);
  g->addWidget(b.label("Label180", io, "! 12.6° (3.5°) PHC"), r++, 2, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  buttons->addWidget(b.button("SpeedButton5", io));
  buttons->addWidget(b.button("SpeedButton6", io));
  g->addLayout(buttons, r, 0, 1, 4);
  g->setColumnStretch(3, 1);
  v->addWidget(io);

  QFrame* usb = b.frame("Panel6", col);
  auto* h = new QHBoxLayout(usb);
  h->setContentsMargins(4, 1, 4, 1);
  h->addWidget(b.label("CapUsb", usb));
  h->addWidget(b.label("Label43", usb, "OFF"));
  QFrame* eco = b.frame("EcoPanel", usb);
  eco->setFrameShape(QFrame::NoFrame);
  auto* e = new QHBoxLayout(eco);
  e->setContentsMargins(0, 0, 0, 0);
  e->addWidget(b.label("CapEco", eco));
  e->addWidget(b.label("EcoStatus", eco, "Ustal kierunek!"));
  h->addWidget(eco, 1);
  h->addStretch(0);
  v->addWidget(usb);

  QFrame* auth = b.frame("Panel11", col);
  g = grid(auth);
  row(g, 0, {b.label("CapAuth", auth), b.label("Label189", auth, "ALARM")});
  row(g, 1, {b.label("Label42", auth), b.label("Label188", auth, "060504030201 TEMP")});
  g->setColumnStretch(1, 1);
  v->addWidget(auth);

  QGroupBox* probes = b.group("Panel12", col);
  g = grid(probes);
  g->addWidget(b.label("Label181", probes, "2/2"), 0, 0, 1, 2);
  row(g, 1, {b.label("CapProbe1", probes), b.label("Label194", probes, "!32767")});
  row(g, 2, {b.label("CapProbe2", probes), b.label("Label196", probes, "!32767")});
  g->setColumnStretch(1, 1);
  v->addWidget(probes);

  QFrame* expander = b.frame("Panel14", col);
  g = grid(expander);
  row(g, 0, {b.label("CapExpander", expander), b.label("Label233", expander, "2/2")});
  row(g, 1, {b.label("CapExpander1", expander), b.label("Label236", expander, " TEMP: 8/8 ")});
  row(g, 2, {b.label("CapExpander2", expander), b.label("Label237", expander, " TEMP: 8/8 ")});
  g->setColumnStretch(1, 1);
  v->addWidget(expander);
  v->addStretch(1);
  return col;
}

QWidget* TForm1::buildColumnC(FormBuilder& b) {
  auto* col = new QWidget;
  QVBoxLayout* v = column(col);

  QFrame* counters = b.frame("Panel8", col);
  QGridLayout* g = grid(counters);
  int r = 0;
  // Captions in the first column, values over the other two; the long caption of the logger queue
  // and the start time's value share a column with their neighbours.
  auto pair = [&](const char* caption, const char* value, const char* sample) {
    g->addWidget(b.label(caption, counters), r, 0);
    g->addWidget(b.label(value, counters, sample), r++, 1, 1, 2);
  };
  pair("CapTemperature", "Label60", "-128C");
  pair("CapSinceReset", "Label64", "49d23h59m59s");
  pair("CapToTest", "Label71", "49d23h59m59s");
  pair("CapCpuVcc", "Label187", "3.99V");
  pair("CapCpuSleep", "Label68", "100%");
  g->addWidget(b.label("CapQueue", counters), r, 0, 1, 2);
  g->addWidget(b.label("Label49", counters, ">200"), r++, 2);
  pair("CapStartTime", "Label119", "2099-12-31  23:59.59");
  row(g, r++, {b.label("CapIndex", counters), b.label("Label115", counters, "FFFFFFFF"),
               b.label("Label116", counters, "FFFFFFFF")});
  row(g, r++, {b.label("CapUtcTime", counters), b.label("Label50", counters, "2099-12-31"),
               b.label("Label51", counters, "23:59.59")});
  pair("Label161", "Label162", "16777215 km");

  QFrame* service = b.frame("Panel5", counters);
  service->setFrameShape(QFrame::NoFrame);
  QGridLayout* s = grid(service);
  s->setContentsMargins(0, 2, 0, 0);
  const char* serviceLabels[][2] = {{"CapPdp", "Label89"},    {"CapSmsOut", "Label90"}, {"CapTrack", "Label66"},
                                    {"CapAlarms", "Label85"}, {"CapSystem", "Label87"}, {"CapSession", "Label39"},
                                    {"CapTrace", "Label179"}, {"CapTcpTry", "Label182"}, {"CapDays", "Label185"},
                                    {"CapResets", "Label92"}};
  for (int i = 0; i < 10; ++i) {
    s->addWidget(b.label(serviceLabels[i][0], service), i / 2, (i % 2) * 2);
    s->addWidget(b.label(serviceLabels[i][1], service, "1 000 000"), i / 2, (i % 2) * 2 + 1);
  }
  g->addWidget(service, r++, 0, 1, 3);
  FramedLabel* serviceButton = b.label("Button4", counters);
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
  QPushButton* simple = b.button("BitBtn3", col);
  v->addWidget(simple);

  QFrame* header = b.frame("Panel16", col);
  QGridLayout* g = grid(header);
  g->addWidget(b.lamp("CanLed", header), 0, 0);
  g->addWidget(b.label("Label36", header, "CAN BUILT-IN:"), 0, 1);
  FramedLabel* canInfo = b.label("Label125", header);
  canInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  g->addWidget(canInfo, 0, 2);
  QFrame* j1708 = b.frame("J1708_Panel", header);
  j1708->setFrameShape(QFrame::NoFrame);
  auto* j = new QHBoxLayout(j1708);
  j->setContentsMargins(0, 0, 0, 0);
  j->setSpacing(2);
  j->addWidget(b.lamp("J1708_Led", j1708));
  j->addWidget(b.label("J1708_Label", j1708));
  g->addWidget(j1708, 0, 3);
  FramedLabel* state = b.label("StaticText1", header);
  state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  g->addWidget(state, 1, 0, 1, 4);
  g->setColumnStretch(2, 1);
  v->addWidget(header);

  QFrame* can = b.frame("Panel10", col);
  g = grid(can);
  const char* values[][3] = {{"CapCanSpeed", "Label135", "255km/h"},  {"CapCanAccel", "Label136", "100%"},
                             {"Label128", "Label137", "99999.99 L"},  {"CapCanLevel", "Label138", "100%"},
                             {"CapCanRpm", "Label139", "8191rpm"},     {"Label131", "Label140", "99999h/57m"},
                             {"CapCanDist", "Label141", "9999999km"}, {"CapCanTemp", "Label142", "215stC"},
                             {"CapCanEco", "Label143", "3276.9l/h"},  {"CapTacho1", "Label149", "+Avail/~16h"},
                             {"CapTacho2", "Label150", "+Avail/~16h"}, {"CapAxe1", "Label151", "32767kg"},
                             {"CapAxe2", "Label144", "131070kg"},     {"CapAxe3", "Label153", "131070kg"}};
  int r = 0;
  for (const auto& value : values) {
    g->addWidget(b.label(value[0], can), r, 0);
    g->addWidget(b.label(value[1], can, value[2]), r++, 1);
  }
  const char* flags[] = {"Label154", "Label155", "Label156", "Label157", "Label158", "Label159", "Label160", "Label169"};
  for (int i = 0; i < 8; ++i) g->addWidget(b.label(flags[i], can, "+ CentrLock "), i, 2);
  g->setColumnStretch(1, 1);
  v->addWidget(can);

  QFrame* mobileEye = b.frame("MobileEyePanel", col);
  g = grid(mobileEye);
  row(g, 0, {b.label("CapMobileEye", mobileEye), b.label("MobileEyeLabel", mobileEye, "Błąd połączenia!")});
  g->addWidget(b.label("MobileEyeStat2", mobileEye), 1, 0, 1, 2);
  g->setColumnStretch(1, 1);
  v->addWidget(mobileEye);

  QFrame* tacho = b.frame("TachoPanel", col);
  g = grid(tacho);
  row(g, 0, {b.label("CapTacho", tacho), b.label("TachoLabel", tacho, "Brak danych!")});
  row(g, 1, {b.label("TachoData", tacho), b.label("TachoNrRej", tacho, "Nr rej: WA 12345")});
  g->setColumnStretch(1, 1);
  v->addWidget(tacho);
  v->addStretch(1);
  return col;
}

QWidget* TForm1::buildConsoles() {
  auto* split = new QSplitter(Qt::Horizontal);
  split->setChildrenCollapsible(false);
  memo1_ = new ConsoleMemo(split);
  memo1_->setObjectName("Memo1");
  memo2_ = new ConsoleMemo(split);
  memo2_->setObjectName("Memo2");
  memo1_->setToolTip(QString::fromUtf8("Konsola systemowa (dwuklik czyści)"));
  memo2_->setToolTip(QString::fromUtf8("Konsola tekstowa nadajnika (dwuklik czyści)"));
  for (ConsoleMemo* memo : {memo1_, memo2_}) memo->setMinimumHeight(48);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  return split;
}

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
  columns->addWidget(buildColumnD(b), 1);
  v->addLayout(columns, 0);
  v->addWidget(buildConsoles(), 1);
  return area;
}

QWidget* TForm1::buildLinkBar(FormBuilder& b) {
  QFrame* bar = b.frame("Panel7", this);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(3, 2, 3, 2);
  h->setSpacing(4);
  auto* port = new DropDownComboBox(bar);
  port->setEditable(true);
  port->setInsertPolicy(QComboBox::NoInsert);
  port->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  port->setMinimumContentsLength(16);
  b.bind(port, "ComboBox2");
  h->addWidget(port);
  h->addWidget(b.toggle("SpeedButton4", bar));
  h->addWidget(b.check("CheckBox4", bar));
  h->addWidget(b.toggle("UsbPowerButton", bar));
  h->addWidget(b.check("KonfiguracjaPrio", bar));
  h->addSpacing(8);
  h->addWidget(b.button("BitBtn1", bar));
  h->addSpacing(8);
  FramedLabel* counter = b.label("Label62", bar, "0000000");
  counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  counter->setFrameShape(QFrame::Panel);
  counter->setFrameShadow(QFrame::Sunken);
  h->addWidget(counter);
  FramedLabel* warning = b.label("Label17", bar, "DEMO QT-650 !!!");
  warning->setAlignment(Qt::AlignCenter);
  h->addWidget(warning);
  h->addWidget(b.check("CheckBox2", bar));
  h->addStretch(1);
  return bar;
}

QWidget* TForm1::buildBottomLine(FormBuilder& b) {
  auto* line = new QWidget;
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(3, 0, 3, 2);
  h->setSpacing(4);
  FramedLabel* clock = b.label("RxClock1", line, "00:00:00");
  clock->setFrameShape(QFrame::Panel);
  clock->setFrameShadow(QFrame::Sunken);
  h->addWidget(clock);
  h->addWidget(b.check("CheckBox1", line));
  QLineEdit* dir = b.edit("DirectoryEdit1", line);
  dir->setMinimumWidth(180);
  h->addWidget(dir);
  QPushButton* choose = b.button("DirectoryButton", line);
  choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance("....") + 12);
  h->addWidget(choose);
  QPushButton* width = b.toggle("SpeedButton1", line);
  width->setMaximumWidth(width->fontMetrics().horizontalAdvance(">>>>") + 12);
  h->addWidget(width);

  QFrame* info = b.frame("Panel15", line);
  info->setFrameShape(QFrame::NoFrame);
  auto* i = new QHBoxLayout(info);
  i->setContentsMargins(0, 0, 0, 0);
  i->setSpacing(4);
  QPushButton* about = b.button("InfoButton", info);
  about->setMaximumWidth(about->fontMetrics().horizontalAdvance("???") + 12);
  i->addWidget(about);
  for (const char* link : {"LinkWebPage", "LinkDownload", "LinkDatabase"}) i->addWidget(b.label(link, info));
  h->addWidget(info);

  for (const char* name : {"ServiceModemButton", "ServiceGpsButton", "ServiceNoneButton", "DbButton"})
    h->addWidget(b.button(name, line));
  QComboBox* debug = b.combo("ComboBox1", line, true);
  debug->setMinimumContentsLength(18);
  h->addWidget(debug);
  for (const char* name : {"ModemResetButton", "TcpEndButton", "SleepButton"}) h->addWidget(b.button(name, line));
  QComboBox* free = b.combo("ComboCmdButton", line, true);
  free->setMinimumContentsLength(24);
  h->addWidget(free);
  h->addWidget(b.button("CmButton", line));
  h->addStretch(1);
  return line;
}

}  // namespace vistrel
