// The names the event records and the status frame refer to: one table of 270 texts (J1708 and
// MobileEye states, event names, status message names, input and alarm names, modem reset reasons,
// route point reasons, tachograph states), looked up from different starting entries. A lookup may
// run from one list into the next, as the unit's event codes expect; an index outside the table
// shows "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

inline constexpr size_t kEventNameCount = 270;

// First entries of the lists inside the table.
inline constexpr int kJ1708StateNames = 1;      // + (state AND 3)
inline constexpr int kMobileEyeStateNames = 5;  // + (state AND 3)
inline constexpr int kEventNames = 9;           // + event code 0-68
inline constexpr int kStatusNames = 46;         // + status code 0x20-0x7F
inline constexpr int kInputNames = 174;         // + input / alarm number
inline constexpr int kResetReasonNames = 224;   // + reason digit value
inline constexpr int kRouteReasonNames = 240;   // + route reason
inline constexpr int kTachographNames = 254;    // + tachograph state

// The whole table (entry 0 is not a name).
std::span<const char* const, kEventNameCount> EventNames();

// Entry `index` of the table, "?" when the index lies outside it.
const char* eventName(long index);

// The channel a command or access came from: "USB" (bit 7), "TCP" (bit 1), "SMS3" (bit 2),
// "SMS2" (bit 3), "SMS1" (bit 4), else the byte as two hex digits.
std::string ChannelName(uint8_t bits);

}  // namespace vistrel
