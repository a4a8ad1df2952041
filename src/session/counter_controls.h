// The controls of the counter dialog (TForm5): one numeric field with its caption label and the
// three buttons. The window caption and the label text are given by whoever opens the dialog
// (total fuel or GPS distance); "Inicjuj" is shown only when the counter can be cleared. The
// core's board is built from this table and the dialog's widgets are named after it; the names
// differ from every main window control's, as the dialog's widgets are the main window's children.
#pragma once

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

namespace counter_controls {
inline constexpr char kWindow[] = "Form5";                      // caption given by the caller
inline constexpr char kCaption[] = "CounterCaption";            // label text given by the caller
inline constexpr char kValue[] = "CounterValue";                // the counter, 0 to kCounterMaximum
inline constexpr char kSetButton[] = "CounterSetButton";        // "Ustaw"
inline constexpr char kResetButton[] = "CounterResetButton";    // "Inicjuj", hidden unless asked for
inline constexpr char kCancelButton[] = "CounterCancelButton";  // "Anuluj", the default button
}  // namespace counter_controls

// The largest value the unit's counters take.
inline constexpr int64_t kCounterMaximum = 1073741823;

// The counter dialog's catalogue.
Catalogue counterCatalogue();

}  // namespace vistrel
