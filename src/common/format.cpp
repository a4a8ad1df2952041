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

// Appends the number with printf's width, '0' flag and sign, cut at the text's capacity.
void appendDigits(ShortText& t, uint64_t v, unsigned base, bool negative, unsigned width, bool zeroPad) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* first = writeDigits(end, v, base);
  const size_t n = static_cast<size_t>(end - first);
  const size_t used = n + (negative ? 1 : 0);
  const size_t pad = width > used ? width - used : 0;
  const size_t room = ShortText::kCapacity - 1 - t.size;
  if (pad + used > room) {
    // Rare: the text is cut; build it whole and let append cut it.
    char out[96];
    size_t k = 0;
    if (!zeroPad)
      for (size_t i = 0; i < pad; ++i) out[k++] = ' ';
    if (negative) out[k++] = '-';
    if (zeroPad)
      for (size_t i = 0; i < pad; ++i) out[k++] = '0';
    std::memcpy(out + k, first, n);
    t.append(std::string_view(out, k + n));
    return;
  }
  char* p = t.data + t.size;
  if (!zeroPad && pad) {
    std::memset(p, ' ', pad);
    p += pad;
  }
  if (negative) *p++ = '-';
  if (zeroPad && pad) {
    std::memset(p, '0', pad);
    p += pad;
  }
  std::memcpy(p, first, n);
  p += n;
  t.size = static_cast<size_t>(p - t.data);
  t.data[t.size] = '\0';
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
      default: return false;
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

}  // namespace vistrel
