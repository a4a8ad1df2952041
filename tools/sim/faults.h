// The simulator's named line faults, for reliability tests of the program: corrupt bytes, garbage
// between frames, frames written in small pieces with pauses, silence from a given moment, and
// hang-ups (handled by the transport). The shaper sits between the unit and the transport and
// decides which bytes go out when.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "sim/sim_unit.h"

namespace vistrel::sim {

struct FaultOptions {
  double corruptPercent = 0;  // share of bytes replaced by another value
  bool split = false;         // write in pieces of 1 to 8 bytes with pauses of up to 3 ms
  bool garbage = false;       // random bytes (start bytes, text, noise) before frames and lines
  double silenceAfter = -1;   // seconds after start from which nothing is sent; < 0: never
  double silenceFor = -1;     // how long the silence lasts; < 0: for good
  double hangupAfter = -1;    // seconds after start of the first hang-up; < 0: never
  double hangupEvery = -1;    // seconds between further hang-ups; < 0: only the first

  // True while the unit is silent at `now` (seconds since start).
  bool silentAt(double now) const;
};

class OutputShaper {
 public:
  // Unsolicited traffic is dropped while this much is still waiting (the PC does not read).
  static constexpr size_t kMaxPendingBytes = 64 * 1024;

  OutputShaper(FaultOptions options, uint32_t seed) : options_(options), rng_(seed) {}

  // Queues one frame or text line at `now`, with the configured faults applied.
  void push(std::vector<uint8_t> bytes, Traffic traffic, double now);
  // Removes and returns the bytes due at `now`.
  std::vector<uint8_t> take(double now);
  // When the next piece falls due; < 0 when nothing waits.
  double nextDue() const { return queue_.empty() ? -1 : queue_.front().due; }
  size_t pendingBytes() const { return pending_; }
  void clear();

 private:
  struct Piece {
    std::vector<uint8_t> bytes;
    double due;
  };
  std::vector<uint8_t> garbage();
  void enqueue(std::vector<uint8_t> bytes, double now);

  FaultOptions options_;
  std::mt19937 rng_;
  std::deque<Piece> queue_;
  size_t pending_ = 0;
  double lastDue_ = 0;
};

}  // namespace vistrel::sim
