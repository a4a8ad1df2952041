// The transports a link runs over, behind one small interface: a serial tty, a USB adapter driven
// directly, the remote-mode TCP server with its current client, and a demonstration without a
// unit. The link manager opens one at a time (each kind has its own open), writes through it,
// closes it, and hears from it through two events: bytes arrived from the unit, and the link was
// lost (the device hung up or was unplugged, the unit's connection went away).
//
// Each transport reads what is waiting in one go and hands it on in chunks, in order; it stops
// handing on the moment it is closed, also when a handler closes it in the middle of a chunk.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "link/supervision.h"

namespace vistrel {

class Transport {
 public:
  struct Events {
    // Bytes from the unit, in order.
    std::function<void(std::span<const uint8_t>)> bytesArrived;
    // The device or the unit's connection went away by itself (not by close()).
    std::function<void()> lost;
    // Writes started to fail, with the device's status (only a directly driven adapter reports
    // one); the transport stays open.
    std::function<void(int status)> writeFailed;
  };

  virtual ~Transport() = default;

  virtual LinkTransport kind() const = 0;
  // Bytes can flow to and from a unit now (remote mode: a unit is connected).
  virtual bool isOpen() const = 0;
  // Sends bytes to the unit; dropped when the transport is not open.
  virtual void write(std::span<const uint8_t> bytes) = 0;
  // Closes the transport; no event follows. Closing a closed transport does nothing.
  virtual void close() = 0;

  void setEvents(Events events) { events_ = std::move(events); }

 protected:
  Events events_;
};

}  // namespace vistrel
