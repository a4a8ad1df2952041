#include "common/format.h"

#include <cstdio>
#include <cstring>

namespace vistrel {

std::string strVPrintf(const char* fmt, va_list args) {
  char small[256];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  return out;
}

std::string strPrintf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = strVPrintf(fmt, args);
  va_end(args);
  return out;
}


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

}  // namespace

ShortText textf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  ShortText t = vtextf(fmt, args);
  va_end(args);
  return t;
}

}  // namespace vistrel
