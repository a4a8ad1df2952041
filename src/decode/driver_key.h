// Driver identification (block 'W' of the status frame): the authorization state ("Autoryzacja",
// Label189), the driver key or the key reader's temperature sensors ("ID: ", Label188), the count
// of key changes since the unit was identified, and the driver key list fed with every new key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

struct DecodeContext;

// Authorization state names: 0 "-", 1 "CZAS", 2 "ALARM", 3 "OK".
const char* authorizationName(unsigned state);
// Key type names (bits 3-1 of the key byte): 0 one blank, 1 "TEMP", 2 "(C)", 3-7 empty.
const char* keyTypeName(unsigned type);

// Block chain slot 6: 'W', the authorization byte and the key byte, then 6 key bytes (9 in all)
// or 2 bytes per temperature value. Without the block the two labels show one blank. A block the
// payload cuts short is absent.
size_t DecodeDriverIdBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// The main window's 200 ms timer: when the key counter changed since the last tick, the caption
// "ID: " (Label42) turns bold for a counter above 0 and regular otherwise.
void DriverKeyCaptionTick(DecodeContext& ctx);

}  // namespace vistrel
