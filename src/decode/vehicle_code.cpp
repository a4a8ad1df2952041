#include "decode/vehicle_code.h"

#include <string>

#include "common/board.h"
#include "common/byte_reader.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {

namespace {
constexpr uint8_t kVehicleCodeFlag = 0x04;  // SystemFlags bit 2
constexpr const char* kUnknownVehicle = "nieznany";

void showVehicleTexts(Board& board, const AccessoryHandles& h, const std::string& text, const std::string& hint,
                      const std::string& simple) {
  board.setText(h.label125, text);
  board.setHint(h.label125, hint);
  board.setText(h.simpleCanCar, simple);
}
}  // namespace

size_t DecodeVehicleCode(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  StatusSnapshot& s = ctx.snapshot;

  if ((s.SystemFlags & kVehicleCodeFlag) == 0 || pos > payload.size() || payload.size() - pos < 2) {
    s.canVehicleCode = 0;
    st.lastVehicleCode = 0;
    if (ctx.identity.canType != '2') showVehicleTexts(board, h, {}, {}, {});
    return 0;
  }

  const uint8_t code = payload[pos];
  const uint8_t variant = payload[pos + 1];
  s.canVehicleCode = code;
  // The vehicle found last is remembered only while its name is on show: after "  --" or
  // "nieznany" the same vehicle coming back is looked up again instead of leaving the other text.
  if (code == 0) {
    st.lastVehicleCode = 0;
    showVehicleTexts(board, h, "  --", {}, {});
    return 2;
  }
  // The variant picks the model within a code, so a new variant is a new vehicle.
  if (code == st.lastVehicleCode && variant == st.lastVehicleVariant) return 2;

  const int index = st.vehicles ? st.vehicles->findByCanCode(code, variant) : VehicleDatabase::kNotFound;
  if (index == VehicleDatabase::kNotFound) {
    // An unknown code is looked up again with every frame.
    st.lastVehicleCode = 0;
    showVehicleTexts(board, h, kUnknownVehicle, kUnknownVehicle, std::string("(") + kUnknownVehicle + ")");
    return 2;
  }
  const VehicleRecord& record = st.vehicles->record(static_cast<size_t>(index));
  st.lastVehicleCode = code;
  st.lastVehicleVariant = variant;
  const uint32_t code32 = readU32le(record.code, 0);
  board.setTag(h.label125, code32);
  std::string hint = record.name + "\r\n" + descriptionWithLineBreaks(record.description);
  if (ctx.ServiceMode) {
    hint += " (" + vehicleCodeText(record.code) + ") " + std::string(busSpeedName(record.busSpeed));
  }
  showVehicleTexts(board, h, record.name, hint, "(" + record.name + ")");
  return 2;
}

}  // namespace vistrel
