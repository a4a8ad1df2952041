#include "decode/pulse_counter.h"

#include <string>

#include "common/board.h"
#include "common/byte_reader.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/eco_drive.h"
#include "decode/formatters.h"
#include "decode/label_memo.h"

namespace vistrel {

namespace {
// Field sizes by flag bit, in the order the fields follow the flags.
constexpr size_t kFieldSize[8] = {4, 4, 4, 3, 2, 0, 2, 0};
constexpr uint8_t kCounter = 0x01;
constexpr uint8_t kEcoGroup = 0x04;
constexpr uint8_t kPulseRate = 0x40;
constexpr uint16_t kMeasuring = 0xFFFF;

// Offset of a flag's field after the letter and the flags.
size_t fieldOffset(uint8_t flags, int bit) {
  size_t offset = 2;
  for (int b = 0; b < bit; ++b) {
    if ((flags >> b & 1) != 0) offset += kFieldSize[b];
  }
  return offset;
}
}  // namespace

size_t counterBlockLength(uint8_t flags) { return fieldOffset(flags, 8); }

size_t DecodeCounterBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);

  size_t length = 0;
  if (pos < payload.size() && payload[pos] == 'L' && payload.size() - pos >= 2) {
    length = counterBlockLength(payload[pos + 1]);
    if (payload.size() - pos < length) length = 0;
  }
  if (length == 0) {
    ShowValue(board, h.label193, "");
    HideEcoDrive(ctx);
    return 0;
  }

  const uint8_t flags = payload[pos + 1];
  const bool counted = (flags & kCounter) != 0;
  const bool pulses = (flags & kPulseRate) != 0;
  const uint32_t count = counted ? readU32le(payload, pos + fieldOffset(flags, 0)) : 0;
  // The counter label shows the count, the engine speed or both; its text is formatted only when
  // one of them changed since the last frame.
  const auto showCounter = [&](uint16_t rate) {
    const uint64_t key = (uint64_t{__LINE__} << 50) | (uint64_t{counted} << 49) | (uint64_t{pulses} << 48) |
                         (uint64_t{rate} << 32) | count;
    showMemoized(board, h.label193, key, [&] {
      ShortText text;
      if (counted) text = textf("%u", count);
      if (pulses) text.append(rate == kMeasuring ? std::string_view(" pomiar RPM...") : textf(" %drpm", rate).view());
      return text;
    });
  };
  if (counted && !pulses) showCounter(0);
  if ((flags & kEcoGroup) != 0) {
    const size_t at = pos + fieldOffset(flags, 2);
    const uint8_t group[4] = {payload[at], payload[at + 1], payload[at + 2], payload[at + 3]};
    ShowEcoDrive(ctx, group);
  } else {
    HideEcoDrive(ctx);
  }
  // The configuration window's RPM calibration button is offered only while the unit reports a
  // measured engine speed; it is written whether that window is shown or not.
  if (Board* config = ctx.windows.config)
    config->setVisible(ctx.configHandle(*config, ConfigControl::RpmCalibrateButton), (flags & kPulseRate) != 0);
  if (pulses) {
    const uint16_t rate = readU16le(payload, pos + fieldOffset(flags, 6));
    ctx.snapshot.pulseRate = rate;
    showCounter(rate);
  }
  return length;
}

}  // namespace vistrel
