/*
 * Binds three lambdas that capture this into the dispatcher's slots, so the handler must outlive
 * those slots. decodeEvent records whether the frame made a new line, and addEventToList consults
 * that record. The list call therefore depends on decodeEvent having run first on the same frame.
 */
#include "decode/status_frame_handler.h"

#include "decode/decode_context.h"
#include "decode/event_list.h"
#include "decode/event_record.h"
#include "decode/status_decoder.h"

namespace vistrel {

void StatusFrameHandler::install(FrameHandlers& handlers) {
  handlers.decodeEvent = [this](const FrameView& frame) { return decodeEvent(frame); };
  handlers.addEventToList = [this](std::string_view line, int type) { addEventToList(line, type); };
  handlers.decodeStatus = [this](const FrameView& frame) { decodeStatus(frame); };
}

EventDecodeResult StatusFrameHandler::decodeEvent(const FrameView& frame) {
  EventDecodeResult result;
  result.result = DecodeEvent(frame.subkind, frame.payload, ctx_);
  // A line counts only when DecodeEvent returned 0 and event decoding reported a line.
  lineMade_ = result.result == 0 && ctx_.events.lineMade;
  if (lineMade_) result.line = ctx_.events.line;
  result.type = ctx_.events.type;
  return result;
}

void StatusFrameHandler::addEventToList(std::string_view line, int type) {
  if (!lineMade_) return;
  events_.AddEventToList(line, type);
}

void StatusFrameHandler::decodeStatus(const FrameView& frame) {
  // Each status frame raises exactly one of the two counters, depending on DecodeStatus's answer.
  if (DecodeStatus(frame.payload, ctx_))
    ++decoded_;
  else
    ++rejected_;
}

}  // namespace vistrel
