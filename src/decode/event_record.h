// Event records: every status frame of a unit carries one record of its event log (an ignition
// change, an alarm, a route point, a modem or system message, a report about the server link).
// DecodeEvent turns it into one event line for the system console and the event list, keeps the
// server acknowledgement register and the last modem reset reason, and copies the raw bytes of the
// event part into the status snapshot for status decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

struct DecodeContext;

// Event types (subkind - 0x20).
enum EventType : int {
  kEventTypeEvent = 0,      // subkind ' '
  kEventTypeRoute = 1,      // subkind '!'
  kEventTypeStatus = 2,     // subkind '"'
  kEventTypeParameter = 3,  // subkind '#'
  kEventTypeServer = 4,     // subkind '$'
  kEventTypeQueue = 5,      // subkind '%'
};

// Results of event decoding: one set for the program, overwritten by every decoded frame.
struct EventState {
  std::string line;          // the event line, UTF-8, at most 199 characters of the unit's code page
  int type = 0;              // EventType of the last decoded frame
  bool lineMade = false;     // the last decoded frame produced a new line
  uint8_t AckFlags = 0;      // server acknowledgements: bit 0 alarm, bit 4 route, shifted by events
  int ModemResetReason = 0;  // parameter - '0' of the last modem reset message
};

// Maximum length of an event line in bytes of the unit's code page.
inline constexpr size_t kEventLineMax = 199;

// Decodes the event record of an 'S' frame payload. Returns 0 for the handled subkinds (' ', '!',
// '"', '#', '$', '%') and -1 for any other subkind, in which case nothing is changed. Never reads
// past the payload: bytes beyond its end count as 0. For code 'D' with a non-zero parameter an
// immediate status poll is requested through the context.
int DecodeEvent(char subkind, std::span<const uint8_t> payload, DecodeContext& ctx);

}  // namespace vistrel
