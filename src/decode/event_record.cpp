#include "decode/event_record.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/byte_reader.h"
#include "common/cp1250.h"
#include "decode/decode_context.h"
#include "decode/event_names.h"
#include "decode/formatters.h"

namespace vistrel {
namespace {

constexpr size_t kTimestampOffset = 44;
constexpr size_t kParameterOffset = 13;
constexpr size_t kServerTextOffset = 8;

// Server link messages recognised by their first bytes, with the acknowledgement bit they set.
struct ServerMessage {
  std::string_view prefix;
  uint8_t ackBit;
  const char* text;
};
constexpr ServerMessage kServerMessages[] = {
    {"acceA", 0x01, "  <---- potwierdzenie alarmu z sewera"},
    {"sms_>", 0x01, "  Wysylanie SMS"},
    {"Asend", 0x00, "  --> Wyslanie zdarzenia kanalem GPRS"},
    {"Tsend", 0x00, "  --> Wyslanie trasy kanalem GPRS"},
    {"oldaccep", 0x10, "  <---- potwierdzono trase z sewera"},
    {"acceT", 0x10, "  <---- potwierdzenie trasy z sewera"},
};

// Status codes whose parameter names the channel the request came from.
constexpr std::string_view kChannelCodes = "BXZ[\\]_ablyz";

bool isGroupA(char subkind) { return subkind == ' ' || subkind == '!'; }
bool isGroupB(char subkind) { return subkind == '"' || subkind == '#' || subkind == '%'; }

// Copies the raw bytes of the event part, laid out by the subkind's group, into the snapshot.
void captureEventPart(char subkind, std::span<const uint8_t> p, StatusSnapshot& s) {
  RawEventPart& r = s.raw;
  r.inputLines = readU8(p, 1);
  r.stateFlags = readU8(p, 2);
  r.supply = readU8(p, 3);
  r.battery = readU8(p, 4);
  for (size_t i = 0; i < r.analog.size(); ++i) r.analog[i] = readU8(p, 5 + i);
  const size_t positionAt = isGroupA(subkind) ? 8 : 14;
  const size_t statusAt = isGroupA(subkind) ? 22 : 8;
  for (size_t i = 0; i < r.position.size(); ++i) r.position[i] = readU8(p, positionAt + i);
  for (size_t i = 0; i < r.statusBytes.size(); ++i) r.statusBytes[i] = readU8(p, statusAt + i);
  r.temperature = static_cast<int8_t>(readU8(p, isGroupA(subkind) ? 26 : 12));
  s.subkind = subkind;
  s.eventCode = readU8(p, 0);
}

// The line in the unit's code page: cut at an embedded zero (a zero parameter character ends the
// text), other control characters shown as '?' so a line stays one line in the console and log.
std::string finishLine(const char* buf, int written) {
  size_t n = written < 0 ? 0 : static_cast<size_t>(written);
  if (n > kEventLineMax) n = kEventLineMax;
  std::string_view text(buf, n);
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  char clean[kEventLineMax + 1];
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    clean[i] = c < 0x20 ? '?' : static_cast<char>(c);
  }
  return cp1250ToUtf8(std::string_view(clean, text.size()));
}

}  // namespace

