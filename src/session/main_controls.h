// The controls of the main window as the core knows them: every named label, lamp, button, box and
// panel with its caption, hint and state at start-up. The window's widgets and the command line
// tool's board dump both start from this one table, so a caption is written down once.
#pragma once

#include <span>
#include <string_view>

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

// Every control of the main window in table order.
std::span<const ControlSpec> mainControlSpecs();
// The spec of one control, or nullptr.
const ControlSpec* findMainControl(std::string_view name);

// Creates every control of the table on the board with its start-up state (captions, hints,
// visibility, the colours of bands, lamps and panels, the default-ticked fading box). Controls that
// the link manager keeps on its own board (the port box, the connect button...) stay there; they
// only get their caption and hint from the table when the link manager gave them none.
void InstallMainControls(Board& board, Board* linkBoard = nullptr);

// Colours of the main window's fixed areas.
namespace mainColours {
inline constexpr Colour kIdentityBand = Colour::rgb(128, 128, 128);
inline constexpr Colour kIdentityDark = Colour::rgb(81, 81, 81);
inline constexpr Colour kSimplePanel = Colour::rgb(183, 183, 183);
inline constexpr Colour kAccessoryPanel = Colour::rgb(221, 221, 221);
}  // namespace mainColours

}  // namespace vistrel
