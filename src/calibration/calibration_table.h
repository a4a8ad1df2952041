// The calibration table and the rules that need no window: how a reading is shown, when a reading
// counts as stable and which colour that gives it, and how the chart is built from the rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/chart_model.h"
#include "common/board.h"

namespace vistrel {

// The four measurement sources, in the order the window treats them.
enum class Source : uint8_t { Ain1, Ain2, Probe1, Probe2 };
inline constexpr int kSourceCount = 4;
using SourceFlags = std::array<bool, kSourceCount>;

// One recorded step: the fuel volume and the four readings exactly as they were displayed (" " for a
// source that was not selected), and AIN1 raw (low 16 bits) with AIN2 raw (high 16 bits) for the chart.
struct CalibrationRow {
  int fuel = 0;
  std::array<std::string, kSourceCount> readings{" ", " ", " ", " "};
  uint32_t packed = 0;

  uint16_t ain1Raw() const { return static_cast<uint16_t>(packed & 0xFFFF); }
  uint16_t ain2Raw() const { return static_cast<uint16_t>(packed >> 16); }
  // The six cells of the table view: number (1-based), fuel, the four readings.
  std::array<std::string, 6> cells(size_t index) const;
  bool operator==(const CalibrationRow&) const = default;
};

// An analog input in 1/32 V shown as volts with two decimals, truncated: 336 shows "10.50".
std::string analogText(uint16_t raw);
// A probe level: "%d".
std::string probeText(uint16_t level);
// Whether an RS485 level carries a reading (top bit clear).
inline bool probeValid(uint16_t level) { return (level & 0x8000) == 0; }

// The stability test of one reading: stable when it is not 0 and changed by less than 0.5 % since
// the previous frame (the difference taken as a signed 16-bit value).
bool readingStable(uint16_t previous, uint16_t current);
// The colour of a stable reading after `ticks` ticks of the 50 ms timer without change: olive after
// 40 ticks, green after 150 (analog inputs) or 600 (probes, which settle slowly), red before.
Colour stableColour(Source source, uint32_t ticks);

namespace calibration_colours {
inline constexpr Colour kUnstable = Colour::rgb(0xFF, 0x00, 0x00);
inline constexpr Colour kSettling = Colour::rgb(0x80, 0x80, 0x00);
inline constexpr Colour kStable = Colour::rgb(0x00, 0xA8, 0x00);
inline constexpr Colour kAin1Bar = Colour::rgb(0xFF, 0xFF, 0x00);
inline constexpr Colour kAin2Bar = Colour::rgb(0xFF, 0x00, 0x00);
inline constexpr Colour kLampFrame = Colour::rgb(0x00, 0xFF, 0x00);
inline constexpr Colour kLampDead = Colour::rgb(0xFF, 0x00, 0x00);
inline constexpr Colour kLampIdle = Colour::rgb(0xC0, 0xC0, 0xC0);
inline constexpr Colour kRecordedFlash = Colour::rgb(0x00, 0x80, 0x00);
inline constexpr Colour kSourceFlash = Colour::rgb(0x80, 0x80, 0x80);
}  // namespace calibration_colours

// The largest fuel volume of the table (0 when empty).
int totalFuel(const std::vector<CalibrationRow>& rows);

// What the chart shows after a redraw: drawn only from an empty-tank first row and at least three
// rows. `top` is the total rounded up to 100 litres (0 when nothing is drawn).
struct ChartLayout {
  bool drawn = false;
  int top = 0;
  int step = 0;
};
// Clears the chart and draws the table: the x axis runs from 0 to top litres in 100 steps of two
// columns; each row after the first puts a yellow AIN1 bar and a red AIN2 bar (each only when its
// input is selected) into the two columns of the first step beyond its volume.
ChartLayout drawCalibrationChart(ChartModel& chart, const std::vector<CalibrationRow>& rows, bool ain1, bool ain2);

}  // namespace vistrel
