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
    {"acceA", 0x01, "  <---- potwierdzenie alarmu z sewera"},  {"sms_>", 0x01, "  Wysylanie SMS"},
    {"Asend", 0x00, "  --> Wyslanie zdarzenia kanalem GPRS"},  {"Tsend", 0x00, "  --> Wyslanie trasy kanalem GPRS"},
    {"oldaccep", 0x10, "  <---- potwierdzono trase z sewera"}, {"acceT", 0x10, "  <---- potwierdzenie trasy z sewera"},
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
  unsigned char high = 0;  // any byte above ASCII sets the top bit
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    clean[i] = c < 0x20 ? '?' : static_cast<char>(c);
    high |= c;
  }
  // A line of plain ASCII, the usual one, reads the same in UTF-8.
  if ((high & 0x80) == 0) return std::string(clean, text.size());
  return cp1250ToUtf8(std::string_view(clean, text.size()));
}

// How a status code of subkind '#' shows its parameter byte p. The named kinds index one of the
// event name lists with the parameter's digit value (p - '0'), divided and masked as the list needs.
enum class ParameterShown : uint8_t { Number, Channel, Character, Named };
struct StatusCodeLine {
  std::string_view codes;  // the status codes the row is for
  const char* format;      // time, date, [status name,] parameter text
  bool statusName;         // the status name comes before the parameter text
  ParameterShown shown;
  int nameList = 0;  // Named: the list the digit indexes
  int digitDivisor = 1;
  int digitMask = -1;
};
constexpr StatusCodeLine kStatusCodeLines[] = {
    {"<A`", "* %s  %s :S: %s %s", true, ParameterShown::Number},
    {kChannelCodes, "* %s  %s :S: %s %s", true, ParameterShown::Channel},
    {" QR", "* %s  %s :S: %s-%s", true, ParameterShown::Character},
    {"M", "* %s  %s :S: IO %s zwarcie", false, ParameterShown::Named, kInputNames},
    {"N", "* %s  %s :S: IO %s rozwarcie", false, ParameterShown::Named, kInputNames},
    {"w", "* %s  %s :S: Uszkodz.akumulatorka: poziom %s", false, ParameterShown::Character},
    {"OPtu", "* %s  %s :S: %s - %s", true, ParameterShown::Named, kInputNames, 2},
    {"s", "* %s  %s :S: %s - %s", true, ParameterShown::Named, kEventNames},
    {"@", "* %s  %s :S: %s - %s", true, ParameterShown::Named, kResetReasonNames},
    {"~", "* %s  %s :S: %s - %s", true, ParameterShown::Named, kJ1708StateNames, 1, 3},
    {"\x7F", "* %s  %s :S: %s - %s", true, ParameterShown::Named, kMobileEyeStateNames, 1, 3},
    {"r", "* %s  %s :S: %s - %s", true, ParameterShown::Named, kTachographNames, 1, 0x0F},
};
// Any other code shows its parameter as a character.
constexpr StatusCodeLine kOtherStatusCode = {"", "* %s  %s :S: %s = %s", true, ParameterShown::Character};

const StatusCodeLine& statusCodeLine(uint8_t code) {
  for (const StatusCodeLine& row : kStatusCodeLines) {
    if (row.codes.find(static_cast<char>(code)) != std::string_view::npos) return row;
  }
  return kOtherStatusCode;
}

// The line of a status report (subkind '#'). Code 'D' (a command received by SMS) asks for a
// status poll once the command is executed; code '@' keeps the modem reset reason.
int statusLine(char* buf, size_t size, uint8_t code, uint8_t p, const char* T, const char* D, DecodeContext& ctx) {
  const char* N = eventName(kStatusNames + code);
  const int digit = static_cast<int>(p) - '0';
  if (code == '@') ctx.events.ModemResetReason = digit;
  if (code == 'D') {
    if (p && ctx.requestStatusPoll) ctx.requestStatusPoll();
    return formatInto(buf, size, p ? "* %s  %s :S: %s - EXE" : "* %s  %s :S: %s - IN", T, D, N);
  }
  const StatusCodeLine& row = statusCodeLine(code);
  // A zero parameter character gives an empty text; it is always the end of the line, which the
  // zero would have ended anyway.
  char parameter[8] = {};
  std::string channel;
  const char* text = parameter;
  switch (row.shown) {
    case ParameterShown::Number: formatInto(parameter, sizeof parameter, "%d", p); break;
    case ParameterShown::Channel:
      channel = ChannelName(p);
      text = channel.c_str();
      break;
    case ParameterShown::Character: parameter[0] = static_cast<char>(p); break;
    case ParameterShown::Named: text = eventName(row.nameList + ((digit / row.digitDivisor) & row.digitMask)); break;
  }
  return row.statusName ? formatInto(buf, size, row.format, T, D, N, text)
                        : formatInto(buf, size, row.format, T, D, text);
}

// The line of a server link message (subkind '$'): the zero-terminated text from offset 8, never
// beyond the payload. Known messages set their acknowledgement bit.
int serverLine(char* buf, size_t size, uint8_t code, std::span<const uint8_t> payload, const char* T, const char* D,
               const char* N, EventState& ev) {
  std::string_view message;
  if (payload.size() > kServerTextOffset) {
    const auto* start = reinterpret_cast<const char*>(payload.data()) + kServerTextOffset;
    const size_t avail = payload.size() - kServerTextOffset;
    const void* zero = std::memchr(start, 0, avail);
    message = std::string_view(start, zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : avail);
  }
  for (const ServerMessage& m : kServerMessages) {
    if (message.starts_with(m.prefix)) {
      ev.AckFlags |= m.ackBit;
      return formatInto(buf, size, "* %s   %s   :S:%s", T, D, m.text);
    }
  }
  const int shown = static_cast<int>(message.size() < 19 ? message.size() : 19);
  if (code == '=') return formatInto(buf, size, "* %s   %s   :S:-> %.*s", T, D, shown, shown ? message.data() : "");
  return formatInto(buf, size, "* %s   %s   :S: %s:%.*s", T, D, N, shown, shown ? message.data() : "");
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
      n = formatInto(buf, sizeof buf, (code & 0x80) ? "* %s  %s :EVENT+lock: %s" : "* %s  %s :EVENT: %s", T, D,
                     eventName(kEventNames + (code & 0x7F)));
      break;
    case '!':
      ev.AckFlags = static_cast<uint8_t>((ev.AckFlags & 0x0F) | ((ev.AckFlags & 0x70) << 1));
      if ((code & 0x70) == 0x70)
        n = formatInto(buf, sizeof buf, "* %s  %s :TRASA %s", T, D, eventName(kRouteReasonNames + (code & 0x0F)));
      break;
    case '"': n = formatInto(buf, sizeof buf, "* %s  %s :S: %s", T, D, N); break;
    case '#': n = statusLine(buf, sizeof buf, code, p, T, D, ctx); break;
    case '$': n = serverLine(buf, sizeof buf, code, payload, T, D, N, ev); break;
    case '%': break;
  }

  if (n >= 0) {
    ev.line = finishLine(buf, n);
    ev.lineMade = true;
  }
  return 0;
}

}  // namespace vistrel
