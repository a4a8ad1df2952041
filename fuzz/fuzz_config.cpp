// Fuzz target: the unit's configuration answers and configuration profiles, both outside bytes.
// The first byte chooses what the rest is:
//   0-4  one answer for a read stage (Stage1, Stage2, Stage3Short, Stage3, Stage3WithRpm): an
//        answer that parses is written back in the key syntaxes and must parse to the same bytes;
//   5    a conversation: answers separated by line feeds (the first byte of each is its subkind)
//        handed to HandleConfigAnswer during a read, with timer ticks, then a write attempt, on the
//        real configuration window rules and board;
//   6    a profile file: one that parses must be written and parsed back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "config/config_form.h"
#include "config/config_parser.h"
#include "config/config_profile.h"
#include "config/config_protocol.h"
#include "vehicles/vehicle_database.h"

namespace {

using namespace vistrel;

void answerRoundTrip(ReadAnswerShape shape, std::string_view text) {
  ConfigRecord work;
  const ConfigParseResult parsed = parseConfigAnswer(text, shape, work);
  if (parsed.position > text.size()) __builtin_trap();
  if (!parsed.ok) return;
  std::string again = kReadAnswerPrefix;
  for (const ConfigKeyDef& k : stageKeys(shape)) again += std::string(k.name) + "=" + configValueText(k, work) + ",";
  if (shape == ReadAnswerShape::Stage3WithRpm && parsed.rpmDivider >= 0) {
    again += "LIRP=" + std::to_string(parsed.rpmDivider);
  }
  ConfigRecord second;
  const ConfigParseResult reparsed = parseConfigAnswer(again, shape, second);
  if (!reparsed.ok || !(second == work) || reparsed.rpmDivider != parsed.rpmDivider) __builtin_trap();
}

void conversation(std::string_view text) {
  static VehicleDatabase vehicles;
  ConfigForm form(vehicles);
  RecordingMessageSink messages;
  char model = 'A';
  uint16_t firmware = 0x355;
  if (text.size() >= 2) {
    model = text[0];
    firmware = static_cast<uint16_t>(0x300 + static_cast<uint8_t>(text[1]));
    text.remove_prefix(2);
  }
  const ConfigUnit unit{model, firmware, (firmware & 1) != 0};
  size_t sent = 0;
  ConfigProtocolDeps deps;
  deps.board = &form.board();
  deps.form = formOps(form);
  deps.messages = &messages;
  deps.link.sendCommand = [&sent](std::string_view) { ++sent; };
  deps.unit = [&unit] { return unit; };
  ConfigProtocol protocol(std::move(deps));
  form.Show(unit);
  protocol.StartConfigRead();
  size_t start = 0;
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) lf = text.size();
    const std::string_view line = text.substr(start, lf - start);
    if (!line.empty()) {
      protocol.HandleConfigAnswer(line.substr(1), line[0]);
      if (line[0] == 'T') protocol.ConfigTimerTick();
    }
    if (protocol.ReadStage() < 0 || protocol.ReadStage() > 3 || sent > 4 * text.size() + 8) __builtin_trap();
    start = lf + 1;
  }
  protocol.StartConfigWrite();
  if (!protocol.ConfigLoaded() && !protocol.lastWriteCommand().empty()) __builtin_trap();
  for (int i = 0; i < 100; ++i) protocol.ConfigTimerTick();
  if (protocol.AnswerCountdown() != 0) __builtin_trap();
}

void profileRoundTrip(std::string_view text) {
  const ProfileLoad loaded = parseProfile(text);
  if (!loaded.ok) return;
  const ProfileLoad again = parseProfile(profileText(loaded.profile));
  if (!again.ok || !(again.profile.record == loaded.profile.record) ||
      again.profile.modelLetter != loaded.profile.modelLetter ||
      again.profile.rpmDivider != loaded.profile.rpmDivider) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const uint8_t mode = data[0] % 7;
  if (mode < 5) {
    answerRoundTrip(static_cast<ReadAnswerShape>(mode), text);
  } else if (mode == 5) {
    conversation(text);
  } else {
    profileRoundTrip(text);
  }
  return 0;
}
