// Builders of the status poll and the command frame, and the identifiers they carry.
#include "link/frame_builder.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {
constexpr uint8_t kPcMarker[3] = {0xAF, 0x50, 0x29};
constexpr size_t kAccessOffset = 12;
constexpr size_t kAfterAccess = kAccessOffset + kAccessFieldSize;  // 44
constexpr uint16_t kMaxId = 32767;
}  // namespace

uint8_t statusPollFlags(bool remote, bool konfiguracjaPrio, bool ain1Server, bool ain2Server) {
  uint8_t flags = 0;
  if (remote) flags |= konfiguracjaPrio ? 2 : 1;
  if (ain1Server) flags |= 0x10;
  if (ain2Server) flags |= 0x20;
  return flags;
}

uint8_t frameCheckByte(const uint8_t* frame, size_t length) {
  uint8_t sum = 0;
  for (size_t i = 0; i + 2 < length; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  // The end byte 0x03 is part of the sum.
  return static_cast<uint8_t>(0u - sum - kFrameEnd);
}

FrameBuilder::FrameBuilder() : generator_(std::random_device{}()) {}

FrameBuilder::FrameBuilder(uint32_t seed) : generator_(seed) {}

// Identifiers lie in 1..32767. A new one always differs from the previous one of its kind, so an
// answer to an older request can never pass for the answer to the newest.
uint16_t FrameBuilder::drawId(uint16_t previous) {
  std::uniform_int_distribution<int> dist(1, kMaxId);
  uint16_t id;
  do {
    id = static_cast<uint16_t>(dist(generator_));
  } while (id == previous);
  return id;
}

void FrameBuilder::fillHeader(uint8_t* frame, size_t length, char kind, char subkind, uint16_t requestId) {
  frame[0] = kFrameStartPc;
  std::memcpy(frame + 1, kPcMarker, sizeof kPcMarker);
  const uint16_t code = encodeLengthCode(length);
  frame[4] = static_cast<uint8_t>(code & 0xFF);
  frame[5] = static_cast<uint8_t>(code >> 8);
  frame[6] = static_cast<uint8_t>(kind);
  frame[7] = static_cast<uint8_t>(subkind);
  frame[8] = static_cast<uint8_t>(lastNonce_ & 0xFF);
  frame[9] = static_cast<uint8_t>(lastNonce_ >> 8);
  frame[10] = static_cast<uint8_t>(requestId & 0xFF);
  frame[11] = static_cast<uint8_t>(requestId >> 8);
  std::memcpy(frame + kAccessOffset, kDefaultAccessCode, kAccessFieldSize);
}

std::span<const uint8_t> FrameBuilder::BuildStatusPoll(std::string_view accessCode, uint8_t pollFlags) {
  lastNonce_ = drawId(0);
  statusPollId_ = drawId(statusPollId_);
  uint8_t* f = poll_;
  fillHeader(f, kStatusPollLength, 'S', 'N', statusPollId_);
  // The access-code text goes over the beginning of the default code, with its terminator.
  const size_t n = std::min(accessCode.size(), kMaxAccessCodeText);
  std::memcpy(f + kAccessOffset, accessCode.data(), n);
  f[kAccessOffset + n] = 0;
  f[kAfterAccess] = pollFlags;
  f[kStatusPollLength - 2] = frameCheckByte(f, kStatusPollLength);
  f[kStatusPollLength - 1] = kFrameEnd;
  return {f, kStatusPollLength};
}

std::span<const uint8_t> FrameBuilder::BuildCommandFrame(std::string_view command) {
  if (command.size() < kMinCommandText || command.size() > kMaxCommandText) return {};
  const size_t length = command.size() + 46;
  lastNonce_ = drawId(0);
  commandId_ = drawId(commandId_);
  uint8_t* f = command_;
  fillHeader(f, length, 'X', 'S', commandId_);
  std::memcpy(f + kAfterAccess, command.data(), command.size());
  f[length - 2] = frameCheckByte(f, length);
  f[length - 1] = kFrameEnd;
  return {f, length};
}

}  // namespace vistrel
