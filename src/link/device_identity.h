// The identification of the connected unit: the text of its last identification frame and the
// values derived from it that the decoders and windows compare (model letter, firmware code...).
// One instance lives for the whole program run; each identification frame replaces it.
#pragma once

#include <cstdint>
#include <string>

namespace vistrel {

struct DeviceIdentity {
  std::string text;             // identification text, at most 199 characters; empty: no unit known
  uint16_t firmwareCode = 0;    // 256 x major + 16 x first minor digit + second minor digit (3.44 -> 0x344)
  uint32_t firmwareNumber = 0;  // major << 16 | first minor << 8 | second minor (1.91 -> 0x10901)
  char modelLetter = 0;         // position 74 of the text
  char canType = 0;             // position 65 of the text (CAN interface type)
  int64_t extensionCode = -1;   // from ":A" at or after position 74; -1 when none

  bool known() const { return !text.empty(); }
  // Characters 25 to 30: the unit's serial number (shorter when the text is short).
  std::string serial() const { return text.size() > 25 ? text.substr(25, 6) : std::string(); }
};

}  // namespace vistrel
