// The one little-endian field reader and the readers built on it: values, and nothing read past
// the end of a payload whatever the offset and size.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "common/byte_reader.h"

namespace vistrel {
namespace {

constexpr std::array<uint8_t, 5> kBytes = {0x01, 0x02, 0x03, 0x04, 0xFF};

TEST(ByteReader, FieldsAreLittleEndianAndAbsentWhenAnyByteIsMissing) {
  const struct {
    size_t offset, size;
    std::optional<uint32_t> value;
  } cases[] = {
      {0, 1, 0x01},         {0, 2, 0x0201},
      {0, 3, 0x030201},     {0, 4, 0x04030201},
      {1, 4, 0xFF040302},   {4, 1, 0xFF},
      {4, 2, std::nullopt}, {5, 1, std::nullopt},
      {2, 4, std::nullopt}, {0, 0, std::nullopt},
      {0, 5, std::nullopt}, {std::numeric_limits<size_t>::max(), 2, std::nullopt},  // an offset that would wrap around
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readFieldLe(kBytes, c.offset, c.size), c.value) << c.offset << "+" << c.size;
  }
  EXPECT_EQ(readU16le(kBytes, 3), 0xFF04);
  EXPECT_EQ(readU16le(kBytes, 4), 0);
  EXPECT_EQ(readU24le(kBytes, 2), 0xFF0403u);
  EXPECT_EQ(readU32le(kBytes, 2), 0u);
  EXPECT_EQ(readU8(kBytes, 5), 0);
}

TEST(ByteReader, ASequentialReadPastTheEndYieldsZeroAndMarksTheReaderFailed) {
  ByteReader r(kBytes);
  EXPECT_EQ(r.u16le(), 0x0201);
  EXPECT_EQ(r.u24le(), 0xFF0403u);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(r.u8(), 0);
  EXPECT_TRUE(r.failed());
  ByteReader s(kBytes, 3);
  EXPECT_EQ(s.u32le(), 0u);
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(s.u16le(), 0) << "a reader past its end stays there";
  EXPECT_EQ(ByteReader(kBytes, 1).s32le(), static_cast<int32_t>(0xFF040302));
}

}  // namespace
}  // namespace vistrel
