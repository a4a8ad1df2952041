// The simulator's named line faults do what they say: corrupt bytes, garbage between frames,
// frames in small pieces with pauses, silence, and a line nobody reads.
#include <gtest/gtest.h>

#include <numeric>

#include "sim/faults.h"
#include "sim/frame_writer.h"
#include "sim_capture.h"

namespace vistrel::sim {
namespace {

using test::ReceiverCapture;

std::vector<uint8_t> sampleFrame(uint16_t id) {
  std::vector<uint8_t> payload(120);
  std::iota(payload.begin(), payload.end(), uint8_t{0});
  return buildUnitFrame({'S', ' ', 1, id}, payload);
}

// Takes everything out of the shaper, advancing time from `start`; returns the pieces.
std::vector<std::vector<uint8_t>> drain(OutputShaper& s, double start = 0) {
  std::vector<std::vector<uint8_t>> pieces;
  double t = start;
  while (s.nextDue() >= 0) {
    t = std::max(t, s.nextDue());
    auto b = s.take(t);
    if (!b.empty()) pieces.push_back(std::move(b));
  }
  return pieces;
}

std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& pieces) {
  std::vector<uint8_t> all;
  for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(SimFaults, WithoutFaultsBytesPassUnchangedAtOnce) {
  OutputShaper s({}, 1);
  const auto frame = sampleFrame(3);
  s.push(frame, Traffic::Answer, 5.0);
  EXPECT_EQ(s.nextDue(), 5.0);
  EXPECT_EQ(s.take(5.0), frame);
  EXPECT_LT(s.nextDue(), 0);
}

TEST(SimFaults, CorruptChangesTheGivenShareOfBytes) {
  for (double percent : {5.0, 50.0, 100.0}) {
    FaultOptions o;
    o.corruptPercent = percent;
    OutputShaper s(o, 7);
    const auto frame = sampleFrame(3);
    size_t changed = 0, total = 0;
    for (int i = 0; i < 200; ++i) {
      s.push(frame, Traffic::Answer, 0);
      const auto out = s.take(0);
      ASSERT_EQ(out.size(), frame.size());
      for (size_t k = 0; k < out.size(); ++k) changed += out[k] != frame[k];
      total += out.size();
    }
    const double share = 100.0 * static_cast<double>(changed) / static_cast<double>(total);
    EXPECT_NEAR(share, percent, percent == 100.0 ? 0.0 : 2.0) << percent;
  }
}

TEST(SimFaults, SplitWritesSmallPiecesWithPausesInOrder) {
  FaultOptions o;
  o.split = true;
  OutputShaper s(o, 11);
  const auto a = sampleFrame(1);
  const auto b = sampleFrame(2);
  s.push(a, Traffic::Answer, 1.0);
  s.push(b, Traffic::Answer, 1.0);
  double lastDue = 0;
  std::vector<std::vector<uint8_t>> pieces;
  while (s.nextDue() >= 0) {
    EXPECT_GE(s.nextDue(), lastDue);
    lastDue = s.nextDue();
    pieces.push_back(s.take(lastDue));
    EXPECT_GE(pieces.back().size(), 1u);
    EXPECT_LE(pieces.back().size(), 8u);
  }
  EXPECT_GT(pieces.size(), (a.size() + b.size()) / 8);
  EXPECT_GT(lastDue, 1.0);  // the pauses add up
  auto expected = a;
  expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(joined(pieces), expected);
  // Pieces already due still go out one per take, each in its own write.
  s.push(a, Traffic::Answer, 2.0);
  EXPECT_LE(s.take(100.0).size(), 8u);
}

TEST(SimFaults, GarbageGoesBetweenFramesAndTheFramesStillArrive) {
  FaultOptions o;
  o.garbage = true;
  OutputShaper s(o, 5);
  size_t sent = 0;
  for (uint16_t id = 1; id <= 100; ++id) {
    const auto f = sampleFrame(id);
    sent += f.size();
    s.push(f, Traffic::Answer, 0);
  }
  const auto all = joined(drain(s));
  EXPECT_GT(all.size(), sent + 100);  // garbage before about half of them
  ReceiverCapture cap;
  cap.feed(all);
  // A garbage start byte can swallow the frame after it; most frames survive intact.
  EXPECT_GE(cap.frames.size(), 85u);
  for (const auto& f : cap.frames) EXPECT_EQ(f.payload.size(), 120u);
}

TEST(SimFaults, SilenceStartsAndEndsOnTime) {
  FaultOptions o;
  EXPECT_FALSE(o.silentAt(1e6));
  o.silenceAfter = 3;
  EXPECT_FALSE(o.silentAt(2.99));
  EXPECT_TRUE(o.silentAt(3));
  EXPECT_TRUE(o.silentAt(1e6));
  o.silenceFor = 2;
  EXPECT_TRUE(o.silentAt(4.9));
  EXPECT_FALSE(o.silentAt(5));
}

TEST(SimFaults, UnsolicitedTrafficIsDroppedWhileTheLineIsNotRead) {
  OutputShaper s({}, 1);
  const auto frame = sampleFrame(1);
  while (s.pendingBytes() < OutputShaper::kMaxPendingBytes) s.push(frame, Traffic::Unsolicited, 0);
  const size_t full = s.pendingBytes();
  s.push(frame, Traffic::Unsolicited, 0);
  EXPECT_EQ(s.pendingBytes(), full);
  s.push(frame, Traffic::Answer, 0);  // answers are never dropped
  EXPECT_EQ(s.pendingBytes(), full + frame.size());
  s.clear();
  EXPECT_EQ(s.pendingBytes(), 0u);
  EXPECT_LT(s.nextDue(), 0);
}

}  // namespace
}  // namespace vistrel::sim
