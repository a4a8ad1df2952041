/*
 * Runs the simulated unit. Bytes from the PC pass through the request reader, which calls
 * onRequest for each verified frame. A poll gets a status frame, preceded by an identification
 * frame on every fifth poll since the last reset. A command gets one text answer, chosen by
 * matching the command text. advance moves simulated time forward and sends unsolicited traffic:
 * the delayed tachograph frame, text lines at random gaps and status frames at the set rate.
 * Status, command and tachograph frames each increment nonce_ before building, while the
 * identification frame reuses the current value.
 */
#include "sim/sim_unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/format.h"
#include "common/unit_time.h"
#include "sim/frame_writer.h"

namespace vistrel::sim {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A counter value of "GPS?TOTALFUEL=%d": digits only, at most 1073741823; nullopt otherwise.
std::optional<uint32_t> counterValue(std::string_view text) {
  // Empty text and text longer than ten characters are refused before the digit check, so stoul
  // never sees a sign or spaces; "1073741824" passes the digits but fails the limit.
  if (text.empty() || text.size() > 10) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const unsigned long v = std::stoul(std::string(text));
  if (v > 1073741823ul) return std::nullopt;
  return static_cast<uint32_t>(v);
}

// Truncates to whole minutes: 0.75 h gives 45 minutes, "0h45m"; 0.5 h gives "0h30m".
std::string hm(double hours) {
  const int minutes = static_cast<int>(hours * 60);
  return strPrintf("%dh%02dm", minutes / 60, minutes % 60);
}

}  // namespace

// The reader's handler calls back into this object through the captured pointer.
SimUnit::SimUnit(UnitProfile profile, UnitOptions options, Output output)
    : profile_(std::move(profile)),
      options_(options),
      output_(std::move(output)),
      reader_([this](const Request& r) { onRequest(r); }),
      config_(ConfigImage::defaultsFor(profile_)),
      rng_(options.seed) {}

// Whole seconds only: with unixStart 1000 and now_ 2.7 the unit time is that of 1002.
uint32_t SimUnit::unitNow() const {
  return unixToUnitTime(options_.unixStart + static_cast<int64_t>(std::floor(now_)));
}

void SimUnit::feed(std::span<const uint8_t> bytes) { reader_.feed(bytes); }

// Zeroing the count makes the next poll's count divisible by kIdentificationEvery, so that poll
// gets the identification frame first.
void SimUnit::connectionReset() {
  reader_.reset();
  pollsSinceReset_ = 0;
}

// With staleIds on: current 7 and previous 5 give 5; previous 0 and current 7 give 6; current 0 or
// 1 gives 2.
uint16_t SimUnit::answerId(uint16_t current, uint16_t previous) const {
  if (!options_.staleIds) return current;
  if (previous != 0 && previous != current) return previous;
  return current > 1 ? static_cast<uint16_t>(current - 1) : 2;
}

// Frames of any other kind get no answer.
void SimUnit::onRequest(const Request& r) {
  if (r.isStatusPoll()) {
    answerPoll(r);
  } else if (r.isCommand()) {
    answerCommand(r);
  }
}

std::vector<uint8_t> SimUnit::identificationFrame(uint16_t requestId) const {
  std::string text = profile_.identificationText();
  text.push_back('\0');  // the unit sends its text with the terminator
  return buildUnitFrame({'S', 'K', nonce_, requestId}, text);
}

// Each call consumes one event and advances both logger indices. The ' ' code is tested without
// bit 7, the lock flag.
std::vector<uint8_t> SimUnit::statusFrame(uint16_t requestId, uint8_t pollFlags) {
  const EventSpec event = events_.next(state_);
  ++state_.loggerIndex1;
  ++state_.loggerIndex2;
  if (event.subkind == '!') ++state_.trackPoints;
  if (event.subkind == '"' || event.subkind == '#') ++state_.systemEvents;
  if (event.subkind == ' ' && (event.code & 0x7F) == 50) ++state_.alarmCounter;
  const uint32_t unitTime = unitNow();
  // The start time is the unit time minus uptime, clamped at 0 so a large uptime cannot wrap.
  const StatusInputs in{profile_,
                        state_,
                        unitTime,
                        unitTime - std::min(unitTime, state_.uptime),
                        pollFlags,
                        static_cast<uint8_t>(config_.value("A1CF")),
                        static_cast<uint8_t>(config_.value("A2CF"))};
  ++nonce_;
  return buildUnitFrame({'S', static_cast<char>(event.subkind), nonce_, requestId}, encodeStatusPayload(in, event));
}

