// The reading texts, the stability test and the chart built from the table.
#include <gtest/gtest.h>

#include "calibration/calibration_fixture.h"
#include "calibration/calibration_table.h"

namespace vistrel {
namespace {

namespace col = calibration_colours;

// AIN1 goes into the first reading text and the low 16 bits of packed, AIN2 into the high 16 bits
// only. row(40, 200, 150) gives packed 200 | 150 << 16.
CalibrationRow row(int fuel, uint16_t ain1, uint16_t ain2 = 0) {
  CalibrationRow r;
  r.fuel = fuel;
  r.readings[0] = analogText(ain1);
  r.packed = ain1 | static_cast<uint32_t>(ain2) << 16;
  return r;
}

// Columns (1-based) that hold bars.
std::vector<int> barColumns(const ChartModel& chart) {
  // Columns are 1-based up to ChartModel::kColumns; an empty column means no bar.
  std::vector<int> out;
  for (int i = 1; i <= ChartModel::kColumns; ++i)
    if (!chart.column(i).empty()) out.push_back(i);
  return out;
}

TEST(CalibrationTable, ReadingTexts) {
  const std::pair<uint16_t, const char*> analog[] = {{0, "0.00"},     {336, "10.50"}, {32, "1.00"},
                                                     {1023, "31.96"}, {33, "1.03"},   {65535, "2047.96"}};
  // The pairs match raw / 32 volts cut to two decimals, not rounded: 336 / 32 = 10.5, 33 / 32 =
  // 1.03125 gives "1.03", and 65535 / 32 = 2047.96875 gives "2047.96".
  for (const auto& [raw, text] : analog) EXPECT_EQ(analogText(raw), text) << raw;
  EXPECT_EQ(probeText(1234), "1234");
  // The top bit 0x8000 marks a probe value as invalid.
  EXPECT_TRUE(probeValid(0x7FFF));
  EXPECT_FALSE(probeValid(0x8000));
}

TEST(CalibrationTable, StabilityTest) {
  struct Case {
    uint16_t previous, current;
    bool stable;
  };
  // The difference is taken as a signed 16-bit value and divided by (current OR 1).
  const Case cases[] = {
      {1000, 1000, true}, {1000, 1004, true}, {1004, 1000, true},     {1000, 1006, false}, {0, 0, false},
      {5, 0, false},      {0, 1000, false},   {200, 201, true},       {199, 200, true},    {195, 200, false},
      {1, 1, true},       {0xFFFF, 1, false}, {0x8000, 0x7FFF, true}, {1, 0xFFFF, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readingStable(c.previous, c.current), c.stable) << c.previous << " -> " << c.current;
}

// Per the expected columns, a row at fuel F sits in step F / step + 1 and fills columns 2*(that)+1
// for AIN1 and +2 for AIN2. With step 1, 40 L gives columns 83 and 84 and 80 L gives 163 and 164.
// The row at 0 L draws no bar. The scale equals the highest bar, 300.
TEST(CalibrationChart, RowsAt0And40And80FillColumns83To84And163To164) {
  ChartModel chart;
  const std::vector<CalibrationRow> rows = {row(0, 100, 50), row(40, 200, 150), row(80, 300, 250)};
  const ChartLayout layout = drawCalibrationChart(chart, rows, true, true);
  EXPECT_TRUE(layout.drawn);
  EXPECT_EQ(layout.top, 100);
  EXPECT_EQ(layout.step, 1);
  EXPECT_EQ(barColumns(chart), (std::vector<int>{83, 84, 163, 164}));
  EXPECT_EQ(chart.column(83), (ChartColumn{{col::kAin1Bar, 200}}));
  EXPECT_EQ(chart.column(84), (ChartColumn{{col::kAin2Bar, 150}}));
  EXPECT_EQ(chart.column(163), (ChartColumn{{col::kAin1Bar, 300}}));
  EXPECT_EQ(chart.column(164), (ChartColumn{{col::kAin2Bar, 250}}));
  EXPECT_EQ(chart.scale(), 300u);
}

TEST(CalibrationChart, OnlyTheSelectedInputsHaveBars) {
  ChartModel chart;
  const std::vector<CalibrationRow> rows = {row(0, 100, 50), row(40, 200, 150), row(80, 300, 250)};
  // Drawing again replaces the previous bars, so each call shows only the inputs passed as true.
  drawCalibrationChart(chart, rows, true, false);
  EXPECT_EQ(barColumns(chart), (std::vector<int>{83, 163}));
  drawCalibrationChart(chart, rows, false, true);
  EXPECT_EQ(barColumns(chart), (std::vector<int>{84, 164}));
}

TEST(CalibrationChart, NoCurveWithoutThreeRowsOrWithoutTheEmptyTank) {
  ChartModel chart;
  const std::vector<std::vector<CalibrationRow>> tables = {
      {},
      {row(0, 100)},
      {row(0, 100), row(40, 200)},
      {row(5, 100), row(40, 200), row(80, 300)},
  };
  for (const auto& rows : tables) {
    // A previous curve is cleared.
    drawCalibrationChart(chart, {row(0, 100), row(40, 200), row(80, 300)}, true, true);
    const ChartLayout layout = drawCalibrationChart(chart, rows, true, true);
    EXPECT_FALSE(layout.drawn) << rows.size();
    EXPECT_TRUE(barColumns(chart).empty()) << rows.size();
  }
}

TEST(CalibrationChart, LargeTankStepsAndAVolumeAtTheTopScrollsTheChart) {
  ChartModel chart;
  // Total 1234 L: top 1300, step 13; 650 L lands in the step after 650 (x = 663, columns 103-104).
  ChartLayout layout = drawCalibrationChart(chart, {row(0, 10), row(650, 500), row(1234, 900)}, true, true);
  EXPECT_EQ(layout.top, 1300);
  EXPECT_EQ(layout.step, 13);
  EXPECT_EQ(barColumns(chart), (std::vector<int>{103, 104, 191, 192}));
  // A volume equal to the top needs two more steps: the chart scrolls the first four columns out.
  layout = drawCalibrationChart(chart, {row(0, 10), row(50, 500), row(100, 900)}, true, true);
  EXPECT_EQ(layout.top, 100);
  EXPECT_EQ(barColumns(chart), (std::vector<int>{99, 100, 199, 200}));
}

TEST(CalibrationChart, ScaleFollowsTheLargestBarInGradients) {
  ChartModel chart;
  std::vector<uint32_t> reported;
  chart.onScaleChanged = [&](uint32_t s) { reported.push_back(s); };
  // Before any draw the scale is 400. A largest bar of 420 moves it to the next hundred, 500, and
  // the callback reports it.
  EXPECT_EQ(chart.scale(), 400u);
  drawCalibrationChart(chart, {row(0, 10), row(40, 401), row(80, 420)}, true, false);
  EXPECT_EQ(chart.scale(), 500u);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 500u);
}

TEST(CalibrationChart, CoreShowsTotalTopAndScaleLabels) {
  test::CalibrationFixture f;
  f.frame(100);
  f.core->Button5Click();
  f.frame(200);
  f.record(40);
  EXPECT_EQ(f.control(test::cc::kTotal).text, "40");
  // With only two rows, the right label stays empty because no curve is drawn.
  EXPECT_EQ(f.control(test::cc::kChartRight).text, "");  // two rows: no curve
  f.frame(672);                                          // 21.00 V
  f.record(80);
  EXPECT_EQ(f.control(test::cc::kTotal).text, "80");
  // The top for a total of 80 L is 100 L. The largest bar 672 gives scale 700, and 700 / 32 =
  // 21.875 is shown cut to "21V". Only AIN1 is selected, so only AIN1 columns have bars.
  EXPECT_EQ(f.control(test::cc::kChartRight).text, "100L");
  EXPECT_EQ(f.core->chart().scale(), 700u);
  EXPECT_EQ(f.control(test::cc::kChartTop).text, "21V");
  EXPECT_EQ(barColumns(f.core->chart()), (std::vector<int>{83, 163}));
}

}  // namespace
}  // namespace vistrel
