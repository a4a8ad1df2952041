// The consumer of the unit's status frames: plugs event decoding, the event list and status
// decoding into the frame dispatcher's slots. The dispatcher applies the acceptance rules (the
// poll's identifier, at least 84 payload bytes), prints the event line to the system console,
// reports unknown subkinds as frame errors and counts the frame; this handler decodes.
#pragma once

#include <string_view>

#include "link/frame_dispatcher.h"

namespace vistrel {

struct DecodeContext;
class EventList;

class StatusFrameHandler {
 public:
  StatusFrameHandler(DecodeContext& ctx, EventList& events) : ctx_(ctx), events_(events) {}

  // Fills the dispatcher's event, event list and status slots with this handler.
  void install(FrameHandlers& handlers);

  // Event decoding of one status frame. A frame that makes no new line (subkind '%', a route
  // point without a reason) reports an empty line, so the previous event is not shown again.
  EventDecodeResult decodeEvent(const FrameView& frame);
  // The event line to the event list (skipped when the frame made no new line).
  void addEventToList(std::string_view line, int type);
  // Status decoding of the whole payload.
  void decodeStatus(const FrameView& frame);

  // Status frames decoded, and frames rejected by status decoding (extension cut short).
  unsigned decodedFrames() const { return decoded_; }
  unsigned rejectedFrames() const { return rejected_; }

 private:
  DecodeContext& ctx_;
  EventList& events_;
  bool lineMade_ = false;
  unsigned decoded_ = 0;
  unsigned rejected_ = 0;
};

}  // namespace vistrel
