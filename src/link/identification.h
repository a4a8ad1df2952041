// Identification of the connected unit. The dispatcher hands every accepted identification frame
// ('S','K') here; the demonstration mode hands its canned texts. The handler keeps the text as the
// program's one DeviceIdentity, shows the identity line of the main window ("Name:", "Ver:",
// "Tel:", "S/N:" and the name line), notices a change of unit by its serial number and runs the
// hooks the other windows registered (per-unit state on a new unit, panel adaptation on every
// identification).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "common/board.h"
#include "link/device_identity.h"
#include "session/main_controls.h"

namespace vistrel {

// Controls of the identity line and the sabotage caption that identification writes.
namespace identity_controls {
inline constexpr const char* kName = main_controls::kModelName;                     // "Name:" value, model name
inline constexpr const char* kVersion = main_controls::kFirmware;                   // "Ver:" value, firmware text
inline constexpr const char* kPhone = main_controls::kPhone;                        // "Tel:" value, phone number
inline constexpr const char* kSerial = main_controls::kSerial;                      // "S/N:" value, serial number
inline constexpr const char* kNameLine = main_controls::kInfoLine;                  // the long info line
inline constexpr const char* kSabotage2 = main_controls::kExternalSabotageCaption;  // second sabotage input
}  // namespace identity_controls

inline constexpr char kUnknownIdentity[] = "????";
inline constexpr char kSabotageMotionSensor[] = "Czujnik ruchu";
inline constexpr char kSabotageExternal[] = "Sabotaz zew.";

class Identification {
 public:
  using Hook = std::function<void(const DeviceIdentity&)>;

  // board: the main window's board holding the identity line.
  explicit Identification(Board& board);
  Identification(const Identification&) = delete;
  Identification& operator=(const Identification&) = delete;

  // The one identification of the program; references stay valid for the object's life.
  const DeviceIdentity& identity() const { return identity_; }

  // Run when a unit with another serial number than the one shown identifies itself, before the
  // new serial number is shown: the tachograph display, the main window's per-unit state, the
  // configuration summary, the report window's state and the key counter register here.
  void addNewUnitHook(Hook hook) { newUnitHooks_.push_back(std::move(hook)); }
  // Run at the end of every identification: the main window adapts its panels to the model
  // letter, firmware code, CAN type and extension code.
  void addIdentifiedHook(Hook hook) { identifiedHooks_.push_back(std::move(hook)); }

  // An identification frame's payload; its last character is not part of the text.
  void HandleIdentificationPayload(std::span<const uint8_t> payload);
  // The identification handler for a whole text (cut to 199 characters).
  void HandleIdentification(std::string_view text);

  // The five identity labels read "????" until the unit identifies itself (a TCP client
  // connected). The next identification then counts as a new unit.
  void ResetIdentityDisplay();

 private:
  Board& board_;
  Board::Handle name_, version_, phone_, serial_, nameLine_, sabotage2_;
  DeviceIdentity identity_;
  std::vector<Hook> newUnitHooks_;
  std::vector<Hook> identifiedHooks_;
};

}  // namespace vistrel
