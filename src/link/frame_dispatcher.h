// FrameDispatcher: hands each complete frame to its consumer by kind and subkind.
//
//   'S' 'K'        RequestId = StatusPollId        identification, then the link is alive
//   'S' other      RequestId = StatusPollId, P>=84 event decoding, event line to the system
//                                                  console and the event list, status decoding,
//                                                  frame counted, link alive
//   'T' 'q'        always                          tachograph decoding
//   'X' any        RequestId = CommandId           "DRV"/"TOT" payloads to the side memo, other
//                                                  payloads to the configuration protocol
//
// Everything else is dropped silently, except an 'S' subkind event decoding does not handle:
// "Błąd ramki" and a dump of the frame go to the system console, "błąd ramki" to the text console.
// The consumers are slots filled in by the subsystems that own them; an empty slot is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vistrel {

class Consoles;
class FrameBuilder;
class FrameReceiver;

// One received frame as the consumers see it. The payload lies in the receiver's buffer and is
// followed by a zero byte (the cleared check byte), so it can be read as a zero-terminated text.
struct FrameView {
  char kind = 0;
  char subkind = 0;
  uint16_t nonce = 0;
  uint16_t requestId = 0;
  std::span<const uint8_t> payload;  // P = L - 14 bytes
  std::span<const uint8_t> frame;    // all L bytes, start to end byte, check byte zeroed

  // The payload up to its first zero byte (or all of it), as raw cp1250 bytes.
  std::string_view text() const;
};

// What event decoding reports back for one status frame.
struct EventDecodeResult {
  int result = 0;         // bit 7 set: a subkind event decoding does not handle
  std::string_view line;  // the event line kept by event decoding (UTF-8), valid until the next
  int type = 0;           // event type: subkind - 0x20
};

struct FrameHandlers {
  // Every complete frame, before any acceptance test: the configuration window's activity lamp.
  std::function<void()> linkActivity;
  // 'S' 'K': the identification text.
  std::function<void(const FrameView&)> identification;
  // 'S' status frames: the event record first...
  std::function<EventDecodeResult(const FrameView&)> decodeEvent;
  // ...its line to the event list (only when the first payload byte is neither 'S' nor 0x04)...
  std::function<void(std::string_view line, int type)> addEventToList;
  // ...then the status record (not for subkind '$'). The product hands status decoding the payload
  // length modulo 256 (payload.size() & 0xFF); the span carries the full payload.
  std::function<void(const FrameView&)> decodeStatus;
  // An accepted identification or status frame: LinkAlive := true, FramesSinceTick + 1.
  std::function<void()> linkAlive;
  // An accepted status frame: the frame counter counts it, "Brak polaczenia !!!" is hidden.
  std::function<void()> statusCounted;
  // 'T' 'q': tachograph data.
  std::function<void(const FrameView&)> tachograph;
  // 'X' answers beginning "DRV" or "TOT": the main window's side memo.
  std::function<void(const FrameView&)> sideMemo;
  // Other 'X' answers: the configuration protocol (payload text and subkind).
  std::function<void(const FrameView&)> configAnswer;
  // A frame dropped because its RequestId is not the latest of its kind (expectedId), for
  // diagnostics: a unit answering with old identifiers otherwise shows only the link warning.
  std::function<void(const FrameView&, uint16_t expectedId)> staleFrame;
};

// Counts of what the dispatcher did, for diagnostics and replays.
struct DispatchStats {
  uint32_t frames = 0;        // complete frames seen
  uint32_t accepted = 0;      // handed to a consumer
  uint32_t staleDropped = 0;  // RequestId not the latest of its kind
  uint32_t otherDropped = 0;  // too short, unknown kind or subkind
  uint32_t frameErrors = 0;   // "Błąd ramki"
};

inline constexpr size_t kMinStatusPayload = 84;
inline constexpr char kFrameErrorSystemText[] = "Błąd ramki";
inline constexpr char kFrameErrorTextConsole[] = "błąd ramki";

class FrameDispatcher {
 public:
  // ids: the builder whose StatusPollId and CommandId answers must carry. consoles: where text
  // lines, event lines and frame errors go.
  FrameDispatcher(const FrameBuilder& ids, Consoles& consoles);

  FrameHandlers& handlers() { return handlers_; }

  // Routes the receiver's frames here and its text lines to the text console (target 2).
  void attach(FrameReceiver& receiver);

  // One complete, checked frame of L bytes (as the receiver hands it on).
  void Dispatch(std::span<uint8_t> frame);

  // Replay of captured streams: every 'S' and 'X' frame is accepted whatever its RequestId.
  void setAcceptAnyRequestId(bool on) { acceptAny_ = on; }
  bool acceptAnyRequestId() const { return acceptAny_; }
  // The free command box is shown ("+GPSCMD"): configuration answers are also printed to both
  // consoles before they are handed on.
  void setEchoCommandAnswers(bool on) { echoAnswers_ = on; }
  bool echoCommandAnswers() const { return echoAnswers_; }

  const DispatchStats& stats() const { return stats_; }

 private:
  void dispatchStatus(const FrameView& view);
  void dispatchCommandAnswer(const FrameView& view);
  void reportFrameError(const FrameView& view);

  const FrameBuilder& ids_;
  Consoles& consoles_;
  FrameHandlers handlers_;
  DispatchStats stats_;
  bool acceptAny_ = false;
  bool echoAnswers_ = false;
};

}  // namespace vistrel
