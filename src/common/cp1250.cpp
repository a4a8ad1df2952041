/*
 * Converts between cp1250 bytes and UTF-8 through kHighHalf, a 128-entry table of code points for
 * the bytes 0x80 to 0xFF. Bytes below 0x80 are ASCII in both encodings and pass through unchanged.
 * Decoding looks each high byte up directly, and encoding looks code points up in encodeMap, the
 * same table inverted on first use, so an edit to the included table changes both directions.
 */
#include "common/cp1250.h"

#include <array>
#include <unordered_map>

namespace vistrel {
namespace {

// Indexed by byte - 0x80. Each entry is a char16_t, so it is below 0x10000, and that is why
// appendUtf8 never needs more than three bytes.
constexpr std::array<char16_t, 128> kHighHalf = {
#include "common/cp1250_table.inc"
};

// Built once, on the first call, as a function-local static, and never deleted. emplace does not
// overwrite, so if two table entries held the same code point, the lower byte would win.
const std::unordered_map<char32_t, uint8_t>& encodeMap() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, uint8_t>();
    // Only the high half is mapped; utf8ToCp1250 copies ASCII before it ever looks anything up.
    for (unsigned i = 0; i < kHighHalf.size(); ++i) m->emplace(kHighHalf[i], static_cast<uint8_t>(0x80 + i));
    return m;
  }();
  return *map;
}

// Example: U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// A byte below 0x80 is its own code point; any other byte is looked up in the table.
char32_t cp1250CodePoint(uint8_t byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

// Example: "ab" followed by one high byte. The scan stops at index 2 and "ab" is copied in one
// append, then the loop writes that byte's two or three UTF-8 bytes. The n + n/4 reserve is only
// an estimate; growing past it reallocates.
std::string cp1250ToUtf8(std::span<const uint8_t> bytes) {
  // The unit's lines are mostly ASCII, which is the same in both: runs of it are copied whole.
  const auto* chars = reinterpret_cast<const char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n && bytes[i] < 0x80) ++i;
  if (i == n) return std::string(chars, n);
  std::string out;
  out.reserve(n + n / 4);
  out.append(chars, i);
  while (i < n) {
    if (bytes[i] >= 0x80) {
      appendUtf8(out, kHighHalf[bytes[i] - 0x80]);
      ++i;
      continue;
    }
    const size_t run = i;
    while (i < n && bytes[i] < 0x80) ++i;
    out.append(chars + run, i - run);
  }
  return out;
}

std::string cp1250ToUtf8(std::string_view bytes) {
  return cp1250ToUtf8(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string utf8ToCp1250(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  const auto& map = encodeMap();
  size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<uint8_t>(in[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    }
    bool valid = len != 0 && i + len <= in.size();
    for (size_t k = 1; valid && k < len; ++k) {
      const auto cc = static_cast<uint8_t>(in[i + k]);
      if ((cc & 0xC0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) {  // malformed: one '?' for the lead byte, then resynchronise
      out.push_back('?');
      ++i;
      continue;
    }
    i += len;
    // Every four-byte sequence decodes above 0xFFFF, beyond any table entry, so it is not found
    // and becomes '?'.
    const auto it = map.find(cp);
    out.push_back(it != map.end() ? static_cast<char>(it->second) : '?');
  }
  return out;
}

}  // namespace vistrel
