// Status decoding: turns the payload of a status frame into the status snapshot, runs the displays
// of the detailed view in their fixed order, runs the block chain of accessory blocks, and hands
// the readings to the calibration window. Runs after event decoding on the same payload (event
// decoding has copied the raw bytes of the event part into the snapshot).
#pragma once

#include <cstdint>
#include <span>

namespace vistrel {

struct BlockChain;
struct DecodeContext;
struct StatusSnapshot;

inline constexpr size_t kStatusRecordSize = 84;
inline constexpr size_t kExtensionSize = 6;
inline constexpr uint8_t kExtensionMarker = '1';

// Decodes one status payload. Returns false, changing nothing, when the payload is shorter than
// the fixed record or announces the extension (byte 84 = '1') without carrying all of it; true
// otherwise. Never reads past the payload.
// The block chain is DecodeContext::chain, or the program's chain when that is null.
bool DecodeStatus(std::span<const uint8_t> payload, DecodeContext& ctx);

// The chain the program runs: every block slot and state display filled with its decoder.
const BlockChain& defaultBlockChain();

// The values derived from the raw event part and the status block (steps before any display).
void deriveSnapshot(std::span<const uint8_t> payload, bool extension, StatusSnapshot& s);

// Name of a modem state: "OFF", "ON", "ATOK", "PINOK", "INITING", "LOGGING", "GSM", "GSM READY",
// "GPRS"; states 9-15 have an empty name.
const char* modemStateName(unsigned state);

}  // namespace vistrel
