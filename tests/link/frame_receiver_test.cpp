// The receive state machine: frames and text lines cut out of a mixed byte stream.
#include "link/frame_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::concat;
using test::toBytes;
using test::UnitFrame;
using test::unitFrame;

// What the receiver handed on, in order: "L:<line>" and "F:<kind><subkind>:<P>".
struct Recorder {
  FrameReceiver rx;
  std::vector<std::string> out;
  Recorder() {
    rx.setLineSink([this](std::string_view line) { out.push_back("L:" + std::string(line)); });
    // The sink gets the whole frame: bytes 6 and 7 are kind and subkind, and the size minus 14 (12
    // header bytes, the check byte and the end byte) is the payload length.
    rx.setFrameSink([this](std::span<uint8_t> f) {
      out.push_back(std::string("F:") + static_cast<char>(f[6]) + static_cast<char>(f[7]) + ":" +
                    std::to_string(f.size() - 14));
    });
  }
};

Bytes firstBytes(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + n); }
Bytes withoutFirst(const Bytes& b) { return Bytes(b.begin() + 1, b.end()); }

// Builds a 'T' 'q' frame whose payload is payloadSize bytes of 0x41, so its length L is
// payloadSize + 14.
UnitFrame frameOf(size_t payloadSize) {
  UnitFrame f;
  f.kind = 'T';
  f.subkind = 'q';
  f.payload = test::statusPayload(payloadSize, 0x41);
  return f;
}

// The header claims codedLength whatever the real payload size, which lets the length bounds be
// tested on their own.
Bytes withLength(size_t payloadSize, size_t codedLength) {
  UnitFrame f = frameOf(payloadSize);
  f.lengthOverride = codedLength;
  return f.bytes();
}

// Builds a complete 20-byte frame whose check byte is moved by offset and whose end byte is
// replaced, giving frames that are whole but bad.
Bytes withSumOffset(int offset, uint8_t endByte = 0x03) {
  UnitFrame f = frameOf(20);
  f.sumOffset = offset;
  f.endByte = endByte;
  return f.bytes();
}

struct Case {
  const char* name;
  Bytes input;
  std::vector<std::string> expected;
  size_t heldAfter;  // frame bytes held at the end
  size_t lineAfter;  // text line length at the end
};

TEST(FrameReceiver, CutsFramesAndLinesOutOfTheStream) {
  const Bytes valid = frameOf(30).bytes();
  Bytes withControlBytes = test::statusPayload(40, 0x41);
  // Once the header is in, these bytes are plain payload; they must neither restart the frame nor
  // end it.
  withControlBytes[0] = 0x05;  // payload offset 0 = frame offset 12
  withControlBytes[1] = 0x03;
  withControlBytes[2] = 0x0D;
  withControlBytes[3] = 0x05;
  withControlBytes[4] = 0xAF;
  // A line is handed on when it reaches 251 characters, so 300 characters without a CR deliver 251
  // and leave 49 pending.
  const std::string x300(300, 'x');

  // The length is checked as soon as bytes 4 and 5 are in. With six bytes fed, L = 13 or 1101 is
  // already dropped, while L = 14 is still held; the accepted range is 14 to 1100. Control bytes
  // other than 0x05 are left out of a line, and a line pending at a 0x05 is delivered before the
  // frame starts.
  const std::vector<Case> cases = {
      {"empty payload, L = 14", frameOf(0).bytes(), {"F:Tq:0"}, 0, 0},
      {"L = 13 dropped at the sixth byte", firstBytes(withLength(0, 13), 6), {}, 0, 0},
      {"L = 14 still held at the sixth byte", firstBytes(frameOf(0).bytes(), 6), {}, 6, 0},
      {"L = 1100 accepted", frameOf(1086).bytes(), {"F:Tq:1086"}, 0, 0},
      {"L = 1101 dropped at the sixth byte", firstBytes(withLength(1087, 1101), 6), {}, 0, 0},
      {"CR ends lines, LF is ignored", toBytes("AB\r\nCD\r"), {"L:AB", "L:CD"}, 0, 0},
      {"empty lines are not delivered", toBytes("\r\r\n\r"), {}, 0, 0},
      {"300 characters: one line of 251, 49 wait", toBytes(x300), {"L:" + std::string(251, 'x')}, 0, 49},
      {"text before a frame is delivered at its start byte",
       concat({toBytes("xyz"), valid}),
       {"L:xyz", "F:Tq:30"},
       0,
       0},
      {"control bytes other than 0x05 do not end a line",
       toBytes("ab\x01\x02"
               "c\r"),
       {"L:abc"},
       0,
       0},
      {"0x05 0xAF 0x05 restarts at the second 0x05", concat({Bytes{0x05, 0xAF}, valid}), {"F:Tq:30"}, 0, 0},
      {"a byte below 0x0F in the header drops the frame",
       concat({Bytes{0x05, 0xAF, 0x50, 0x01}, toBytes("ok\r")}),
       {"L:ok"},
       0,
       0},
      {"0x05, 0x03 and CR inside the payload are content", unitFrame('T', 'q', 0, withControlBytes), {"F:Tq:40"}, 0, 0},
      {"printable frame bytes never reach the text line", concat({valid, toBytes("\r")}), {"F:Tq:30"}, 0, 0},
      {"sum 1 instead of 0 is dropped", withSumOffset(1), {}, 0, 0},
      {"wrong end byte is dropped", withSumOffset(0, 0x04), {}, 0, 0},
      {"a 0x05 in the last position starts the next frame",
       concat({withSumOffset(0, 0x05), withoutFirst(valid)}),
       {"F:Tq:30"},
       0,
       0},
      {"a frame cut short is completed by the following bytes",
       concat({firstBytes(valid, 20), Bytes(valid.begin() + 20, valid.end())}),
       {"F:Tq:30"},
       0,
       0},
      {"bytes above 0x7F are line text", Bytes{0xB3, 0xB9, 0x0D}, {"L:\xB3\xB9"}, 0, 0},
      {"two frames back to back", concat({valid, valid}), {"F:Tq:30", "F:Tq:30"}, 0, 0},
  };
  // Whole, byte by byte and in pieces that end anywhere in a frame: the result is the same (the
  // body of a frame is taken in runs when the bytes come together).
  for (const size_t piece : {size_t{0}, size_t{1}, size_t{7}, size_t{29}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      Recorder r;
      const std::span<const uint8_t> input(c.input);
      // A piece of 0 means the whole input in one feed. Otherwise the step is the piece size, and
      // std::min cuts the last piece to what is left.
      for (size_t at = 0; at < input.size(); at += piece == 0 ? input.size() : piece)
        r.rx.feed(input.subspan(at, std::min(piece == 0 ? input.size() : piece, input.size() - at)));
      EXPECT_EQ(r.out, c.expected);
      // After each input, only the stated frame bytes and line characters may still be pending.
      EXPECT_EQ(r.rx.frameBytesHeld(), c.heldAfter);
      EXPECT_EQ(r.rx.lineLength(), c.lineAfter);
    }
  }
}

