// The block chain of the status frame: after the fixed record the unit appends optional accessory
// blocks in a fixed order (CAN, GSM cell, transfer statistics, system block, driver key, fuel
// probes, temperature expanders, counter, CAN vehicle code, MobileEye). Each decoder looks at the
// current position, returns the bytes it consumed (0 when its block is absent) and the next decoder
// starts where it stopped. A block that the payload cuts short counts as absent: no decoder reads
// past the payload's end.
//
// The registry holds one decoder per slot, in chain order. Slots whose decoders live in other files
// start with skip decoders that consume exactly the bytes the block's layout fixes, so the decoders
// behind them always see the right position; the accessory decoders replace those entries.
// The state displays that status decoding runs before the chain (tachograph, MobileEye, J1708, CAN
// state, analog inputs) are registered here as well.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vistrel {

struct DecodeContext;

// A block decoder: looks at payload[pos], returns the bytes consumed (0 when absent).
using BlockDecoder = size_t (*)(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// A state display run from the fixed record of the snapshot.
using StateDisplay = void (*)(DecodeContext& ctx);

enum class BlockSlot : uint8_t {
  LegacyCan,      // '-' or 'N'
  Can,            // '-', 'C', 'c' or 'm'
  GsmCell,        // 'O', 8 bytes
  TransferStats,  // 'S', 15 bytes
  System,         // no letter, always present: 2, 4 or 6 bytes
  DriverId,       // 'W'
  FuelProbes,     // 'R'
  Expanders,      // 'P'
  Counter,        // 'L' (the measured pulse rate is reset to 0 before it)
  VehicleCode,    // no letter, 2 bytes when SystemFlags bit 2 is set (always called)
  FlagBytes,      // no letter, 1 byte for each of SystemFlags bits 3-6
  MobileEye,      // 'M', 3 bytes
};
inline constexpr size_t kBlockSlotCount = 12;

enum class DisplaySlot : uint8_t {
  Tachograph,      // firmware 1.91 or later only
  MobileEyeState,  // firmware 1.91 or later only
  J1708State,      // firmware 1.91 or later only
  CanState,        // always (it has its own rule for older firmware)
  Analog,          // "AIN1:" and "AIN2:"
};
inline constexpr size_t kDisplaySlotCount = 5;

struct BlockChain {
  std::array<BlockDecoder, kBlockSlotCount> blocks{};
  std::array<StateDisplay, kDisplaySlotCount> displays{};

  BlockDecoder& operator[](BlockSlot slot) { return blocks[static_cast<size_t>(slot)]; }
  BlockDecoder operator[](BlockSlot slot) const { return blocks[static_cast<size_t>(slot)]; }
  StateDisplay& operator[](DisplaySlot slot) { return displays[static_cast<size_t>(slot)]; }
  StateDisplay operator[](DisplaySlot slot) const { return displays[static_cast<size_t>(slot)]; }
};

// The chain the program runs (every slot filled).
const BlockChain& defaultBlockChain();

// Runs the block decoders from `pos` on in chain order, with the outputs to the configuration
// window and the pulse dialog after the counter block. Returns the position after the last block.
size_t RunBlockChain(const BlockChain& chain, std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// The name of a slot, for diagnostics and tests.
const char* blockSlotName(BlockSlot slot);

// --- Skip decoders: consume a block's bytes without showing anything ---------------------------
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
// One uninterpreted byte for each of SystemFlags bits 3-6 that is set (a complete decoder).
size_t SkipFlagBytes(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// A display that shows nothing, for the accessory state slots until their displays are registered.
void NoStateDisplay(DecodeContext& ctx);
// Both analog inputs as voltages.
void ShowAnalogVoltages(DecodeContext& ctx);

}  // namespace vistrel
