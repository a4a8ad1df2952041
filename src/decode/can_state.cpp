/*
 * Paints the CAN lamp and sets its hint from the firmware number, the snapshot's CAN state bits,
 * the ignition flag and the CAN interface type, and writes a matching line to the configuration
 * window. Its last step copies the lamp's hint, whichever branch set it, to two more labels.
 */
#include "decode/can_state.h"

#include "common/board.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"

namespace vistrel {

namespace {
// Bytes 37-38 of the status block hold this mark when byte 36 is a valid bus index.
constexpr uint16_t kBusIndexValid = 0x0123;
}  // namespace

void ShowCanState(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  const StatusSnapshot& s = ctx.snapshot;
  const char canType = ctx.identity.canType;
  // The configuration window's CAN line, written whether that window is shown or not.
  const auto configLine = [&](std::string_view text, Colour colour) {
    // Skipped when no configuration board is wired, as in a bare test context.
    if (Board* config = ctx.windows.config) {
      const Board::Handle line = ctx.configHandle(*config, ConfigControl::CanStateLabel);
      config->setText(line, text);
      config->setFont(line, colour);
    }
  };

  if (ctx.firmwareNumber() < kFirmware191) {
    if (!(board.get(h.canLed).background == Colour::window())) board.setBackground(h.canLed, Colour::window());
    board.setHint(h.canLed, "Niedostepny");
  } else if (s.canState == 0) {
    // Hint and background are written only on entering state 0, while the configuration line is
    // cleared every frame.
    if (!(board.get(h.canLed).background == colours::kWhite)) {
      board.setHint(h.canLed, "CAN wylaczony");
      board.setBackground(h.canLed, colours::kWhite);
    }
    configLine("  ", colours::kBlack);
  } else if ((s.canState & 2) != 0) {
    board.setBackground(h.canLed, canType == '2' ? colours::kNavy : colours::kGreen);
    board.setHint(h.canLed, "dane odbierane");
    if (s.canDetailsMark == kBusIndexValid) {
      // Bus indexes above 1 are shown two lower: index 3 shows as 1, index 2 as 0, and index 1
      // stays 1.
      const int index = s.canBusIndex > 1 ? s.canBusIndex - 2 : s.canBusIndex;
      // The frame rate comes from the low byte of the accessory word.
      configLine(textf("dane odbierane (%didx, %dfps)", index, static_cast<int>(s.AccessoryWord & 0xFF)),
                 colours::kGreen);
    } else {
      configLine("Magistrala CAN aktywna", colours::kGreen);
    }
  } else {
    configLine("Brak danych CAN", colours::kRed);
    const bool ignition = (s.StateFlags & 0x10) != 0;
    // Interface type '1' shows red even with the ignition off; other types wait in yellow.
    if (ignition || canType == '1') {
      board.setBackground(h.canLed, colours::kRed);
      board.setHint(h.canLed, "Brak danych CAN");
    } else {
      board.setBackground(h.canLed, colours::kYellow);
      board.setHint(h.canLed, "Oczekiwanie na dane CAN");
    }
  }
  // Read back from the board, so the labels follow the hint even when this frame left it
  // unchanged.
  const std::string& hint = board.get(h.canLed).hint;
  board.setHint(h.label36, hint);
  board.setText(h.staticText1, hint);
}

}  // namespace vistrel
