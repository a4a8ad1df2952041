/*
 * Turns the unit's tachograph data into panel text. parseTachographFrame reads fixed offsets of a
 * 'T','q' payload into a TachographFrame. ShowTachographData puts that frame on the registration
 * labels and, in service mode, sends the lines of tachographConsoleLines to the text console.
 * ShowTachographState instead reads the accessory bits of the snapshot's AccessoryWord and sets
 * the shared tachographOwnsState flag.
 */
#include "decode/tachograph.h"

#include <algorithm>

#include "common/board.h"
#include "common/byte_reader.h"
#include "common/cp1250.h"
#include "common/format.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"
#include "decode/mobileye.h"

namespace vistrel {

namespace {
constexpr const char* kWorkingStates[8] = {"break/rest", "availability", "work", "driving", "", "", "", ""};
constexpr const char* kDrivingTimes[16] = {"no time",
                                           "15min bef 4.5h",
                                           "4.5h reached",
                                           "15min before waring 1",
                                           "warning 1",
                                           "15min before warnng 2",
                                           "warining 2",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           ""};

constexpr const char* kRegistrationPrefix = "Nr rej: ";
constexpr const char* kNoTachographData = "Tachograf";
constexpr int kCommandPollCap = 5;

// Frame layout.
constexpr size_t kRegistrationOffset = 4;
constexpr size_t kVinOffset = 24;
constexpr size_t kTextSize = 20;
constexpr size_t kJ1939TimeOffset = 44;
// Two driver blocks 64 bytes apart; each is read as five bytes from its offset: the card byte, the
// working state byte, a 16-bit driving time word and the valid byte.
constexpr size_t kDriverOffsets[2] = {52, 116};

// A NUL-terminated text of at most `size` bytes at `offset`, as far as the payload holds it.
std::string frameText(std::span<const uint8_t> payload, size_t offset, size_t size) {
  // An offset past the payload gives an empty text. Otherwise the field is clamped to the
  // payload's end and cut at the first NUL, so a field "AB\0..." gives "AB", and a field without a
  // NUL is taken whole.
  if (offset >= payload.size()) return {};
  const auto field = payload.subspan(offset, std::min(size, payload.size() - offset));
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return cp1250ToUtf8(field.first(static_cast<size_t>(end - field.begin())));
}
}  // namespace

// The mask keeps any input inside the table: state 11 becomes 11 & 7 = 3, "driving", while 4 to 7
// give an empty name.
const char* tachographWorkingStateName(unsigned state) { return kWorkingStates[state & 7]; }
const char* tachographDrivingTimeName(unsigned state) { return kDrivingTimes[state & 15]; }

TachographFrame parseTachographFrame(std::span<const uint8_t> payload) {
  TachographFrame f;
  f.time = readU32le(payload, 0);
  f.registration = frameText(payload, kRegistrationOffset, kTextSize);
  f.vin = frameText(payload, kVinOffset, kTextSize);
  for (size_t i = 0; i < 6; ++i) f.j1939Time[i] = readU8(payload, kJ1939TimeOffset + i);
  for (size_t d = 0; d < 2; ++d) {
    const size_t o = kDriverOffsets[d];
    f.drivers[d].card = readU8(payload, o) != 0;
    f.drivers[d].workingState = readU8(payload, o + 1) & 7;
    // Only the low four bits of the little-endian word are kept, so only the byte at o + 2 affects
    // the result.
    f.drivers[d].drivingTime = readU16le(payload, o + 2) & 15;
    f.drivers[d].valid = readU8(payload, o + 4) != 0;
  }
  return f;
}

std::vector<std::string> tachographConsoleLines(const TachographFrame& f) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back("Dane z: " + FormatDate(f.time));
  lines.emplace_back();
  lines.emplace_back("-----   Tachograf   ------");
  lines.push_back("Nr rejestracyjny=" + f.registration);
  lines.push_back("VIN             =" + f.vin);
  const uint8_t* t = f.j1939Time;
  // Traced: j1939Time {40, 30, 12, 6, 20, 39} gives 39 + 1985 = 2024, month 6, day 20 / 4 + 1 = 6,
  // hours 12, minutes 30 and seconds 40 / 4 = 10, printed as "2024:06:06   12:30:10".
  lines.push_back("UTC             =" + strPrintf("%d:%02d:%02d   %02d:%02d:%02d", t[5] + 1985, t[3],
                                                  ((t[4] / 4) & 0x3F) + 1, t[2], t[1], (t[0] / 4) & 0x3F));
  for (int d = 0; d < 2; ++d) {
    lines.emplace_back();
    lines.emplace_back(d == 0 ? "-----   Driver 1   -------" : "-----   Driver 2   -------");
    const TachographFrame::Driver& drv = f.drivers[d];
    // A driver block whose valid byte is zero still gets its heading line, but none of its three
    // field lines.
    if (!drv.valid) continue;
    lines.push_back(std::string("Karta             =") + (drv.card ? "TAK" : "NIE"));
    lines.push_back(std::string("Stan pracy        =") + tachographWorkingStateName(drv.workingState));
    lines.push_back(std::string("Aktywnosc         =") + tachographDrivingTimeName(drv.drivingTime));
  }
  return lines;
}

