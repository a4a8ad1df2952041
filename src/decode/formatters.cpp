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

void appendDigits(ShortText& t, uint64_t v, unsigned base, bool negative, unsigned width, bool zeroPad) {
  char digits[24];
  unsigned n = 0;
  do {
    const unsigned d = static_cast<unsigned>(v % base);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    v /= base;
  } while (v != 0);
  const unsigned used = n + (negative ? 1 : 0);
  const unsigned pad = width > used ? width - used : 0;
  char out[96];
  unsigned k = 0;
  if (!zeroPad)
    for (unsigned i = 0; i < pad && k < sizeof out; ++i) out[k++] = ' ';
  if (negative) out[k++] = '-';
  if (zeroPad)
    for (unsigned i = 0; i < pad && k < sizeof out; ++i) out[k++] = '0';
  while (n > 0 && k < sizeof out) out[k++] = digits[--n];
  t.append(std::string_view(out, k));
}

// printf for the conversions the display texts use (%d %u %X with '0' flag, width and l/ll, %s and
// %c without width, %%), without the cost of the C library's stream machinery. Returns false for
// anything else, and the caller then formats with vsnprintf.
bool quickFormat(ShortText& t, const char* fmt, va_list args) {
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      const char* run = p;
      while (p[1] && p[1] != '%') ++p;
      t.append(std::string_view(run, static_cast<size_t>(p - run + 1)));
      continue;
    }
    ++p;
    if (*p == '%') {
      t.append("%");
      continue;
    }
    bool zeroPad = false;
    if (*p == '0') {
      zeroPad = true;
      ++p;
    }
    unsigned width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<unsigned>(*p++ - '0');
    if (width > 64) return false;
    int longs = 0;
    while (*p == 'l') {
      ++longs;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i': {
        const long long v = longs >= 2 ? va_arg(args, long long) : longs == 1 ? va_arg(args, long) : va_arg(args, int);
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        appendDigits(t, magnitude, 10, v < 0, width, zeroPad);
        break;
      }
      case 'u':
      case 'X': {
        const unsigned long long v = longs >= 2   ? va_arg(args, unsigned long long)
                                     : longs == 1 ? va_arg(args, unsigned long)
                                                  : va_arg(args, unsigned);
        appendDigits(t, v, *p == 'u' ? 10 : 16, false, width, zeroPad);
        break;
      }
      case 's': {
        if (width || zeroPad || longs) return false;
        const char* text = va_arg(args, const char*);
        if (!text) return false;
        t.append(text);
        break;
      }
      case 'c': {
        if (width || zeroPad || longs) return false;
        const char c = static_cast<char>(va_arg(args, int));
        t.append(std::string_view(&c, 1));
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

ShortText vtextf(const char* fmt, va_list args) {
  ShortText t;
  va_list quick;
  va_copy(quick, args);
  const bool done = quickFormat(t, fmt, quick);
  va_end(quick);
  if (done) return t;
  t.size = 0;
  const int n = std::vsnprintf(t.data, ShortText::kCapacity, fmt, args);
  if (n < 0) t.size = 0;
  else t.size = static_cast<size_t>(n) < ShortText::kCapacity ? static_cast<size_t>(n) : ShortText::kCapacity - 1;
  t.data[t.size] = '\0';
  return t;
}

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
