// The simulated unit's configuration: every four-letter key the program reads or writes, held in
// one byte image, answered to "GPS?ODC:" requests in the key's syntax and changed by "GPS?ZAP:"
// (and "GPS:ZAP:") write commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/unit_profile.h"

namespace vistrel::sim {

enum class KeySyntax : uint8_t { Dec8, Dec16, Bin8, Hex };

struct KeyDef {
  std::string_view name;
  uint8_t offset;
  uint8_t size;  // bytes (Dec8/Bin8: 1, Dec16: 2, Hex: 1 to 4)
  KeySyntax syntax;
  bool writeOnly;  // accepted in writes, never read (event keys of the fixed commands)
};

class ConfigImage {
 public:
  static constexpr size_t kSize = 128;

  // An image with plausible settings for the unit and its accessories.
  static ConfigImage defaultsFor(const UnitProfile& profile);

  // The definition of a key, or nullptr.
  static const KeyDef* find(std::string_view key);

  // "ODC OK:" followed by KEY=value for each requested key of the comma-separated list, in the
  // requested order; a key the unit does not know is answered as KEY? ("LIRP" is known only from
  // firmware 3.32 on).
  std::string answerRead(std::string_view keyList, uint16_t firmwareCode) const;

  // Applies a write: comma-separated KEY=value items, or KEY.b=0/1 for one bit (b a digit for a
  // bit of the first byte, a capital letter for bit (letter - 'A') of a multi-byte mask). All items
  // are checked first; a malformed item, an unknown key or a value out of range leaves the image
  // unchanged and returns false.
  bool applyWrite(std::string_view items);

  // The value of a key in its syntax ("101", "'0100FF00'", "255"), empty for an unknown key.
  std::string valueText(std::string_view key) const;
  // The key's value as a number (little-endian for Dec16, first byte lowest for Hex); 0 if unknown.
  uint32_t value(std::string_view key) const;
  void setValue(std::string_view key, uint32_t value);

  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }
  // Every key a read can return, one "KEY=value" line each in the key's syntax, in image order
  // (the simulator's --config-dump file).
  std::string dumpText() const;

 private:
  std::array<uint8_t, kSize> bytes_{};
};

// bin8 text: the digits of the value without leading zeros ("0" for zero).
std::string bin8Text(uint8_t value);

}  // namespace vistrel::sim
