// The digital tachograph served on the unit's second serial port: its state in the tachograph
// panels (TachoPanel, simple view TachoPanel2) from the AccessoryWord of the status frame, the
// vehicle data of the 'T','q' frame (registration number; in service mode a dump of the whole frame
// to the text console), and the two test commands of the tachograph panel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

struct DecodeContext;

// Working state names of a tachograph frame (bits 2-0): "break/rest", "availability", "work",
// "driving", 4-7 empty. Driving time state names (bits 3-0): "no time" ... "warining 2", 7-15 empty.
const char* tachographWorkingStateName(unsigned state);
const char* tachographDrivingTimeName(unsigned state);

// The fields of a 'T','q' frame payload; bytes the payload does not hold count as zero.
struct TachographFrame {
  uint32_t time = 0;          // UnitTimestamp of the data
  std::string registration;   // UTF-8
  std::string vin;            // UTF-8
  uint8_t j1939Time[6] = {};  // seconds x 4, minutes, hours, month, day x 4, year - 1985
  struct Driver {
    bool card = false;
    uint8_t workingState = 0;  // bits 2-0
    uint8_t drivingTime = 0;   // bits 3-0
    bool valid = false;
  } drivers[2];
};
TachographFrame parseTachographFrame(std::span<const uint8_t> payload);

// The lines the service mode writes to the text console for one frame.
std::vector<std::string> tachographConsoleLines(const TachographFrame& frame);

// For every 'T','q' frame (and with none when a new unit is identified): the registration labels
// ("Nr rej: " and the number; "Tachograf" without data) and, in service mode, the console dump.
void ShowTachographData(DecodeContext& ctx, std::optional<std::span<const uint8_t>> payload);

// Status decoding runs it before the MobileEye state display, while TachoPanel is shown and the
// firmware is 1.91 or later: "-", "Sleep", "Brak danych!", "Polączony" or "Transmisja". When the
// AccessoryWord carries a tachograph state, the MobileEye display only shows "Off" for this frame.
void ShowTachographState(DecodeContext& ctx);

// Clicks of the tachograph panel: the connection test ("GPS:TCO=T") and the vehicle data test
// (registration labels reset, then "GPS:TCO=I"); the next status poll follows within 5 ticks.
void TachographConnectionTest(DecodeContext& ctx);
void TachographDataTest(DecodeContext& ctx);

}  // namespace vistrel
