// Time as the core sees it. Production code uses systemClock(); tests install a FakeClock so that
// timestamps in files and verdicts that compare with "now" are repeatable.
#pragma once

#include <cstdint>

#include "common/unit_time.h"

namespace vistrel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 UTC.
  virtual int64_t unixNow() const = 0;
  // The computer's local date and time.
  virtual CivilTime localNow() const = 0;
  // The computer's UTC date and time.
  CivilTime utcNow() const;
  // Present UTC time as a unit timestamp.
  uint32_t unitNow() const { return unixToUnitTime(unixNow()); }
};

// The real clock.
const Clock& systemClock();

class FakeClock : public Clock {
 public:
  int64_t unix = 946684800;  // 2000-01-01 00:00:00 UTC
  int utcOffsetSeconds = 0;
  int64_t unixNow() const override { return unix; }
  CivilTime localNow() const override;
};

}  // namespace vistrel
