// Skip decoders for the block chain tests: each consumes exactly the bytes its block's layout
// fixes and shows nothing, so a chain built of them checks that every decoder behind a block sees
// the right position.
#include "support/skip_decoders.h"

#include "decode/decode_context.h"
#include "decode/detailed_view.h"

namespace vistrel {
namespace {

// `length` bytes when the payload holds them all, else 0 (a block cut short counts as absent).
size_t whole(std::span<const uint8_t> p, size_t pos, size_t length) {
  return pos <= p.size() && p.size() - pos >= length ? length : 0;
}

}  // namespace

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
