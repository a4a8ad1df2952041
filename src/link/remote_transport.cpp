// Remote mode as a link transport.
#include "link/remote_transport.h"

namespace vistrel {

// Server callbacks are split: listening, closing and a unit connecting go to serverEvents_, while
// a client leaving and received bytes go to the transport's events_. Each handler is checked when
// it fires, so handlers set after construction still take effect.
RemoteTransport::RemoteTransport(RemoteServer& server) : server_(server) {
  RemoteServer::Events events;
  events.listening = [this] {
    if (serverEvents_.listening) serverEvents_.listening();
  };
  events.closed = [this] {
    if (serverEvents_.closed) serverEvents_.closed();
  };
  events.clientConnected = [this] {
    if (serverEvents_.unitConnected) serverEvents_.unitConnected();
  };
  events.clientDisconnected = [this] {
    if (events_.lost) events_.lost();
  };
  events.received = [this](std::span<const uint8_t> bytes) {
    if (events_.bytesArrived) events_.bytesArrived(bytes);
  };
  server_.setEvents(std::move(events));
}

// The server's callbacks capture this object, so they are cleared before it goes away.
RemoteTransport::~RemoteTransport() { server_.setEvents({}); }

bool RemoteTransport::open(std::string_view portText, std::string* error) { return server_.start(portText, error); }

void RemoteTransport::write(std::span<const uint8_t> bytes) { server_.send(bytes); }

void RemoteTransport::close() { server_.stop(); }

}  // namespace vistrel
