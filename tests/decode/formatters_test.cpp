// The time, date, duration, coordinate and count texts are written digit by digit for speed; each
// must give exactly what its printf format gives, at every boundary of its forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/unit_time.h"
#include "decode/formatters.h"

namespace vistrel {
namespace {

// printf into a std::string: the reference every text is compared with.
template <typename... Args>
std::string printed(const char* fmt, Args... args) {
  // 128 bytes is more than any text these tests print, so the reference is never cut short and
  // cannot hide a mismatch.
  char buf[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The format is a parameter rather than a literal, so the nonliteral-format warning is silenced
  // for this one call. Each caller must pass arguments that match its own conversions.
  std::snprintf(buf, sizeof buf, fmt, args...);
#pragma GCC diagnostic pop
  return buf;
}

// Each timestamp is checked against the printf forms. This covers the unpadded hour and the date's
// switch to a full four-digit year from 2100 on.
TEST(Formatters, TimeAndDateMatchTheirFormatsOverTheUnitsWholeRange) {
  const uint32_t timestamps[] = {0,           1,           59,          60,          3599,
                                 3600,        86399,       86400,       946684799u,  951782400u,
                                 0x7FFFFFFFu, 3155673599u, 3155673600u, 3155760000u, 4294967295u};
  for (uint32_t t : timestamps) {
    SCOPED_TRACE(t);
    // Only the time of day is shown. For example, 86399 gives "23:59.59", and 86400 wraps round to
    // "0:00.00".
    const uint32_t second = t % 86400;
    EXPECT_EQ(formatTimeText(t).str(), printed("%d:%02d.%02d", second / 3600, second / 60 % 60, second % 60));
    const CivilTime c = unitTimeToCivil(t);
    // A year below 2100 is written as "20" followed by two digits of the year minus 2000. From
    // 2100 on, the full year is written, so the listed timestamps land on both sides of the
    // switch.
    const std::string date = c.year >= 2100 ? printed("%d-%02d-%02d", c.year, c.month, c.day)
                                            : printed("20%02d-%02d-%02d", c.year - 2000, c.month, c.day);
    EXPECT_EQ(formatDateText(t).str(), date);
    // Another format is still honoured: it is given to printf.
    EXPECT_EQ(formatTimeText(t, "%02d%02d%02d").str(),
              printed("%02d%02d%02d", second / 3600, second / 60 % 60, second % 60));
    // A custom date format receives the year minus 2000, so 2016 is passed as 16.
    EXPECT_EQ(formatDateText(t, "%02d/%02d/%02d").str(), printed("%02d/%02d/%02d", c.year - 2000, c.month, c.day));
  }
  // A date round-tripped through civilToUnitTime pins the four-digit form at its first year.
  EXPECT_EQ(formatDateText(civilToUnitTime({2100, 3, 1, 0, 0, 0})).str(), "2100-03-01");
  // FormatTime returns a std::string directly. Hour 4 stays unpadded, while minutes and seconds
  // take two digits each.
  EXPECT_EQ(FormatTime(civilToUnitTime({2016, 3, 5, 4, 7, 9})), "4:07.09");
}

TEST(Formatters, DurationsMatchTheirFormatAtEveryBoundary) {
  // The list includes a value past 32 bits and some negatives. A negative value is below every
  // threshold, so it takes the plain seconds form: -86400 gives "-86400s".
  const int64_t values[] = {0, 1, 59, 60, 61, 3599, 3600, 3661, 86399, 86400, 90061, 4294967295LL, -1, -59, -86400};
  for (int64_t v : values) {
    SCOPED_TRACE(v);
    const long long s = v;
    std::string expected;
    // The largest unit present is unpadded and every smaller unit takes two digits. For example,
    // 90061 gives "1d01h01m01s" and 3661 gives "1h01m01s".
    if (s >= 86400)
      expected = printed("%lldd%02lldh%02lldm%02llds", s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60);
    else if (s >= 3600)
      expected = printed("%lldh%02lldm%02llds", s / 3600, s % 3600 / 60, s % 60);
    else if (s >= 60)
      expected = printed("%lldm%02llds", s / 60, s % 60);
    else
      expected = printed("%llds", s);
    EXPECT_EQ(formatDurationText(v).str(), expected);
  }
}

TEST(Formatters, CountsMatchTheirFormatsAtEveryBoundary) {
  const uint32_t values[] = {0, 7, 999, 1000, 1001, 12005, 999999, 1000000, 1002003, 4294967295u};
  for (uint32_t v : values) {
    SCOPED_TRACE(v);
    // Thousands and millions are split into zero-padded groups. For example, 1001 gives "1k001b"
    // and 4294967295 gives "4294M967k295b".
    const std::string bytes = v < 1000      ? printed("%ub", v)
                              : v < 1000000 ? printed("%uk%03ub", v / 1000, v % 1000)
                                            : printed("%uM%03uk%03ub", v / 1000000, v / 1000 % 1000, v % 1000);
    EXPECT_EQ(formatByteCountText(v).str(), bytes);
    // The grouped form uses the same groups joined by spaces, so 1002003 gives "1 002 003" and 999
    // stays "999".
    const std::string grouped = v < 1000      ? printed("%u", v)
                                : v < 1000000 ? printed("%u %03u", v / 1000, v % 1000)
                                              : printed("%u %03u %03u", v / 1000000, v / 1000 % 1000, v % 1000);
    EXPECT_EQ(formatGroupedText(v).str(), grouped);
  }
}

TEST(Formatters, CoordinatesMatchTheirFormatAndAreCutAtTheBuffer) {
  const int32_t values[] = {0, 1, -1, 9999999, 10000000, -10000000, 521234567, -521234567, INT32_MAX, INT32_MIN};
  for (int32_t v : values) {
    SCOPED_TRACE(v);
    const long long wide = v;
    // The widened value is negated rather than the int32_t, so INT32_MIN does not overflow; it
    // gives "-214.7483648".
    const unsigned long long magnitude = static_cast<unsigned long long>(wide < 0 ? -wide : wide);
    const std::string expected =
        printed("%s%llu.%07llu", wide < 0 ? "-" : "", magnitude / 10000000, magnitude % 10000000);
    EXPECT_EQ(FormatFixed7(v), expected);
    // A buffer too small holds the text's beginning and a terminating zero, as snprintf leaves it.
    for (size_t size : {size_t{1}, size_t{3}, expected.size(), expected.size() + 1}) {
      char buf[32];
      // The 'x' filler lets the check after the terminator catch any byte written beyond it.
      std::memset(buf, 'x', sizeof buf);
      const int n = FormatFixed7(v, buf, size);
      // size is at least 1 in this loop, so size - 1 never wraps.
      const size_t kept = std::min(expected.size(), size - 1);
      EXPECT_EQ(n, static_cast<int>(kept)) << size;
      EXPECT_EQ(std::string(buf, kept), expected.substr(0, kept)) << size;
      EXPECT_EQ(buf[kept], '\0') << size;
      // kept + 1 is at most the text's length plus one, which is well inside the 32-byte buffer.
      EXPECT_EQ(buf[kept + 1], 'x') << "written past the text, size " << size;
    }
  }
  char untouched = 'x';
  // A zero size must write nothing and report zero characters.
  EXPECT_EQ(FormatFixed7(5, &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
}

}  // namespace
}  // namespace vistrel
