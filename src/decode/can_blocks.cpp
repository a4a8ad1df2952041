/*
 * Decodes the status frame's two CAN block formats, the older 'N' block and the 'C'/'c'/'m'
 * blocks, into the detailed view's CAN labels, eight flag rows and tachograph states, together
 * with the text helpers they share. Fields are read through Block, where a field past the data's
 * end or holding its "none" value is absent. showOptional then writes the formatted text or an
 * empty one, and skips formatting while the memo key is unchanged. Both decoders set
 * snapshot.canData and store the total fuel in AccessoryState and in label128's tag.
 */
#include "decode/can_blocks.h"

#include <algorithm>
#include <optional>

#include "common/board.h"
#include "common/byte_reader.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"
#include "decode/label_memo.h"

namespace vistrel {

namespace {

// Indexed by three bits: states 4-6 show "?", and 7 shows nothing.
constexpr const char* kDriverStates[8] = {"Rest", "Avail", "Work", "Drive", "?", "?", "?", ""};
// Indexed by the high nibble of a tachograph byte.
constexpr const char* kDrivingTimes[16] = {"norm", "~4.5h", "4.5h", "~9h", "9h", "~16h", "16h",   "other",
                                           "",     "",      "",     "",    "",   "",     "error", ""};
// Flag names by bit; each row shows a status character followed by the name.
constexpr const char* kFlagNames[8] = {" Drv.door",  " Oth.door", " Trunk", " Ignition",
                                       " CentrLock", " Rpm",      " Alarm", " AirCond."};

// The interface type of the external module "QUASAR", which reports its program number.
constexpr char kCanQuasar = '2';

// A field of a block, absent when it lies beyond the block's length.
struct Block {
  std::span<const uint8_t> bytes;
  std::optional<uint32_t> get(size_t offset, size_t size) const { return readFieldLe(bytes, offset, size); }
  // The field's value unless it is absent or carries the "none" value.
  std::optional<uint32_t> value(size_t offset, size_t size, uint32_t none) const {
    auto v = get(offset, size);
    if (v && *v == none) return std::nullopt;
    return v;
  }
};

// Shows a value through its text function, or the empty text when the value is absent.
// The text is formatted only when the raw value (or the label's text) changed since the last frame.
template <typename F>
void showOptional(Board& board, Board::Handle label, std::optional<uint32_t> v, F&& text,
                  uint32_t line = __builtin_LINE()) {
  // The default argument takes the caller's line, so each call site keeps its own memo key even
  // where several calls write the same label.
  showMemoized(board, label, memoKey(v, line), [&] { return v ? text(*v) : ShortText(); });
}

void showFlags(Board& board, const AccessoryHandles& h, uint8_t mask, uint8_t values) {
  for (int bit = 0; bit < 8; ++bit) {
    // Example: mask 0x09 and values 0x08 give "- Drv.door" and "+ Ignition"; rows outside the mask
    // begin with a blank.
    const char status = (mask >> bit & 1) == 0 ? ' ' : ((values >> bit & 1) != 0 ? '+' : '-');
    // canFlagText, built in place: eight rows of every CAN frame.
    char text[16];
    // The longest name has 10 characters, so the status and name fit in 16 bytes.
    text[0] = status;
    const std::string_view name = kFlagNames[bit];
    name.copy(text + 1, name.size());
    ShowFlag(board, h.flagRows[bit], std::string_view(text, name.size() + 1));
  }
}

// The 3D accelerometer mode shows the hours field as an angle.
ShortText accelAngleText(uint32_t v16) {
  // Example: 123 gives "K=12.3°".
  return textf("K=%d.%d°", static_cast<int>(v16 / 10), static_cast<int>(v16 % 10));
}

}  // namespace

const char* canDriverStateName(unsigned state) { return kDriverStates[state & 7]; }
const char* canDrivingTimeName(unsigned state) { return kDrivingTimes[state & 15]; }

std::string canTachographText(uint8_t value) {
  // Example: 0x23 gives "-Drive/4.5h": state 3, bit 3 clear, driving time 2.
  if ((value & 7) == 7) return {};
  return textf("%c%s/%s", (value & 8) != 0 ? '+' : '-', canDriverStateName(value & 7), canDrivingTimeName(value >> 4))
      .str();
}

std::string canTotalFuelText(uint32_t value, int64_t* wholeLitres) {
  // Top bits 01 mark 512ths of a litre; 1953 / 10000 turns the remainder into hundredths. Example:
  // a low part of 1280 gives 2 and 256 * 1953 / 10000 = 49, "2.49 L". Otherwise the value counts
  // half litres: 101 gives "50 L".
  if ((value >> 30) == 1) {
    const uint32_t w = value & 0x3FFFFFFF;
    if (wholeLitres) *wholeLitres = w / 512;
    return textf("%d.%02d L", static_cast<int>(w / 512), static_cast<int>((w % 512) * 1953 / 10000)).str();
  }
  if (wholeLitres) *wholeLitres = value / 2;
  return textf("%d L", static_cast<int>(value / 2)).str();
}

std::string legacyTotalFuelText(uint32_t value, int64_t* wholeLitres) {
  if ((value >> 30) == 1) {
    // The low 30 bits divided by 4 and then by 128 are also 512ths. Example: 1000 gives w = 250,
    // so 1 and 122 * 78 / 100 = 95, "1.95 L". Otherwise the value is whole litres.
    const uint32_t w = (value & 0x3FFFFFFF) / 4;
    if (wholeLitres) *wholeLitres = w / 128;
    return textf("%d.%02d L", static_cast<int>(w / 128), static_cast<int>((w % 128) * 78 / 100)).str();
  }
  if (wholeLitres) *wholeLitres = value;
  return textf("%d L", static_cast<int>(value)).str();
}

std::string canFlagText(int bit, char status) {
  std::string text(1, status);
  text += kFlagNames[bit & 7];
  return text;
}

size_t DecodeLegacyCanBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  if (pos >= payload.size()) return 0;
  const uint8_t letter = payload[pos];
  // '-' is a one-byte placeholder; any letter other than 'N' means the slot is absent.
  if (letter == '-') return 1;
  if (letter != 'N') return 0;
  // D2 = '-': the module reports no data.
  if (readU8(payload, pos + 3) == '-' && pos + 3 < payload.size()) return 2;

  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  ctx.snapshot.canData = true;

