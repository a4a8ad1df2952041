// The identification handler: keeps the unit's identification and shows it.
#include "link/identification.h"

#include <string>

#include "common/cp1250.h"

namespace vistrel {

// The six control handles are looked up once here, and every later write goes through them.
Identification::Identification(Board& board)
    : board_(board),
      name_(board.handle(identity_controls::kName)),
      version_(board.handle(identity_controls::kVersion)),
      phone_(board.handle(identity_controls::kPhone)),
      serial_(board.handle(identity_controls::kSerial)),
      nameLine_(board.handle(identity_controls::kNameLine)),
      sabotage2_(board.handle(identity_controls::kSabotage2)) {}

void Identification::HandleIdentificationPayload(std::span<const uint8_t> payload) {
  if (payload.empty()) {
    HandleIdentification(std::string_view());
    return;
  }
  // An empty payload takes the branch above because size() - 1 would wrap around to the largest
  // size_t.
  HandleIdentification(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size() - 1));
}

void Identification::HandleIdentification(std::string_view text) {
  // The identity is updated in place because SetIdentityText can keep the previous extension code
  // when the new text carries no readable one.
  SetIdentityText(identity_, text);
  const DeviceIdentity& id = identity_;

  board_.setText(name_, cp1250ToUtf8(id.modelName()));
  board_.setText(version_, cp1250ToUtf8(id.firmwareText()));
  board_.setText(phone_, cp1250ToUtf8(id.phoneNumber()));

  const std::string serial = cp1250ToUtf8(id.serial());
  if (board_.get(serial_).text != serial) {
    // New-unit hooks run in registration order, before the label changes.
    for (const Hook& hook : newUnitHooks_) hook(id);
    board_.setText(serial_, serial);
  }
  board_.setText(nameLine_, " " + cp1250ToUtf8(id.nameLine()));

  // The second sabotage input of the QT- family is a motion sensor.
  board_.setText(sabotage2_, id.at(0) == 'Q' ? kSabotageMotionSensor : kSabotageExternal);
  // These run on every identification, including repeats from the same unit.
  for (const Hook& hook : identifiedHooks_) hook(id);
}

void Identification::ResetIdentityDisplay() {
  for (Board::Handle h : {name_, version_, phone_, serial_, nameLine_}) board_.setText(h, kUnknownIdentity);
}

}  // namespace vistrel