// Both frames carry the same id. previousPollId_ changes only when the id changes: ids 3, 3, 4
// leave it 0, 0, then 3.
void SimUnit::answerPoll(const Request& r) {
  ++polls_;
  const uint16_t id = answerId(r.requestId, previousPollId_);
  if (pollsSinceReset_ % kIdentificationEvery == 0) output_(identificationFrame(id), Traffic::Answer);
  ++pollsSinceReset_;
  output_(statusFrame(id, r.pollFlags()), Traffic::Answer);
  if (r.requestId != lastPollId_) previousPollId_ = lastPollId_;
  lastPollId_ = r.requestId;
  lastPollFlags_ = r.pollFlags();
}

void SimUnit::sendAnswer(char kind, char subkind, uint16_t requestId, std::string_view text, Traffic traffic) {
  ++nonce_;
  output_(buildUnitFrame({kind, subkind, nonce_, requestId}, text), traffic);
}

// Unlike polls, the previous command id is replaced on every command. commandReceived runs even
// when the command will be refused.
void SimUnit::answerCommand(const Request& r) {
  ++commands_;
  const uint16_t id = answerId(r.requestId, previousCommandId_);
  previousCommandId_ = r.requestId;
  const std::string cmd = r.commandText();
  if (commandReceived) commandReceived(cmd);
  if (options_.refuse) {
    sendAnswer('X', 'C', id, "ACCESS DENIED");
    return;
  }
  // The read and write spellings share an 8-character prefix, so substr(8) is the text after
  // "ODC:".
  if (startsWith(cmd, "GPS?ODC:") || startsWith(cmd, "GPS:ODC:")) {
    sendAnswer('X', 'K', id, config_.answerRead(std::string_view(cmd).substr(8), profile_.firmwareCode()));
    return;
  }
  if (startsWith(cmd, "GPS?ZAP:") || startsWith(cmd, "GPS:ZAP:")) {
    const bool ok = config_.applyWrite(std::string_view(cmd).substr(8));
    if (ok) events_.push({'#', ']', 0x80, {}});  // configuration changed from the USB channel
    if (ok && configChanged) configChanged(config_);
    sendAnswer('X', 'K', id, ok ? "ZAP OK" : "ZAP ER");
    return;
  }
  if (cmd == "GPS:LOGISTIC") {
    const auto& k = state_.driverKey;
    sendAnswer('X', 'K', id,
               strPrintf("DRV: kierowca %02X%02X%02X%02X%02X%02X, jazda %s, praca %s, odpoczynek %s", k[5], k[4], k[3],
                         k[2], k[1], k[0], hm(2.3).c_str(), hm(0.75).c_str(), hm(0.5).c_str()));
    return;
  }
  if (cmd == "GPS:OLOGISTIC") {
    sendAnswer('X', 'K', id,
               strPrintf("TOT: dystans GPS %u km, CAN %u km, paliwo %u L, silnik %u h",
                         static_cast<unsigned>(state_.gpsDistanceKm), static_cast<unsigned>(state_.canDistanceKm),
                         static_cast<unsigned>(state_.totalFuelLitres), static_cast<unsigned>(state_.engineHours)));
    return;
  }
  // A bare counter command stores 0, "=digits" stores the value, and anything else, e.g.
  // "GPS?TOTALFUELX", answers "ERROR TOTALFUELX". The OK answer drops the "GPS?" prefix, e.g. "OK
  // TOTALFUEL=12".
  for (const char* counter : {"GPS?TOTALFUEL", "GPS?TOTALDIST"}) {
    if (!startsWith(cmd, counter)) continue;
    const std::string_view rest = std::string_view(cmd).substr(std::string_view(counter).size());
    std::optional<uint32_t> v = rest.empty() ? std::optional<uint32_t>(0) : std::nullopt;
    if (!rest.empty() && rest[0] == '=') v = counterValue(rest.substr(1));
    if (!v) {
      sendAnswer('X', 'E', id, "ERROR " + cmd.substr(4));
      return;
    }
    if (std::string_view(counter) == "GPS?TOTALFUEL") {
      state_.totalFuelLitres = *v;
    } else {
      state_.gpsDistanceKm = *v;
    }
    sendAnswer('X', 'K', id, strPrintf("OK %s=%u", counter + 4, *v));
    return;
  }
  if (cmd == "GPS:TREL1=ON" || cmd == "GPS:TREL1=OFF") {
    state_.outputActive = cmd == "GPS:TREL1=ON";
    // The event code is 'Q' for on or 'R' for off, with '1' as the parameter byte.
    events_.push({'#', static_cast<uint8_t>(state_.outputActive ? 'Q' : 'R'), '1', {}});
    sendAnswer('X', 'K', id, "OK " + cmd.substr(4));
    return;
  }
  if (cmd == "GPS:TCO=I") {
    if (!profile_.has(kAccTacho)) {
      sendAnswer('X', 'K', id, "TCO: brak tachografu");
      return;
    }
    sendAnswer('X', 'K', id, "OK TCO=I");
    // advance sends the 'T','q' frame as unsolicited traffic once this time passes, tagged with
    // this answer's id.
    tachoDue_ = now_ + 0.3;  // the tachograph answers the unit a moment later
    tachoRequestId_ = id;
    return;
  }
  // These two commands also fall through to the generic OK answer.
  if (cmd == "GPS:TESTZ") {
    events_.push({' ', 49, 0, {}});  // Test okresowy
  } else if (cmd == "GPS:RESETMDM") {
    events_.push({'#', '@', '9', {}});  // modem reset by the user
    state_.modemState = 0;
    modemUpAt_ = now_ + 4;
  }
  // The answer is "OK " plus the text from index 4 up to the first '=' or ':': "GPS:FOO=1" gives
  // "OK FOO", and "GPS:TESTZ" gives "OK TESTZ". The min keeps substr from throwing on text shorter
  // than 4.
  const size_t end = cmd.find_first_of("=:", 4);
  sendAnswer(
      'X', 'K', id,
      "OK " + cmd.substr(std::min<size_t>(4, cmd.size()), end == std::string::npos ? std::string::npos : end - 4));
}

