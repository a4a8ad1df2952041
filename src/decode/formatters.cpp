#include "decode/formatters.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/unit_time.h"

namespace vistrel {

ShortText& ShortText::append(std::string_view text) {
  const size_t room = kCapacity - 1 - size;
  const size_t n = text.size() < room ? text.size() : room;
  std::memcpy(data + size, text.data(), n);
  size += n;
  data[size] = '\0';
  return *this;
}

namespace {

ShortText vtextf(const char* fmt, va_list args) {
  ShortText t;
  const int n = std::vsnprintf(t.data, ShortText::kCapacity, fmt, args);
  if (n < 0) t.size = 0;
  else t.size = static_cast<size_t>(n) < ShortText::kCapacity ? static_cast<size_t>(n) : ShortText::kCapacity - 1;
  t.data[t.size] = '\0';
  return t;
}

// The same as vtextf for the caller-given time and date formats (three ints).
ShortText threeInts(const char* fmt, int a, int b, int c) {
  ShortText t;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(t.data, ShortText::kCapacity, fmt, a, b, c);
#pragma GCC diagnostic pop
  if (n < 0) t.size = 0;
  else t.size = static_cast<size_t>(n) < ShortText::kCapacity ? static_cast<size_t>(n) : ShortText::kCapacity - 1;
  t.data[t.size] = '\0';
  return t;
}

}  // namespace

ShortText textf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  ShortText t = vtextf(fmt, args);
  va_end(args);
  return t;
}

ShortText formatTimeText(uint32_t timestamp, const char* fmt) {
  const uint32_t secondOfDay = timestamp % 86400;
  return threeInts(fmt, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                   static_cast<int>(secondOfDay % 60));
}

std::string FormatTime(uint32_t timestamp, const char* fmt) { return formatTimeText(timestamp, fmt).str(); }

ShortText formatDateText(uint32_t timestamp, const char* fmt) {
  const CivilTime t = unitTimeToCivil(timestamp);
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
