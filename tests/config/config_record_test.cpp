/*
 * Checks that the key table lays each key's bytes end to end over the whole record image, and that
 * a record's fields can be set and read by key name.
 */
#include "config/config_record.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

TEST(ConfigRecord, KeysTileTheImageWithoutGapsOrOverlaps) {
  size_t next = 0;
  for (const ConfigKeyDef& k : kConfigKeys) {
    // Each key must start exactly where the one before it ended, so any gap or overlap fails here
    // and names the key.
    EXPECT_EQ(k.offset, next) << k.name;
    next = k.offset + k.size;
  }
  EXPECT_EQ(next, kConfigRecordSize);
}

TEST(ConfigRecord, FieldsByKey) {
  ConfigRecord r;
  r.setValue("LICF", 0x1234);
  // LICF starts at offset 79 and is stored low byte first, so 0x1234 puts 0x34 at 79 and 0x12 at
  // 80.
  EXPECT_EQ(r.bytes[79], 0x34);
  EXPECT_EQ(r.bytes[80], 0x12);
  EXPECT_EQ(r.value("LICF"), 0x1234u);
  r.field("CARI")[0] = 0x0A;
  EXPECT_EQ(r.bytes[60], 0x0A);
  EXPECT_EQ(r.field("GAFR").size(), 4u);
  EXPECT_EQ(findConfigKey("TSWX"), nullptr);
  EXPECT_EQ(r.value("TSWX"), 0u);
}

}  // namespace
}  // namespace vistrel
