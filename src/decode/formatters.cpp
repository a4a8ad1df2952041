#include "decode/formatters.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/unit_time.h"

namespace vistrel {

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The caller-given time and date formats (three ints).
ShortText threeInts(const char* fmt, int a, int b, int c) { return textf(fmt, a, b, c); }
#pragma GCC diagnostic pop

// The civil date of a day number; the last two days asked for are kept, as every status frame
// asks for the same few days again.
CivilTime civilDay(uint32_t timestamp) {
  struct Entry {
    uint32_t day = 0xFFFFFFFFu;
    CivilTime date;
  };
  thread_local Entry cache[2];
  thread_local unsigned next = 0;
  const uint32_t day = timestamp / 86400;
  for (const Entry& e : cache)
    if (e.day == day) return e.date;
  Entry& e = cache[next];
  next ^= 1;
  e.day = day;
  e.date = unitTimeToCivil(day * 86400);
  return e.date;
}

}  // namespace

ShortText formatTimeText(uint32_t timestamp, const char* fmt) {
  const uint32_t secondOfDay = timestamp % 86400;
  return threeInts(fmt, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                   static_cast<int>(secondOfDay % 60));
}

std::string FormatTime(uint32_t timestamp, const char* fmt) { return formatTimeText(timestamp, fmt).str(); }

ShortText formatDateText(uint32_t timestamp, const char* fmt) {
  const CivilTime t = civilDay(timestamp);
  // The default format writes the century as "20"; from 2100 on the year is written whole.
  if (t.year >= 2100 && std::strcmp(fmt, kDateFormat) == 0) return threeInts("%d-%02d-%02d", t.year, t.month, t.day);
  return threeInts(fmt, t.year - 2000, t.month, t.day);
}

std::string FormatDate(uint32_t timestamp, const char* fmt) { return formatDateText(timestamp, fmt).str(); }

ShortText formatDurationText(int64_t seconds) {
  const long long s = seconds;
  if (s >= 86400) return textf("%lldd%02lldh%02lldm%02llds", s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60);
  if (s >= 3600) return textf("%lldh%02lldm%02llds", s / 3600, s % 3600 / 60, s % 60);
  if (s >= 60) return textf("%lldm%02llds", s / 60, s % 60);
  return textf("%llds", s);
}

std::string FormatDuration(int64_t seconds) { return formatDurationText(seconds).str(); }

int FormatFixed7(int32_t value, char* out, size_t size) {
  if (size == 0) return 0;
  const int64_t v = value;
  const uint64_t magnitude = static_cast<uint64_t>(v < 0 ? -v : v);
  const int n = std::snprintf(out, size, "%s%llu.%07llu", v < 0 ? "-" : "",
                              static_cast<unsigned long long>(magnitude / 10000000u),
                              static_cast<unsigned long long>(magnitude % 10000000u));
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return static_cast<size_t>(n) < size ? n : static_cast<int>(size - 1);
}

std::string FormatFixed7(int32_t value) {
  char buf[24];
  const int n = FormatFixed7(value, buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(n));
}

ShortText formatByteCountText(uint32_t count) {
  if (count < 1000) return textf("%ub", count);
  if (count < 1000000) return textf("%uk%03ub", count / 1000, count % 1000);
  return textf("%uM%03uk%03ub", count / 1000000, count / 1000 % 1000, count % 1000);
}

std::string FormatByteCount(uint32_t count) { return formatByteCountText(count).str(); }

ShortText formatGroupedText(uint32_t count) {
  if (count < 1000) return textf("%u", count);
  if (count < 1000000) return textf("%u %03u", count / 1000, count % 1000);
  return textf("%u %03u %03u", count / 1000000, count / 1000 % 1000, count % 1000);
}

std::string FormatGrouped(uint32_t count) { return formatGroupedText(count).str(); }

}  // namespace vistrel
