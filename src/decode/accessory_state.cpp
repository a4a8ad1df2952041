/*
 * Resolves the accessory decoders' handles on the main window's board, hands each decode context
 * an AccessoryState, and clears the per-unit accessory state. resolve looks up every control by
 * name once and keeps the map button's handle as `last`. validFor later confirms that the cached
 * handles belong to this same board object and that the board still has that control at that
 * handle, so AccessoryState::on only re-resolves when the check fails. accessoryState creates a
 * state owned by the context when the session has not set one.
 */
#include "decode/accessory_state.h"

#include "decode/decode_context.h"
#include "decode/tachograph.h"
#include "session/main_controls.h"

namespace vistrel {

// The board's address is stored so that validFor can tell this board apart from any other. Each
// handle below is a fresh name lookup, so a call costs one lookup per control and should run only
// when validFor fails.
void AccessoryHandles::resolve(Board& b) {
  board = &b;
  canLed = b.handle(main_controls::kCanLamp);
  label36 = b.handle(main_controls::kCanCaption);
  staticText1 = b.handle(main_controls::kCanState);
  label125 = b.handle(main_controls::kCanVehicle);
  label131 = b.handle(main_controls::kCanHoursCaption);
  label128 = b.handle(main_controls::kCanTotalFuelCaption);
  label135 = b.handle(main_controls::kCanSpeed);
  label136 = b.handle(main_controls::kCanAccel);
  label137 = b.handle(main_controls::kCanTotalFuel);
  label138 = b.handle(main_controls::kCanFuelLevel);
  label139 = b.handle(main_controls::kCanRpm);
  label140 = b.handle(main_controls::kCanHours);
  label141 = b.handle(main_controls::kCanDistance);
  label142 = b.handle(main_controls::kCanTemperature);
  label143 = b.handle(main_controls::kCanFuelRate);
  label149 = b.handle(main_controls::kCanTacho1);
  label150 = b.handle(main_controls::kCanTacho2);
  label151 = b.handle(main_controls::kCanAxle1);
  label144 = b.handle(main_controls::kCanAxle2);
  label153 = b.handle(main_controls::kCanAxle3);
  // Flag bits 0-4 go to Label154-Label158, bit 5 (Rpm) to Label160, bit 6 (Alarm) to Label169,
  // bit 7 (AirCond.) to Label159.
  static constexpr const char* kFlagRows[8] = {main_controls::kCanDriverDoor,  main_controls::kCanOtherDoor,
                                               main_controls::kCanTrunk,       main_controls::kCanIgnition,
                                               main_controls::kCanCentralLock, main_controls::kCanRpmFlag,
                                               main_controls::kCanAlarm,       main_controls::kCanAirCondition};
  // Index i of flagRows receives flag bit i, in the order fixed by kFlagRows.
  for (int i = 0; i < 8; ++i) flagRows[i] = b.handle(kFlagRows[i]);
  simpleCanCar = b.handle(main_controls::kSimpleCanCar);
  j1708Led = b.handle(main_controls::kJ1708Lamp);
  j1708Label = b.handle(main_controls::kJ1708Caption);
  simpleJ1708 = b.handle(main_controls::kSimpleJ1708);
  tachoPanel = b.handle(main_controls::kTachoPanel);
  tachoLabel = b.handle(main_controls::kTachoState);
  tachoLabel2 = b.handle(main_controls::kSimpleTachoState);
  tachoNrRej = b.handle(main_controls::kTachoRegistration);
  tachoNrRej2 = b.handle(main_controls::kSimpleTachoRegistration);
  mobileEyePanel = b.handle(main_controls::kMobileEyePanel);
  mobileEyeLabel = b.handle(main_controls::kMobileEyeState);
  mobileEyeStatus = b.handle(main_controls::kSimpleMobileEye);
  mobileEyeStatus2 = b.handle(main_controls::kSimpleMobileEye2);
  mobileEyeStat2 = b.handle(main_controls::kMobileEyeState2);
  label181 = b.handle(main_controls::kProbeCount);
  label194 = b.handle(main_controls::kProbe1);
  label196 = b.handle(main_controls::kProbe2);
  label233 = b.handle(main_controls::kExpanderCount);
  label236 = b.handle(main_controls::kExpander1);
  label237 = b.handle(main_controls::kExpander2);
  analogValue[0] = b.handle(main_controls::kAnalog1);
  analogValue[1] = b.handle(main_controls::kAnalog2);
  analogCaption[0] = b.handle(main_controls::kAnalog1Caption);
  analogCaption[1] = b.handle(main_controls::kAnalog2Caption);
  analogTempBox[0] = b.handle(main_controls::kAnalog1AsTemperature);
  analogTempBox[1] = b.handle(main_controls::kAnalog2AsTemperature);
  analogSimpleCaption[0] = b.handle(main_controls::kSimpleA1Caption);
  analogSimpleCaption[1] = b.handle(main_controls::kSimpleA2Caption);
  label188 = b.handle(main_controls::kDriverKey);
  label189 = b.handle(main_controls::kAuthorization);
  label42 = b.handle(main_controls::kDriverKeyCaption);
  label193 = b.handle(main_controls::kCounter);
  ecoPanel = b.handle(main_controls::kEcoPanel);
  ecoStatus = b.handle(main_controls::kEco);
  simplyEcoDriveLabel = b.handle(main_controls::kSimpleEcoDriveCaption);
  simplyEcoDrive = b.handle(main_controls::kSimpleEcoDrive);
  speedButton3 = b.handle(main_controls::kMapButton);
  // validFor checks only this one handle against kMapButton's name, so `last` and that constant
  // must always refer to the same control.
  last = speedButton3;
}

bool AccessoryHandles::validFor(const Board& b) const {
  // A board created where an earlier one lived must not inherit that board's handles.
  // This runs for every block of every status frame: lengths are compared before characters.
  static constexpr std::string_view kLast = main_controls::kMapButton;
  // The checks run in order: same board address, handle within the board's size so controlName is
  // not asked past its end, then the name. A default AccessoryHandles has a null board, so it
  // fails the first check and is resolved on first use.
  return board == &b && last < b.size() && std::string_view(b.controlName(last)) == kLast;
}

AccessoryState& accessoryState(DecodeContext& ctx) {
  // Once ctx.accessories is set, it is returned as it is. The owned state is created at most once
  // per context, because the pointer is no longer null on later calls.
  if (ctx.accessories == nullptr) {
    // A context the session did not equip (a test of another decoder, a fuzz run) gets a state of
    // its own, so no two contexts see each other's vehicle code, key counter or handles.
    if (!ctx.ownAccessories_) ctx.ownAccessories_ = std::make_unique<AccessoryState>();
    ctx.accessories = ctx.ownAccessories_.get();
  }
  return *ctx.accessories;
}

void ResetAccessoriesForNewUnit(DecodeContext& ctx) {
  // Going through accessoryState means a context without a session state still gets one here, so
  // the reset never works on a null state.
  AccessoryState& st = accessoryState(ctx);
  // Passing no tachograph data runs the same display path used for a real frame, which clears the
  // registration texts before the key counter is marked.
  ShowTachographData(ctx, std::nullopt);
  st.keyCounter = -1;
}

}  // namespace vistrel
