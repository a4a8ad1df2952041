// The simulated unit's receive side: cuts the PC's byte stream into verified frames (start byte
// 0x04, valid length code, zero byte sum, end byte 0x03). Anything else on the line (the greeting of
// the remote-mode server, raw service texts, noise) is skipped; a broken frame is dropped and
// reception resumes at the next start byte.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sim/frame_writer.h"

namespace vistrel::sim {

struct Request {
  char kind = 0;
  char subkind = 0;
  uint16_t requestId = 0;
  std::vector<uint8_t> payload;

  bool isStatusPoll() const { return kind == 'S' && subkind == 'N'; }
  bool isCommand() const { return kind == 'X'; }
  // The poll flags byte (after the 32-byte access field); 0 when absent.
  uint8_t pollFlags() const { return payload.size() > 32 ? payload[32] : 0; }
  // The command text (after the 32-byte access field).
  std::string commandText() const;
};

class RequestReader {
 public:
  using Handler = std::function<void(const Request&)>;
  explicit RequestReader(Handler handler) : handler_(std::move(handler)) {}

  void feed(std::span<const uint8_t> bytes);
  void feedByte(uint8_t ch);
  // Forgets a partial frame (a new connection starts clean).
  void reset() { count_ = 0; }

  uint64_t framesAccepted() const { return accepted_; }
  uint64_t framesDropped() const { return dropped_; }

 private:
  void restartWith(uint8_t ch);

  Handler handler_;
  std::array<uint8_t, kMaxFrameLength> buf_{};
  size_t count_ = 0;
  size_t length_ = 0;
  uint8_t sum_ = 0;
  uint64_t accepted_ = 0;
  uint64_t dropped_ = 0;
};

}  // namespace vistrel::sim
