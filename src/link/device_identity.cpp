// Derivation of the identification values from the unit's identification text.
#include "link/device_identity.h"

#include <cstdio>

namespace vistrel {

namespace {

// A digit of the firmware text as the unit's code counts it: the character minus '0'.
int firmwareDigit(std::string_view text, size_t pos) {
  return (pos < text.size() ? static_cast<unsigned char>(text[pos]) : '0') - '0';
}

char charAt(std::string_view text, size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

}  // namespace

uint16_t FirmwareCode(std::string_view text) {
  const int code = firmwareDigit(text, 7) * 256 + firmwareDigit(text, 9) * 16 + firmwareDigit(text, 10);
  return static_cast<uint16_t>(code);
}

uint32_t FirmwareNumber(std::string_view text) {
  const int64_t number =
      int64_t{firmwareDigit(text, 7)} * 65536 + firmwareDigit(text, 9) * 256 + firmwareDigit(text, 10);
  return static_cast<uint32_t>(number);
}

int64_t ExtensionCode(std::string_view text, char modelLetter, int64_t previous) {
  const size_t colon = text.size() > kModelLetterPos ? text.find(":A", kModelLetterPos) : std::string_view::npos;
  if (colon == std::string_view::npos) return -1;
  if (kExtensionModels.find(modelLetter) == std::string_view::npos || modelLetter == '\0') return -1;
  // sscanf needs a terminated text; the number has at most 8 digits after optional blanks, a sign
  // or "0x", so a short window after the colon is enough.
  std::string window;
  if (colon + 4 < text.size()) window = std::string(text.substr(colon + 4, 32));
  unsigned int value = 0;
  if (!window.empty() && std::sscanf(window.c_str(), "%08X", &value) == 1) return value;
  return charAt(text, colon + 10) == ':' ? previous : -1;
}

void SetIdentityText(DeviceIdentity& identity, std::string_view text) {
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  if (text.size() > kMaxIdentityText) text = text.substr(0, kMaxIdentityText);
  identity.text.assign(text);
  identity.firmwareCode = FirmwareCode(text);
  identity.firmwareNumber = FirmwareNumber(text);
  identity.modelLetter = charAt(text, kModelLetterPos);
  identity.canType = charAt(text, kCanTypePos);
  identity.extensionCode = ExtensionCode(text, identity.modelLetter, identity.extensionCode);
}

}  // namespace vistrel
