/*
 * Holds the window-free rules of the calibration table: how a row becomes its six table cells, how
 * raw inputs are turned into text, the stability test and its colour, and the building of the
 * chart from the rows. The chart is drawn only through ChartModel's DataPoint and Update, with two
 * columns per x step.
 */
#include "calibration/calibration_table.h"

#include <algorithm>

#include "common/format.h"

namespace vistrel {

std::array<std::string, 6> CalibrationRow::cells(size_t index) const {
  return {std::to_string(index + 1), std::to_string(fuel), readings[0], readings[1], readings[2], readings[3]};
}

// The top 11 bits give whole volts and the low 5 bits give thirty-seconds, scaled to hundredths
// and truncated. For example, 33 gives 1 and (1*100)>>5 = 3, which shows "1.03".
std::string analogText(uint16_t raw) { return strPrintf("%d.%02d", raw >> 5, ((raw & 0x1F) * 100) >> 5); }

std::string probeText(uint16_t level) { return strPrintf("%d", level); }

bool readingStable(uint16_t previous, uint16_t current) {
  if (current == 0) return false;
  // The difference wraps as 16-bit, so 65535 against 1 counts as 2 and not 65534.
  const int16_t signedDiff = static_cast<int16_t>(static_cast<uint16_t>(previous - current));
  const uint32_t diff = static_cast<uint32_t>(signedDiff < 0 ? -static_cast<int32_t>(signedDiff) : signedDiff);
  // The change is in thousandths of the current value. 1000→1004 gives 4000/1005 = 3, which is
  // stable; 1000→1006 gives 6000/1007 = 5, which is not.
  return diff * 1000u / (current | 1u) < 5u;
}

Colour stableColour(Source source, uint32_t ticks) {
  const bool probe = source == Source::Probe1 || source == Source::Probe2;
  if (ticks > (probe ? 600u : 150u)) return calibration_colours::kStable;
  if (ticks > 40u) return calibration_colours::kSettling;
  return calibration_colours::kUnstable;
}

int totalFuel(const std::vector<CalibrationRow>& rows) {
  int total = 0;
  for (const CalibrationRow& row : rows) total = std::max(total, row.fuel);
  return total;
}

ChartLayout drawCalibrationChart(ChartModel& chart, const std::vector<CalibrationRow>& rows, bool ain1, bool ain2) {
  chart.Clear();
  ChartLayout layout;
  if (rows.size() < 3 || rows.front().fuel != 0) return layout;
  const int total = totalFuel(rows);
  if (total <= 0) return layout;
  layout.drawn = true;
  // Worked numbers: a total of 1234 gives a top of 1300 and a step of 13. That makes 100 steps of
  // two Update calls, which fills all 200 columns.
  layout.top = ((total - 1) / 100 + 1) * 100;
  layout.step = layout.top / 100;
  int x = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const CalibrationRow& row = rows[i];
    // Empty steps are added until x passes the row's volume. A row whose volume is already behind
    // x gets its bars in the very next step.
    while (x <= row.fuel) {
      chart.Update();
      chart.Update();
      x += layout.step;
    }
    if (ain1) chart.DataPoint(calibration_colours::kAin1Bar, row.ain1Raw());
    chart.Update();
    if (ain2) chart.DataPoint(calibration_colours::kAin2Bar, row.ain2Raw());
    chart.Update();
    x += layout.step;
  }
  // The axis is padded with empty steps up to the top, so the last bars are not left at the right
  // edge.
  while (x < layout.top) {
    chart.Update();
    chart.Update();
    x += layout.step;
  }
  return layout;
}

}  // namespace vistrel
