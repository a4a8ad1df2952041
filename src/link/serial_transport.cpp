// A serial tty as a link transport.
#include "link/serial_transport.h"

#include <algorithm>

namespace vistrel {

SerialTransport::SerialTransport(TComm& comm) : comm_(comm) {
  comm_.OnRxChar = [this](TComm&, int) { onRxChar(); };
  comm_.OnHangUp = [this](TComm&) {
    // Event delivery has stopped; the descriptor of the vanished device is released at once.
    close();
    if (events_.lost) events_.lost();
  };
}

SerialTransport::~SerialTransport() {
  // The callbacks are cleared before Close, so nothing it triggers can reach this object.
  comm_.OnRxChar = nullptr;
  comm_.OnHangUp = nullptr;
  comm_.Close();
}

bool SerialTransport::open(const std::string& name) {
  close();
  comm_.setDeviceName(name);
  comm_.Open();
  // The generation moves again after Open, so a receive loop from before the reopen stops.
  ++generation_;
  return comm_.Enabled();
}

void SerialTransport::write(std::span<const uint8_t> bytes) {
  if (comm_.Enabled() && !bytes.empty()) comm_.Write(bytes.data(), static_cast<int>(bytes.size()));
}

void SerialTransport::close() {
  // Changing the generation stops a receive loop in progress when a bytesArrived handler closes or
  // reopens the port.
  ++generation_;
  comm_.Close();
}

void SerialTransport::onRxChar() {
  uint8_t buffer[4096];
  const uint64_t generation = generation_;
  int budget = kMaxPerEvent;
  // Reads in chunks of up to 4096 bytes until the queue is empty, the port closes, the generation
  // changes or kMaxPerEvent is spent. With 100 KiB waiting, 16 reads hand on 64 KiB and the rest
  // waits for the next event.
  while (budget > 0 && comm_.Enabled() && generation == generation_) {
    const int waiting = comm_.InQueCount();
    if (waiting <= 0) break;
    const int n = comm_.Read(buffer, std::min<int>({waiting, static_cast<int>(sizeof buffer), budget}));
    if (n <= 0) break;
    budget -= n;
    if (events_.bytesArrived) events_.bytesArrived(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
  }
}

}  // namespace vistrel
