// The byte-by-byte receive state machine of the unit's stream.
#include "link/frame_receiver.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {
constexpr uint8_t kCr = 0x0D;
// Bytes below this value end a frame header (positions 0 to 7).
constexpr uint8_t kHeaderMin = 0x0F;
constexpr uint16_t kHeaderLength = 8;
}  // namespace

void FrameReceiver::deliverLine() {
  line_[lineLen_] = 0;
  const uint8_t length = lineLen_;
  lineLen_ = 0;
  if (lineSink_) lineSink_(std::string_view(line_, length));
}

// Drops the partial frame; a start byte at the failing position begins the next frame.
void FrameReceiver::discardFrame(uint8_t ch) {
  count_ = 0;
  sum_ = 0;
  if (ch == kFrameStartUnit) {
    frame_[0] = ch;
    count_ = 1;
    sum_ = ch;
  }
}

void FrameReceiver::completeFrame() {
  uint8_t* frame = frame_;
  const uint16_t length = length_;
  count_ = 0;
  sum_ = 0;
  lineLen_ = 0;
  // The next frame is assembled in the other buffer, so a consumer that feeds bytes again from
  // inside the dispatch does not overwrite the frame it is reading.
  frame_ = (frame_ == frames_[0]) ? frames_[1] : frames_[0];
  frame[length] = 0;
  if (frameSink_) frameSink_(std::span<uint8_t>(frame, length));
}

void FrameReceiver::FeedByte(uint8_t ch) {
  // A CR outside a frame ends a non-empty text line.
  if (ch == kCr && lineLen_ > 0 && count_ == 0) {
    deliverLine();
    return;
  }
  // Outside a frame printable bytes (0x20..0xFF) build the text line; control bytes never do.
  if (count_ == 0 && ch >= 0x20) line_[lineLen_++] = static_cast<char>(ch);
  // Long output is cut into lines of 251 characters.
  if (lineLen_ >= kMaxTextLine) deliverLine();

  if (count_ < kHeaderLength) {
    if (count_ == 0 && ch != kFrameStartUnit) return;
    if (ch < kHeaderMin) {
      // A control byte in the header: the pending line is complete, a partial frame is dropped;
      // only a start byte begins a new frame.
      if (lineLen_ > 0) deliverLine();
      count_ = 0;
      sum_ = 0;
      if (ch != kFrameStartUnit) return;
    }
  }

  frame_[count_++] = ch;
  sum_ = static_cast<uint8_t>(sum_ + ch);

  if (count_ == 6) {
    // The length is checked the moment it is known.
    const size_t length = decodeLengthCode(static_cast<uint16_t>(frame_[4] | (frame_[5] << 8)));
    if (length > kMaxFrameLength || length < kMinFrameLength) {
      ++badFrames_;
      discardFrame(ch);
      if (dropSink_) dropSink_(FrameDrop::Length, 0);
      return;
    }
    length_ = static_cast<uint16_t>(length);
    return;
  }
  if (count_ >= kMinFrameLength && count_ == length_) {
    if (ch == kFrameEnd && sum_ == 0) {
      completeFrame();
    } else {
      ++badFrames_;
      const size_t length = length_;
      discardFrame(ch);
      if (dropSink_) dropSink_(ch != kFrameEnd ? FrameDrop::EndByte : FrameDrop::Sum, length);
    }
  }
}

void FrameReceiver::feed(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  const uint8_t* const end = p + bytes.size();
  while (p < end) {
    // Past the header the length is known and checked; every byte before the frame's last one
    // only joins the frame and its sum (text lines are built outside frames only).
    if (count_ >= kHeaderLength && count_ + 1 < length_) {
      const size_t n = std::min<size_t>(static_cast<size_t>(end - p), static_cast<size_t>(length_ - 1 - count_));
      std::memcpy(frame_ + count_, p, n);
      uint8_t sum = sum_;
      for (size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + p[i]);
      sum_ = sum;
      count_ = static_cast<uint16_t>(count_ + n);
      p += n;
      continue;
    }
    FeedByte(*p++);
  }
}

}  // namespace vistrel
