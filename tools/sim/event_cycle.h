// The event records the simulated unit reports, one per status frame: ignition changes as the
// vehicle drives and parks, records caused by commands (a test event, a modem reset), and
// otherwise a fixed cycle through real event codes, route point reasons, status messages with
// their parameters and server link messages of all six status subkinds.
#pragma once

#include <cstddef>
#include <deque>
#include <span>

#include "sim/status_encoder.h"

namespace vistrel::sim {

class EventCycle {
 public:
  // The next record: a queued one first, then an ignition change, then the cycle.
  EventSpec next(const UnitState& state);
  // Queues a record to be reported with the next status frame.
  void push(const EventSpec& event) { queued_.push_back(event); }

  static std::span<const EventSpec> cycle();

 private:
  std::deque<EventSpec> queued_;
  size_t position_ = 0;
  bool ignitionSeen_ = false;
  bool lastIgnition_ = false;
};

}  // namespace vistrel::sim
