// The simulated unit's behaviour, independent of the transport: it reads the PC's frames, answers
// each status poll with the poll's request identifier (identification first and every few polls,
// then a status frame), answers each command frame with the command's identifier, and produces
// its unsolicited traffic (text lines now and then, status frames at a set rate, tachograph data
// after "GPS:TCO=I"). Time is passed in, so tests drive it without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sim/config_image.h"
#include "sim/event_cycle.h"
#include "sim/request_reader.h"
#include "sim/unit_profile.h"
#include "sim/unit_state.h"

namespace vistrel::sim {

struct UnitOptions {
  bool refuse = false;    // answer every command with subkind 'C' (access refused)
  bool staleIds = false;  // answer with the identifier of an older request
  double rate = 0;        // unsolicited status frames per second besides the answers
  uint32_t seed = 1;
  int64_t unixStart = 0;  // wall clock at simulation time 0 (unit time = now)
};

enum class Traffic : uint8_t { Answer, Unsolicited };

class SimUnit {
 public:
  using Output = std::function<void(std::vector<uint8_t> bytes, Traffic traffic)>;

  // Every how many polls the identification frame is sent again.
  static constexpr uint64_t kIdentificationEvery = 5;
  // The line carries 115200 baud: about 11520 bytes per second.
  static constexpr double kLineBytesPerSecond = 11520;

  SimUnit(UnitProfile profile, UnitOptions options, Output output);

  // Called with the text of every command frame received, before it is answered.
  std::function<void(std::string_view text)> commandReceived;
  // Run after a write command changed the configuration image.
  std::function<void(const ConfigImage&)> configChanged;

  // Bytes from the PC.
  void feed(std::span<const uint8_t> bytes);
  // Moves the simulation to `now` seconds after its start: the vehicle moves, text lines and
  // unsolicited frames fall due.
  void advance(double now);
  // A new connection: a partial request is forgotten and the next poll gets the identification.
  void connectionReset();

  const UnitProfile& profile() const { return profile_; }
  UnitState& state() { return state_; }
  const ConfigImage& config() const { return config_; }
  ConfigImage& config() { return config_; }
  EventCycle& events() { return events_; }
  uint64_t pollsAnswered() const { return polls_; }
  uint64_t commandsAnswered() const { return commands_; }

  // The frame answering a poll with the next event record (used for answers and rate frames).
  std::vector<uint8_t> statusFrame(uint16_t requestId, uint8_t pollFlags);
  std::vector<uint8_t> identificationFrame(uint16_t requestId) const;
  uint32_t unitNow() const;

 private:
  void onRequest(const Request& r);
  void answerPoll(const Request& r);
  void answerCommand(const Request& r);
  void sendAnswer(char kind, char subkind, uint16_t requestId, std::string_view text,
                  Traffic traffic = Traffic::Answer);
  uint16_t answerId(uint16_t current, uint16_t previous) const;
  std::string textLine();

  UnitProfile profile_;
  UnitOptions options_;
  Output output_;
  RequestReader reader_;
  UnitState state_;
  ConfigImage config_;
  EventCycle events_;
  std::mt19937 rng_;

  double now_ = 0;
  double nextTextLine_ = 2.0;
  double rateCredit_ = 0;  // status frames due at the set rate
  double lineCredit_ = 0;  // bytes the line can still carry now
  double tachoDue_ = -1;   // when the tachograph data asked for goes out
  uint16_t tachoRequestId_ = 0;
  double modemUpAt_ = -1;  // after a modem reset: when the modem is back in GPRS
  uint16_t lastPollId_ = 0;
  uint16_t previousPollId_ = 0;
  uint16_t previousCommandId_ = 0;
  uint8_t lastPollFlags_ = 0;
  uint64_t polls_ = 0;
  uint64_t pollsSinceReset_ = 0;
  uint64_t commands_ = 0;
  uint16_t nonce_ = 0x1F3D;
  size_t textLineIndex_ = 0;
};

}  // namespace vistrel::sim
