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

// Digits written straight into a text: the display's default time, date, duration and count forms
// run several times for every status frame and event, and printf's format parsing was most of
// their cost. Each writer gives exactly the text of the printf format named beside it.
struct DigitWriter {
  char buf[48];
  size_t n = 0;

  // "%u" / "%llu"
  DigitWriter& number(uint64_t v) {
    char digits[20];
    size_t k = 0;
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (k > 0) buf[n++] = digits[--k];
    return *this;
  }
  // "%02u" of a value below 100
  DigitWriter& two(uint64_t v) {
    buf[n++] = static_cast<char>('0' + v / 10);
    buf[n++] = static_cast<char>('0' + v % 10);
    return *this;
  }
  // "%03u" of a value below 1000
  DigitWriter& three(unsigned v) {
    buf[n++] = static_cast<char>('0' + v / 100);
    return two(v % 100);
  }
  DigitWriter& put(char c) {
    buf[n++] = c;
    return *this;
  }
  ShortText text() const {
    ShortText t;
    t.append(std::string_view(buf, n));
    return t;
  }
};

bool isFormat(const char* fmt, const char* known) { return fmt == known || std::strcmp(fmt, known) == 0; }

}  // namespace

ShortText formatTimeText(uint32_t timestamp, const char* fmt) {
  const uint32_t secondOfDay = timestamp % 86400;
  if (isFormat(fmt, kTimeFormat))
    return DigitWriter()
        .number(secondOfDay / 3600)
        .put(':')
        .two(secondOfDay / 60 % 60)
        .put('.')
        .two(secondOfDay % 60)
        .text();
  return threeInts(fmt, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                   static_cast<int>(secondOfDay % 60));
}

std::string FormatTime(uint32_t timestamp, const char* fmt) { return formatTimeText(timestamp, fmt).str(); }

ShortText formatDateText(uint32_t timestamp, const char* fmt) {
  const CivilTime t = civilDay(timestamp);
  // The default format writes the century as "20"; from 2100 on the year is written whole.
  if (isFormat(fmt, kDateFormat)) {
    DigitWriter w;
    if (t.year >= 2100)
      w.number(static_cast<unsigned>(t.year));
    else
      w.put('2').put('0').two(static_cast<unsigned>(t.year - 2000));
    return w.put('-').two(static_cast<unsigned>(t.month)).put('-').two(static_cast<unsigned>(t.day)).text();
  }
  return threeInts(fmt, t.year - 2000, t.month, t.day);
}

std::string FormatDate(uint32_t timestamp, const char* fmt) { return formatDateText(timestamp, fmt).str(); }

ShortText formatDurationText(int64_t seconds) {
  const long long s = seconds;
  // "%lldd%02lldh%02lldm%02llds" from a day on, "%lldh%02lldm%02llds" from an hour, "%lldm%02llds"
  // from a minute, else "%llds".
  if (s >= 0) {
    const auto v = static_cast<uint64_t>(s);
    DigitWriter w;
    if (v >= 86400)
      w.number(v / 86400).put('d').two(v % 86400 / 3600).put('h').two(v % 3600 / 60).put('m').two(v % 60).put('s');
    else if (v >= 3600)
      w.number(v / 3600).put('h').two(v % 3600 / 60).put('m').two(v % 60).put('s');
    else if (v >= 60)
      w.number(v / 60).put('m').two(v % 60).put('s');
    else
      w.number(v).put('s');
    return w.text();
  }
  return textf("%llds", s);  // a negative count: below a minute
}

std::string FormatDuration(int64_t seconds) { return formatDurationText(seconds).str(); }

int FormatFixed7(int32_t value, char* out, size_t size) {
  if (size == 0) return 0;
  const int64_t v = value;
  const uint64_t magnitude = static_cast<uint64_t>(v < 0 ? -v : v);
  // "%s%llu.%07llu" of the sign, the whole part and the seven digits of the rest.
  DigitWriter w;
  if (v < 0) w.put('-');
  w.number(magnitude / 10000000u).put('.');
  const auto rest = static_cast<unsigned>(magnitude % 10000000u);
  w.three(rest / 10000).two(rest / 100 % 100).two(rest % 100);
  const size_t n = w.n < size ? w.n : size - 1;
  std::memcpy(out, w.buf, n);
  out[n] = '\0';
  return static_cast<int>(n);
}

std::string FormatFixed7(int32_t value) {
  char buf[24];
  const int n = FormatFixed7(value, buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(n));
}

ShortText formatByteCountText(uint32_t count) {
  DigitWriter w;
  if (count < 1000)
    w.number(count);  // "%ub"
  else if (count < 1000000)
    w.number(count / 1000).put('k').three(count % 1000);  // "%uk%03ub"
  else
    w.number(count / 1000000).put('M').three(count / 1000 % 1000).put('k').three(count % 1000);  // "%uM%03uk%03ub"
  return w.put('b').text();
}

std::string FormatByteCount(uint32_t count) { return formatByteCountText(count).str(); }

ShortText formatGroupedText(uint32_t count) {
  DigitWriter w;
  if (count < 1000)
    w.number(count);  // "%u"
  else if (count < 1000000)
    w.number(count / 1000).put(' ').three(count % 1000);  // "%u %03u"
  else
    w.number(count / 1000000).put(' ').three(count / 1000 % 1000).put(' ').three(count % 1000);  // "%u %03u %03u"
  return w.text();
}

std::string FormatGrouped(uint32_t count) { return formatGroupedText(count).str(); }

}  // namespace vistrel
