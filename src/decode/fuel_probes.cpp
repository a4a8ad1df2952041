/*
 * Decodes block 'R' of the status frame. It reads the flags byte and then one little-endian 16-bit
 * reading for each probe whose flag bit (0 or 1) is set. Each probe's text goes to its label, the
 * good/present count goes to label181, and the raw readings go into the snapshot for the
 * calibration window. Readings and the count go through showMemoized, so a text is formatted only
 * when its value is new.
 */
#include "decode/fuel_probes.h"

#include "common/board.h"
#include "common/byte_reader.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"
#include "decode/label_memo.h"

namespace vistrel {

std::string probeReadingText(uint16_t reading) {
  return textf("%c%d", (reading & 0x8000) != 0 ? '!' : ' ', reading & 0x7FFF).str();
}

size_t DecodeFuelProbeBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  StatusSnapshot& s = ctx.snapshot;
  // Reset before any check, so a frame without the block leaves both probes at "no reading".
  s.probeReading = {kNoProbeReading, kNoProbeReading};

  const auto absent = [&]() -> size_t {
    ShowValue(board, h.label181, " ");
    ShowValue(board, h.label194, " ");
    ShowValue(board, h.label196, " ");
    return 0;
  };
  // pos < size is tested first so that payload[pos] stays inside the payload; the two-byte test
  // keeps the flags read in bounds.
  if (pos >= payload.size() || payload[pos] != 'R' || payload.size() - pos < 2) return absent();
  const uint8_t flags = payload[pos + 1];
  // Only bits 0 and 1 add bytes: flags 0x01 gives 4, flags 0x03 gives 6, and flags 0x30 (bits 4
  // and 5 only) gives 2.
  const size_t length = 2u + ((flags & 1) != 0 ? 2u : 0u) + ((flags & 2) != 0 ? 2u : 0u);
  if (payload.size() - pos < length) return absent();

  int present = 0, good = 0;
  size_t at = pos + 2;
  const Board::Handle labels[2] = {h.label194, h.label196};
  // Readings are formatted only when they changed since the last frame.
  for (size_t probe = 0; probe < 2; ++probe) {
    // Bit 0 is probe 1 (label194), bit 1 is probe 2 (label196); the readings follow in that order.
    if ((flags >> probe & 1) != 0) {
      const uint16_t reading = readU16le(payload, at);
      at += 2;
      ++present;
      showMemoized(board, labels[probe], memoKey(reading, __LINE__),
                   [&] { return textf("%c%d", (reading & 0x8000) != 0 ? '!' : ' ', reading & 0x7FFF); });
      s.probeReading[probe] = static_cast<int16_t>(reading);
      // A reading counts as good only when error bit 15 is clear.
      if ((reading & 0x8000) == 0) ++good;
    } else if ((flags >> (probe + 4) & 1) != 0) {
      // Configured but not answering.
      ShowValue(board, labels[probe], "!?");
      // A silent configured probe counts as present but never as good.
      ++present;
    } else {
      ShowValue(board, labels[probe], "-");
    }
  }
  // Both counts are at most 2, so good << 8 | present cannot collide: good 1 and present 2 give
  // key value 0x102 and the text "1/2".
  showMemoized(board, h.label181, memoKey(static_cast<uint32_t>(good << 8 | present), __LINE__),
               [&] { return textf("%d/%d", good, present); });
  return length;
}

}  // namespace vistrel
