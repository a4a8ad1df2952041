// The configuration window's core for a whole program run: the window's rules and board
// (ConfigForm) and the read/write protocol, bound to the link. Created with the monitor session and
// kept until the program ends, so answers are handled whether the window is open or not; the window
// binds its widgets to board() and calls the protocol's operations, the command line tool drives
// the same object without a window.
//
// Bindings made here: the dispatcher's configuration answers go to HandleConfigAnswer, every frame
// turns the activity indicator green, a lost link turns it red and ends a pending exchange, and a
// unit with another serial number empties ConfigSummary. The 100 ms ConfigTimerTick is driven by
// whoever shows the window (the GUI's timer, the command line tool's timer, tests).
#pragma once

#include <memory>

#include "config/config_form.h"
#include "config/config_protocol.h"

namespace vistrel {

class LinkManager;
class VehicleDatabase;

class ConfigService {
 public:
  ConfigService(LinkManager& link, const VehicleDatabase& vehicles, MessageSink* messages, bool serviceMode);
  ~ConfigService();
  ConfigService(const ConfigService&) = delete;
  ConfigService& operator=(const ConfigService&) = delete;

  ConfigForm& form() { return *form_; }
  Board& board() { return form_->board(); }
  ConfigProtocol& protocol() { return *protocol_; }
  // The unit the window adapts to: the identified model letter (the demonstration model while one
  // runs), its firmware code and service mode.
  ConfigUnit unit() const;
  // The window is shown: the showing sequence for the unit, then the read.
  void show();
  // Message boxes of the write confirmations (the window's sink, the command line tool's prompt).
  void setMessages(MessageSink* messages) { messages_ = messages; }
  MessageSink* messages() const { return messages_; }

 private:
  class Messages;
  LinkManager& link_;
  MessageSink* messages_;
  bool serviceMode_;
  std::unique_ptr<Messages> sink_;
  std::unique_ptr<ConfigForm> form_;
  std::unique_ptr<ConfigProtocol> protocol_;
};

}  // namespace vistrel
