// Fuzz target: arbitrary bytes as a calibration autosave file (it lies in the working directory,
// where anything may have written it). A text that parses must survive being written and parsed
// again unchanged, and its rows must stay within the fields' limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calibration/calibration_controls.h"
#include "calibration/calibration_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto state = vistrel::parseAutosave(text);
  if (!state) return 0;
  if (state->fuel < 0 || state->fuel > vistrel::kFuelMaximum || state->rows.size() > vistrel::kAutosaveMaxRows)
    __builtin_trap();
  for (const vistrel::CalibrationRow& row : state->rows)
    if (row.fuel < 0 || row.fuel > vistrel::kFuelMaximum) __builtin_trap();
  const auto again = vistrel::parseAutosave(vistrel::autosaveText(*state));
  if (!again || !(*again == *state)) __builtin_trap();
  (void)vistrel::calibrationCsv(state->rows);
  return 0;
}
