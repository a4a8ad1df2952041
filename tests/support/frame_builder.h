// Test helper: assembles frames the way a unit sends them (start byte 0x05, length code, kind,
// subkind, nonce, RequestId, payload, check byte, end byte 0x03), with named faults for the cases
// a receiver must reject. Header-only; used by the link, decode and configuration tests.
//
//   auto bytes = unitFrame('S', 'K', poll.StatusPollId(), "QT-100 ...");
//   UnitFrame f{'S', ' ', id, statusPayload(84)}; f.sumOffset = 1; auto bad = f.bytes();
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::test {

using Bytes = std::vector<uint8_t>;

struct UnitFrame {
  char kind = 'S';
  char subkind = ' ';
  uint16_t requestId = 0;
  Bytes payload;
  uint16_t nonce = 0x3A5C;

  // Faults.
  std::optional<size_t> lengthOverride;  // L written into the length code instead of the real one
  int sumOffset = 0;                     // added to the check byte: the byte sum is then this
  uint8_t endByte = 0x03;                // the last byte
  uint8_t startByte = 0x05;

  size_t length() const { return payload.size() + 14; }

  Bytes bytes() const {
    const size_t length = this->length();
    const size_t coded = lengthOverride.value_or(length);
    const auto code = static_cast<uint16_t>(~(static_cast<uint32_t>(coded) << 4));
    Bytes f;
    f.reserve(length);
    f.push_back(startByte);
    f.push_back(0xAF);
    f.push_back(0x50);
    f.push_back(0x29);
    f.push_back(static_cast<uint8_t>(code & 0xFF));
    f.push_back(static_cast<uint8_t>(code >> 8));
    f.push_back(static_cast<uint8_t>(kind));
    f.push_back(static_cast<uint8_t>(subkind));
    f.push_back(static_cast<uint8_t>(nonce & 0xFF));
    f.push_back(static_cast<uint8_t>(nonce >> 8));
    f.push_back(static_cast<uint8_t>(requestId & 0xFF));
    f.push_back(static_cast<uint8_t>(requestId >> 8));
    f.insert(f.end(), payload.begin(), payload.end());
    uint8_t sum = 0;
    for (uint8_t b : f) sum = static_cast<uint8_t>(sum + b);
    // The check makes the sum of all bytes, the real end byte 0x03 included, zero.
    f.push_back(static_cast<uint8_t>(0u - sum - 0x03 + sumOffset));
    f.push_back(endByte);
    return f;
  }
};

inline Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes unitFrame(char kind, char subkind, uint16_t requestId, Bytes payload) {
  UnitFrame f;
  f.kind = kind;
  f.subkind = subkind;
  f.requestId = requestId;
  f.payload = std::move(payload);
  return f.bytes();
}

inline Bytes unitFrame(char kind, char subkind, uint16_t requestId, std::string_view payload) {
  return unitFrame(kind, subkind, requestId, toBytes(payload));
}

// A status payload of `size` bytes: event code `first` at offset 0, then a recognisable filler.
inline Bytes statusPayload(size_t size = 84, uint8_t first = 0x00) {
  Bytes p(size);
  for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(0x30 + i % 40);
  if (size > 0) p[0] = first;
  return p;
}

// Concatenates byte strings and texts into one stream.
inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace vistrel::test
