// Test helper for the simulator's tests: runs bytes the simulator sent through the program's own
// frame receiver and keeps every frame (kind, subkind, RequestId, payload) and text line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/frame_receiver.h"

namespace vistrel::test {

struct ReceivedFrame {
  char kind = 0;
  char subkind = 0;
  uint16_t requestId = 0;
  std::vector<uint8_t> payload;
};

class ReceiverCapture {
 public:
  ReceiverCapture() {
    rx_.setFrameSink([this](std::span<uint8_t> f) {
      ReceivedFrame r;
      r.kind = static_cast<char>(f[6]);
      r.subkind = static_cast<char>(f[7]);
      r.requestId = static_cast<uint16_t>(f[10] | f[11] << 8);
      r.payload.assign(f.begin() + 12, f.end() - 2);
      frames.push_back(std::move(r));
    });
    rx_.setLineSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void feed(std::span<const uint8_t> bytes) { rx_.feed(bytes); }

  // Frames of one kind and subkind (subkind 0: any).
  std::vector<ReceivedFrame> of(char kind, char subkind = 0) const {
    std::vector<ReceivedFrame> out;
    for (const auto& f : frames) {
      if (f.kind == kind && (subkind == 0 || f.subkind == subkind)) out.push_back(f);
    }
    return out;
  }
  static std::string text(const ReceivedFrame& f) { return std::string(f.payload.begin(), f.payload.end()); }

  std::vector<ReceivedFrame> frames;
  std::vector<std::string> lines;

 private:
  FrameReceiver rx_;
};

}  // namespace vistrel::test
