/*
 * Finds frames from the PC in a byte stream, one byte at a time, keeping the partial frame and its
 * running sum between feed calls. A valid frame becomes a Request for the handler; a broken one is
 * counted in dropped_ and discarded.
 */
#include "sim/request_reader.h"

namespace vistrel::sim {

std::string Request::commandText() const {
  // The first 32 payload bytes are the access field, so the command text is whatever follows.
  if (payload.size() <= 32) return {};
  return std::string(payload.begin() + 32, payload.end());
}

void RequestReader::feed(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) feedByte(b);
}

void RequestReader::restartWith(uint8_t ch) {
  if (count_ > 0) ++dropped_;
  count_ = 0;
  sum_ = 0;
  if (ch == kPcStart) {
    buf_[0] = ch;
    count_ = 1;
    sum_ = ch;
  }
}

void RequestReader::feedByte(uint8_t ch) {
  if (count_ == 0) {
    if (ch == kPcStart) restartWith(ch);
    return;
  }
  // In the header every byte is at least 0x0F; a smaller one ends the frame (a start byte there
  // begins a new one).
  if (count_ < 8 && ch < 0x0F) {
    restartWith(ch);
    return;
  }
  buf_[count_++] = ch;
  sum_ = static_cast<uint8_t>(sum_ + ch);
  if (count_ == 6) {
    length_ = lengthFromCode(static_cast<uint16_t>(buf_[4] | buf_[5] << 8));
    // At six bytes the length is known, and a length outside 14 to 1100 drops the frame. The
    // current byte is at least 0x0F here, so it never starts a new frame.
    if (length_ < kMinFrameLength || length_ > kMaxFrameLength) restartWith(ch);
    return;
  }
  if (count_ >= kMinFrameLength && count_ == length_) {
    if (ch != kFrameEnd || sum_ != 0) {
      restartWith(ch);
      return;
    }
    Request r;
    r.kind = static_cast<char>(buf_[kOffKind]);
    r.subkind = static_cast<char>(buf_[kOffSubkind]);
    r.requestId = static_cast<uint16_t>(buf_[kOffRequestId] | buf_[kOffRequestId + 1] << 8);
    r.payload.assign(buf_.begin() + kOffPayload, buf_.begin() + static_cast<long>(length_) - 2);
    count_ = 0;
    sum_ = 0;
    ++accepted_;
    if (handler_) handler_(r);
  }
}

}  // namespace vistrel::sim
