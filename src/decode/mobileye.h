// The MobileEye driver-assistance camera served on the unit's second serial port: its connection
// state in the MobileEye panels (MobileEyePanel, simple view MobileEyePanel2) from the
// AccessoryWord, and the camera's own status word from the 'M' block at the end of the block chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/board.h"

namespace vistrel {

struct DecodeContext;

// Light zone names of the camera status word (bits 15-14): "DZIEŃ", "KURZ", "NOC", "??".
const char* mobileEyeZoneName(unsigned zone);

// The text and colour of a camera status word: 0xFFF8 empty; bit 5 clear the error code of bits
// 12-6; bit 4 the camera's internal error; otherwise the view and the light zone.
struct MobileEyeStatusText {
  std::string text;
  Colour colour;
};
MobileEyeStatusText mobileEyeStatusText(uint16_t word);

// Status decoding runs it after the tachograph state display, for firmware 1.91 or later while
// MobileEyePanel is shown, when the connection state (AccessoryWord bits 30-28) differs from the
// panel's tag: "Off", "oczekiwanie...", "OK - połączony" or "Błąd połączenia!". A state change
// clears the camera status, so the next 'M' block is always shown.
void ShowMobileEyeState(DecodeContext& ctx);
// The labels of state 0 ("Off"), shown by the tachograph display while the word carries the
// tachograph's state. The panel's tag then records state 0 as shown, so that the camera's own state
// is drawn again once the word carries it, even if it equals the state shown before the tachograph.
void ShowMobileEyeOff(DecodeContext& ctx);

// Block chain slot 12: 'M' and a 16-bit status word, 3 bytes; the status is shown only when it
// differs from the last one shown.
size_t DecodeMobileEyeBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

}  // namespace vistrel
