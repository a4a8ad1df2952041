// A serial tty as a link transport: the serial port component opened under a device name. Received
// bytes are read in chunks as the component reports them; a hang-up (adapter unplugged, the far
// side of a pty closed) closes the port at once and is reported as lost.
#pragma once

#include <string>

#include "link/comm.h"
#include "link/transport.h"

namespace vistrel {

class SerialTransport : public Transport {
 public:
  // The component stays the caller's (the main window's Comm1); the transport drives it.
  explicit SerialTransport(TComm& comm);
  ~SerialTransport() override;

  // Opens `name`. False when the device stays closed (missing, busy, not a terminal: the reason
  // is comm().OpenError()); raises ECommError when its line cannot be set up.
  bool open(const std::string& name);

  LinkTransport kind() const override { return LinkTransport::ComPort; }
  bool isOpen() const override { return comm_.Enabled(); }
  void write(std::span<const uint8_t> bytes) override;
  void close() override;

  TComm& comm() { return comm_; }
  // The most read and handed on for one receive event, so a flood cannot hold the event loop.
  static constexpr int kMaxPerEvent = 64 * 1024;

 private:
  void onRxChar();

  TComm& comm_;
  uint64_t generation_ = 0;  // changes with every open and close
};

}  // namespace vistrel
