// Routing of complete frames to their consumers.
#include "link/frame_dispatcher.h"

#include <cstring>

#include "common/cp1250.h"
#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_receiver.h"

namespace vistrel {

namespace {
constexpr size_t kPayloadOffset = 12;
constexpr size_t kFrameOverhead = 14;

bool beginsWith(std::span<const uint8_t> payload, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return payload.size() >= n && std::memcmp(payload.data(), prefix, n) == 0;
}

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A unit's text in cp1250 to the consoles. Plain ASCII, by far the most common, reads the same in
// UTF-8 and goes as it is, without a converted copy.
void unitTextOut(Consoles& consoles, std::string_view text, uint8_t targets) {
  if (isAscii(text))
    consoles.ConsoleOut(text, targets);
  else
    consoles.ConsoleOut(cp1250ToUtf8(text), targets);
}
}  // namespace

std::string_view FrameView::text() const {
  const auto* chars = reinterpret_cast<const char*>(payload.data());
  const void* zero = std::memchr(chars, 0, payload.size());
  const size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - chars) : payload.size();
  return std::string_view(chars, n);
}

FrameDispatcher::FrameDispatcher(const FrameBuilder& ids, Consoles& consoles) : ids_(ids), consoles_(consoles) {}

void FrameDispatcher::attach(FrameReceiver& receiver) {
  receiver.setFrameSink([this](std::span<uint8_t> frame) { Dispatch(frame); });
  // The unit's own text lines go to the text console and gps_texts.log.
  receiver.setLineSink([this](std::string_view line) { unitTextOut(consoles_, line, kConsoleTexts); });
}

void FrameDispatcher::Dispatch(std::span<uint8_t> frame) {
  if (frame.size() < kFrameOverhead) return;  // the receiver never hands on less
  const size_t length = frame.size();
  // The payload can then be read as a zero-terminated text.
  frame[length - 2] = 0;
  ++stats_.frames;
  if (handlers_.linkActivity) handlers_.linkActivity();

  FrameView view;
  view.kind = static_cast<char>(frame[6]);
  view.subkind = static_cast<char>(frame[7]);
  view.nonce = static_cast<uint16_t>(frame[8] | (frame[9] << 8));
  view.requestId = static_cast<uint16_t>(frame[10] | (frame[11] << 8));
  view.payload = std::span<const uint8_t>(frame.data() + kPayloadOffset, length - kFrameOverhead);
  view.frame = frame;

  switch (view.kind) {
    case 'S': dispatchStatus(view); return;
    case 'T':
      if (view.subkind == 'q') {
        ++stats_.accepted;
        if (handlers_.tachograph) handlers_.tachograph(view);
      } else {
        ++stats_.otherDropped;
      }
      return;
    case 'X': dispatchCommandAnswer(view); return;
    default: ++stats_.otherDropped; return;
  }
}

void FrameDispatcher::dispatchStatus(const FrameView& view) {
  if (!acceptAny_ && view.requestId != ids_.StatusPollId()) {
    ++stats_.staleDropped;
    if (handlers_.staleFrame) handlers_.staleFrame(view, ids_.StatusPollId());
    return;
  }
  if (view.subkind == 'K') {
    ++stats_.accepted;
    if (handlers_.identification) handlers_.identification(view);
    if (handlers_.linkAlive) handlers_.linkAlive();
    return;
  }
  if (view.payload.size() < kMinStatusPayload) {
    ++stats_.otherDropped;
    return;
  }
  EventDecodeResult event;
  if (handlers_.decodeEvent) event = handlers_.decodeEvent(view);
  if (event.result & 0x80) {
    reportFrameError(view);
    return;
  }
  ++stats_.accepted;
  const uint8_t first = view.payload[0];
  // An empty line: the frame made no new event line (the previous one is not shown again).
  if (first != 'S' && first != 0x04 && handlers_.decodeEvent && !event.line.empty()) {
    consoles_.ConsoleOut(event.line, kConsoleSystem);
    if (handlers_.addEventToList) handlers_.addEventToList(event.line, event.type);
  }
  if (view.subkind != '$' && handlers_.decodeStatus) handlers_.decodeStatus(view);
  if (handlers_.statusCounted) handlers_.statusCounted();
  if (handlers_.linkAlive) handlers_.linkAlive();
}

void FrameDispatcher::dispatchCommandAnswer(const FrameView& view) {
  if (!acceptAny_ && view.requestId != ids_.CommandId()) {
    ++stats_.staleDropped;
    if (handlers_.staleFrame) handlers_.staleFrame(view, ids_.CommandId());
    return;
  }
  ++stats_.accepted;
  if (beginsWith(view.payload, "DRV") || beginsWith(view.payload, "TOT")) {
    if (handlers_.sideMemo) handlers_.sideMemo(view);
    return;
  }
  if (echoAnswers_) unitTextOut(consoles_, view.text(), kConsoleBoth);
  if (handlers_.configAnswer) handlers_.configAnswer(view);
}

// A status subkind event decoding does not know: the frame is shown, not counted.
void FrameDispatcher::reportFrameError(const FrameView& view) {
  ++stats_.frameErrors;
  consoles_.ConsoleOut(kFrameErrorSystemText, kConsoleSystem);
  const int shown = static_cast<int>(view.payload.size() % 256);
  consoles_.ConsoleOut(FormatBytes(view.frame.data(), shown, 0), kConsoleSystem);
  consoles_.textConsoleOnly(kFrameErrorTextConsole);
}

}  // namespace vistrel
