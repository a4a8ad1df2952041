// Unit timestamps: seconds since 2000-01-01 00:00:00, no time zone, no leap seconds, years 2000 to
// 2136. The unit's calendar treats a year y (counted from 2000) as leap when y is divisible by 4 and
// y is not 100, so 2000 is leap and 2100 is not.
#pragma once

#include <cstdint>
#include <string>

namespace vistrel {

struct CivilTime {
  int year = 2000;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const CivilTime&) const = default;
};

CivilTime unitTimeToCivil(uint32_t unitTime);
// Inverse of unitTimeToCivil for dates 2000-01-01 to 2136-02-07 06:28:15; earlier dates give 0 and
// later ones 0xFFFFFFFF.
uint32_t civilToUnitTime(const CivilTime& t);
bool isUnitLeapYear(int yearSince2000);

// Seconds between 1970-01-01 and 2000-01-01.
inline constexpr int64_t kUnitEpochUnix = 946684800;
// A Unix time as a unit timestamp (clamped to the unit's range).
uint32_t unixToUnitTime(int64_t unixSeconds);

// "%04d%02d%02d_%02d%02d%02d", as used in the names of the files the program writes.
std::string fileTimeStamp(const CivilTime& t);

}  // namespace vistrel
