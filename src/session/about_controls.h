// The controls of the about window (TCoNowegoForm, "O programie") and of the wiring picture window
// (TForm4). The about window shows the program's change history on the left and the numbered
// vehicle list on the right; the wiring window shows one fixed picture stretched to its size. The
// names differ from the main window's controls, whose children these windows are.
#pragma once

#include <string_view>

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

namespace about_controls {
inline constexpr char kWindow[] = "CoNowegoForm";           // "O programie"
inline constexpr char kHistory[] = "ChangeHistory";         // the change history, read-only
inline constexpr char kVehicleList[] = "AboutVehicleList";  // the numbered vehicle list, read-only
}  // namespace about_controls

namespace wiring_controls {
inline constexpr char kWindow[] = "Form4";           // the wiring picture window
inline constexpr char kPicture[] = "WiringPicture";  // the picture, stretched to the window
}  // namespace wiring_controls

Catalogue aboutCatalogue();
Catalogue wiringCatalogue();

// The program's change history shown in the about window.
std::string_view changeHistoryText();

}  // namespace vistrel
