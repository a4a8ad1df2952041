// The in-place formatter of the display texts gives what the C library gives, for the conversions
// it formats itself and for those it leaves to vsnprintf, and never writes past its capacity.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/format.h"

namespace vistrel {
namespace {

TEST(Formatters, TextfMatchesTheCLibrary) {
  auto c = [](const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf);
  };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  for (int v : {0, 7, -7, 42, -42, 999, 100000, INT32_MAX, INT32_MIN}) {
    for (const char* fmt : {"%d", "%05d", "%2d", "x%dy%%", "%02d:%02d"}) {
      SCOPED_TRACE(fmt);
      EXPECT_EQ(textf(fmt, v, v).str(), c(fmt, v, v)) << v;
    }
  }
  for (unsigned v : {0u, 10u, 0xABCu, 0xFFFFFFFFu}) {
    for (const char* fmt : {"%u", "%08X", "%X", "%03u"}) {
      SCOPED_TRACE(fmt);
      EXPECT_EQ(textf(fmt, v).str(), c(fmt, v)) << v;
    }
  }
#pragma GCC diagnostic pop
  EXPECT_EQ(textf("%lldd%02lldh", 12LL, -3LL).str(), "12d-3h");
  EXPECT_EQ(textf("%s-%c|", "ab", 'Z').str(), "ab-Z|");
  EXPECT_EQ(textf("%.3s|%-4d|%+d", "abcdef", 5, 6).str(), "abc|5   |+6");  // left to the C library
  EXPECT_EQ(textf("%c", 0).size, 1u);
  EXPECT_EQ(textf("%0100d", 1).size, 100u);
  EXPECT_EQ(textf("%s%s", std::string(100, 'a').c_str(), std::string(100, 'b').c_str()).size, ShortText::kCapacity - 1);
}

// formatInto is snprintf: the same text, the same return value, cut at the buffer as snprintf
// cuts it, for the conversions it formats itself (%.*s among them) and for those it leaves.
TEST(Formatters, FormatIntoMatchesSnprintfAtEveryBufferSize) {
  const std::string event = "* 14:07.09  2016-03-05 :EVENT: Zmiana poziomu paliwa";
  for (size_t size : {size_t{0}, size_t{1}, size_t{5}, event.size(), event.size() + 1, size_t{200}}) {
    SCOPED_TRACE(size);
    char mine[256], theirs[256];
    std::memset(mine, 'x', sizeof mine);
    std::memset(theirs, 'x', sizeof theirs);
    EXPECT_EQ(formatInto(mine, size, "* %s  %s :EVENT: %s", "14:07.09", "2016-03-05", "Zmiana poziomu paliwa"),
              std::snprintf(theirs, size, "* %s  %s :EVENT: %s", "14:07.09", "2016-03-05", "Zmiana poziomu paliwa"));
    EXPECT_EQ(std::string(mine, sizeof mine), std::string(theirs, sizeof theirs));
    std::memset(mine, 'x', sizeof mine);
    std::memset(theirs, 'x', sizeof theirs);
    EXPECT_EQ(formatInto(mine, size, "<%.*s|%.*s|%5.2f>", 3, "abcdef", 9, "ab", 1.5),
              std::snprintf(theirs, size, "<%.*s|%.*s|%5.2f>", 3, "abcdef", 9, "ab", 1.5));
    EXPECT_EQ(std::string(mine, sizeof mine), std::string(theirs, sizeof theirs));
  }
  char buf[32];
  EXPECT_EQ(formatInto(buf, sizeof buf, "[%.*s]", 0, ""), 2);
  EXPECT_STREQ(buf, "[]");
  EXPECT_EQ(formatInto(buf, sizeof buf, "%.*s%c%d", 2, "xyz", 'Q', -12), 6);
  EXPECT_STREQ(buf, "xyQ-12");
  EXPECT_EQ(textf("%.*s", 4, "abcdefgh").str(), "abcd");
}

TEST(Formatters, StrPrintfGivesTextsOfAnyLength) {
  EXPECT_EQ(strPrintf("%s:%d", "a", 7), "a:7");
  const std::string longText(1000, 'x');
  EXPECT_EQ(strPrintf("<%s>", longText.c_str()), "<" + longText + ">");
}

}  // namespace
}  // namespace vistrel
