// FrameReceiver: splits the byte stream of a unit into complete, checked frames and text lines.
// Every transport feeds each received byte, in arrival order, into the one FeedByte. The receiver
// works byte by byte in fixed buffers and never allocates; a frame is handed on from the buffer it
// was received into, so a consumer finishes with (or copies) it before returning.
//
// Frame: start 0x05, marker, length code (L = (~code & 0xFFFF) >> 4, 14 <= L <= 1100), kind,
// subkind, nonce, RequestId, payload of L - 14 bytes, check byte (byte sum of the whole frame is 0),
// end 0x03. Text: printable bytes (0x20 and above) outside frames, ended by CR, cut at 251 bytes.
// A frame that fails its length, sum or end byte is dropped silently; reception resumes at the
// next 0x05.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vistrel {

inline constexpr size_t kMinFrameLength = 14;
inline constexpr size_t kMaxFrameLength = 1100;
inline constexpr size_t kMaxTextLine = 251;
inline constexpr uint8_t kFrameStartUnit = 0x05;
inline constexpr uint8_t kFrameStartPc = 0x04;
inline constexpr uint8_t kFrameEnd = 0x03;

// L from the two length bytes as received: ((NOT code) AND 0xFFFF) shifted right by 4.
constexpr size_t decodeLengthCode(uint16_t code) { return static_cast<uint16_t>(~code) >> 4; }
// The code the PC writes for a frame of L bytes: NOT (L << 4), 16 bits.
constexpr uint16_t encodeLengthCode(size_t length) {
  return static_cast<uint16_t>(~(static_cast<uint32_t>(length) << 4));
}

// Why the receiver dropped a frame.
enum class FrameDrop : uint8_t {
  Length,   // length code out of 14..1100
  Sum,      // byte sum of the frame not zero
  EndByte,  // last byte not 0x03
};

class FrameReceiver {
 public:
  // A dropped frame: the reason and the length the frame declared (0 when the length was bad).
  using DropSink = std::function<void(FrameDrop reason, size_t length)>;
  // A completed text line: the raw bytes (cp1250), without the CR. Zero-terminated in the buffer.
  using LineSink = std::function<void(std::string_view line)>;
  // A complete frame that passed its checks, all L bytes, start to end byte. Writable so that the
  // dispatcher can zero the check byte and read the payload as a zero-terminated string; the byte
  // after the frame is 0 as well.
  using FrameSink = std::function<void(std::span<uint8_t> frame)>;

  void setLineSink(LineSink sink) { lineSink_ = std::move(sink); }
  void setFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }
  // Told of every dropped frame (for diagnostics; counting goes on without it).
  void setDropSink(DropSink sink) { dropSink_ = std::move(sink); }

  // The receiver's only entry point: one received byte.
  void FeedByte(uint8_t ch);
  // Feeds each byte in turn, as FeedByte would. The body of a frame (after its header, before its
  // end byte) is copied and summed in runs, since its bytes only join the frame.
  void feed(std::span<const uint8_t> bytes);

  // State, for diagnostics and tests.
  size_t frameBytesHeld() const { return count_; }
  size_t lineLength() const { return lineLen_; }
  // Frames dropped for a length out of bounds, a non-zero byte sum or a missing end byte.
  uint64_t badFrames() const { return badFrames_; }

 private:
  void deliverLine();
  void discardFrame(uint8_t ch);
  void completeFrame();

  // Two frame buffers: a consumer that ends up feeding bytes again (a nested event loop) gets
  // the next frame assembled in the other buffer, not over the one it is reading.
  uint8_t frames_[2][kMaxFrameLength + 1] = {};
  uint8_t* frame_ = frames_[0];
  uint16_t count_ = 0;
  uint16_t length_ = 0;
  uint8_t sum_ = 0;
  char line_[kMaxTextLine + 1] = {};
  uint8_t lineLen_ = 0;
  uint64_t badFrames_ = 0;
  LineSink lineSink_;
  FrameSink frameSink_;
  DropSink dropSink_;
};

}  // namespace vistrel
