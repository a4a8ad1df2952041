/*
 * Converts between unit timestamps and calendar fields by walking year by year, then month by
 * month, from 2000, using the unit's own leap rule. Unix times are shifted into the unit range
 * with clamping, and file name stamps are formatted from calendar fields.
 */
#include "common/unit_time.h"

#include "common/format.h"

namespace vistrel {
namespace {

// February has 28 days here; daysInMonth adds the leap day.
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int daysInYear(int y) { return isUnitLeapYear(y) ? 366 : 365; }
int daysInMonth(int y, int m0) { return (m0 == 1 && isUnitLeapYear(y)) ? 29 : kDaysInMonth[m0]; }

}  // namespace

// y counts from 2000. Within the range, up to y = 136, the only year divisible by 4 that this
// excludes is y = 100.
bool isUnitLeapYear(int y) { return y % 4 == 0 && y != 100; }

CivilTime unitTimeToCivil(uint32_t unitTime) {
  CivilTime t;
  uint32_t days = unitTime / 86400;
  const uint32_t rest = unitTime % 86400;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  int y = 0;
  // Example: 31622400 seconds is 366 days. Year 0 has 366 days, so y becomes 1 with 0 days left,
  // which gives the first day of 2001 at 00:00:00.
  while (days >= static_cast<uint32_t>(daysInYear(y))) {
    days -= static_cast<uint32_t>(daysInYear(y));
    ++y;
  }
  int m = 0;
  while (days >= static_cast<uint32_t>(daysInMonth(y, m))) {
    days -= static_cast<uint32_t>(daysInMonth(y, m));
    ++m;
  }
  t.year = 2000 + y;
  t.month = m + 1;
  t.day = static_cast<int>(days) + 1;
  return t;
}

uint32_t civilToUnitTime(const CivilTime& t) {
  const int y = t.year - 2000;
  if (y < 0) return 0;
  int64_t days = 0;
  for (int k = 0; k < y; ++k) days += daysInYear(k);
  // m < 12 stops a month above 12 from reading past kDaysInMonth. Day and time fields are not
  // range-checked, and a total that ends up negative clamps to 0.
  for (int m = 0; m < t.month - 1 && m < 12; ++m) days += daysInMonth(y, m);
  days += t.day - 1;
  // days is 64-bit, so this sum cannot overflow before the clamp to 0xFFFFFFFF.
  const int64_t secs = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  if (secs < 0) return 0;
  if (secs > 0xFFFFFFFFLL) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(secs);
}

uint32_t unixToUnitTime(int64_t unixSeconds) {
  // Example: 946684800 gives 0, and anything earlier also gives 0.
  const int64_t v = unixSeconds - kUnitEpochUnix;
  if (v < 0) return 0;
  if (v > 0xFFFFFFFFLL) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(v);
}

// Widths are minimums, so a field outside its range, such as a year past 9999, makes the stamp
// longer instead of being cut.
std::string fileTimeStamp(const CivilTime& t) {
  return strPrintf("%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace vistrel
