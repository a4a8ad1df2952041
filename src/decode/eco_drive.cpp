/*
 * Shows the accelerometer's eco-driving group on the main board and, when the configuration window
 * exists, in that window too. ShowEcoDrive makes the eco controls visible the first time a group
 * arrives after they were hidden. It then draws one bar per axis with ecoBar and sets the state
 * text and colour from ecoStateText. HideEcoDrive does the opposite once, when a frame has no
 * group. Every configuration control is looked up again on each frame through ctx.configHandle,
 * and the code skips that window whenever ctx.windows.config is null.
 */
#include "decode/eco_drive.h"

#include <algorithm>
#include <cstdlib>

#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"

namespace vistrel {

namespace {
constexpr Colour kOlive = Colour::rgb(128, 128, 0);
// 28 is the longest a bar may be; twice the step count is capped at it.
constexpr int kBarMax = 28;
constexpr int kBarEnd = 32;    // a negative value's bar ends here
constexpr int kBarStart = 33;  // a positive value's bar starts here
constexpr uint8_t kVerticalAxis = 0x04;

// The configuration window's eco controls, shown and hidden with the eco panel.
constexpr ConfigControl kConfigEcoControls[] = {ConfigControl::EcoState, ConfigControl::CarDirectionPanel,
                                                ConfigControl::EcoCaption};

// The bar control and the value label of one axis.
struct AxisControls {
  ConfigControl line;
  ConfigControl value;
};
constexpr AxisControls kAxes[3] = {{ConfigControl::FrontBackBar, ConfigControl::FrontBackValue},
                                   {ConfigControl::LeftRightBar, ConfigControl::LeftRightValue},
                                   {ConfigControl::TopBottomBar, ConfigControl::TopBottomValue}};

// Shows or hides the three eco controls of the configuration window together; does nothing when
// that window is absent.
void showConfigEcoControls(DecodeContext& ctx, bool shown) {
  if (Board* config = ctx.windows.config) {
    for (ConfigControl control : kConfigEcoControls) config->setVisible(ctx.configHandle(*config, control), shown);
  }
}
}  // namespace

EcoBar ecoBar(int8_t value, int limit) {
  EcoBar bar;
  // The magnitude decides length, colour and text, while the sign decides only where the bar
  // starts. At -128 this gives 128, which still fits in int.
  const int m = std::abs(static_cast<int>(value));
  // Two pixels per step, capped. For example, -10 gives length 20 and start 32 - 20 = 12, the bar
  // ending at 32; 20 gives 40, capped to 28, starting at 33.
  bar.length = std::min(2 * m, kBarMax);
  bar.start = value < 0 ? kBarEnd - bar.length : kBarStart;
  bar.colour = m > limit ? colours::kRed : colours::kGreen;
  // Each step is 64 thousandths of g. For example, 10 steps give 640, shown as "0.6", and 20 steps
  // give 1280, shown as "1.2".
  bar.text = textf("%d.%d", m * 64 / 1000, m * 64 % 1000 / 100).str();
  return bar;
}

EcoStateText ecoStateText(uint8_t state, uint32_t accessoryWord) {
  switch (state & 0x0F) {
    case 0: return {"--", colours::kGrey};
    case 1: return {"Wypoziomuj!", colours::kRed};
    case 3: return {"Ustal kierunek!", colours::kRed};
    // For example, an AccessoryWord of 370 gives "OK (10st)".
    case 7: return {textf("OK (%dst)", static_cast<int>(accessoryWord % 360)).str(), colours::kGreen};
    case 11: return {"Analiza..", kOlive};
    default: return {"error!", colours::kRed};
  }
}

void ShowEcoDrive(DecodeContext& ctx, const uint8_t group[4]) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  // Panel visibility stands for the shown state, so the controls are switched on only for the
  // first group after they were hidden.
  if (!board.get(h.ecoPanel).visible) {
    board.setVisible(h.ecoPanel, true);
    board.setVisible(h.simplyEcoDriveLabel, true);
    board.setVisible(h.simplyEcoDrive, true);
    showConfigEcoControls(ctx, true);
  }
  const uint8_t state = group[0];
  const bool vertical = (state & kVerticalAxis) != 0;
  Board* config = ctx.windows.config;
  // Set on every frame from bit 2, so it can hide the direction panel again after
  // showConfigEcoControls has shown it.
  if (config) config->setVisible(ctx.configHandle(*config, ConfigControl::CarDirectionPanel), vertical);

  if (config) {
    for (int axis = 0; axis < 3; ++axis) {
      // Without the vertical bit the third axis is not drawn, and its bar and value keep what they
      // last showed.
      if (axis == 2 && !vertical) break;
      const EcoBar bar = ecoBar(static_cast<int8_t>(group[1 + axis]), axis == 0 ? kFrontBackLimit : kSideLimit);
      const Board::Handle line = ctx.configHandle(*config, kAxes[axis].line);
      // The bar control is written only when its start or its length differs.
      if (config->get(line).position != bar.start || config->get(line).value != bar.length) {
        Control& c = config->edit(line);
        c.position = bar.start;
        c.value = bar.length;
      }
      config->setBackground(line, bar.colour);
      config->setText(ctx.configHandle(*config, kAxes[axis].value), bar.text);
    }
  }

  const EcoStateText text = ecoStateText(state, ctx.snapshot.AccessoryWord);
  // The hint and the text both get the same state text.
  board.setHint(h.ecoStatus, text.text);
  ShowValue(board, h.ecoStatus, text.text);
  ShowSimple(board, h.simplyEcoDrive, text.text, text.colour);
  if (config) config->setFont(ctx.configHandle(*config, ConfigControl::EcoState), text.colour);

  // The second map button follows the calibration: enabled once the direction is being set or
  // known, disabled while the unit waits to be levelled.
  switch (state & 0x0F) {
    case 3:
    case 7:
    // Only states 1, 3, 7 and 11 touch the button; any other state leaves it as it was.
    case 11: board.setEnabled(h.speedButton3, true); break;
    case 1: board.setEnabled(h.speedButton3, false); break;
    default: break;
  }
}

void HideEcoDrive(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  // Returns at once when the panel is already hidden, so later frames without the group change
  // nothing.
  if (!board.get(h.ecoPanel).visible) return;
  board.setVisible(h.ecoPanel, false);
  board.setVisible(h.simplyEcoDriveLabel, false);
  board.setVisible(h.simplyEcoDrive, false);
  // Emptied so the hidden simple-view control keeps no old state text.
  board.setText(h.simplyEcoDrive, "");
  showConfigEcoControls(ctx, false);
}

}  // namespace vistrel
