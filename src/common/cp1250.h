// The cp1250 (Windows Central European) code page: the encoding of every file the unit family's
// tools exchange and of the texts inside the vehicle database. Inside the program texts are UTF-8.
//
// Decisions fixed here: the five bytes cp1250 leaves undefined (0x81 0x83 0x88 0x90 0x98) decode to
// the C1 control characters of the same value, so any byte string survives a round trip; a
// character that cp1250 cannot encode, and a malformed UTF-8 sequence, becomes '?'.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vistrel {

// cp1250 bytes to UTF-8 text. Never fails.
std::string cp1250ToUtf8(std::string_view bytes);
std::string cp1250ToUtf8(std::span<const uint8_t> bytes);

// UTF-8 text to cp1250 bytes; unencodable characters become '?'.
std::string utf8ToCp1250(std::string_view utf8);

// The Unicode code point of one cp1250 byte.
char32_t cp1250CodePoint(uint8_t byte);

}  // namespace vistrel
