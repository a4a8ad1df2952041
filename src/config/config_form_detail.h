// Shared pieces of the configuration window's rules (ConfigForm's files only): the input rows with
// their controls and key subjects, value texts of the write command and small board helpers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/board.h"
#include "config/config_controls.h"
#include "config/config_record.h"

namespace vistrel::config_detail {

// One input row of the window: IN-1 to IN-4, UZBR, ZAPŁON (the last has no mode list and its
// polarity box is never shown or written).
struct InputRow {
  const char* subject;  // key subject: "W1" ... "UZ", "ZA"
  const char* panel;
  const char* mode;  // nullptr for ZAPŁON
  const char* polarity;
  const char* polarityText;
  const char* alarmFilter;
  const char* returnFilter;
  const char* alarmOutput;
  const char* returnOutput;
  const char* onSupplyText;
  const char* onGroundText;
};

namespace c = config_controls;
inline constexpr std::array<InputRow, 6> kInputs = {{
    {"W1", c::kIn1Panel, c::kIn1Mode, c::kIn1Polarity, c::kIn1PolarityText, c::kIn1AlarmFilter, c::kIn1ReturnFilter,
     c::kIn1AlarmOutput, c::kIn1ReturnOutput, config_texts::kAlarmOnSupply, config_texts::kAlarmOnGround},
    {"W2", c::kIn2Panel, c::kIn2Mode, c::kIn2Polarity, c::kIn2PolarityText, c::kIn2AlarmFilter, c::kIn2ReturnFilter,
     c::kIn2AlarmOutput, c::kIn2ReturnOutput, config_texts::kAlarmOnSupply, config_texts::kAlarmOnGround},
    {"W3", c::kIn3Panel, c::kIn3Mode, c::kIn3Polarity, c::kIn3PolarityText, c::kIn3AlarmFilter, c::kIn3ReturnFilter,
     c::kIn3AlarmOutput, c::kIn3ReturnOutput, config_texts::kAlarmOnSupply, config_texts::kAlarmOnGround},
    {"W4", c::kIn4Panel, c::kIn4Mode, c::kIn4Polarity, c::kIn4PolarityText, c::kIn4AlarmFilter, c::kIn4ReturnFilter,
     c::kIn4AlarmOutput, c::kIn4ReturnOutput, config_texts::kAlarmOnSupply, config_texts::kAlarmOnGround},
    {"UZ", c::kUzbrPanel, c::kUzbrMode, c::kUzbrPolarity, c::kUzbrPolarityText, c::kUzbrAlarmFilter,
     c::kUzbrReturnFilter, c::kUzbrAlarmOutput, c::kUzbrReturnOutput, config_texts::kArmOnSupply,
     config_texts::kArmOnGround},
    {"ZA", c::kIgnPanel, nullptr, c::kIgnPolarity, c::kIgnPolarityText, c::kIgnAlarmFilter, c::kIgnReturnFilter,
     c::kIgnAlarmOutput, c::kIgnReturnOutput, config_texts::kAlarmOnSupply, config_texts::kAlarmOnGround},
}};
inline constexpr size_t kIgnitionRow = 5;

// A key name: two letters of quantity and the row's subject ("TS" + "W1").
inline std::string key(std::string_view quantity, const InputRow& row) { return std::string(quantity) + row.subject; }

// A bin8 value as written: '0'/'1' digits without leading zeros, zero as "0".
std::string bin8Text(uint32_t value);

// Analog filter list: the filter code of each position (position 6 stands for any other code).
inline constexpr std::array<uint8_t, 6> kAnalogFilterCodes = {0, 7, 11, 15, 12, 13};
inline constexpr int kAnalogFilterOther = 6;
// IB-LED patterns of positions 0 to 9; position 10 stands for any other pattern.
inline constexpr std::array<uint8_t, 10> kIbLedPatterns = {0, 1, 3, 7, 15, 17, 33, 81, 97, 79};
// Motion sensitivity `ACMO` of positions 0 to 9; position 10 stands for any other value.
inline constexpr std::array<uint8_t, 10> kMotionLevels = {0, 50, 35, 25, 20, 19, 18, 17, 16, 15};
// Counter filter bits of positions 0 to 3; position 4 stands for any other filter.
inline constexpr std::array<uint16_t, 4> kCounterFilterBits = {0, 0x1400, 0xA400, 0xB400};

// Offsets of the three feature masks; byte n of a mask is at offset + n.
inline constexpr std::array<const char*, 3> kMasks = {"GAFR", "GTFR", "RCSM"};

// Sets or clears one bit of a byte of the masks (all three, or the first `count`).
void setMaskBit(ConfigRecord& r, int byte, int bit, bool on, size_t count = 3);

inline bool bit(uint32_t value, int n) { return (value >> n) & 1u; }
inline uint8_t withBit(uint8_t value, int n, bool on) {
  return static_cast<uint8_t>(on ? value | (1u << n) : value & ~(1u << n));
}

// Board shorthands.
inline int position(Board& b, std::string_view name) { return b.get(b.handle(name)).position; }
inline bool checked(Board& b, std::string_view name) { return b.get(b.handle(name)).checked; }
inline bool visible(Board& b, std::string_view name) { return b.get(b.handle(name)).visible; }
inline double value(Board& b, std::string_view name) { return b.get(b.handle(name)).value; }
inline void show(Board& b, std::string_view name, bool on) { b.setVisible(b.handle(name), on); }
inline void check(Board& b, std::string_view name, bool on) { b.setChecked(b.handle(name), on); }
inline void select(Board& b, std::string_view name, int pos) { SelectListPosition(b, b.handle(name), pos); }
void setValue(Board& b, std::string_view name, double v);

}  // namespace vistrel::config_detail
