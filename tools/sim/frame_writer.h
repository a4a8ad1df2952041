// The simulated unit's framing: builds the frames a unit sends (start byte 0x05) and, for tests and
// for the unit's own receive side, the frames a PC sends (start byte 0x04). A frame is
// start, 3 marker bytes, the 16-bit length code, kind, subkind, nonce, request identifier, payload,
// a check byte that makes the byte sum zero, and the end byte 0x03.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vistrel::sim {

inline constexpr uint8_t kUnitStart = 0x05;
inline constexpr uint8_t kPcStart = 0x04;
inline constexpr uint8_t kFrameEnd = 0x03;
inline constexpr size_t kFrameOverhead = 14;  // header (12), check and end byte
inline constexpr size_t kMinFrameLength = 14;
inline constexpr size_t kMaxFrameLength = 1100;
inline constexpr size_t kMaxPayload = kMaxFrameLength - kFrameOverhead;

// Offsets inside a frame.
inline constexpr size_t kOffLengthCode = 4;
inline constexpr size_t kOffKind = 6;
inline constexpr size_t kOffSubkind = 7;
inline constexpr size_t kOffNonce = 8;
inline constexpr size_t kOffRequestId = 10;
inline constexpr size_t kOffPayload = 12;

// The length code of a frame of L bytes: NOT (L << 4), 16 bits.
constexpr uint16_t lengthCode(size_t frameLength) { return static_cast<uint16_t>(~(frameLength << 4)); }
// The frame length a length code stands for.
constexpr size_t lengthFromCode(uint16_t code) { return static_cast<uint16_t>(~code) >> 4; }

struct FrameHeader {
  char kind = 'S';
  char subkind = ' ';
  uint16_t nonce = 1;
  uint16_t requestId = 0;
};

// A frame from the unit. The payload is cut to kMaxPayload bytes.
std::vector<uint8_t> buildUnitFrame(const FrameHeader& header, std::span<const uint8_t> payload);
std::vector<uint8_t> buildUnitFrame(const FrameHeader& header, std::string_view payload);

// A frame from the PC (what the program sends): the status poll and the command frame.
std::vector<uint8_t> buildPcFrame(const FrameHeader& header, std::span<const uint8_t> payload);
// The status poll 'S','N' (47 bytes) with the given request identifier and poll flags.
std::vector<uint8_t> buildStatusPoll(uint16_t requestId, uint8_t flags = 0);
// The command frame 'X','S' carrying the command text.
std::vector<uint8_t> buildCommandFrame(uint16_t requestId, std::string_view command);

// The default access code that fills the access field of the PC's frames.
inline constexpr std::string_view kDefaultAccessCode = "48205731964820573196482057319648";

}  // namespace vistrel::sim