TEST(FrameReceiver, CountsTheFramesItDrops) {
  const Bytes valid = frameOf(30).bytes();
  struct Count {
    const char* name;
    Bytes input;
    uint64_t bad;
  };
  // A frame is counted as bad only once its length is out of bounds, or once it is complete with a
  // wrong sum or end byte. A header broken off by a control byte is abandoned without being
  // counted.
  const Count cases[] = {
      {"valid frames", concat({valid, valid}), 0},
      {"length out of bounds", concat({firstBytes(withLength(0, 13), 6), firstBytes(withLength(1087, 1101), 6)}), 2},
      {"wrong sum, wrong end byte", concat({withSumOffset(1), withSumOffset(0, 0x04)}), 2},
      {"a header cut by a control byte is no frame yet", Bytes{0x05, 0xAF, 0x50, 0x01}, 0},
      {"text only", toBytes("abc\r"), 0},
  };
  for (const Count& k : cases) {
    FrameReceiver rx;
    rx.feed(k.input);
    EXPECT_EQ(rx.badFrames(), k.bad) << k.name;
  }
}

TEST(FrameReceiver, HandsOnTheFrameWithAZeroAfterIt) {
  Recorder r;
  const Bytes frame = unitFrame('X', 'K', 7, "ODC OK:");
  std::vector<uint8_t> seen;
  uint8_t after = 0xFF;
  r.rx.setFrameSink([&](std::span<uint8_t> f) {
    seen.assign(f.begin(), f.end());
    // Reads the byte right after the span; the receiver puts a zero there, which the dispatcher's
    // consumers check.
    after = f.data()[f.size()];
  });
  r.rx.feed(frame);
  EXPECT_EQ(seen, frame);
  EXPECT_EQ(after, 0);
}

TEST(FrameReceiver, KeepsStateAcrossFeeds) {
  // A partial frame left by one connection is completed by the bytes of the next.
  Recorder r;
  const Bytes frame = frameOf(10).bytes();
  // Byte-wise and span feeds can be mixed. The line "end" is delivered only when the separately
  // fed CR arrives.
  for (uint8_t b : frame) r.rx.FeedByte(b);
  r.rx.feed(toBytes("end"));
  r.rx.FeedByte('\r');
  EXPECT_EQ(r.out, (std::vector<std::string>{"F:Tq:10", "L:end"}));
}

TEST(FrameReceiver, FrameCompletedInsideADispatchGoesToTheOtherBuffer) {
  // A consumer that makes the receiver run again (a nested event loop) must not have the frame it
  // reads overwritten by the next one.
  FrameReceiver rx;
  const Bytes first = unitFrame('T', 'q', 0, "first frame");
  const Bytes second = unitFrame('T', 'q', 0, "other frame");
  std::vector<std::string> payloads;
  bool nested = false;
  // The sink feeds the second frame from inside itself, once. That frame is completed and
  // dispatched before the outer call returns, so "other frame" comes first, and the outer span
  // must still read "first frame".
  rx.setFrameSink([&](std::span<uint8_t> f) {
    std::string before(reinterpret_cast<const char*>(f.data()) + 12, f.size() - 14);
    if (!nested) {
      nested = true;
      rx.feed(second);
    }
    std::string after(reinterpret_cast<const char*>(f.data()) + 12, f.size() - 14);
    EXPECT_EQ(before, after);
    payloads.push_back(after);
  });
  rx.feed(first);
  EXPECT_EQ(payloads, (std::vector<std::string>{"other frame", "first frame"}));
}

TEST(FrameReceiver, LengthCodeRoundTripsAndKeepsHeaderBytesHigh) {
  // For every allowed length, decoding gives the length back. The low nibble is 0x0F and both code
  // bytes stay at or above 0x0F, so a valid length code never trips the rule that drops a frame on
  // a header byte below 0x0F.
  for (size_t length = kMinFrameLength; length <= kMaxFrameLength; ++length) {
    const uint16_t code = encodeLengthCode(length);
    ASSERT_EQ(decodeLengthCode(code), length);
    ASSERT_EQ(code & 0x0F, 0x0F);
    ASSERT_GE(code & 0xFF, 0x0F) << length;
    ASSERT_GE(code >> 8, 0xBB) << length;
  }
}

}  // namespace
}  // namespace vistrel