std::string SimUnit::textLine() {
  const UnitState& s = state_;
  // The supply is kept in tenths: 12.46 V becomes 125, printed "12.5V".
  const int supply = static_cast<int>(std::lround(s.supply * 10));
  switch (textLineIndex_++ % 5) {
    case 0: return strPrintf("GPS: fix 3D, sat=%d, hdop=%d, v=%dkm/h", s.satellites, s.hdop, static_cast<int>(s.speed));
    case 1: return strPrintf("GSM: CSQ=%d, operator 26001, GPRS ok", s.csq);
    case 2:
      return strPrintf("PWR: zasilanie %d.%dV, aku %dmV", supply / 10, supply % 10,
                       static_cast<int>(std::lround(s.battery * 1000)));
    case 3: return strPrintf("TCP: sesja %u B, proby %u", s.sessionBytes, s.tcpAttempts);
    default: return strPrintf("LOG: indeks %u/%u", s.loggerIndex1, s.loggerIndex2);
  }
}

void SimUnit::advance(double now) {
  const double dt = now - now_;
  // Equal or earlier times do nothing.
  if (dt <= 0) return;
  now_ = now;
  state_.advance(dt, rng_);
  if (modemUpAt_ >= 0) {
    // The modem state climbs two steps per second, capped at 7 until the deadline: 2.5 s left
    // gives 3, then 8 on arrival.
    state_.modemState = now_ >= modemUpAt_ ? 8 : std::min(7, static_cast<int>(8 - (modemUpAt_ - now_) * 2));
    if (now_ >= modemUpAt_) modemUpAt_ = -1;
  }

  if (tachoDue_ >= 0 && now_ >= tachoDue_) {
    tachoDue_ = -1;
    ++nonce_;
    output_(buildUnitFrame({'T', 'q', nonce_, tachoRequestId_}, encodeTachographPayload(state_, unitNow())),
            Traffic::Unsolicited);
  }

  // The first line is due at 2.0 s. Only one line is sent per call, however many gaps have passed.
  if (now_ >= nextTextLine_) {
    std::uniform_real_distribution<double> gap(2.5, 6.0);
    nextTextLine_ = now_ + gap(rng_);
    const std::string line = textLine() + "\r\n";
    output_(std::vector<uint8_t>(line.begin(), line.end()), Traffic::Unsolicited);
  }

  if (options_.rate > 0) {
    // Frames fall due at the set rate, but never more than the 115200-baud line carries.
    rateCredit_ = std::min(rateCredit_ + dt * options_.rate, std::max(1.0, options_.rate / 10));
    lineCredit_ = std::min(lineCredit_ + dt * kLineBytesPerSecond, kLineBytesPerSecond / 10);
    while (rateCredit_ >= 1 && lineCredit_ > 0) {
      rateCredit_ -= 1;
      // Rate frames reuse the last poll's id, through answerId, and the last poll's flags.
      std::vector<uint8_t> frame = statusFrame(answerId(lastPollId_, previousPollId_), lastPollFlags_);
      lineCredit_ -= static_cast<double>(frame.size());
      output_(std::move(frame), Traffic::Unsolicited);
    }
  }
}

}  // namespace vistrel::sim