int DecodeEvent(char subkind, std::span<const uint8_t> payload, DecodeContext& ctx) {
  if (!isGroupA(subkind) && !isGroupB(subkind) && subkind != '$') return -1;

  EventState& ev = ctx.events;
  StatusSnapshot& snap = ctx.snapshot;
  if (subkind != '$') captureEventPart(subkind, payload, snap);
  const uint8_t p = readU8(payload, kParameterOffset);
  snap.eventQueueLength = (subkind == '"' || subkind == '%') ? p : kQueueLengthAbsent;

  ev.type = subkind - 0x20;
  ev.lineMade = false;

  const uint8_t code = readU8(payload, 0);
  const uint32_t timestamp = readU32le(payload, kTimestampOffset);
  const ShortText timeText = formatTimeText(timestamp);
  const ShortText dateText = formatDateText(timestamp);
  const char* T = timeText.data;
  const char* D = dateText.data;
  const char* N = eventName(kStatusNames + code);

  char buf[kEventLineMax + 1];
  int n = -1;
  switch (subkind) {
    case ' ':
      ev.AckFlags = static_cast<uint8_t>((ev.AckFlags & 0xF0) | ((ev.AckFlags & 0x07) << 1));
      n = std::snprintf(buf, sizeof buf, (code & 0x80) ? "* %s  %s :EVENT+lock: %s" : "* %s  %s :EVENT: %s", T, D,
                        eventName(kEventNames + (code & 0x7F)));
      break;
    case '!':
      ev.AckFlags = static_cast<uint8_t>((ev.AckFlags & 0x0F) | ((ev.AckFlags & 0x70) << 1));
      if ((code & 0x70) == 0x70)
        n = std::snprintf(buf, sizeof buf, "* %s  %s :TRASA %s", T, D, eventName(kRouteReasonNames + (code & 0x0F)));
      break;
    case '"':
      n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s", T, D, N);
      break;
    case '#': {
      const int digit = static_cast<int>(p) - '0';
      if (code == 'D') {
        n = std::snprintf(buf, sizeof buf, p ? "* %s  %s :S: %s - EXE" : "* %s  %s :S: %s - IN", T, D, N);
        if (p && ctx.requestStatusPoll) ctx.requestStatusPoll();
      } else if (code == '<' || code == 'A' || code == '`') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s %d", T, D, N, p);
      } else if (kChannelCodes.find(static_cast<char>(code)) != std::string_view::npos) {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s %s", T, D, N, ChannelName(p).c_str());
      } else if (code == ' ' || code == 'Q' || code == 'R') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s-%c", T, D, N, p);
      } else if (code == 'M' || code == 'N') {
        n = std::snprintf(buf, sizeof buf, code == 'M' ? "* %s  %s :S: IO %s zwarcie" : "* %s  %s :S: IO %s rozwarcie",
                          T, D, eventName(126 + p));
      } else if (code == 'w') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: Uszkodz.akumulatorka: poziom %c", T, D, p);
      } else if (code == 'O' || code == 'P' || code == 't' || code == 'u') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s - %s", T, D, N, eventName(kInputNames + digit / 2));
      } else if (code == 's') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s - %s", T, D, N, eventName(static_cast<long>(p) - 39));
      } else if (code == '@') {
        ev.ModemResetReason = digit;
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s - %s", T, D, N, eventName(176 + p));
      } else if (code == '~') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s - %s", T, D, N, eventName(kJ1708StateNames + (digit & 3)));
      } else if (code == 0x7F) {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s - %s", T, D, N,
                          eventName(kMobileEyeStateNames + (digit & 3)));
      } else if (code == 'r') {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s - %s", T, D, N,
                          eventName(kTachographNames + (digit & 0x0F)));
      } else {
        n = std::snprintf(buf, sizeof buf, "* %s  %s :S: %s = %c", T, D, N, p);
      }
      break;
    }
    case '$': {
      // The server message: zero-terminated text from offset 8, never beyond the payload.
      std::string_view message;
      if (payload.size() > kServerTextOffset) {
        const auto* start = reinterpret_cast<const char*>(payload.data()) + kServerTextOffset;
        const size_t avail = payload.size() - kServerTextOffset;
        const void* zero = std::memchr(start, 0, avail);
        message = std::string_view(start, zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : avail);
      }
      const ServerMessage* known = nullptr;
      for (const ServerMessage& m : kServerMessages) {
        if (message.starts_with(m.prefix)) {
          known = &m;
          break;
        }
      }
      if (known) {
        ev.AckFlags |= known->ackBit;
        n = std::snprintf(buf, sizeof buf, "* %s   %s   :S:%s", T, D, known->text);
      } else {
        const int shown = static_cast<int>(message.size() < 19 ? message.size() : 19);
        if (code == '=')
          n = std::snprintf(buf, sizeof buf, "* %s   %s   :S:-> %.*s", T, D, shown, shown ? message.data() : "");
        else
          n = std::snprintf(buf, sizeof buf, "* %s   %s   :S: %s:%.*s", T, D, N, shown, shown ? message.data() : "");
      }
      break;
    }
    case '%':
      break;
  }

  if (n >= 0) {
    ev.line = finishLine(buf, n);
    ev.lineMade = true;
  }
  return 0;
}

}  // namespace vistrel
