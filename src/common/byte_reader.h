// A bounds-checked little-endian reader over one payload. Decoders read every field through it:
// a read past the end yields 0 and marks the reader failed, so a short payload can never be read
// beyond its last byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vistrel {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes, size_t pos = 0) : bytes_(bytes), pos_(pos) {}

  size_t pos() const { return pos_; }
  size_t size() const { return bytes_.size(); }
  size_t remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
  bool has(size_t n) const { return n <= remaining(); }
  bool failed() const { return failed_; }
  void seek(size_t pos) { pos_ = pos; }
  void skip(size_t n) {
    if (!has(n)) failed_ = true;
    pos_ += n;
  }

  uint8_t u8() { return has(1) ? bytes_[pos_++] : fail(1); }
  uint16_t u16le() {
    if (!has(2)) return fail(2);
    const uint16_t v = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t u24le() {
    if (!has(3)) return fail(3);
    const uint32_t v = bytes_[pos_] | bytes_[pos_ + 1] << 8 | static_cast<uint32_t>(bytes_[pos_ + 2]) << 16;
    pos_ += 3;
    return v;
  }
  uint32_t u32le() {
    if (!has(4)) return fail(4);
    const uint32_t v = bytes_[pos_] | bytes_[pos_ + 1] << 8 | static_cast<uint32_t>(bytes_[pos_ + 2]) << 16 |
                       static_cast<uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  int32_t s32le() { return static_cast<int32_t>(u32le()); }
  int16_t s16le() { return static_cast<int16_t>(u16le()); }

  // Byte at an absolute offset, 0 when outside the payload (does not move the position).
  uint8_t at(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
  std::span<const uint8_t> rest() const { return pos_ < bytes_.size() ? bytes_.subspan(pos_) : std::span<const uint8_t>(); }

 private:
  uint8_t fail(size_t n) {
    failed_ = true;
    pos_ += n;
    return 0;
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Free readers at an absolute offset; 0 outside the span.
inline uint8_t readU8(std::span<const uint8_t> b, size_t off) { return off < b.size() ? b[off] : 0; }
inline uint16_t readU16le(std::span<const uint8_t> b, size_t off) {
  return off + 2 <= b.size() ? static_cast<uint16_t>(b[off] | b[off + 1] << 8) : 0;
}
inline uint32_t readU32le(std::span<const uint8_t> b, size_t off) {
  return off + 4 <= b.size() ? (b[off] | b[off + 1] << 8 | static_cast<uint32_t>(b[off + 2]) << 16 |
                                static_cast<uint32_t>(b[off + 3]) << 24)
                             : 0;
}

}  // namespace vistrel
