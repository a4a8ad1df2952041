// Encodes the simulated unit's status payloads (event record, fixed record, extension and the
// accessory block chain) and its tachograph data payload, byte by byte as the unit lays them out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/unit_profile.h"
#include "sim/unit_state.h"

namespace vistrel::sim {

// One event record of the unit's log, carried in a status frame of that subkind.
struct EventSpec {
  char subkind = ' ';        // ' ', '!', '"', '#', '$' or '%'
  uint8_t code = 0;          // event code (bit 7 of a ' ' code: the lock flag)
  uint8_t param = 0;         // '"', '#', '%': the parameter byte (for '%' the event queue length)
  std::string_view message;  // '$': the server link message
};

struct StatusInputs {
  const UnitProfile& profile;
  const UnitState& state;
  uint32_t unitTime = 0;   // record time (unit timestamp, now)
  uint32_t startTime = 0;  // the unit's start (unit timestamp)
  uint8_t pollFlags = 0;   // flags of the poll being answered (server values of AIN1/AIN2)
  uint8_t a1cf = 0;        // analog input configuration bytes (multiplier in bits 4-6)
  uint8_t a2cf = 0;
};

// The whole status payload: 84-byte record, the 6-byte extension and the block chain.
std::vector<uint8_t> encodeStatusPayload(const StatusInputs& in, const EventSpec& event);

// The 32-bit accessory word of the status block (CAN frame rate, J1708 state, accessory state).
uint32_t accessoryWord(const UnitProfile& profile, const UnitState& state);

// The payload of a 'T','q' frame: registration number, VIN, tachograph clock and both drivers.
std::vector<uint8_t> encodeTachographPayload(const UnitState& state, uint32_t unitTime);

inline constexpr std::string_view kTachoRegistration = "WX 4711K";
inline constexpr std::string_view kTachoVin = "WDB9634031L738592";

}  // namespace vistrel::sim
