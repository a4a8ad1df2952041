// Answer exchanges: "send a command, wait for its answer with a countdown".
//
// The configuration read and write, and any other window command whose answer comes back as an
// 'X' frame, run through one AnswerExchange: it sends the command through SendDeviceCommand,
// applies the poll hold-back of the link (PollCountdown), counts its answer countdown on the
// owner's 100 ms tick, and takes the 'X' answers the frame dispatcher routes to it (every 'X'
// answer except the "DRV"/"TOT" texts of the side memo). Each outcome reaches the owner as one
// report: an answer (subkind 'K'), a refusal (subkind 'C'), bad data (any other subkind), a
// time-out, the link lost, or a newer exchange taking the place of a pending one.
//
// Answers arriving while nothing is pending are still reported (marked late): the configuration
// protocol completes a stage from a late answer and recognises a write confirmation at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vistrel {

// What an exchange needs from the link. Empty functions are skipped.
struct ExchangeLink {
  std::function<void(std::string_view command)> sendCommand;  // SendDeviceCommand
  std::function<bool()> remoteMode;                           // the unit dials in over TCP
  std::function<void(uint8_t ticks)> setPollCountdown;        // PollCountdown := ticks
};

enum class ExchangeResult : uint8_t {
  Answered,    // subkind 'K'
  Refused,     // subkind 'C': the unit refused access
  BadData,     // any other subkind
  TimedOut,    // the countdown ran out
  LinkLost,    // the link went down while the exchange was pending
  Superseded,  // a newer exchange was started while this one was pending
};

struct ExchangeReport {
  ExchangeResult result = ExchangeResult::Answered;
  char subkind = 0;       // answers only
  std::string_view text;  // answers only: the payload text (cp1250 bytes), valid during the call
  bool late = false;      // an answer that arrived while nothing was pending
};

// Countdown lengths in 100 ms ticks, and PollCountdown values set after sending and after an
// answer (negative: left alone). Local = serial or USB line, remote = TCP.
struct ExchangeTiming {
  uint16_t localTicks = 10;
  uint16_t remoteTicks = 80;
  int pollAfterSendLocal = -1;
  int pollAfterSendRemote = -1;
  int pollAfterAnswerLocal = -1;
  int pollAfterAnswerRemote = -1;
};

// The configuration window's figures: 1 s (8 s remote) for a whole exchange; every answer holds
// the next status poll back to 4 ticks (20 remote).
inline constexpr ExchangeTiming kConfigExchangeTiming{10, 80, -1, -1, 4, 20};
// Commands of the configuration window that only wait for fresh status ("Poziomuj", "Wlacz ECO").
inline constexpr ExchangeTiming kConfigCommandTiming{10, 80, 4, 20, 4, 20};

class AnswerExchange {
 public:
  using Listener = std::function<void(const ExchangeReport&)>;

  explicit AnswerExchange(ExchangeLink link = {}) : link_(std::move(link)) {}

  void setLink(ExchangeLink link) { link_ = std::move(link); }
  // The owner: receives every report, late answers included.
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // Sends the command and arms the countdown. A pending exchange first ends as Superseded.
  // Returns false (nothing sent, nothing pending) when the command is shorter than the five
  // characters a command frame needs or there is no link to send it through.
  bool begin(std::string_view command, const ExchangeTiming& timing = kConfigExchangeTiming);
  // The next request of the same exchange (a further read stage): sent without restarting the
  // countdown, which covers the whole exchange. Returns false when nothing was sent.
  bool sendFollowUp(std::string_view command);
  // Sends a command that expects no countdown of its own ("Poziomuj"), applying the poll hold-back.
  bool sendOnly(std::string_view command, const ExchangeTiming& timing = kConfigCommandTiming);

  // The owner's 100 ms tick: counts down; at 0 the exchange ends as TimedOut.
  void tick();
  // An 'X' answer routed by the dispatcher.
  void deliver(char subkind, std::string_view text);
  // The link went down: a pending exchange ends as LinkLost.
  void linkLost();
  // Ends the pending exchange without a report (the owner finished it itself).
  void finish() { countdown_ = 0; }
  // Runs the countdown again with `ticks` left, without sending (the owner ended the exchange's
  // display but still waits for the rest of it).
  void rearm(uint16_t ticks) { countdown_ = ticks; }

  bool pending() const { return countdown_ > 0; }
  uint16_t countdown() const { return countdown_; }
  // Commands sent by this exchange, for diagnostics.
  uint32_t commandsSent() const { return sent_; }

 private:
  bool send(std::string_view command);
  bool remote() const { return link_.remoteMode && link_.remoteMode(); }
  void applyPoll(int local, int remoteTicks);
  void report(const ExchangeReport& r) {
    if (listener_) listener_(r);
  }

  ExchangeLink link_;
  Listener listener_;
  ExchangeTiming timing_ = kConfigExchangeTiming;
  uint16_t countdown_ = 0;
  uint32_t sent_ = 0;
};

// Minimum length of a command text that the link puts into a command frame.
inline constexpr size_t kMinCommandLength = 5;

}  // namespace vistrel
