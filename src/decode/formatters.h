// Time and number texts of the unit's data: time of day and date of a unit timestamp, durations,
// coordinates in 10^-7 degree, grouped counts and byte counts. Each text has a form that writes into
// a small fixed buffer (ShortText, common/format.h: the display path runs for every status frame)
// and a std::string form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/format.h"

namespace vistrel {

inline constexpr const char* kTimeFormat = "%d:%02d.%02d";
inline constexpr const char* kDateFormat = "20%02d-%02d-%02d";

// Hours, minutes and seconds of the day of a unit timestamp; the format receives three ints.
ShortText formatTimeText(uint32_t timestamp, const char* fmt = kTimeFormat);
std::string FormatTime(uint32_t timestamp, const char* fmt = kTimeFormat);
// Year - 2000, month and day of a unit timestamp; the format receives three ints. With the default
// format a date from 2100 on shows its whole year ("2100-03-01", not "20100-03-01").
ShortText formatDateText(uint32_t timestamp, const char* fmt = kDateFormat);
std::string FormatDate(uint32_t timestamp, const char* fmt = kDateFormat);

// "%dd%02dh%02dm%02ds" from a day on, "%dh%02dm%02ds" from an hour, "%dm%02ds" from a minute,
// else "%ds".
ShortText formatDurationText(int64_t seconds);
std::string FormatDuration(int64_t seconds);

// "-" for a negative value, the integer part of |value| / 10^7, ".", the remainder as exactly seven
// digits. Writes at most `size` - 1 characters and a terminating zero; returns the characters
// written.
int FormatFixed7(int32_t value, char* out, size_t size);
std::string FormatFixed7(int32_t value);

// Below 1000 "%ub"; below 1,000,000 "%uk%03ub"; else "%uM%03uk%03ub".
ShortText formatByteCountText(uint32_t count);
std::string FormatByteCount(uint32_t count);

// Groups of three digits separated by one blank: "999", "12 005", "1 002 003".
ShortText formatGroupedText(uint32_t count);
std::string FormatGrouped(uint32_t count);

}  // namespace vistrel
