// What the accessory decoders (CAN and J1708, tachograph and MobileEye, fuel probes and expanders,
// driver key, counter and eco-driving) keep between status frames, the control handles they write
// on the main window's board, and their outputs to the other windows and to the unit. The session
// owns one AccessoryState for the program run and points DecodeContext::accessories at it; a context
// without one gets a state of its own on first use (see accessoryState()).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/board.h"

namespace vistrel {

struct DecodeContext;
class VehicleDatabase;

// Outputs of the accessory decoders to the other windows and to the unit. An output that is not set
// is skipped.
struct AccessoryOutputs {
  // The driver key list (AppendKeyToList): the 12 digits of a key whenever the shown key changes.
  std::function<void(std::string_view key)> appendKeyToList;
  // SendDeviceCommand of a text command; afterwards PollCountdown is lowered to pollCap when higher.
  std::function<void(std::string_view command, int pollCap)> sendCommand;
  // One line to the text console (ConsoleOut with the text console as target).
  std::function<void(std::string_view line)> textConsole;
};

// Control handles of the main window's board used by the accessory decoders, resolved once per board.
struct AccessoryHandles {
  using Handle = Board::Handle;
  const Board* board = nullptr;

  // CAN header and data panel.
  Handle canLed, label36, staticText1, label125, label131, label128;
  Handle label135, label136, label137, label138, label139, label140, label141, label142, label143;
  Handle label149, label150, label151, label144, label153;
  Handle flagRows[8];  // flag bits 0-7
  Handle simpleCanCar;
  // J1708.
  Handle j1708Led, j1708Label, simpleJ1708;
  // Tachograph and MobileEye.
  Handle tachoPanel, tachoLabel, tachoLabel2, tachoNrRej, tachoNrRej2;
  Handle mobileEyePanel, mobileEyeLabel, mobileEyeStatus, mobileEyeStatus2, mobileEyeStat2;
  // Fuel probes and expanders.
  Handle label181, label194, label196, label233, label236, label237;
  // Analog inputs: value labels, captions, temperature boxes, simple-view captions (index 0 = AIN1).
  Handle analogValue[2], analogCaption[2], analogTempBox[2], analogSimpleCaption[2];
  // Driver key, counter, eco-driving.
  Handle label188, label189, label42, label193;
  Handle ecoPanel, ecoStatus, simplyEcoDriveLabel, simplyEcoDrive, speedButton3;
  Handle last = 0;  // the last handle resolved

  void resolve(Board& b);
  bool validFor(const Board& b) const;
};

struct AccessoryState {
  AccessoryOutputs out;
  // The vehicle list the CAN vehicle code is looked up in; none: every code is unknown.
  const VehicleDatabase* vehicles = nullptr;

  // CAN: the code and variant bytes of the vehicle the CAN header shows from the list (code 0: none).
  uint8_t lastVehicleCode = 0;
  uint8_t lastVehicleVariant = 0;
  // Whole litres of the last total fuel text (also the tag of Label128, read by the counter dialog).
  int64_t totalFuelLitres = -1;

  // Tachograph: this frame's accessory state belongs to the tachograph, so the MobileEye state
  // display only shows "Off".
  bool tachographOwnsState = false;

  // Driver key.
  int keyCounter = 0;               // -1 after a new unit, 0 before the first key, then >= 1
  int keyCounterSeenByTimer = 0;    // the value the 200 ms timer last styled "ID: " for
  std::string keyText;              // the last key shown: 12 digits, a blank and the type name
  std::string externalTemperature;  // "/ EXT-..." for the simple view's temperature; empty: none
  uint8_t authorization = 0;        // 0 without a 'W' block, else 0x80 | state

  AccessoryHandles handles;
  // The handles for `board`, resolved on first use.
  AccessoryHandles& on(Board& board) {
    if (!handles.validFor(board)) handles.resolve(board);
    return handles;
  }
};

// The accessory state of a context: ctx.accessories, or one created for the context on first use
// and kept as long as the context.
AccessoryState& accessoryState(DecodeContext& ctx);

// A new unit was identified: the tachograph registration texts are reset and the key counter
// becomes -1. Called from the new-unit hook list.
void ResetAccessoriesForNewUnit(DecodeContext& ctx);

}  // namespace vistrel
