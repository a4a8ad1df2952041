// The configuration window's persisted control values: kept between runs of the program in its
// settings file, section "TUstawieniaForm": the polarity boxes, the filter spins (all but the two
// of IN-2 kept with the counter), the tags of the mode and output lists, the texts of the
// identification, probe and analog lists, the first probe address, the analog delays and their
// ignition-only boxes. Restored when the window is first shown, saved at the program's end.
#pragma once

#include <map>
#include <string>

#include "common/board.h"

namespace vistrel {

// Values by key ("CheckBox1.Checked", "CSpinEdit2.Value", "ComboBox1.Tag", "Wi1AuthCombo.Text" ...),
// each as the text the settings file holds.
using ConfigSettings = std::map<std::string, std::string>;

// The persisted values as the board shows them.
ConfigSettings collectConfigSettings(const Board& board);
// Puts the values on the board. Values of the wrong form, list texts the list does not hold and
// numbers outside a spin's range are ignored; a tag is restored as is (the showing sequence
// selects from it, leaving a list empty when the value has no place).
void applyConfigSettings(const ConfigSettings& settings, Board& board);

// Reads the section from the file (missing file or keys: nothing); writes it, returning false
// when the file could not be written.
ConfigSettings readConfigSettings(const std::string& path);
bool writeConfigSettings(const std::string& path, const ConfigSettings& settings);

}  // namespace vistrel
