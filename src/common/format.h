// printf-style formatting into std::string. The product's texts are printf formats; keeping them
// verbatim lets a reviewer compare every format with the product's own.
#pragma once

#include <cstdarg>
#include <string>

namespace vistrel {

// Formats like printf and returns the text (any length).
std::string strPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string strVPrintf(const char* fmt, va_list args);

}  // namespace vistrel
