/*
 * Checks conversion between the unit's 32-bit second count, which starts at 2000-01-01 00:00:00,
 * and civil time in both directions. Also covers the leap-year rule, which takes years counted
 * from 2000, and conversion from Unix time clamped at both ends. Ends with the compact file time
 * stamp text.
 */
#include "common/unit_time.h"

#include <gtest/gtest.h>

#include "common/format.h"

namespace vistrel {
namespace {

TEST(UnitTime, KnownDates) {
  struct Case {
    uint32_t unit;
    CivilTime civil;
  } cases[] = {
      {0, {2000, 1, 1, 0, 0, 0}},
      {3661, {2000, 1, 1, 1, 1, 1}},
      {59 * 86400, {2000, 2, 29, 0, 0, 0}},  // 2000 is leap
      {60 * 86400, {2000, 3, 1, 0, 0, 0}},
      {510502029, {2016, 3, 5, 14, 7, 9}},
      {0xFFFFFFFFu, {2136, 2, 7, 6, 28, 15}},  // last representable second
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unitTimeToCivil(c.unit), c.civil) << c.unit;
    EXPECT_EQ(civilToUnitTime(c.civil), c.unit) << c.unit;
  }
}

TEST(UnitTime, Year2100IsNotLeap) {
  const uint32_t feb28 = civilToUnitTime({2100, 2, 28, 12, 0, 0});
  EXPECT_EQ(unitTimeToCivil(feb28 + 86400), (CivilTime{2100, 3, 1, 12, 0, 0}));
  // Year offsets: 100 is 2100 and is not leap, while 0 (2000) and 104 (2104) are leap.
  EXPECT_FALSE(isUnitLeapYear(100));
  EXPECT_TRUE(isUnitLeapYear(0));
  EXPECT_TRUE(isUnitLeapYear(104));
}

TEST(UnitTime, EveryDayRoundTrips) {
  // Day 49707 is the last step; 49707 * 86400 + 12345 = 4294956345 still fits in 32 bits.
  for (uint32_t day = 0; day < 49710; day += 7) {
    const uint32_t t = day * 86400u + 12345u;
    EXPECT_EQ(civilToUnitTime(unitTimeToCivil(t)), t);
  }
}

TEST(UnitTime, UnixConversionAndFileStamp) {
  // 946684800 is the Unix time of 2000-01-01 00:00:00, so it maps to 0.
  EXPECT_EQ(unixToUnitTime(946684800), 0u);
  // Times before 2000 clamp to 0 rather than wrapping.
  EXPECT_EQ(unixToUnitTime(0), 0u);
  // One second past the 32-bit range clamps to the largest value.
  EXPECT_EQ(unixToUnitTime(946684800LL + 0x1'0000'0000LL), 0xFFFFFFFFu);
  EXPECT_EQ(fileTimeStamp({2016, 7, 5, 14, 30, 12}), "20160705_143012");
  EXPECT_EQ(strPrintf("%s-%d", "a", 7), "a-7");
  EXPECT_EQ(strPrintf("%s", std::string(1000, 'x').c_str()).size(), 1000u);
}

}  // namespace
}  // namespace vistrel
