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

// Pairs of decimal digits, "00" to "99": two digits per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of v (base 10 or 16, upper-case) right-aligned ending at `end`; returns the
// first digit.
char* writeDigits(char* end, uint64_t v, unsigned base) {
  char* p = end;
  if (base == 16) {
    do {
      *--p = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v != 0);
    return p;
  }
  while (v >= 100) {
    const unsigned pair = static_cast<unsigned>(v % 100) * 2;
    v /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  if (v >= 10) {
    const unsigned pair = static_cast<unsigned>(v) * 2;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return p;
}

// Writes the number with printf's width, '0' flag and sign at `out`; returns the end, or null when
// it would pass `limit` (the caller then leaves the whole text to vsnprintf, which cuts it).
char* putNumber(char* out, const char* limit, uint64_t v, unsigned base, bool negative, unsigned width, bool zeroPad) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* first = writeDigits(end, v, base);
  const size_t n = static_cast<size_t>(end - first);
  const size_t used = n + (negative ? 1 : 0);
  const size_t pad = width > used ? width - used : 0;
  if (pad + used > static_cast<size_t>(limit - out)) return nullptr;
  if (!zeroPad)
    for (size_t i = 0; i < pad; ++i) *out++ = ' ';
  if (negative) *out++ = '-';
  if (zeroPad)
    for (size_t i = 0; i < pad; ++i) *out++ = '0';
  for (const char* d = first; d != end; ++d) *out++ = *d;
  return out;
}

// printf for the conversions the display texts use (%d %u %X with '0' flag, width and l/ll, %s and
// %c without width, %.*s, %%), written straight into [out, limit) without the cost of the C
// library's stream machinery. Returns the end of the text, or null for any other conversion and
// for a text that does not fit; the caller then formats with vsnprintf (which cuts the text where
// this would have).
char* formatDirect(char* out, const char* limit, const char* fmt, va_list args) {
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      if (out == limit) return nullptr;
      *out++ = *p;
      continue;
    }
    ++p;
    if (*p == '%') {
      if (out == limit) return nullptr;
      *out++ = '%';
      continue;
    }
    if (p[0] == '.' && p[1] == '*' && p[2] == 's') {
      p += 2;
      const int precision = va_arg(args, int);
      const char* text = va_arg(args, const char*);
      if (precision < 0 || !text) return nullptr;
      for (int k = 0; k < precision && text[k]; ++k) {
        if (out == limit) return nullptr;
        *out++ = text[k];
      }
      continue;
    }
    bool zeroPad = false;
    if (*p == '0') {
      zeroPad = true;
      ++p;
    }
    unsigned width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<unsigned>(*p++ - '0');
    if (width > 64) return nullptr;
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
        out = putNumber(out, limit, magnitude, 10, v < 0, width, zeroPad);
        if (!out) return nullptr;
        break;
      }
      case 'u':
      case 'X': {
        const unsigned long long v = longs >= 2   ? va_arg(args, unsigned long long)
                                     : longs == 1 ? va_arg(args, unsigned long)
                                                  : va_arg(args, unsigned);
        out = putNumber(out, limit, v, *p == 'u' ? 10 : 16, false, width, zeroPad);
        if (!out) return nullptr;
        break;
      }
      case 's': {
        if (width || zeroPad || longs) return nullptr;
        const char* text = va_arg(args, const char*);
        if (!text) return nullptr;
        for (; *text; ++text) {
          if (out == limit) return nullptr;
          *out++ = *text;
        }
        break;
      }
      case 'c': {
        if (width || zeroPad || longs) return nullptr;
        if (out == limit) return nullptr;
        *out++ = static_cast<char>(va_arg(args, int));
        break;
      }
      default: return nullptr;
    }
  }
  return out;
}

// snprintf through formatDirect, with vsnprintf for what it leaves.
int vformatInto(char* buf, size_t size, const char* fmt, va_list args) {
  if (size > 0) {
    va_list quick;
    va_copy(quick, args);
    char* const end = formatDirect(buf, buf + size - 1, fmt, quick);
    va_end(quick);
    if (end) {
      *end = '\0';
      return static_cast<int>(end - buf);
    }
  }
  return std::vsnprintf(buf, size, fmt, args);
}

ShortText vtextf(const char* fmt, va_list args) {
  ShortText t;
  const int n = vformatInto(t.data, ShortText::kCapacity, fmt, args);
  if (n < 0)
    t.size = 0;
  else
    t.size = static_cast<size_t>(n) < ShortText::kCapacity ? static_cast<size_t>(n) : ShortText::kCapacity - 1;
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

int formatInto(char* buf, size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = vformatInto(buf, size, fmt, args);
  va_end(args);
  return n;
}

}  // namespace vistrel
