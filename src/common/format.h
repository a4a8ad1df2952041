// printf-style formatting. The product's texts are printf formats; keeping them verbatim lets a
// reviewer compare every format with the product's own. strPrintf gives a std::string of any
// length; textf writes a short text in place, without allocation, for the display paths that run
// for every frame, and formats the common conversions itself (tested against the C library).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace vistrel {

// Formats like printf and returns the text (any length).
std::string strPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string strVPrintf(const char* fmt, va_list args);

// A short text built in place, without allocation.
struct ShortText {
  static constexpr size_t kCapacity = 128;
  char data[kCapacity];
  size_t size = 0;

  ShortText() { data[0] = '\0'; }

  std::string_view view() const { return {data, size}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(data, size); }
  // Appends text, cutting it at the capacity.
  ShortText& append(std::string_view text);
};

// printf into a ShortText (cut at its capacity). The conversions of the display texts (%d %u %X
// with '0', width and l/ll; %s and %c; %.*s; %%) are formatted directly, anything else by vsnprintf.
ShortText textf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// snprintf with the same direct formatting as textf: at most size - 1 characters and a
// terminating zero are written; returns the length of the whole text, as snprintf does.
int formatInto(char* buf, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

}  // namespace vistrel
