/*
 * Applies the configured line faults to outgoing bytes and holds them in a queue ordered by due
 * time. push drops unsolicited traffic while the backlog is full, may put a garbage burst in front
 * and flips bytes; enqueue then stamps each piece with a due time that never goes backwards,
 * through lastDue_. take drains the pieces that are due, and clear empties the queue and resets
 * pending_, the count of queued bytes.
 */
#include "sim/faults.h"

#include <algorithm>

namespace vistrel::sim {

// Silence begins at silenceAfter; with silenceAfter 10 and silenceFor 5 it lasts from 10 to 15 s,
// and a negative silenceFor keeps the unit silent from then on.
bool FaultOptions::silentAt(double now) const {
  if (silenceAfter < 0 || now < silenceAfter) return false;
  return silenceFor < 0 || now < silenceAfter + silenceFor;
}

std::vector<uint8_t> OutputShaper::garbage() {
  std::uniform_int_distribution<int> count(1, 16);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::vector<uint8_t> g(static_cast<size_t>(count(rng_)));
  for (auto& b : g) {
    const int k = kind(rng_);
    // Of ten equally likely kinds, four give a printable byte, one the start byte 0x05, one the
    // end byte 0x03 and four any byte, so garbage can look like frame boundaries.
    b = static_cast<uint8_t>(k < 4 ? printable(rng_) : k == 4 ? 0x05 : k == 5 ? 0x03 : byte(rng_));
  }
  return g;
}

void OutputShaper::push(std::vector<uint8_t> bytes, Traffic traffic, double now) {
  if (traffic == Traffic::Unsolicited && pending_ >= kMaxPendingBytes) return;
  if (options_.garbage && std::bernoulli_distribution(0.5)(rng_)) enqueue(garbage(), now);
  if (options_.corruptPercent > 0) {
    std::bernoulli_distribution hit(std::min(options_.corruptPercent, 100.0) / 100);
    std::uniform_int_distribution<int> flip(1, 255);
    for (auto& b : bytes) {
      if (hit(rng_)) b = static_cast<uint8_t>(b ^ flip(rng_));
    }
  }
  enqueue(std::move(bytes), now);
}

void OutputShaper::enqueue(std::vector<uint8_t> bytes, double now) {
  if (bytes.empty()) return;
  pending_ += bytes.size();
  if (!options_.split) {
    lastDue_ = std::max(lastDue_, now);
    queue_.push_back({std::move(bytes), lastDue_});
    return;
  }
  std::uniform_int_distribution<size_t> size(1, 8);
  std::uniform_real_distribution<double> pause(0.0, 0.003);
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t n = std::min(size(rng_), bytes.size() - pos);
    // Each piece waits its own pause after the later of now and the previous due time, so pieces
    // keep their order even when pushes overlap.
    lastDue_ = std::max(lastDue_, now) + pause(rng_);
    queue_.push_back(
        {std::vector<uint8_t>(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos + n)),
         lastDue_});
    pos += n;
  }
}

std::vector<uint8_t> OutputShaper::take(double now) {
  std::vector<uint8_t> out;
  // Split pieces go out one per call so that each reaches the line in its own write.
  while (!queue_.empty() && queue_.front().due <= now) {
    Piece& p = queue_.front();
    out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    pending_ -= p.bytes.size();
    queue_.pop_front();
    if (options_.split) break;
  }
  return out;
}

void OutputShaper::clear() {
  queue_.clear();
  pending_ = 0;
}

}  // namespace vistrel::sim
