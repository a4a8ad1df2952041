// A bounds-checked little-endian reader over one payload. Decoders read every field through it:
// a read past the end yields 0 and marks the reader failed, so a short payload can never be read
// beyond its last byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
  uint16_t u16le() { return static_cast<uint16_t>(field(2)); }
  uint32_t u24le() { return field(3); }
  uint32_t u32le() { return field(4); }
  int32_t s32le() { return static_cast<int32_t>(u32le()); }
  int16_t s16le() { return static_cast<int16_t>(u16le()); }

  // Byte at an absolute offset, 0 when outside the payload (does not move the position).
  uint8_t at(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
  std::span<const uint8_t> rest() const {
    return pos_ < bytes_.size() ? bytes_.subspan(pos_) : std::span<const uint8_t>();
  }

 private:
  uint32_t field(size_t n);
  uint8_t fail(size_t n) {
    failed_ = true;
    pos_ += n;
    return 0;
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Free readers at an absolute offset. A field of `size` bytes (1 to 4), or nothing when any of its
// bytes lies outside the span; every other reader of a field at an offset is built on it.
inline std::optional<uint32_t> readFieldLe(std::span<const uint8_t> b, size_t off, size_t size) {
  if (size == 0 || size > 4 || off > b.size() || b.size() - off < size) return std::nullopt;
  uint32_t v = 0;
  for (size_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(b[off + i]) << (8 * i);
  return v;
}
// 0 outside the span.
inline uint8_t readU8(std::span<const uint8_t> b, size_t off) { return off < b.size() ? b[off] : 0; }
inline uint16_t readU16le(std::span<const uint8_t> b, size_t off) {
  return static_cast<uint16_t>(readFieldLe(b, off, 2).value_or(0));
}
inline uint32_t readU24le(std::span<const uint8_t> b, size_t off) { return readFieldLe(b, off, 3).value_or(0); }
inline uint32_t readU32le(std::span<const uint8_t> b, size_t off) { return readFieldLe(b, off, 4).value_or(0); }

inline uint32_t ByteReader::field(size_t n) {
  const std::optional<uint32_t> v = pos_ <= bytes_.size() ? readFieldLe(bytes_, pos_, n) : std::nullopt;
  if (!v) return fail(n);
  pos_ += n;
  return *v;
}

}  // namespace vistrel
