// Control catalogues: the one table per window that names its controls.
//
// Every window (main window, link bar, configuration, calibration, report, counter dialogs...) has
// one catalogue: the product's control name, the C++ constant code uses for it, its kind, caption,
// hint and start-up state. A Board made from a catalogue is strict: it holds exactly the catalogue's
// controls, and resolving any other name is a programming error (see Board), so a typo cannot create
// a control that no widget shows. The GUI builds one widget per entry, named after the control.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vistrel {

// Kinds of control; the window picks a widget per kind, the core only needs the name.
enum class ControlKind : uint8_t {
  Label,   // static caption or value text
  Framed,  // framed clickable label
  Lamp,    // round coloured indicator (shape)
  Button,  // push button (speed buttons, bit buttons)
  Toggle,  // toggle button (down state in `checked`)
  CheckBox,
  ComboBox,  // list with drop-down (items, position; editable ones keep their text)
  Edit,      // one-line text field
  Memo,      // multi-line text box
  Panel,     // framed region (group box, bevel)
  Picture,
  List,     // report-style list view
  Window,   // the window itself (its caption)
  Spin,     // spin edit (value, between minimum and maximum)
  HexEdit,  // hexadecimal number edit (value)
  Bar,      // a bar shape placed by position/value (chart bars, direction bars)
  Chart,    // a drawn chart (the calibration bar chart)
};

// One catalogue entry. Only the name and kind are required; the rest is the start-up state.
struct ControlSpec {
  std::string_view name;  // the product's control name, as the window names its widget
  ControlKind kind;
  std::string_view text = {};  // caption or initial text, UTF-8
  std::string_view hint = {};  // tooltip, UTF-8
  bool visible = true;
  bool enabled = true;
  int64_t tag = 0;
  double minimum = 0;  // spins: their range; others ignore it
  double maximum = 0;
};

// A window's catalogue: its name (used in error messages and the JSON dump) and its entries.
struct Catalogue {
  std::string_view window;
  std::span<const ControlSpec> controls;
};

}  // namespace vistrel
