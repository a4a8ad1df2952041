// What a write would change: the window's write items applied to a copy of the configuration as
// read, compared key by key, each change named by the window's caption of its control. The window
// shows it before every write ("compare before writing") and after loading a profile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/config_form.h"
#include "config/config_record.h"

namespace vistrel {

// Applies write items ("KEY=VALUE,...", the part after "GPS?ZAP:") to an image in the keys'
// syntaxes, as the unit stores them. Items of keys the image has no place for (the MobileEye event
// keys) are skipped. Returns false, leaving the image partly updated, at the first item that is not
// "KEY=VALUE" in its key's syntax.
bool ApplyWriteItems(ConfigRecord& image, std::string_view items);

// The window's caption for the control of a key ("IN-1: tryb", "ANALOG-2", "CAN 1:" ...).
std::string keyCaption(std::string_view key);

struct PendingChange {
  std::string key;
  std::string caption;
  std::string before;  // in the key's syntax
  std::string after;
};

struct WritePreview {
  int errorCount = 0;                  // the write would stop with "Blad ustawienia danych w formularzu"
  std::vector<PendingChange> changes;  // in answer order
};

// The changes the write of the window as it stands would make to `current`. The window's controls
// and `current` are left as they are.
WritePreview PreviewWrite(ConfigForm& form, const ConfigRecord& current, const ConfigUnit& unit);

// One line per change: "caption (KEY): before -> after".
std::string formatPendingChanges(const std::vector<PendingChange>& changes);

}  // namespace vistrel