void ShowTachographData(DecodeContext& ctx, std::optional<std::span<const uint8_t>> payload) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  // Without a payload, the first label keeps only the prefix and the second shows "Tachograf".
  // With a payload, both labels show the same prefix and registration.
  if (!payload) {
    board.setText(h.tachoNrRej, kRegistrationPrefix);
    board.setText(h.tachoNrRej2, kNoTachographData);
    return;
  }
  const TachographFrame frame = parseTachographFrame(*payload);
  const std::string text = kRegistrationPrefix + frame.registration;
  board.setText(h.tachoNrRej, text);
  board.setText(h.tachoNrRej2, text);
  if (ctx.ServiceMode && st.out.textConsole) {
    for (const std::string& line : tachographConsoleLines(frame)) st.out.textConsole(line);
  }
}

void ShowTachographState(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  // Cleared before any return, so the flag ends up true only when the word reached one of the four
  // named states below.
  st.tachographOwnsState = false;
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  if (ctx.firmwareNumber() < kFirmware191 || !board.get(h.tachoPanel).visible) return;
  const uint32_t w = ctx.snapshot.AccessoryWord;
  // Bit 27 set, or a top nibble of zero, means there is no tachograph state: the main label gets
  // "-" and the simple view's label is left as it was.
  if ((w & 0x08000000) != 0 || (w >> 28) == 0) {
    ShowValue(board, h.tachoLabel, "-");
    return;
  }
  // The tag holds the top nibble in bits 7-4; for example, w = 0x3000001E gives 0x30 & 0xF0 =
  // 0x30.
  board.setTag(h.tachoPanel, (w >> 24) & 0xF0);
  const char* text;
  Colour colour;
  // The checks run in this order, so bit 30 wins over the others. A top nibble of 0x4 gives
  // "Sleep", 0x1 gives "Transmisja", 0x3 gives "Polączony", and 0x2 or 0x8 (bit 28 clear) give
  // "Brak danych!".
  if ((w & 0x40000000) != 0) {
    text = "Sleep";
    colour = colours::kYellow;
  } else if ((w & 0x10000000) == 0) {
    text = "Brak danych!";
    colour = colours::kRed;
  } else if ((w & 0x20000000) != 0) {
    text = "Polączony";
    colour = colours::kGreen;
  } else {
    text = "Transmisja";
    colour = colours::kGreen;
  }
  ShowValue(board, h.tachoLabel, text);
  board.setFont(h.tachoLabel2, colour);
  board.setText(h.tachoLabel2, text);
  // The word carries the tachograph's state, not the camera's.
  st.tachographOwnsState = true;
  ShowMobileEyeOff(ctx);
}

void TachographConnectionTest(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  // Nothing is sent without a command hook; kCommandPollCap goes along as the hook's second
  // argument.
  if (st.out.sendCommand) st.out.sendCommand("GPS:TCO=T", kCommandPollCap);
}

void TachographDataTest(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  // The labels are reset first, so the old registration stays off them until the next 'T','q'
  // frame fills them.
  ShowTachographData(ctx, std::nullopt);
  if (st.out.sendCommand) st.out.sendCommand("GPS:TCO=I", kCommandPollCap);
}

}  // namespace vistrel
