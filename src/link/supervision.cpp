// Link supervision: the poll scheduling of one 200 ms tick.
#include "link/supervision.h"

namespace vistrel {

const SupervisionTimings& supervisionTimings(LinkTransport transport) {
  switch (transport) {
    case LinkTransport::UsbDirect: return kUsbDirectTimings;
    case LinkTransport::TcpRemote: return kRemoteTimings;
    default: return kSerialTimings;
  }
}

void Supervision::start(LinkTransport transport, bool alive) {
  timings_ = &supervisionTimings(transport);
  PollCountdown_ = timings_->firstPoll;
  // The budget starts full: a unit that talks on every tick from the start is then polled when
  // the countdown runs out, instead of every tick ending on a spent budget.
  SilenceBudget_ = timings_->silenceBudget;
  LinkAlive_ = alive;
  FramesSinceTick_ = 0;
  pollUnanswered_ = false;
}

void Supervision::stop() {
  LinkAlive_ = false;
  FramesSinceTick_ = 0;
  pollUnanswered_ = false;
}

Supervision::TickResult Supervision::tick() {
  const SupervisionTimings& t = *timings_;
  TickResult result;
  if (!LinkAlive_ || FramesSinceTick_ == 0) {
    // A tick without frames.
    if (PollCountdown_ == t.silentPollAt) {
      // The previous poll went unanswered: the unit is gone even though the countdown never ran
      // out (it is reloaded on every poll, so a unit that fell silent would otherwise count as
      // present for ever).
      if (pollUnanswered_) LinkAlive_ = false;
      result.poll = true;
      PollCountdown_ = t.silentReload;
      SilenceBudget_ = t.silenceBudget;
    }
    const uint8_t before = PollCountdown_--;
    if (before == 0) {
      FramesSinceTick_ = 1;
      LinkAlive_ = false;
      result.poll = true;
      PollCountdown_ = t.silentReload;
      SilenceBudget_ = t.silenceBudget;
    }
  } else {
    // A tick with frames.
    if (SilenceBudget_ == 0) {
      LinkAlive_ = false;
      result.silenceEnded = true;
      return result;
    }
    SilenceBudget_ = t.silenceBudget;
    FramesSinceTick_ = 0;
    pollUnanswered_ = false;
    const uint8_t before = PollCountdown_--;
    if (before == 0) {
      result.poll = true;
      PollCountdown_ = t.answeredReload;
    }
  }
  if (result.poll) pollUnanswered_ = true;
  return result;
}

}  // namespace vistrel
