// A connected unit for the accessory decoder tests: the main window's board, a configuration
// window board, an identity (model letter, CAN interface type, firmware), the accessory state with
// every output recorded, and helpers that run one block decoder over a block's bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/board.h"
#include "config/config_controls.h"
#include "decode/accessory_state.h"
#include "decode/block_chain.h"
#include "decode/decode_context.h"
#include "support/catalogue_check.h"
#include "vehicles/vehicle_database.h"

namespace vistrel::test {

inline constexpr uint32_t kFirmware300 = 0x30000;

struct AccessoryUnit {
  test::CheckedMainBoard board;     // fails the test if a decoder names a control the window lacks
  Board config{configCatalogue()};  // strict: the configuration window's controls
  DeviceIdentity identity;
  DecodeContext ctx{board, identity};
  AccessoryState acc;
  VehicleDatabase vehicles;

  int polls = 0;
  std::vector<std::pair<std::string, int>> commands;
  std::vector<std::string> consoleLines;
  std::vector<std::string> keys;

  explicit AccessoryUnit(char modelLetter = 'H', char canType = '5', uint32_t firmware = kFirmware300) {
    identity.text = "unit";
    identity.modelLetter = modelLetter;
    identity.canType = canType;
    identity.firmwareNumber = firmware;
    ctx.accessories = &acc;
    acc.vehicles = &vehicles;
    ctx.windows.config = &config;
    acc.out.appendKeyToList = [this](std::string_view k) { keys.emplace_back(k); };
    acc.out.sendCommand = [this](std::string_view c, int cap) { commands.emplace_back(std::string(c), cap); };
    acc.out.textConsole = [this](std::string_view l) { consoleLines.emplace_back(l); };
    ctx.requestStatusPoll = [this] { ++polls; };
  }

  // Runs a block decoder on `bytes` placed after `lead` filler bytes; returns the bytes consumed.
  size_t run(BlockDecoder decoder, const std::vector<uint8_t>& bytes, size_t lead = 0) {
    std::vector<uint8_t> payload(lead, 0);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return decoder(payload, lead, ctx);
  }

  const std::string& text(const char* name) { return board.get(name).text; }
  const std::string& hint(const char* name) { return board.get(name).hint; }
  const Control& control(const char* name) { return board.get(name); }
  const Control& configControl(const char* name) { return config.get(name); }
};

// Little-endian bytes of a value.
inline void put(std::vector<uint8_t>& b, size_t offset, uint32_t v, size_t size) {
  if (b.size() < offset + size) b.resize(offset + size, 0);
  for (size_t i = 0; i < size; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 'C', 'c' or 'm' block with every field at its "none" value, the flags and tachograph bytes 0.
inline std::vector<uint8_t> canBlock(char letter = 'C') {
  const size_t length = letter == 'C' ? 32 : (letter == 'c' ? 24 : 13);
  std::vector<uint8_t> b(32, 0xFF);
  b[0] = static_cast<uint8_t>(letter);
  b[1] = 0;
  b[3] = 0;
  b[23] = 0x07;
  b[24] = 0x07;
  b[31] = 0;
  b.resize(length);
  return b;
}

// A legacy 'N' block: the letter and the data bytes D0-D26, all at their "none" values.
inline std::vector<uint8_t> legacyCanBlock() {
  std::vector<uint8_t> b(28, 0xFF);
  b[0] = 'N';
  b[1] = 0x12;   // D0 module version
  b[2] = 0x34;   // D1 program
  b[3] = 0;      // D2: data follow
  b[4] = 3;      // D3: the counter is engine hours
  b[5] = 0;      // D4 flag mask: nothing reported
  b[8] = 0;      // D7 flag values
  b[27] = 0x77;  // D26 tachograph: no driver states
  return b;
}

}  // namespace vistrel::test
