#include "decode/block_chain.h"

#include "decode/decode_context.h"
#include "decode/detailed_view.h"

namespace vistrel {
namespace {

constexpr const char* kSlotNames[kBlockSlotCount] = {"legacy CAN",  "CAN",
                                                     "GSM cell",    "transfer statistics",
                                                     "system",      "driver identification",
                                                     "fuel probes", "temperature expanders",
                                                     "counter",     "CAN vehicle code",
                                                     "flag bytes",  "MobileEye"};

// `length` bytes when the payload holds them all, else 0 (a block cut short counts as absent).
size_t whole(std::span<const uint8_t> p, size_t pos, size_t length) {
  return pos <= p.size() && p.size() - pos >= length ? length : 0;
}

}  // namespace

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
  // The configuration window's counter display follows the main window's counter text; the pulse
  // calibration dialog reads the measured rate from the snapshot when it needs it.
  if (Board* config = ctx.windows.config)
    config->setText(ctx.configHandle(*config, ConfigControl::CounterLiveValue),
                    ctx.board.get(ctx.view.counterLabel()).text);
  for (BlockSlot slot : {BlockSlot::VehicleCode, BlockSlot::FlagBytes, BlockSlot::MobileEye}) run(slot);
  return pos;
}

size_t SkipFlagBytes(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  size_t count = 0;
  for (unsigned bit = 0x08; bit <= 0x40; bit <<= 1)
    if (ctx.snapshot.SystemFlags & bit) ++count;
  return whole(p, pos, count);
}

}  // namespace vistrel
