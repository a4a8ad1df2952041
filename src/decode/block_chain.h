// The block chain of the status frame: after the fixed record the unit appends optional accessory
// blocks in a fixed order (CAN, GSM cell, transfer statistics, system block, driver key, fuel
// probes, temperature expanders, counter, CAN vehicle code, MobileEye). Each decoder looks at the
// current position, returns the bytes it consumed (0 when its block is absent) and the next decoder
// starts where it stopped. A block that the payload cuts short counts as absent: no decoder reads
// past the payload's end.
//
// A chain holds one decoder per slot, in chain order, and the state displays that status decoding
// runs before the chain (tachograph, MobileEye, J1708, CAN state, analog inputs). The program's
// chain, with every slot filled, is defaultBlockChain() beside DecodeStatus (status_decoder.h);
// this header knows no decoder, so every decoder may include it.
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

// Runs the block decoders from `pos` on in chain order, with the outputs to the configuration
// window and the pulse dialog after the counter block. Returns the position after the last block.
size_t RunBlockChain(const BlockChain& chain, std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// The name of a slot, for diagnostics and tests.
const char* blockSlotName(BlockSlot slot);

// One uninterpreted byte for each of SystemFlags bits 3-6 that is set.
size_t SkipFlagBytes(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

}  // namespace vistrel
