/*
 * Builds the catalogue of the counter dialog from one table of its six controls, each named in
 * counter_controls.
 */
#include "session/counter_controls.h"

namespace vistrel {
namespace {

using K = ControlKind;
using namespace counter_controls;

// "Inicjuj" starts hidden here; RunCounterDialog sets its visibility again on every run.
constexpr ControlSpec kControls[] = {
    {kWindow, K::Window, ""},
    {kCaption, K::Label, ""},
    {kValue, K::Spin, "", {}, true, true, 0, 0, static_cast<double>(kCounterMaximum)},
    {kSetButton, K::Button, "Ustaw"},
    {kResetButton, K::Button, "Inicjuj", {}, false},
    {kCancelButton, K::Button, "Anuluj"},
};

}  // namespace

Catalogue counterCatalogue() { return {kWindow, kControls}; }

}  // namespace vistrel
