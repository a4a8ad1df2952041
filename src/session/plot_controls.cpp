/*
 * Lists the live plots window's controls as a constant table of specs, each giving a control name
 * from plot_controls, its kind and a caption, plus a hint for the toggle and the two buttons;
 * plotCatalogue() returns that table keyed by the window's name.
 */
#include "session/plot_controls.h"

namespace vistrel {
namespace {

using K = ControlKind;
namespace pc = plot_controls;

// The charts and the sample count have empty captions; only the pause toggle and the two buttons
// carry a hint as a fourth field.
constexpr ControlSpec kPlotControls[] = {
    {pc::kWindow, K::Window, "Wykresy"},
    {pc::kVoltageChart, K::Panel, ""},
    {pc::kProbeChart, K::Panel, ""},
    {pc::kSpeedChart, K::Panel, ""},
    {pc::kPauseButton, K::Toggle, "Pauza", "Zatrzymaj wykresy (dane są nadal zbierane)"},
    {pc::kExportButton, K::Button, "Eksport CSV...", "Zapisz próbki z wykresów do pliku CSV"},
    {pc::kClearButton, K::Button, "Wyczyść", "Usuń zebrane próbki"},
    {pc::kSampleCount, K::Label, ""},
};

}  // namespace

Catalogue plotCatalogue() { return {pc::kWindow, kPlotControls}; }

}  // namespace vistrel
