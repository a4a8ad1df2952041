// The status poll and command frames the PC sends, and their identifiers.
#include "link/frame_builder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

namespace vistrel {
namespace {

// Adds every byte into an unsigned total and keeps only the low eight bits. A frame whose bytes,
// the check byte included, add up to a multiple of 256 therefore gives 0.
uint8_t byteSum(std::span<const uint8_t> f) { return static_cast<uint8_t>(std::accumulate(f.begin(), f.end(), 0u)); }

// Reads two bytes as a little-endian value, low byte first: the bytes 0x0F, 0xFD give 0xFD0F.
uint16_t le16(std::span<const uint8_t> f, size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); }

TEST(FrameBuilder, StatusPollLayoutWithTheEmptyAccessCode) {
  FrameBuilder b(1);
  // An empty access code writes only its terminating zero at byte 12, so the rest of the 32-byte
  // code field keeps the default code.
  const auto poll = b.BuildStatusPoll("", 0);
  // The 47 bytes are 12 header bytes, the 32-byte access code field at 12 to 43, the flags byte at
  // 44, byte 45 and the end byte 0x03 at 46.
  ASSERT_EQ(poll.size(), 47u);
  EXPECT_EQ(poll[0], 0x04);
  EXPECT_EQ(poll[1], 0xAF);
  EXPECT_EQ(poll[2], 0x50);
  EXPECT_EQ(poll[3], 0x29);
  EXPECT_EQ(le16(poll, 4), 0xFD0F);
  EXPECT_EQ(poll[6], 'S');
  EXPECT_EQ(poll[7], 'N');
  // Bytes 8 and 9 only have to be non-zero. Bytes 10 and 11 carry the poll identifier the builder
  // keeps for matching the answer.
  EXPECT_NE(le16(poll, 8), 0);
  EXPECT_EQ(le16(poll, 10), b.StatusPollId());
  EXPECT_EQ(poll[12], 0);
  // Bytes 13 to 43 keep characters 2 to 32 of the default code.
  EXPECT_EQ(std::string(poll.begin() + 13, poll.begin() + 44), std::string(kDefaultAccessCode + 1));
  EXPECT_EQ(poll[44], 0);
  EXPECT_EQ(poll[46], 0x03);
  // Byte 45 is never checked on its own; the zero byte sum over all 47 bytes fixes its value.
  EXPECT_EQ(byteSum(poll), 0);
}

TEST(FrameBuilder, StatusPollCarriesAccessCodeAndFlags) {
  FrameBuilder b(2);
  const auto poll = b.BuildStatusPoll("1234", statusPollFlags(true, true, true, false));
  // "1234" takes bytes 12 to 15 and its zero lands on 16. From 17 on, the default code continues
  // from its sixth character.
  EXPECT_EQ(std::string(poll.begin() + 12, poll.begin() + 16), "1234");
  EXPECT_EQ(poll[16], 0);
  EXPECT_EQ(std::string(poll.begin() + 17, poll.begin() + 44), std::string(kDefaultAccessCode + 5));
  // 0x12 is the 0x02 of remote with prio plus the 0x10 of ain1, as the flag table below gives.
  EXPECT_EQ(poll[44], 0x12);
  EXPECT_EQ(byteSum(poll), 0);
  // The hidden setting holds at most 15 characters; longer text never reaches the flags byte.
  const auto longCode = b.BuildStatusPoll(std::string(40, '7'), 0);
  // Forty characters are cut to 15. Byte 27, the sixteenth place of the field, holds the zero, and
  // the flags byte stays 0.
  EXPECT_EQ(longCode[12 + 15], 0);
  EXPECT_EQ(longCode[44], 0);
}

TEST(FrameBuilder, PollFlags) {
  struct Row {
    bool remote, prio, ain1, ain2;
    uint8_t flags;
  };
  // Prio alone sets nothing; it only changes remote from 0x01 to 0x02. ain1 adds 0x10 and ain2
  // adds 0x20, so all four together give 0x02 + 0x10 + 0x20 = 0x32.
  for (const Row& r : {Row{false, true, false, false, 0x00}, Row{true, false, false, false, 0x01},
                       Row{true, true, false, false, 0x02}, Row{false, false, true, false, 0x10},
                       Row{false, false, false, true, 0x20}, Row{true, true, true, true, 0x32}}) {
    EXPECT_EQ(statusPollFlags(r.remote, r.prio, r.ain1, r.ain2), r.flags);
  }
}

TEST(FrameBuilder, CommandFrameOfFiveCharactersAndNothingBelow) {
  FrameBuilder b(3);
  // A four-character command is refused with an empty frame and leaves the command identifier at
  // 0, so no identifier is used up.
  EXPECT_TRUE(b.BuildCommandFrame("GPS:").empty());
  EXPECT_EQ(b.CommandId(), 0);
  const auto f = b.BuildCommandFrame("GPS:X");
  // A command frame is 46 fixed bytes plus the text: 12 header bytes, the 32-byte access code, the
  // text, the check byte and the end byte. For "GPS:X" that is 46 + 5 = 51.
  ASSERT_EQ(f.size(), 51u);
  EXPECT_EQ(f[0], 0x04);
  EXPECT_EQ(f[6], 'X');
  EXPECT_EQ(f[7], 'S');
  EXPECT_EQ(le16(f, 4), encodeLengthCode(51));
  EXPECT_EQ(le16(f, 10), b.CommandId());
  EXPECT_NE(b.CommandId(), 0);
  // No access code is passed for commands, so the whole 32-character default code is written, not
  // only its tail as in the empty-code poll.
  EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 44), std::string(kDefaultAccessCode));
  EXPECT_EQ(std::string(f.begin() + 44, f.begin() + 49), "GPS:X");
  EXPECT_EQ(f[50], 0x03);
  EXPECT_EQ(byteSum(f), 0);
}

