// Remote mode as a link transport: the TCP server listening for the unit, which dials in over its
// mobile data link. The transport is open while a unit is connected; bytes go to and come from the
// current client only; the current client going away is reported as lost. Listening, the server
// closing and a unit dialling in are reported as well, for the link bar's captions and colours.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "link/tcp_server.h"
#include "link/transport.h"

namespace vistrel {

class RemoteTransport : public Transport {
 public:
  struct ServerEvents {
    std::function<void()> listening;      // the server socket is bound
    std::function<void()> closed;         // the server socket closed
    std::function<void()> unitConnected;  // a unit dialled in and is the current client now
  };

  // The server stays the caller's (the main window's); the transport drives it.
  explicit RemoteTransport(RemoteServer& server);
  ~RemoteTransport() override;

  void setServerEvents(ServerEvents events) { serverEvents_ = std::move(events); }
  // Listens at the port of a port box text; false with the reason in `error`.
  bool open(std::string_view portText, std::string* error);

  LinkTransport kind() const override { return LinkTransport::TcpRemote; }
  bool isOpen() const override { return server_.hasClient(); }
  bool listening() const { return server_.isListening(); }
  void write(std::span<const uint8_t> bytes) override;
  void close() override;

  RemoteServer& server() { return server_; }

 private:
  RemoteServer& server_;
  ServerEvents serverEvents_;
};

}  // namespace vistrel
