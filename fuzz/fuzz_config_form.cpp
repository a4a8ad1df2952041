// Fuzz target: the configuration window's rules over any configuration image a unit could report.
// Bytes 0-2 choose the unit (model letter, firmware code, service mode), the next 110 are the
// image. The image is put into the window through the three populate groups, then the write is
// assembled twice: its items must always be well-formed KEY=VALUE items in their keys' syntaxes,
// each key at most once, and a second write of the unchanged window must give the same items.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "config/config_form.h"
#include "config/config_preview.h"
#include "vehicles/vehicle_database.h"

namespace {

using namespace vistrel;

constexpr char kLetters[] = "0ABCDEFGHIJKLMNOPQRSTZ";
constexpr uint16_t kFirmware[] = {0x210, 0x331, 0x332, 0x354, 0x355, 0x399};

bool uniqueKeys(std::string_view items) {
  std::set<std::string_view> seen;
  while (!items.empty()) {
    const size_t comma = items.find(',');
    const std::string_view item = items.substr(0, comma);
    if (!seen.insert(item.substr(0, item.find('='))).second) return false;
    if (comma == std::string_view::npos) break;
    items.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static VehicleDatabase vehicles;
  ConfigUnit unit;
  unit.modelLetter = kLetters[data[0] % (sizeof kLetters - 1)];
  unit.firmwareCode = kFirmware[data[1] % (sizeof kFirmware / sizeof kFirmware[0])];
  unit.serviceMode = data[2] & 1;
  ConfigRecord image;
  for (size_t i = 0; i < kConfigRecordSize && 3 + i < size; ++i) image.bytes[i] = data[3 + i];

  ConfigForm form(vehicles);
  form.Show(unit);
  for (int group = 1; group <= 3; ++group) form.PopulateGroup(group, image, unit);

  ConfigRecord current = image;
  const ConfigWriteItems first = form.AssembleWrite(current, unit);
  ConfigRecord applied = image;
  if (!ApplyWriteItems(applied, first.items) || !uniqueKeys(first.items)) __builtin_trap();
  const ConfigWriteItems second = form.AssembleWrite(current, unit);
  if (second.items != first.items || second.errorCount != first.errorCount) __builtin_trap();
  return 0;
}
