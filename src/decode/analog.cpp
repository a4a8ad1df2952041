/*
 * Formats and shows the unit's two analog inputs, and handles the clicks that switch how they are
 * shown. ShowAnalogInputs passes each snapshot reading to ShowAnalog, which reads the input's
 * temperature box and writes either a voltage or a temperature text through the label memo.
 * SetAnalogMode and ToggleAnalogTemperature change the caption's tag or the box, redraw both
 * captions and request a status poll. AnalogPollFlags reads the same tag and box by control name.
 */
#include "decode/analog.h"

#include <charconv>
#include <cstdlib>

#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"
#include "decode/label_memo.h"
#include "session/main_controls.h"

namespace vistrel {

namespace {
constexpr Colour kViolet = Colour::rgb(255, 0, 255);
// Readings outside -40.00 to 100.00 degrees show "ERR stC".
constexpr int kLowestTemperature = -4000;  // hundredths of a degree
constexpr int kHighestTemperature = 10000;

// Input 2 maps to slot 1 of the two-slot handle arrays; 1 and any other value map to slot 0.
int index(int input) { return input == 2 ? 1 : 0; }

// The controls of one input on a board whose handles may not be resolved yet.
Board::Handle control(const Board& board, const char* name1, const char* name2, int input) {
  // Looks the control up by name on each call, so a const board without AccessoryState handles is
  // enough; a name that is not found gives Board::kNone.
  return board.find(input == 2 ? name2 : name1);
}
}  // namespace

// "%d.%02dV" of raw / 32 and the rest in hundredths, written directly: two inputs of every frame.
std::string analogVoltageText(uint16_t raw) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, raw / 32).ptr;
  // Example: raw 100 gives 100 / 32 = 3 and (100 % 32) * 100 / 32 = 12, so "3.12V"; hundredths are
  // truncated and always take two digits.
  const int hundredths = (raw % 32) * 100 / 32;
  std::string text(digits, end);
  text += '.';
  text += static_cast<char>('0' + hundredths / 10);
  text += static_cast<char>('0' + hundredths % 10);
  text += 'V';
  return text;
}

std::string analogTemperatureText(uint16_t raw) {
  // Example: raw 800 gives 31200 - 27300 = 3900, "39.0stC"; raw 699 gives -39, split by std::abs
  // into 0 and 3, "-0.3stC". The decimal is truncated.
  const int t = raw * 39 - 27300;
  if (t < kLowestTemperature || t > kHighestTemperature) return "ERR stC";
  // The sign is written on its own so that temperatures between -1 and 0 degrees keep it.
  return textf("%s%d.%01dstC", t < 0 ? "-" : "", std::abs(t) / 100, std::abs(t) % 100 / 10).str();
}

void ShowAnalog(DecodeContext& ctx, int input, uint16_t raw) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  const int i = index(input);
  const bool asTemperature = board.get(h.analogTempBox[i]).checked;
  // Formatted only when the reading or the box changed since the last frame.
  showMemoized(board, h.analogValue[i], memoKey(raw | (asTemperature ? 0x10000u : 0u), __LINE__),
               [&] { return asTemperature ? analogTemperatureText(raw) : analogVoltageText(raw); });
}

void ShowAnalogInputs(DecodeContext& ctx) {
  ShowAnalog(ctx, 1, ctx.snapshot.analog1);
  ShowAnalog(ctx, 2, ctx.snapshot.analog2);
}

bool analogServerValue(const Board& board, int input) {
  const Board::Handle caption = control(board, main_controls::kAnalog1Caption, main_controls::kAnalog2Caption, input);
  const Board::Handle box =
      control(board, main_controls::kAnalog1AsTemperature, main_controls::kAnalog2AsTemperature, input);
  // A missing control counts as off. A ticked box alone makes this true, so the caption turns
  // violet even while the tag is 0.
  return (caption != Board::kNone && board.get(caption).tag != 0) || (box != Board::kNone && board.get(box).checked);
}

uint8_t AnalogPollFlags(const Board& board) {
  return static_cast<uint8_t>((analogServerValue(board, 1) ? 0x10 : 0) | (analogServerValue(board, 2) ? 0x20 : 0));
}

void SetAnalogMode(DecodeContext& ctx, int input, bool toggleServerMode) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  const int i = index(input);
  const Board::Handle caption = h.analogCaption[i];
  // Any nonzero tag becomes 0 and 0 becomes 1; the mode is read back just after, so the caption
  // follows the new tag.
  if (toggleServerMode) board.setTag(caption, board.get(caption).tag != 0 ? 0 : 1);

  const bool serverValue = analogServerValue(board, input);
  board.setText(caption, serverValue ? (i == 0 ? "ain1:" : "ain2:") : (i == 0 ? "AIN1:" : "AIN2:"));
  board.setFont(caption, serverValue ? kViolet : colours::kBlack);
  ShowValue(board, h.analogValue[i], "--.-V");

  const bool asTemperature = board.get(h.analogTempBox[i]).checked;
  const char* simpleCaption = asTemperature ? (i == 0 ? "TEMPERATURA  NA AIN-1:" : "TEMPERATURA  NA AIN-2:")
                                            : (i == 0 ? "WEJŚCIE ANALOGOWE-1: " : "WEJŚCIE ANALOGOWE-2: ");
  board.setText(h.analogSimpleCaption[i], simpleCaption);
  // The callback may be unset, and then no poll is sent.
  if (ctx.requestStatusPoll) ctx.requestStatusPoll();
}

void ToggleAnalogTemperature(DecodeContext& ctx, int input) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  const Board::Handle box = h.analogTempBox[index(input)];
  board.setChecked(box, !board.get(box).checked);
  SetAnalogMode(ctx, input, false);
}

}  // namespace vistrel
