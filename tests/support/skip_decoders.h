// Skip decoders for the block chain tests (see skip_decoders.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vistrel {

struct DecodeContext;

// Legacy CAN: '-' 1 byte; 'N' 2 bytes when data byte D2 is '-', else 1 (its length is not fixed).
size_t SkipLegacyCanBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// CAN: '-' 1, 'C' 32, 'c' 24, 'm' 13 bytes.
size_t SkipCanBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// 'W': 9 with a key, else 3 + 2 per temperature value.
size_t SkipDriverIdBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// 'R': 2 + 2 per present reading (flag bits 0 and 1).
size_t SkipFuelProbeBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// 'P': second byte + 2.
size_t SkipExpanderBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// 'L': 2 + 4 (bit 0) + 4 (bit 1) + 4 (bit 2) + 3 (bit 3) + 2 (bit 4) + 2 (bit 6).
size_t SkipCounterBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// CAN vehicle code: 2 bytes when SystemFlags bit 2 is set.
size_t SkipVehicleCode(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// 'M': 3 bytes.
size_t SkipMobileEyeBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// A state display that shows nothing.
void NoStateDisplay(DecodeContext& ctx);
// Both analog inputs as voltages.
void ShowAnalogVoltages(DecodeContext& ctx);

}  // namespace vistrel