  // The data bytes D0..D26 that the payload holds; the rest counts as absent.
  const size_t length = std::min(kLegacyCanBlockLength, payload.size() - pos);
  // Skips the letter, so offset 0 is D0.
  const Block d{payload.subspan(pos + 1, length - 1)};

  const char canType = ctx.identity.canType;
  if (auto v = d.get(0, 1), p = d.get(1, 1); v && p) {
    // Example: canType '1' with D0 0x12 and D1 0x05 gives "CAN-Q: V.12 P.05".
    const char x = canType == '1' ? 'Q' : (canType == '2' ? 'F' : 'x');
    const ShortText module = textf("CAN-%c: V.%02X P.%02X", x, *v, *p);
    board.setText(h.label125, module);
    board.setHint(h.label125, module);
  }

  bool hours = true;
  if (auto kind = d.get(3, 1)) {
    // Both low bits of D3 set select hours; when D3 is absent, hours stays selected.
    hours = (*kind & 3) == 3;
    // The caption says which counter D21 carries; it changes only when it names the other one.
    const char wanted = hours ? 'H' : 'R';
    const std::string& caption = board.get(h.label131).text;
    if (caption.empty() || caption.front() != wanted) board.setText(h.label131, hours ? "Hours:" : "Range:");
  }

  if (auto mask = d.get(4, 1), values = d.get(7, 1); mask && values) {
    showFlags(board, h, static_cast<uint8_t>(*mask), static_cast<uint8_t>(*values));
  }
  showOptional(board, h.label135, d.value(6, 1, 255), [](uint32_t v) { return textf("%dkm/h", v); });
  // D8 runs from 0 to 250: 125 gives 50%.
  showOptional(board, h.label138, d.value(8, 1, 255), [](uint32_t v) { return textf("%d%%", v * 100 / 250); });
  showOptional(board, h.label141, d.value(9, 3, 0xFFFFFF), [](uint32_t v) { return textf("%dkm", v); });

