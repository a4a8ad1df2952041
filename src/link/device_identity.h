// The identification of the connected unit: the text of its last identification frame and the
// values derived from it that the decoders and windows compare (model letter, firmware code...).
// One instance lives for the whole program run; each identification frame replaces it.
//
// The text is one line of colon-separated fields at fixed positions:
//   0-5 model name, 7-10 firmware text ("3.44"), 12-23 phone number, 25-30 serial number,
//   32.. name line, 57-74 hardware code (65: CAN interface type, 74: model letter),
//   85 record index digit; an extension code follows ":A" at or after position 74.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

  // Field views of the text; empty or shorter when the text is short.
  std::string_view modelName() const { return field(0, 6); }
  std::string_view firmwareText() const { return field(7, 4); }
  std::string_view phoneNumber() const { return field(12, 12); }
  std::string_view nameLine() const { return field(32, std::string::npos); }
  std::string_view hardwareCode() const { return field(57, 18); }
  // The character at a position of the text, 0 beyond its end.
  char at(size_t pos) const { return pos < text.size() ? text[pos] : '\0'; }

 private:
  std::string_view field(size_t pos, size_t count) const {
    return pos < text.size() ? std::string_view(text).substr(pos, count) : std::string_view();
  }
};

// The longest identification text kept; longer texts are cut.
inline constexpr size_t kMaxIdentityText = 199;
inline constexpr size_t kModelLetterPos = 74;
inline constexpr size_t kCanTypePos = 65;
inline constexpr size_t kIndexDigitPos = 85;
// The model letters whose identification carries an extension code after ":A".
inline constexpr std::string_view kExtensionModels = "AFGHIPQR";

// Replaces the identity with a new text (cut to 199 characters, and at a zero byte) and derives
// the firmware code and number, the model letter, the CAN type and the extension code. The
// previous extension code matters: see ExtensionCode.
void SetIdentityText(DeviceIdentity& identity, std::string_view text);

// The firmware code and number from the digits at positions 7, 9 and 10 (each character minus
// '0'; a position beyond the text counts as '0').
uint16_t FirmwareCode(std::string_view text);
uint32_t FirmwareNumber(std::string_view text);

// The extension code: the first ":A" at or after position 74; for the model letters of
// kExtensionModels a hexadecimal number of at most 8 digits ("%08X") is read starting four
// characters after that colon (the two characters after ":A" are skipped). -1 when there is no
// ":A" or the model is another; when no number can be read, -1 unless the character ten places
// after the colon is a colon, in which case `previous` is kept.
int64_t ExtensionCode(std::string_view text, char modelLetter, int64_t previous);

}  // namespace vistrel
