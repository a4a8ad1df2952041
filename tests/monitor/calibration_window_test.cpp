// The calibration window (TForm3) on the offscreen platform: opened from the main window, its
// widgets following the core, the F-keys, the fuel field, the chart, and a whole calibration
// against vistrel-sim whose file's checksum is recomputed here independently.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration_controls.h"
#include "calibration/calibration_core.h"
#include "calibration/ui/tform3.h"
#include "link/link_board.h"
#include "monitor/monitor_fixture.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"
#include "widgets/performance_graph.h"

namespace vistrel {
namespace {

namespace cc = calibration_controls;
using test::MonitorWindow;
using test::TempDir;

// CRC-16/MODBUS computed bit by bit, apart from the program's table-driven one.
uint16_t crcBitwise(const std::string& bytes) {
  // Reflected CRC-16/MODBUS: start at 0xFFFF, XOR each byte into the low end, then run eight shift
  // steps that XOR in 0xA001 whenever the bit shifted out is 1; no final XOR is applied.
  uint16_t crc = 0xFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i)
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

// Each test gets a fresh main window whose link board points its log directory at a temporary
// directory, so anything the calibration window saves lands there; form3 is the calibration window
// the main form owns, hidden until opened.
class CalibrationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = std::make_unique<MonitorWindow>(dir.file("Vistrel.ini"));
    Board& link = w->session->linkBoard();
    link.setText(link.handle(link_controls::kLogDir), dir.path());
    form3 = w->form->calibrationWindow();
    ASSERT_NE(form3, nullptr);
  }
  CalibrationCore& core() { return w->session->calibration(); }
  template <class W = QWidget>
  W* widget(const char* name) {
    return form3->findChild<W*>(QString::fromLatin1(name));
  }
  // F8 goes to the main form, not to form3, because the main window is what shows the calibration
  // window.
  void open() {
    QTest::keyClick(w->form.get(), Qt::Key_F8);
    settle();
  }
  // Events run first so queued signals from clicks and keys reach the core, then refresh copies
  // the core's state into form3's widgets, so the assertions that follow see both.
  void settle() {
    QCoreApplication::processEvents();
    form3->refresh();
  }
  // Feeds the core one reading as a unit frame would: raw AIN1/AIN2 counts, a fixed identity whose
  // field 123456 later appears as S/N in the title, and supply code 1384, shown as 13.84 V.
  void frame(uint16_t ain1, uint16_t ain2 = 0) {
    identity = "RE-600:3.45:+48600100200:123456:Ciezarowka 7:QT-600";
    CalibrationReadings r;
    r.ain1Raw = ain1;
    r.ain2Raw = ain2;
    r.identityText = identity;
    r.supplyCode = 1384;
    core().UpdateReadings(r);
    settle();
  }
  QString text(const char* name) { return widget<FramedLabel>(name)->text(); }

  TempDir dir;
  std::unique_ptr<MonitorWindow> w;
  TForm3* form3 = nullptr;
  std::string identity;
};

TEST_F(CalibrationWindowTest, F8OpensTheOneWindowAndClosingOnlyHidesIt) {
  EXPECT_FALSE(form3->isVisible());
  EXPECT_FALSE(core().shown());
  open();
  EXPECT_TRUE(form3->isVisible());
  EXPECT_FALSE(form3->isModal());
  EXPECT_TRUE(core().shown());
  EXPECT_EQ(form3->windowTitle(), "Tablica kalibracji");
  frame(32);
  // Records the empty-tank row at raw 32 before closing, so the row's survival can be checked
  // after reopening.
  QTest::mouseClick(widget<QPushButton>(cc::kEmptyTankButton), Qt::LeftButton);
  form3->close();
  EXPECT_FALSE(form3->isVisible());
  EXPECT_FALSE(core().shown());
  // The calibration button opens the same window with its table.
  QTest::mouseClick(w->widget<QPushButton>(main_controls::kCalibrationButton), Qt::LeftButton);
  settle();
  EXPECT_TRUE(form3->isVisible());
  EXPECT_EQ(w->form->calibrationWindow(), form3);
  // The single row is the empty-tank measurement recorded before closing, so hiding the window
  // kept the core's rows.
  EXPECT_EQ(widget<QTableWidget>(cc::kTable)->rowCount(), 1);
  EXPECT_EQ(form3->windowTitle(), "Tablica kalibracji nadajnika S/N= 123456");
}