  // D13-D14: engine speed / 8 in bits 9-0, accelerator in bits 7-2 of D14.
  auto rpm = d.get(13, 2);
  if (rpm && (*rpm & 0x3FF) == 1023) rpm.reset();
  // Ten bits times 8, rounded to tens: 100 gives 800rpm and 101 gives 810rpm; 1023 counts as none.
  showOptional(board, h.label139, rpm, [](uint32_t v) { return textf("%drpm", ((v & 0x3FF) * 8 + 5) / 10 * 10); });
  auto accel = d.get(14, 1);
  if (accel && (*accel >> 2) == 63) accel.reset();
  // The upper six bits run to 62, with 63 as none: 31 gives 50%.
  showOptional(board, h.label136, accel, [](uint32_t v) { return textf("%d%%", (v >> 2) * 100 / 62); });

  showOptional(board, h.label143, d.value(15, 2, 0xFFFF),
               [](uint32_t v) { return textf("%d.%dl/h", v / 20, v % 20 / 2); });
  // D17-D20 total fuel; D20 is also the coolant temperature.
  auto fuel = d.value(17, 4, 0xFFFFFFFF);
  if (fuel) {
    ShowValue(board, h.label137, legacyTotalFuelText(*fuel, &st.totalFuelLitres));
    // The whole litres also go to label128's tag.
    board.setTag(h.label128, st.totalFuelLitres);
  } else {
    ShowValue(board, h.label137, "");
  }
  showOptional(board, h.label142, d.value(20, 1, 255),
               [](uint32_t v) { return textf("%dstC", static_cast<int>(v) - 40); });

  if (ctx.Accel3DMode) {
    // In 3D mode only two bytes are read, with no none value.
    showOptional(board, h.label140, d.get(21, 2), accelAngleText);
  } else if (hours) {
    showOptional(board, h.label140, d.value(21, 3, 0xFFFFFF),
                 [](uint32_t v) { return textf("%dh.%dm", v / 20, v % 20 * 3); });
  } else {
    showOptional(board, h.label140, d.value(21, 3, 0xFFFFFF), [](uint32_t v) { return textf("%dkm", v); });
  }

  if (auto tacho = d.get(26, 1)) {
    // Driver 1 is in the low nibble and driver 2 in the high one; 7 or above shows nothing, which
    // also keeps the index inside kDriverStates.
    const unsigned d1 = *tacho & 0x0F, d2 = *tacho >> 4;
    ShowValue(board, h.label149, d1 < 7 ? kDriverStates[d1] : "");
    ShowValue(board, h.label150, d2 < 7 ? kDriverStates[d2] : "");
  }
  return length;
}