TEST(FrameBuilder, CommandTooLongForAFrameIsNotBuilt) {
  FrameBuilder b(4);
  // With 46 fixed bytes, a text of kMaxCommandText characters fills exactly kMaxFrameLength. One
  // more character is refused, and the identifier of the last built frame stays as it was.
  EXPECT_EQ(b.BuildCommandFrame(std::string(kMaxCommandText, 'A')).size(), kMaxFrameLength);
  const uint16_t id = b.CommandId();
  EXPECT_TRUE(b.BuildCommandFrame(std::string(kMaxCommandText + 1, 'A')).empty());
  EXPECT_EQ(b.CommandId(), id);
}

TEST(FrameBuilder, EveryRequestGetsANewIdentifier) {
  // Requests built within one second must still differ, or a stale answer would be accepted.
  FrameBuilder b;
  uint16_t previousPoll = 0;
  uint16_t previousCommand = 0;
  std::set<uint16_t> seen;
  // Each pass builds a poll and then a command. Each identifier is compared with the previous one
  // of its own kind, and poll bytes 8 and 9 are held to the same 1 to 32767 range.
  for (int i = 0; i < 5000; ++i) {
    const auto poll = b.BuildStatusPoll("", 0);
    ASSERT_NE(b.StatusPollId(), previousPoll);
    ASSERT_GE(b.StatusPollId(), 1);
    ASSERT_LE(b.StatusPollId(), 32767);
    ASSERT_NE(le16(poll, 8), 0);
    ASSERT_LE(le16(poll, 8), 32767);
    previousPoll = b.StatusPollId();
    seen.insert(previousPoll);
    b.BuildCommandFrame("GPS?ODC:");
    ASSERT_NE(b.CommandId(), previousCommand);
    ASSERT_GE(b.CommandId(), 1);
    ASSERT_LE(b.CommandId(), 32767);
    previousCommand = b.CommandId();
  }
  // Drawn from the whole range, not a handful of values.
  EXPECT_GT(seen.size(), 4000u);
}

TEST(FrameBuilder, TwoBuildersDoNotRepeatEachOther) {
  // Seeded once from the random device, not from the clock: two started at once differ.
  FrameBuilder a;
  FrameBuilder b;
  int same = 0;
  for (int i = 0; i < 20; ++i) {
    a.BuildStatusPoll("", 0);
    b.BuildStatusPoll("", 0);
    same += a.StatusPollId() == b.StatusPollId();
  }
  // Two builders may hit the same identifier by chance; fewer than 5 matches in 20 polls is
  // allowed.
  EXPECT_LT(same, 5);
}

}  // namespace
}  // namespace vistrel
