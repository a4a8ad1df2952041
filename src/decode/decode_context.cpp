#include "decode/decode_context.h"

#include "decode/accessory_state.h"
#include "decode/detailed_view.h"
#include "decode/event_record.h"

namespace vistrel {

DecodeContext::DecodeContext(Board& mainBoard, const DeviceIdentity& unit)
    : board(mainBoard),
      identity(unit),
      ownEvents_(std::make_unique<EventState>()),
      ownView_(std::make_unique<DetailedView>(mainBoard)),
      events(*ownEvents_),
      view(*ownView_) {}

DecodeContext::~DecodeContext() = default;

}  // namespace vistrel
