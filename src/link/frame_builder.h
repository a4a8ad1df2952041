// The two frames the PC sends to a unit: the status poll (kind 'S', subkind 'N', 47 bytes) and the
// command frame (kind 'X', subkind 'S', a command text of at least 5 characters). Each new frame
// carries a fresh RequestId; the unit's answer must carry it back, so the builder remembers the
// identifier of the latest poll (StatusPollId) and of the latest command (CommandId) for the
// dispatcher's acceptance test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>

#include "link/frame_receiver.h"

namespace vistrel {

// Filled into the 32-byte access field of every frame the PC sends.
inline constexpr char kDefaultAccessCode[] = "48205731964820573196482057319648";
inline constexpr size_t kAccessFieldSize = 32;
inline constexpr size_t kMaxAccessCodeText = 15;
inline constexpr size_t kStatusPollLength = 47;
inline constexpr size_t kMinCommandText = 5;
// The longest command text whose frame stays within the frame limit (L = n + 46 <= 1100).
inline constexpr size_t kMaxCommandText = kMaxFrameLength - 46;

// Poll flags (byte 44 of the status poll).
// remote: the link is in remote (TCP) mode; then bits 0-1 are 2 when "konfiguracja"
// (KonfiguracjaPrio) is ticked, else 1. ain1Server/ain2Server: the unit is to report analog input
// 1 / 2 as its server value (bits 4 and 5).
uint8_t statusPollFlags(bool remote, bool konfiguracjaPrio, bool ain1Server, bool ain2Server);

// Byte L - 2 of a frame of `length` bytes: the check that makes the byte sum of the frame zero
// once the end byte 0x03 follows. `frame` holds at least length - 2 bytes.
uint8_t frameCheckByte(const uint8_t* frame, size_t length);

class FrameBuilder {
 public:
  // Identifiers come from a generator seeded once from std::random_device.
  FrameBuilder();
  // A fixed seed, for reproducible tests and replays.
  explicit FrameBuilder(uint32_t seed);

  // Builds the status poll. accessCode: the hidden access-code setting (empty by default; only
  // its first 15 characters are used). Updates StatusPollId. The bytes stay valid until the next
  // BuildStatusPoll.
  std::span<const uint8_t> BuildStatusPoll(std::string_view accessCode, uint8_t pollFlags);
  // Builds the command frame for a command text (its bytes as sent, ASCII/cp1250). A text shorter
  // than 5 or longer than kMaxCommandText characters gives an empty span (nothing is to be sent)
  // and leaves CommandId unchanged. The bytes stay valid until the next BuildCommandFrame.
  std::span<const uint8_t> BuildCommandFrame(std::string_view command);

  // RequestId of the latest poll / command frame; 0 before the first.
  uint16_t StatusPollId() const { return statusPollId_; }
  uint16_t CommandId() const { return commandId_; }

 private:
  // A value in 1..32767 that differs from `previous`.
  uint16_t drawId(uint16_t previous);
  void fillHeader(uint8_t* frame, size_t length, char kind, char subkind, uint16_t requestId);

  std::mt19937 generator_;
  uint16_t statusPollId_ = 0;
  uint16_t commandId_ = 0;
  uint16_t lastNonce_ = 0;
  uint8_t poll_[kStatusPollLength] = {};
  uint8_t command_[kMaxFrameLength] = {};
};

}  // namespace vistrel
