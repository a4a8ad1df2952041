/*
 * Shows two things about the camera. The connection state comes from AccessoryWord bits 30-28: it
 * is mapped through an eight-entry table and drawn by showState only when it differs from
 * MobileEyePanel's tag. The camera status word comes from block 'M': mobileEyeStatusText formats
 * it, and it is drawn only when it differs from MobileEyeStatus2's tag. showState clears the
 * status texts and sets that tag to kStatusNotShown when its entry asks for it, which makes the
 * next 'M' block differ from the stored tag. ShowMobileEyeOff draws the "Off" entry through the
 * same path.
 */
#include "decode/mobileye.h"

#include "common/byte_reader.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"

namespace vistrel {

namespace {
constexpr Colour kOlive = Colour::rgb(128, 128, 0);
constexpr uint16_t kNoCameraInfo = 0xFFF8;
// Stored as MobileEyeStatus2's tag whenever showState clears the camera status.
constexpr int64_t kStatusNotShown = 0xFFFF;  // tag of MobileEyeStatus2: no camera status shown

constexpr const char* kZones[4] = {"DZIEŃ", "KURZ", "NOC", "??"};

// Connection state s (0-7): the label text, whether the camera status is cleared, the font of the
// simple view's MobileEyeStatus.
struct StateView {
  const char* text;
  bool clearsStatus;
  Colour colour;
};
constexpr StateView kOff{"Off", true, colours::kBlack};
constexpr StateView kWaiting{"oczekiwanie...", true, kOlive};
constexpr StateView kConnected{"OK - połączony", false, colours::kGreen};
constexpr StateView kFailed{"Błąd połączenia!", true, colours::kRed};
// Only state 7 is "connected", 0 is "Off", 3 and 5 are waiting, and 1, 2, 4 and 6 are connection
// errors.
constexpr StateView kStates[8] = {kOff, kFailed, kFailed, kWaiting, kFailed, kWaiting, kFailed, kConnected};

void showState(Board& board, const AccessoryHandles& h, const StateView& view) {
  ShowValue(board, h.mobileEyeLabel, view.text);
  if (view.clearsStatus) {
    board.setText(h.mobileEyeStatus2, "");
    ShowValue(board, h.mobileEyeStat2, "");
    board.setTag(h.mobileEyeStatus2, kStatusNotShown);
  }
  board.setFont(h.mobileEyeStatus, view.colour);
  // Copies the text just given to MobileEyeLabel, so the simple view shows the same words.
  board.setText(h.mobileEyeStatus, board.get(h.mobileEyeLabel).text);
}
}  // namespace

const char* mobileEyeZoneName(unsigned zone) { return kZones[zone & 3]; }

MobileEyeStatusText mobileEyeStatusText(uint16_t w) {
  if (w == kNoCameraInfo) return {"", colours::kBlack};
  // Bit 5 clear means an error code taken from bits 12-6: w = 0x0040 gives "Mob.Eye: ERROR
  // CODE=01".
  if ((w & 0x20) == 0) return {textf("Mob.Eye: ERROR CODE=%02X", (w >> 6) & 0x7F).str(), colours::kRed};
  if ((w & 0x10) != 0) return {"Mob.Eye: błąd wewnetrzny!", colours::kRed};
  const bool obstructed = (w & 0x2000) != 0;
  // w < 0x4000 means bits 15-14 are zero, the first light zone, which is green; the other zones
  // are olive and an obstructed view is red.
  const Colour colour = obstructed ? colours::kRed : (w < 0x4000 ? colours::kGreen : kOlive);
  return {textf("%s, strefa: %s", obstructed ? "NIEWIDOCZNE!" : "widok: OK", mobileEyeZoneName(w >> 14)).str(), colour};
}

void ShowMobileEyeState(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  // While the tachograph display owns the word, the camera's state is not drawn at all.
  if (st.tachographOwnsState) return;
  if (ctx.firmwareNumber() < kFirmware191) return;
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  if (!board.get(h.mobileEyePanel).visible) return;
  const unsigned s = ctx.snapshot.AccessoryWord >> 28 & 7;
  // The panel's tag is the state last drawn, so only a change reaches showState.
  if (board.get(h.mobileEyePanel).tag == static_cast<int64_t>(s)) return;
  board.setTag(h.mobileEyePanel, s);
  showState(board, h, kStates[s]);
}

void ShowMobileEyeOff(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  AccessoryHandles& h = st.on(ctx.board);
  ctx.board.setTag(h.mobileEyePanel, 0);
  showState(ctx.board, h, kOff);
}

size_t DecodeMobileEyeBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  // A missing or short block consumes nothing and leaves the last status on screen.
  if (pos >= payload.size() || payload[pos] != 'M' || payload.size() - pos < 3) return 0;
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  const uint16_t w = readU16le(payload, pos + 1);
  // An unchanged word still returns 3, so the chain moves on past the block.
  if (board.get(h.mobileEyeStatus2).tag == w) return 3;
  board.setTag(h.mobileEyeStatus2, w);
  const MobileEyeStatusText status = mobileEyeStatusText(w);
  board.setText(h.mobileEyeStatus2, status.text);
  board.setFont(h.mobileEyeStatus2, status.colour);
  ShowValue(board, h.mobileEyeStat2, status.text);
  return 3;
}

}  // namespace vistrel
