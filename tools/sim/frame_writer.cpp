/*
 * Builds whole frames for both directions from a header and a payload. The unit and PC builders
 * differ only in the start byte. The poll and command builders put the 32-byte access field in
 * front of their payload.
 */
#include "sim/frame_writer.h"

#include <algorithm>

namespace vistrel::sim {
namespace {

// The marker bytes; the receiver does not compare them but every header byte must be >= 0x0F.
constexpr uint8_t kMarker[3] = {0xAF, 0x50, 0x29};

std::vector<uint8_t> buildFrame(uint8_t start, const FrameHeader& h, std::span<const uint8_t> payload) {
  // Oversized payloads are cut without an error, so a frame never exceeds kMaxFrameLength (1100
  // bytes).
  payload = payload.first(std::min(payload.size(), kMaxPayload));
  const size_t length = payload.size() + kFrameOverhead;
  std::vector<uint8_t> f(length);
  f[0] = start;
  std::copy(std::begin(kMarker), std::end(kMarker), f.begin() + 1);
  // A 20-byte frame gives ~(20 << 4) = ~0x0140 = 0xFEBF in 16 bits, stored low byte first.
  const uint16_t code = lengthCode(length);
  f[kOffLengthCode] = static_cast<uint8_t>(code);
  f[kOffLengthCode + 1] = static_cast<uint8_t>(code >> 8);
  f[kOffKind] = static_cast<uint8_t>(h.kind);
  f[kOffSubkind] = static_cast<uint8_t>(h.subkind);
  f[kOffNonce] = static_cast<uint8_t>(h.nonce);
  f[kOffNonce + 1] = static_cast<uint8_t>(h.nonce >> 8);
  f[kOffRequestId] = static_cast<uint8_t>(h.requestId);
  f[kOffRequestId + 1] = static_cast<uint8_t>(h.requestId >> 8);
  std::copy(payload.begin(), payload.end(), f.begin() + kOffPayload);
  f[length - 1] = kFrameEnd;
  // The sum skips the check byte's slot, and the check byte is the sum's negation modulo 256, so
  // all bytes of the frame add up to zero, which the reader tests.
  uint8_t sum = 0;
  for (size_t i = 0; i < length; ++i) {
    if (i != length - 2) sum = static_cast<uint8_t>(sum + f[i]);
  }
  f[length - 2] = static_cast<uint8_t>(0 - sum);
  return f;
}

}  // namespace

std::vector<uint8_t> buildUnitFrame(const FrameHeader& header, std::span<const uint8_t> payload) {
  return buildFrame(kUnitStart, header, payload);
}

std::vector<uint8_t> buildUnitFrame(const FrameHeader& header, std::string_view payload) {
  return buildUnitFrame(header, std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
}

std::vector<uint8_t> buildPcFrame(const FrameHeader& header, std::span<const uint8_t> payload) {
  return buildFrame(kPcStart, header, payload);
}

std::vector<uint8_t> buildStatusPoll(uint16_t requestId, uint8_t flags) {
  std::vector<uint8_t> payload(kDefaultAccessCode.begin(), kDefaultAccessCode.end());
  // The access field keeps its full 32 bytes but reads as an empty text; with the flags byte the
  // payload is 33 bytes, and the frame is 33 + 14 = 47.
  payload[0] = 0;  // an empty access-code text: its terminator over the first character
  payload.push_back(flags);
  return buildPcFrame({'S', 'N', 1, requestId}, payload);
}

std::vector<uint8_t> buildCommandFrame(uint16_t requestId, std::string_view command) {
  std::vector<uint8_t> payload(kDefaultAccessCode.begin(), kDefaultAccessCode.end());
  payload.insert(payload.end(), command.begin(), command.end());
  return buildPcFrame({'X', 'S', 1, requestId}, payload);
}

}  // namespace vistrel::sim
