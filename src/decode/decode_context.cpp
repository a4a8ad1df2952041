/*
 * Builds the decode context's owned event state and detailed view, and maps each configuration
 * control to the name its handle is looked up by.
 */
#include "decode/decode_context.h"

#include "config/config_controls.h"
#include "decode/accessory_state.h"
#include "decode/detailed_view.h"
#include "decode/event_record.h"

namespace vistrel {

// The owned objects are declared before the references events and view, so they exist when those
// bind. The detailed view resolves its handles on the main board here.
DecodeContext::DecodeContext(Board& mainBoard, const DeviceIdentity& unit)
    : board(mainBoard),
      identity(unit),
      ownEvents_(std::make_unique<EventState>()),
      ownView_(std::make_unique<DetailedView>(mainBoard)),
      events(*ownEvents_),
      view(*ownView_) {}

DecodeContext::~DecodeContext() = default;

const char* DecodeContext::configControlName(ConfigControl control) {
  namespace cc = config_controls;
  // Names are listed in the enum's order, because each control's value indexes this table.
  static constexpr const char* kNames[kConfigControlCount] = {
      cc::kAccLabel,       cc::kActivity,       cc::kCounterLiveValue, cc::kEcoState,          cc::kCarDirectionPanel,
      cc::kEcoCaption,     cc::kFrontBackBar,   cc::kLeftRightBar,     cc::kTopBottomBar,      cc::kFrontBackValue,
      cc::kLeftRightValue, cc::kTopBottomValue, cc::kCanStateLabel,    cc::kRpmCalibrateButton};
  return kNames[static_cast<size_t>(control)];
}

}  // namespace vistrel
