/*
 * Runs one command-and-answer exchange at a time. begin sends a command and arms a countdown in
 * 100 ms ticks, and tick turns an expired countdown into a TimedOut report. deliver, linkLost or a
 * newer begin report their own outcome. A countdown_ above zero is the only pending state, and the
 * timing_ of the last begin also governs the poll hold-back for follow-ups and answers.
 */
#include "link/answer_exchange.h"

namespace vistrel {
namespace {
ExchangeReport outcome(ExchangeResult result) {
  ExchangeReport r;
  r.result = result;
  return r;
}
}  // namespace

bool AnswerExchange::send(std::string_view command) {
  if (command.size() < kMinCommandLength || !link_.sendCommand) return false;
  link_.sendCommand(command);
  ++sent_;
  return true;
}

void AnswerExchange::applyPoll(int local, int remoteTicks) {
  // Remote mode picks the remote figure, and a negative figure leaves PollCountdown alone. So
  // kConfigExchangeTiming sets nothing after a send, but sets 4 (20 remote) after an answer.
  const int ticks = remote() ? remoteTicks : local;
  if (ticks >= 0 && link_.setPollCountdown) link_.setPollCountdown(static_cast<uint8_t>(ticks));
}

bool AnswerExchange::begin(std::string_view command, const ExchangeTiming& timing) {
  if (command.size() < kMinCommandLength || !link_.sendCommand) return false;
  // The old exchange is reported as Superseded before the new timing is taken, so the listener
  // sees it end first.
  if (pending()) {
    countdown_ = 0;
    report(outcome(ExchangeResult::Superseded));
  }
  timing_ = timing;
  send(command);
  applyPoll(timing_.pollAfterSendLocal, timing_.pollAfterSendRemote);
  countdown_ = remote() ? timing_.remoteTicks : timing_.localTicks;
  return true;
}

bool AnswerExchange::sendFollowUp(std::string_view command) {
  if (!send(command)) return false;
  applyPoll(timing_.pollAfterSendLocal, timing_.pollAfterSendRemote);
  return true;
}

bool AnswerExchange::sendOnly(std::string_view command, const ExchangeTiming& timing) {
  if (!send(command)) return false;
  applyPoll(timing.pollAfterSendLocal, timing.pollAfterSendRemote);
  return true;
}

void AnswerExchange::tick() {
  if (countdown_ == 0) return;
  if (--countdown_ == 0) report(outcome(ExchangeResult::TimedOut));
}

void AnswerExchange::deliver(char subkind, std::string_view text) {
  // Every answer holds the next status poll back, so fresh status follows soon after it.
  applyPoll(timing_.pollAfterAnswerLocal, timing_.pollAfterAnswerRemote);
  ExchangeReport r;
  r.subkind = subkind;
  r.text = text;
  r.late = !pending();
  r.result = subkind == 'K'   ? ExchangeResult::Answered
             : subkind == 'C' ? ExchangeResult::Refused
                              : ExchangeResult::BadData;
  // The owner decides whether the exchange ends (a read goes on with its next stage).
  report(r);
}

void AnswerExchange::linkLost() {
  if (!pending()) return;
  countdown_ = 0;
  report(outcome(ExchangeResult::LinkLost));
}

}  // namespace vistrel
