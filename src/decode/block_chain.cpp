#include "decode/block_chain.h"

#include "common/byte_reader.h"
#include "decode/analog.h"
#include "decode/base_blocks.h"
#include "decode/can_blocks.h"
#include "decode/can_state.h"
#include "decode/decode_context.h"
#include "decode/driver_key.h"
#include "decode/expanders.h"
#include "decode/fuel_probes.h"
#include "decode/j1708.h"
#include "decode/mobileye.h"
#include "decode/pulse_counter.h"
#include "decode/tachograph.h"
#include "decode/vehicle_code.h"

namespace vistrel {
namespace {

constexpr const char* kSlotNames[kBlockSlotCount] = {
    "legacy CAN", "CAN", "GSM cell", "transfer statistics", "system", "driver identification",
    "fuel probes", "temperature expanders", "counter", "CAN vehicle code", "flag bytes", "MobileEye"};

// `length` bytes when the payload holds them all, else 0 (a block cut short counts as absent).
size_t whole(std::span<const uint8_t> p, size_t pos, size_t length) {
  return pos <= p.size() && p.size() - pos >= length ? length : 0;
}

BlockChain makeDefaultChain() {
  BlockChain c;
  c[BlockSlot::LegacyCan] = DecodeLegacyCanBlock;
  c[BlockSlot::Can] = DecodeCanBlock;
  c[BlockSlot::GsmCell] = DecodeGsmCellBlock;
  c[BlockSlot::TransferStats] = DecodeTransferBlock;
  c[BlockSlot::System] = SystemBlock;
  c[BlockSlot::DriverId] = DecodeDriverIdBlock;
  c[BlockSlot::FuelProbes] = DecodeFuelProbeBlock;
  c[BlockSlot::Expanders] = DecodeExpanderBlock;
  c[BlockSlot::Counter] = DecodeCounterBlock;
  c[BlockSlot::VehicleCode] = DecodeVehicleCode;
  c[BlockSlot::FlagBytes] = SkipFlagBytes;
  c[BlockSlot::MobileEye] = DecodeMobileEyeBlock;
  c[DisplaySlot::Tachograph] = ShowTachographState;
  c[DisplaySlot::MobileEyeState] = ShowMobileEyeState;
  c[DisplaySlot::J1708State] = ShowJ1708State;
  c[DisplaySlot::CanState] = ShowCanState;
  c[DisplaySlot::Analog] = ShowAnalogInputs;
  return c;
}

}  // namespace

const BlockChain& defaultBlockChain() {
  static const BlockChain chain = makeDefaultChain();
  return chain;
}

const char* blockSlotName(BlockSlot slot) {
  const auto i = static_cast<size_t>(slot);
  return i < kBlockSlotCount ? kSlotNames[i] : "?";
}

size_t RunBlockChain(const BlockChain& chain, std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  auto run = [&](BlockSlot slot) {
    const BlockDecoder decode = chain[slot];
    if (!decode) return;
    const size_t used = decode(payload, pos, ctx);
    // A decoder can never move the chain beyond the payload.
    const size_t remaining = payload.size() - pos;
    pos += used < remaining ? used : remaining;
  };
  if (pos > payload.size()) pos = payload.size();
  for (BlockSlot slot : {BlockSlot::LegacyCan, BlockSlot::Can, BlockSlot::GsmCell, BlockSlot::TransferStats,
                         BlockSlot::System, BlockSlot::DriverId, BlockSlot::FuelProbes, BlockSlot::Expanders})
    run(slot);
  ctx.snapshot.pulseRate = 0;
  run(BlockSlot::Counter);
  if (ctx.windows.isConfigShown() && ctx.windows.configCounter)
    ctx.windows.configCounter(ctx.board.get(ctx.view.counterLabel()).text);
  if (ctx.windows.isPulseDialogShown() && ctx.windows.pulseRate) ctx.windows.pulseRate(ctx.snapshot.pulseRate);
  for (BlockSlot slot : {BlockSlot::VehicleCode, BlockSlot::FlagBytes, BlockSlot::MobileEye}) run(slot);
  return pos;
}

// --- Skip decoders -------------------------------------------------------------------------------

size_t SkipLegacyCanBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  if (pos >= p.size()) return 0;
  const uint8_t letter = p[pos];
  if (letter == '-') return 1;
  if (letter != 'N' || pos + 3 >= p.size()) return 0;
  if (p[pos + 3] == '-') return 2;  // data byte D2 '-': no CAN data
  ctx.snapshot.canData = true;
  return 1;
}

size_t SkipCanBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  if (pos >= p.size()) return 0;
  size_t length = 0;
  switch (p[pos]) {
    case '-': return 1;
    case 'C': length = 32; break;
    case 'c': length = 24; break;
    case 'm': length = 13; break;
    default: return 0;
  }
  const size_t used = whole(p, pos, length);
  if (used) {
    ctx.snapshot.canData = true;
    ctx.snapshot.canVehicleCode = 0;
  }
  return used;
}

size_t SkipDriverIdBlock(std::span<const uint8_t> p, size_t pos, DecodeContext&) {
  if (!whole(p, pos, 3) || p[pos] != 'W') return 0;
  const uint8_t b2 = p[pos + 2];
  const size_t length = (b2 & 0x01) ? 9 : 3 + 2 * static_cast<size_t>(b2 >> 4);
  return whole(p, pos, length);
}

size_t SkipFuelProbeBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  if (!whole(p, pos, 2) || p[pos] != 'R') return 0;
  ctx.snapshot.probeReading = {kNoProbeReading, kNoProbeReading};
  const uint8_t f = p[pos + 1];
  const size_t length = 2 + ((f & 0x01) ? 2 : 0) + ((f & 0x02) ? 2 : 0);
  return whole(p, pos, length);
}

size_t SkipExpanderBlock(std::span<const uint8_t> p, size_t pos, DecodeContext&) {
  if (!whole(p, pos, 2) || p[pos] != 'P') return 0;
  return whole(p, pos, static_cast<size_t>(p[pos + 1]) + 2);
}

size_t SkipCounterBlock(std::span<const uint8_t> p, size_t pos, DecodeContext&) {
  if (!whole(p, pos, 2) || p[pos] != 'L') return 0;
  const uint8_t f = p[pos + 1];
  size_t length = 2;
  if (f & 0x01) length += 4;
  if (f & 0x02) length += 4;
  if (f & 0x04) length += 4;
  if (f & 0x08) length += 3;
  if (f & 0x10) length += 2;
  if (f & 0x40) length += 2;
  return whole(p, pos, length);
}

size_t SkipVehicleCode(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  if (!(ctx.snapshot.SystemFlags & 0x04)) {
    ctx.snapshot.canVehicleCode = 0;
    return 0;
  }
  const size_t used = whole(p, pos, 2);
  if (used) ctx.snapshot.canVehicleCode = p[pos];
  return used;
}

size_t SkipFlagBytes(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  size_t count = 0;
  for (uint8_t bit = 0x08; bit <= 0x40; bit <<= 1)
    if (ctx.snapshot.SystemFlags & bit) ++count;
  return whole(p, pos, count);
}

size_t SkipMobileEyeBlock(std::span<const uint8_t> p, size_t pos, DecodeContext&) {
  if (!whole(p, pos, 3) || p[pos] != 'M') return 0;
  return 3;
}

void NoStateDisplay(DecodeContext&) {}

void ShowAnalogVoltages(DecodeContext& ctx) {
  ctx.view.showAnalogVoltage(1, ctx.snapshot.analog1);
  ctx.view.showAnalogVoltage(2, ctx.snapshot.analog2);
}

}  // namespace vistrel
