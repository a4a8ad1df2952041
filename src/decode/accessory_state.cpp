#include "decode/accessory_state.h"

#include "decode/decode_context.h"
#include "decode/tachograph.h"

namespace vistrel {

void AccessoryHandles::resolve(Board& b) {
  board = &b;
  canLed = b.handle("CanLed");
  label36 = b.handle("Label36");
  staticText1 = b.handle("StaticText1");
  label125 = b.handle("Label125");
  label131 = b.handle("Label131");
  label128 = b.handle("Label128");
  label135 = b.handle("Label135");
  label136 = b.handle("Label136");
  label137 = b.handle("Label137");
  label138 = b.handle("Label138");
  label139 = b.handle("Label139");
  label140 = b.handle("Label140");
  label141 = b.handle("Label141");
  label142 = b.handle("Label142");
  label143 = b.handle("Label143");
  label149 = b.handle("Label149");
  label150 = b.handle("Label150");
  label151 = b.handle("Label151");
  label144 = b.handle("Label144");
  label153 = b.handle("Label153");
  // Flag bits 0-4 go to Label154-Label158, bit 5 (Rpm) to Label160, bit 6 (Alarm) to Label169,
  // bit 7 (AirCond.) to Label159.
  static constexpr const char* kFlagRows[8] = {"Label154", "Label155", "Label156", "Label157",
                                               "Label158", "Label160", "Label169", "Label159"};
  for (int i = 0; i < 8; ++i) flagRows[i] = b.handle(kFlagRows[i]);
  simpleCanCar = b.handle("Simple_CanCar");
  j1708Led = b.handle("J1708_Led");
  j1708Label = b.handle("J1708_Label");
  simpleJ1708 = b.handle("Simple_J1708");
  tachoPanel = b.handle("TachoPanel");
  tachoLabel = b.handle("TachoLabel");
  tachoLabel2 = b.handle("TachoLabel2");
  tachoNrRej = b.handle("TachoNrRej");
  tachoNrRej2 = b.handle("TachoNrRej2");
  mobileEyePanel = b.handle("MobileEyePanel");
  mobileEyeLabel = b.handle("MobileEyeLabel");
  mobileEyeStatus = b.handle("MobileEyeStatus");
  mobileEyeStatus2 = b.handle("MobileEyeStatus2");
  mobileEyeStat2 = b.handle("MobileEyeStat2");
  label181 = b.handle("Label181");
  label194 = b.handle("Label194");
  label196 = b.handle("Label196");
  label233 = b.handle("Label233");
  label236 = b.handle("Label236");
  label237 = b.handle("Label237");
  analogValue[0] = b.handle("Label103");
  analogValue[1] = b.handle("Label104");
  analogCaption[0] = b.handle("Label101");
  analogCaption[1] = b.handle("Label102");
  analogTempBox[0] = b.handle("ShowAsTempIn1");
  analogTempBox[1] = b.handle("ShowAsTempIn2");
  analogSimpleCaption[0] = b.handle("Label208");
  analogSimpleCaption[1] = b.handle("Label209");
  label188 = b.handle("Label188");
  label189 = b.handle("Label189");
  label42 = b.handle("Label42");
  label193 = b.handle("Label193");
  ecoPanel = b.handle("EcoPanel");
  ecoStatus = b.handle("EcoStatus");
  simplyEcoDriveLabel = b.handle("Simply_EcoDriveLabel");
  simplyEcoDrive = b.handle("Simply_EcoDrive");
  speedButton3 = b.handle("SpeedButton3");
  last = speedButton3;
}

bool AccessoryHandles::validFor(const Board& b) const {
  // A board created where an earlier one lived must not inherit that board's handles.
  return board == &b && last < b.size() && b.controlName(last) == "SpeedButton3";
}

AccessoryState& accessoryState(DecodeContext& ctx) {
  if (ctx.accessories == nullptr) {
    // A context the session did not equip (a test of another decoder, a fuzz run): the accessory
    // decoders share one state of their own.
    static AccessoryState shared;
    ctx.accessories = &shared;
  }
  return *ctx.accessories;
}

void ResetAccessoriesForNewUnit(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  ShowTachographData(ctx, std::nullopt);
  st.keyCounter = -1;
}

}  // namespace vistrel