TEST_F(CalibrationWindowTest, ReadingsSupplyAndColoursReachTheWidgets) {
  open();
  frame(336);
  // The expectations imply 32 raw counts per volt: 336 / 32 = 10.50.
  EXPECT_EQ(text(cc::kAin1Reading), "10.50");
  EXPECT_EQ(text(cc::kSupply), "Zasilanie=13.84V");
  EXPECT_EQ(widget<FramedLabel>(cc::kAin1Reading)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(widget<LampShape>(cc::kLamp)->colour(), QColor(0, 255, 0));
  EXPECT_TRUE(widget<QPushButton>(cc::kRecordButton)->isEnabled());
  // Drives the window's timer handler by hand 160 times; after that the same 336 reading is drawn
  // dark green instead of red, so the colour depends on elapsed ticks and not only on the value.
  for (int i = 0; i < 160; ++i) form3->Timer1Timer();
  frame(336);
  EXPECT_EQ(widget<FramedLabel>(cc::kAin1Reading)->palette().color(QPalette::WindowText), QColor(0, 0xA8, 0));
  // Ticking the AIN2 box shows its reading and column header.
  QTest::mouseClick(widget<QCheckBox>(cc::kAin2Box), Qt::LeftButton);
  settle();
  EXPECT_FALSE(widget<FramedLabel>(cc::kAin2Reading)->isHidden());
  // With AIN2 on, column 3 is headed AIN2 [V] and column 4 keeps a blank header.
  EXPECT_EQ(widget<QTableWidget>(cc::kTable)->horizontalHeaderItem(3)->text(), "AIN2 [V]");
  EXPECT_EQ(widget<QTableWidget>(cc::kTable)->horizontalHeaderItem(4)->text(), " ");
}

TEST_F(CalibrationWindowTest, FunctionKeysRecordIntoTheTableAndTheChart) {
  open();
  frame(100);
  QSpinBox* fuel = widget<QSpinBox>(cc::kFuel);
  // Records the empty tank at the raw 100 just fed.
  QTest::keyClick(fuel, Qt::Key_F1);  // empty tank
  // Each fill is preceded by a reading 4 raw counts per litre above empty (40 L gives 260, 80 L
  // gives 420); F5 then records the fuel field's litres with that reading.
  for (int litres : {40, 80}) {
    frame(static_cast<uint16_t>(100 + litres * 4));
    fuel->setValue(litres);
    QTest::keyClick(fuel, Qt::Key_F5);
  }
  settle();
  auto* table = widget<QTableWidget>(cc::kTable);
  ASSERT_EQ(table->rowCount(), 3);
  // Row 3 is the 80 L fill: 420 / 32 = 13.125, shown as 13.12.
  EXPECT_EQ(table->item(2, 0)->text(), "3");
  EXPECT_EQ(table->item(2, 1)->text(), "80");
  EXPECT_EQ(table->item(2, 2)->text(), "13.12");
  EXPECT_EQ(text(cc::kTotal), "80");
  EXPECT_EQ(text(cc::kChartRight), "100L");
  EXPECT_EQ(text(cc::kChartTop), "15V");
  // The widget draws the core's bars: AIN1 at columns 83 and 163, each as tall as its value.
  auto* graph = widget<TMyPerformanceGraph>(cc::kChart);
  graph->repaint();
  std::vector<int> columns;
  for (const auto& bar : graph->drawnBars()) columns.push_back(bar.column);
  EXPECT_EQ(columns, (std::vector<int>{83, 163}));
  ASSERT_EQ(graph->drawnBars().size(), 2u);
  const auto& last = graph->drawnBars()[1];
  EXPECT_EQ(last.colour, QColor(255, 255, 0));
  // Expected height is the raw 420 against a 500-count full scale, with one pixel allowed for
  // rounding.
  EXPECT_NEAR(last.rect.height(), graph->height() * 420.0 / 500.0, 1.0);
  // F2 adds the top-up step; F10 saves.
  QTest::keyClick(fuel, Qt::Key_F2);
  // F2 changes the core's fuel from 80 to 85 at once; the spin box shows it only after settle
  // refreshes the widgets.
  EXPECT_EQ(core().fuel(), 85);
  settle();
  EXPECT_EQ(fuel->value(), 85);
  QTest::keyClick(fuel, Qt::Key_F10);
  EXPECT_EQ(w->messages.requests.back().text, "Plik kalibracyjny zapisany");
}

TEST_F(CalibrationWindowTest, FuelFieldTakesWholeLitresOnlyWithinItsRange) {
  open();
  QSpinBox* fuel = widget<QSpinBox>(cc::kFuel);
  EXPECT_EQ(fuel->minimum(), 0);
  EXPECT_EQ(fuel->maximum(), 2000);
  fuel->selectAll();
  // The typed text mixes a sign, a letter and a decimal comma; the spin box must leave only digits
  // and a non-negative fuel in the core.
  QTest::keyClicks(fuel, "-12x,5");
  // Commits the typed text as if editing had finished, which is when the value reaches the core.
  fuel->interpretText();
  EXPECT_GE(core().fuel(), 0);
  EXPECT_EQ(fuel->text().toStdString().find_first_not_of("0123456789"), std::string::npos)
      << fuel->text().toStdString();
  fuel->selectAll();
  // 9999 is above the 2000 maximum; the core must not receive more than the maximum.
  QTest::keyClicks(fuel, "9999");
  fuel->interpretText();
  EXPECT_LE(core().fuel(), 2000);
  fuel->selectAll();
  QTest::keyClicks(fuel, "125");
  fuel->interpretText();
  EXPECT_EQ(core().fuel(), 125);
}

TEST_F(CalibrationWindowTest, RemarksDoubleClickEmptiesAndProbe2ReadingDeletesTheLastRow) {
  open();
  auto* remarks = widget<QLineEdit>(cc::kRemarks);
  EXPECT_EQ(remarks->maxLength(), 100);
  QTest::keyClicks(remarks, "bak 2");
  // Each keystroke reaches the core's Remarks cell without a settle.
  EXPECT_EQ(core().board().get(cc::kRemarks).text, "bak 2");
  QTest::mouseDClick(remarks, Qt::LeftButton);
  settle();
  EXPECT_EQ(remarks->text(), "");

  QTest::mouseClick(widget<QCheckBox>(cc::kProbe2Box), Qt::LeftButton);
  frame(32);
  QTest::mouseClick(widget<QPushButton>(cc::kEmptyTankButton), Qt::LeftButton);
  ASSERT_EQ(core().rows().size(), 1u);
  w->messages.answer = MessageAnswer::Ok;
  // With the message sink answering Ok, clicking the probe-2 reading asks to delete the last
  // measurement and removes the only row.
  QTest::mouseClick(widget<FramedLabel>(cc::kProbe2Reading), Qt::LeftButton);
  EXPECT_TRUE(core().rows().empty());
  EXPECT_EQ(w->messages.requests.back().text, "Usunac ostatni pomiar?");
}

TEST_F(CalibrationWindowTest, EveryControlOfTheCatalogueHasItsWidget) {
  EXPECT_EQ(form3->binder().unboundControls(), std::vector<std::string>{});
  const Catalogue catalogue = calibrationCatalogue();
  for (const ControlSpec& spec : catalogue.controls) {
    // The Window control names form3 itself, and findChild searches only its children, so it is
    // skipped.
    if (spec.kind == ControlKind::Window) continue;
    EXPECT_NE(widget(std::string(spec.name).c_str()), nullptr) << spec.name;
  }
}

// End to end: a whole calibration against the simulator, saved, its checksum recomputed here.
class CalibrationSimulatorTest : public ::testing::Test {
 protected:
  // Runs the simulator on a pseudo-terminal as model A, firmware 3.45, serial 654321; it exits by
  // itself after the given time.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(sim.start({"--model", "A", "--firmware", "3.45", "--serial", "654321", "--exit-after", "60"}, error))
        << error;
    pty = sim.pty();
  }
  TempDir dir;
  test::SimulatorOnPty sim;
  QString pty;
};

