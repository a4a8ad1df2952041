/*
 * Maps the three-bit J1708 state in AccessoryWord bits 26-24 to an entry of an eight-entry display
 * table. It applies that entry to the lamp's colour and hint, the J1708 label's hint and the
 * simple view's line. The lamp's tag holds the last state seen, so an unchanged state costs one
 * comparison per frame.
 */
#include "decode/j1708.h"

#include "decode/accessory_state.h"
#include "decode/decode_context.h"

namespace vistrel {

namespace {
const J1708StateView kUnchanged{false, colours::kWhite, "", "", colours::kBlack};
// Indexed by the state itself; entries 0 and 7 leave the display untouched.
const J1708StateView kStates[8] = {
    kUnchanged,
    {true, colours::kWhite, "Wylaczony", "J1708-wyłączony", colours::kGrey},
    {true, colours::kRed, "Brak danych", "J1708-brak danych", colours::kRed},
    {true, colours::kRed, "Bledne dane", "J1708-błędne dane", colours::kRed},
    {true, colours::kYellow, "Oczekiwanie", "J1708-oczekiwanie..", colours::kYellow},
    {true, colours::kGreen, "Ok", "J1708-Ok", colours::kGreen},
    {true, colours::kLime, "Dane Ok", "J1708-Dane Ok", colours::kGreen},
    kUnchanged,
};

bool hasJ1708(char modelLetter) {
  return modelLetter == 'G' || modelLetter == 'P' || modelLetter == 'Q' || modelLetter == 'R';
}
}  // namespace

// The mask keeps any argument inside the eight entries.
const J1708StateView& j1708StateView(unsigned state) { return kStates[state & 7]; }

void ShowJ1708State(DecodeContext& ctx) {
  if (ctx.firmwareNumber() < kFirmware191 || !hasJ1708(ctx.identity.modelLetter)) return;
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  // For example, AccessoryWord 0x05000000 gives state 5, a green lamp and "J1708-Ok".
  const unsigned state = ctx.snapshot.AccessoryWord >> 24 & 7;
  if (board.get(h.j1708Led).tag == static_cast<int64_t>(state)) return;
  // The tag is stored before the changes test, so states 0 and 7 also count as seen and are not
  // looked up again each frame.
  board.setTag(h.j1708Led, state);
  const J1708StateView& view = j1708StateView(state);
  if (!view.changes) return;
  board.setBackground(h.j1708Led, view.lamp);
  board.setHint(h.j1708Led, view.hint);
  board.setHint(h.j1708Label, view.hint);
  ShowSimple(board, h.simpleJ1708, view.simpleText, view.simpleColour);
}

}  // namespace vistrel
