// Link supervision: the 200 ms tick that decides when the unit is polled for status and when it
// counts as gone. It holds the link state the other windows read (LinkAlive, FramesSinceTick,
// PollCountdown, SilenceBudget) and is driven one tick at a time, so its figures can be checked
// tick by tick without a timer or a transport. The link manager sends the polls it asks for.
//
// The periods depend on the transport and come from one named table per transport: a serial port
// or a directly driven adapter is polled every 14 ticks while the unit is silent and every 26
// while it answers; in remote mode every 114 and 71 ticks.
#pragma once

#include <cstdint>

namespace vistrel {

enum class LinkTransport { None, ComPort, UsbDirect, TcpRemote };

// The timing table of one transport, in 200 ms ticks.
struct SupervisionTimings {
  uint8_t firstPoll;           // PollCountdown when the link opens (or the unit dials in)
  uint8_t silentPollAt;        // a silent link is polled when the countdown reaches this value
  uint8_t silentReload;        // PollCountdown after a poll of a silent link
  uint8_t answeredReload;      // PollCountdown after a poll while frames arrive
  uint8_t silenceBudget;       // SilenceBudget, reloaded on every tick that saw frames
  uint16_t consoleTrimPeriod;  // the consoles are trimmed on every such tick
  uint16_t reopenPeriod;       // an unplugged device is looked for on every such tick
};

inline constexpr SupervisionTimings kSerialTimings{8, 10, 25, 25, 25, 52, 5};
inline constexpr SupervisionTimings kUsbDirectTimings{45, 10, 25, 25, 25, 52, 5};
inline constexpr SupervisionTimings kRemoteTimings{5, 10, 125, 70, 233, 52, 5};

// The table of a transport; a link without a transport uses the serial one.
const SupervisionTimings& supervisionTimings(LinkTransport transport);

class Supervision {
 public:
  // What one tick of an open link decided.
  struct TickResult {
    bool poll = false;          // send a status poll now
    bool silenceEnded = false;  // frames came but the silence budget was spent: the tick ends here
  };

  // The link opened (or the unit dialled in): the countdown starts from the transport's first
  // poll, the silence budget is full and the link counts as alive (`alive`) until proven silent.
  void start(LinkTransport transport, bool alive = true);
  // The link closed or was lost.
  void stop();

  // The poll scheduling of one tick of an open link (not of a demonstration).
  TickResult tick();

  // An accepted identification or status frame.
  void frameAccepted() {
    LinkAlive_ = true;
    ++FramesSinceTick_;
  }
  void markNotAlive() { LinkAlive_ = false; }
  // After a command: the next poll follows within `cap` ticks (PollCountdown := cap if above).
  void shortenPoll(uint8_t cap) {
    if (PollCountdown_ > cap) PollCountdown_ = cap;
  }
  void setPollCountdown(uint8_t countdown) { PollCountdown_ = countdown; }

  const SupervisionTimings& timings() const { return *timings_; }
  bool LinkAlive() const { return LinkAlive_; }
  uint32_t FramesSinceTick() const { return FramesSinceTick_; }
  uint8_t PollCountdown() const { return PollCountdown_; }
  uint8_t SilenceBudget() const { return SilenceBudget_; }
  bool pollUnanswered() const { return pollUnanswered_; }

  // The whole state at once, for the supervision's own tests and for replays.
  void setState(bool alive, uint32_t framesSinceTick, uint8_t countdown, uint8_t silenceBudget) {
    LinkAlive_ = alive;
    FramesSinceTick_ = framesSinceTick;
    PollCountdown_ = countdown;
    SilenceBudget_ = silenceBudget;
  }

 private:
  const SupervisionTimings* timings_ = &kSerialTimings;
  bool LinkAlive_ = false;
  uint32_t FramesSinceTick_ = 0;
  uint8_t PollCountdown_ = 0;
  uint8_t SilenceBudget_ = 0;
  // A supervision poll went out and no frame has been seen since.
  bool pollUnanswered_ = false;
};

}  // namespace vistrel