TEST_F(CalibrationSimulatorTest, EmptyTankAndThreeFillsSavedWithAVerifiableChecksum) {
  // Unlike the fixture above, this window runs its own timer, so frames arrive and widgets refresh
  // without settle.
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  Board& link = w.session->linkBoard();
  link.setText(link.handle(link_controls::kLogDir), dir.path());
  TForm3* form3 = w.form->calibrationWindow();
  w.session->connectPort(pty.toStdString());
  // While the window is hidden the frames do not reach it.
  ASSERT_TRUE(MonitorWindow::waitFor(
      [&] { return w.session->mainBoard().get(main_controls::kSerial).text == "654321"; }, 10000));
  // The serial already reached the main board, yet the hidden calibration board still shows no
  // reading and keeps record disabled.
  EXPECT_FALSE(w.session->calibration().board().get(cc::kRecordButton).enabled);
  EXPECT_EQ(w.session->calibration().board().get(cc::kAin1Reading).text, "??");
  QTest::keyClick(w.form.get(), Qt::Key_F8);
  ASSERT_TRUE(form3->isVisible());

  auto* record = form3->findChild<QPushButton*>(cc::kRecordButton);
  auto* emptyTank = form3->findChild<QPushButton*>(cc::kEmptyTankButton);
  auto* fuel = form3->findChild<QSpinBox*>(cc::kFuel);
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return record->isEnabled(); }, 10000)) << "no readings reached the window";
  EXPECT_EQ(form3->windowTitle(), "Tablica kalibracji nadajnika S/N= 654321");
  QTest::mouseClick(emptyTank, Qt::LeftButton);
  for (int litres : {25, 50, 75}) {
    // Before each fill the test waits for record to be enabled again, so every measurement is
    // taken with a reading from the simulator.
    ASSERT_TRUE(MonitorWindow::waitFor([&] { return record->isEnabled(); }, 10000))
        << "no frame before " << litres << " L";
    fuel->setValue(litres);
    QTest::mouseClick(record, Qt::LeftButton);
  }
  // The empty tank plus three fills.
  ASSERT_EQ(w.session->calibration().rows().size(), 4u);
  QTest::keyClick(fuel, Qt::Key_F10);
  EXPECT_EQ(w.messages.requests.back().text, "Plik kalibracyjny zapisany");

  // Saved under GPS_<serial> in the log directory, with a GPS<serial>_ name prefix and a
  // .kalib.txt suffix.
  const QStringList files = QDir(QString::fromStdString(dir.path() + "/GPS_654321")).entryList({"*.kalib.txt"});
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("GPS654321_")) << files[0].toStdString();
  const std::string bytes = test::readFileBytes(dir.path() + "/GPS_654321/" + files[0].toStdString());

  // Lines end in CR LF; the sum covers the measurement lines (LF only, as written in memory).
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  // getline splits on LF only, so each line must still end in CR, stripped here; the non-empty
  // check keeps back() valid.
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  // Ten header lines, four measurement lines and the checksum line.
  ASSERT_EQ(lines.size(), 10u + 4u + 1u);
  EXPECT_EQ(lines[3], ";SN=654321");
  EXPECT_EQ(lines[4], ";IN=1,0,0,0");
  EXPECT_EQ(lines[7], "; Ilosc pomiarow = 4");
  uint16_t sum = 0;
  const char* const fuels[] = {"0", "25", "50", "75"};
  for (size_t i = 0; i < 4; ++i) {
    const std::string& row = lines[10 + i];
    // Each measurement line starts with its two-digit number and litres, e.g. 03,50, for the
    // third.
    EXPECT_EQ(row.rfind(std::string("0") + std::to_string(i + 1) + "," + fuels[i] + ",", 0), 0u) << row;
    EXPECT_EQ(row.substr(row.size() - 6), ", , , ") << row;
    // The sum adds each line's CRC with its LF restored, wrapping at 16 bits.
    sum = static_cast<uint16_t>(sum + crcBitwise(row + "\n"));
  }
  char expected[40];
  // Printed as eight uppercase hex digits though only 16 bits are used, e.g. 0x1A2B gives
  // 00001A2B.
  std::snprintf(expected, sizeof expected, ";>Suma kontrolna =%08X", static_cast<unsigned>(sum));
  EXPECT_EQ(lines.back(), expected);

  // Every step is in the unit's calibration log.
  const std::string log = test::readFileBytes(dir.path() + "/GPS_654321/Kalibracje.log");
  EXPECT_NE(log.find("Dodano pomiar pustego baku nr:1."), std::string::npos);
  EXPECT_NE(log.find("Dodano pomiar nr:4. 75Litrow, "), std::string::npos);
}

}  // namespace
}  // namespace vistrel