size_t DecodeCanBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  if (pos >= payload.size()) return 0;
  const uint8_t letter = payload[pos];
  size_t length = 0;
  switch (letter) {
    case '-': return 1;
    case 'C': length = 32; break;
    case 'c': length = 24; break;
    case 'm': length = 13; break;
    default: return 0;
  }
  // The lengths include the letter, so offsets into b count from it and the flags byte is at
  // offset 3.
  if (payload.size() - pos < length) return 0;

  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  const Block b{payload.subspan(pos, length)};
  ctx.snapshot.canData = true;
  // The vehicle code is cleared for every block of this kind.
  ctx.snapshot.canVehicleCode = 0;

  const char canType = ctx.identity.canType;
  if (canType == kCanQuasar) {
    // Offset 31 exists only in the 32-byte 'C' block, so shorter blocks give an empty program
    // text.
    const auto program = b.get(31, 1);
    const ShortText text = program ? textf("     Program %02X", *program) : ShortText();
    board.setText(h.label125, text);
    board.setHint(h.label125, text);
  } else if (canType != '4') {
    board.setText(h.label125, "");
    board.setHint(h.label125, "");
  }
  if (canType != '4') st.lastVehicleCode = 0;

  showOptional(board, h.label135, b.value(2, 1, 255), [](uint32_t v) { return textf("%dkm/h", v); });
  // Distance in 5 m steps: whole kilometres and the metres beyond them.
  showOptional(board, h.label141, b.value(4, 4, 0xFFFFFFFF),
               [](uint32_t v) { return textf("%dkm/%dm", static_cast<int>(v / 200), static_cast<int>(v % 200 * 5)); });
  showOptional(board, h.label138, b.value(8, 1, 255), [](uint32_t v) { return textf("%d%%", v * 100 / 250); });
  showOptional(board, h.label136, b.value(9, 1, 255), [](uint32_t v) { return textf("%d%%", v * 100 / 250); });
  showOptional(board, h.label139, b.value(10, 2, 0xFFFF), [](uint32_t v) { return textf("%drpm", v / 8); });
  showOptional(board, h.label143, b.value(12, 2, 0xFFFF),
               [](uint32_t v) { return textf("%d.%dl/h", v / 20, v % 20 / 2); });
  if (auto fuel = b.value(14, 4, 0xFFFFFFFF)) {
    // The total changes slowly: its text and litres are kept while its raw value is the same.
    thread_local std::optional<uint32_t> lastFuel;
    thread_local std::string fuelText;
    thread_local int64_t fuelLitres = 0;
    // The litres are kept next to the text, so totalFuelLitres stays right when formatting is
    // skipped.
    if (lastFuel != fuel) {
      fuelText = canTotalFuelText(*fuel, &fuelLitres);
      lastFuel = fuel;
    }
    st.totalFuelLitres = fuelLitres;
    ShowValue(board, h.label137, fuelText);
    board.setTag(h.label128, st.totalFuelLitres);
  } else {
    ShowValue(board, h.label137, "");
  }
  if (ctx.Accel3DMode) {
    showOptional(board, h.label140, b.get(18, 2), accelAngleText);
  } else {
    showOptional(board, h.label140, b.value(18, 4, 0xFFFFFFFF),
                 [](uint32_t v) { return textf("%dh/%dm", static_cast<int>(v / 20), static_cast<int>(v % 20 * 3)); });
  }
  showOptional(board, h.label142, b.value(22, 1, 255),
               [](uint32_t v) { return textf("%dstC", static_cast<int>(v) - 40); });
  // The 13-byte 'm' block does not reach offsets 23 and 24, so both states show empty.
  const auto tacho1 = b.get(23, 1), tacho2 = b.get(24, 1);
  showMemoized(board, h.label149, memoKey(tacho1, __LINE__),
               [&] { return tacho1 ? canTachographText(static_cast<uint8_t>(*tacho1)) : std::string(); });
  showMemoized(board, h.label150, memoKey(tacho2, __LINE__),
               [&] { return tacho2 ? canTachographText(static_cast<uint8_t>(*tacho2)) : std::string(); });
  showOptional(board, h.label151, b.value(25, 2, 0xFFFF), [](uint32_t v) { return textf("%dkg", v / 2); });
  showOptional(board, h.label144, b.value(27, 2, 0xFFFF), [](uint32_t v) { return textf("%dkg", v * 2); });
  showOptional(board, h.label153, b.value(29, 2, 0xFFFF), [](uint32_t v) { return textf("%dkg", v * 2); });

  const uint8_t flags = payload[pos + 3];
  // With a full mask, every row shows '+' or '-'.
  showFlags(board, h, 0xFF, flags);
  return length;
}

}  // namespace vistrel
