/*
 * Provides the real clock through std::time with localtime_r and gmtime_r, and a fake whose local
 * time is its unix value shifted by a fixed offset. utcNow is built only on unixNow, so a fake
 * clock gets a matching UTC time without overriding it. systemClock returns a single
 * function-local instance.
 */
#include "common/clock.h"

#include <ctime>

namespace vistrel {
namespace {

CivilTime fromTm(const std::tm& tm) {
  // std::tm counts years from 1900 and months from 0; CivilTime holds the calendar year and month
  // 1 to 12.
  return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

class SystemClock : public Clock {
 public:
  int64_t unixNow() const override { return static_cast<int64_t>(std::time(nullptr)); }
  CivilTime localNow() const override {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return fromTm(tm);
  }
};

}  // namespace

CivilTime Clock::utcNow() const {
  const std::time_t now = static_cast<std::time_t>(unixNow());
  std::tm tm{};
  gmtime_r(&now, &tm);
  return fromTm(tm);
}

const Clock& systemClock() {
  static const SystemClock clock;
  return clock;
}

CivilTime FakeClock::localNow() const {
  // Shifting by the offset and breaking the result down as UTC keeps fake local time independent
  // of the machine's time zone.
  const std::time_t t = static_cast<std::time_t>(unix + utcOffsetSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fromTm(tm);
}

}  // namespace vistrel
