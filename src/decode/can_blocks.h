// The CAN data blocks of the status frame: the legacy block 'N' of the external CAN modules and the
// blocks 'C', 'c' and 'm' (speed, flags, distance, fuel, engine speed, hours, temperature,
// tachograph, axle loads). They fill the CAN data panel (Panel10) of the main window, whose labels
// the simple view copies, and mark the frame as carrying CAN data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

struct DecodeContext;

// --- Texts ----------------------------------------------------------------------------------------
// Tachograph driver state of a CAN block: 0 "Rest", 1 "Avail", 2 "Work", 3 "Drive", 4-6 "?",
// 7 empty.
const char* canDriverStateName(unsigned state);
// Driving time state: 0 "norm" ... 7 "other", 14 "error", others empty.
const char* canDrivingTimeName(unsigned state);
// A tachograph byte of blocks 'C', 'c', 'm': empty when bits 2-0 are 7, else "%c%s/%s" of '+'
// (bit 3 set) or '-', the driver state of bits 2-0 and the driving time of bits 7-4.
std::string canTachographText(uint8_t value);

// Total fuel of blocks 'C', 'c', 'm': top bits 01: 1/512 litre, "%d.%02d L"; otherwise half litres,
// "%d L". `wholeLitres` receives the whole litres shown.
std::string canTotalFuelText(uint32_t value, int64_t* wholeLitres = nullptr);
// Total fuel of block 'N': top bits 01: 1/128 litre (after dropping the two low bits), otherwise
// whole litres.
std::string legacyTotalFuelText(uint32_t value, int64_t* wholeLitres = nullptr);

// One flag row: the status character ('+', '-' or a blank for an unreported flag) and the name.
std::string canFlagText(int bit, char status);

// The legacy block's full extent: the letter and the data bytes D0 to D26.
inline constexpr size_t kLegacyCanBlockLength = 28;

// --- Block decoders (block chain slots 1 and 2) ---------------------------------------------------
// '-' consumes 1; 'N' with D2 = '-' (no data) consumes 2; 'N' with data shows its values, sets the
// CAN data flag and consumes its whole known extent (kLegacyCanBlockLength, or what is left of the
// payload when less), so no later decoder mistakes its data bytes for blocks.
size_t DecodeLegacyCanBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// '-' consumes 1; 'C' 32, 'c' 24, 'm' 13 bytes with every field shown (fields beyond a block's
// length show as absent). A block the payload cuts short is absent.
size_t DecodeCanBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

}  // namespace vistrel
