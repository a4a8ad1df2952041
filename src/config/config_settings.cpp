/*
 * Saves and restores a fixed set of the configuration window's controls as text pairs keyed
 * "control.property", kept in one INI group through QSettings. collectConfigSettings reads
 * checkbox states, spin values, list tags and list texts from the board. applyConfigSettings
 * writes them back and skips any entry that is missing or malformed. readConfigSettings and
 * writeConfigSettings move the whole map to and from a file, so the usual order is collect then
 * write, and read then apply.
 */
#include "config/config_settings.h"

#include <QSettings>
#include <QString>

#include <charconv>

#include "config/config_controls.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

// Every key is read from and written to this group only; a file without it gives an empty map.
constexpr char kSection[] = "TUstawieniaForm";

constexpr const char* kCheckedBoxes[] = {cc::kIn1Polarity,  cc::kIn2Polarity, cc::kIn3Polarity, cc::kIn4Polarity,
                                         cc::kUzbrPolarity, cc::kIgnPolarity, cc::kAnalog1Fire, cc::kAnalog2Fire};
// CSpinEdit1 to CSpinEdit12 except 4 and 5, the first probe address and the analog delays.
constexpr const char* kValueSpins[] = {
    cc::kIn1ReturnFilter, cc::kIn1AlarmFilter,   cc::kIn2ReturnFilter, cc::kIn3AlarmFilter,  cc::kIn4ReturnFilter,
    cc::kIn4AlarmFilter,  cc::kUzbrReturnFilter, cc::kUzbrAlarmFilter, cc::kIgnReturnFilter, cc::kIgnAlarmFilter,
    cc::kProbe1Address,   cc::kAnalog1Delay,     cc::kAnalog2Delay};
// ComboBox1 to ComboBox15: the five mode lists and ten of the output lists.
constexpr const char* kTaggedLists[] = {
    cc::kIn1Mode,         cc::kIn1AlarmOutput,  cc::kIn2Mode,         cc::kIn2AlarmOutput,  cc::kIn3Mode,
    cc::kIn3AlarmOutput,  cc::kIn4Mode,         cc::kIn4AlarmOutput,  cc::kUzbrMode,        cc::kUzbrAlarmOutput,
    cc::kIn1ReturnOutput, cc::kIn2ReturnOutput, cc::kIn3ReturnOutput, cc::kIn4ReturnOutput, cc::kUzbrReturnOutput};
// These lists are restored by item text rather than by index, so a text missing from the current
// items leaves the selection unchanged.
constexpr const char* kTextLists[] = {cc::kAuthMode,          cc::kProbeType,     cc::kAnalog1Filter,
                                      cc::kAnalog1Multiplier, cc::kAnalog2Filter, cc::kAnalog2Multiplier};

// key(name, "Value") gives the control name followed by ".Value".
std::string key(const char* control, const char* property) { return std::string(control) + "." + property; }

// Accepts only a whole decimal string: "12" gives 12, while "12a", "+5", "" and values beyond long
// long fail.
bool toInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

const Control& control(const Board& board, const char* name) { return board.get(board.find(name)); }

}  // namespace

ConfigSettings collectConfigSettings(const Board& board) {
  ConfigSettings out;
  for (const char* name : kCheckedBoxes) out[key(name, "Checked")] = control(board, name).checked ? "true" : "false";
  // Spin values are truncated to integers before they are written as text.
  for (const char* name : kValueSpins)
    out[key(name, "Value")] = std::to_string(static_cast<long long>(control(board, name).value));
  for (const char* name : kTaggedLists) out[key(name, "Tag")] = std::to_string(control(board, name).tag);
  for (const char* name : kTextLists) out[key(name, "Text")] = control(board, name).text;
  return out;
}

void applyConfigSettings(const ConfigSettings& settings, Board& board) {
  auto find = [&](const char* name, const char* property) -> const std::string* {
    const auto it = settings.find(key(name, property));
    return it == settings.end() ? nullptr : &it->second;
  };
  for (const char* name : kCheckedBoxes) {
    // Only exactly "true" or "false" is applied; anything else leaves the box as it is.
    if (const std::string* v = find(name, "Checked"); v && (*v == "true" || *v == "false")) {
      board.setChecked(board.handle(name), *v == "true");
    }
  }
  for (const char* name : kValueSpins) {
    long long n = 0;
    const std::string* v = find(name, "Value");
    const Board::Handle h = board.handle(name);
    // Values outside the control's own minimum to maximum are skipped, e.g. "300" for a spin whose
    // maximum is 255.
    if (!v || !toInt(*v, n) || n < board.get(h).minimum || n > board.get(h).maximum) continue;
    // Written through edit() only when the value differs.
    if (board.get(h).value != static_cast<double>(n)) board.edit(h).value = static_cast<double>(n);
  }
  for (const char* name : kTaggedLists) {
    long long n = 0;
    // Tags must lie in 0 to 255, so "-1" or "256" is ignored.
    if (const std::string* v = find(name, "Tag"); v && toInt(*v, n) && n >= 0 && n <= 255)
      board.setTag(board.handle(name), n);
  }
  for (const char* name : kTextLists) {
    const std::string* v = find(name, "Text");
    if (!v) continue;
    const Board::Handle h = board.handle(name);
    const auto& items = board.get(h).items;
    // Every matching item is selected in turn, so with duplicate texts the last match wins.
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == *v) SelectListPosition(board, h, static_cast<int>(i));
    }
  }
}

ConfigSettings readConfigSettings(const std::string& path) {
  ConfigSettings out;
  QSettings s(QString::fromStdString(path), QSettings::IniFormat);
  s.beginGroup(kSection);
  // Every key of the group is taken, including ones apply does not know; those are never used.
  for (const QString& k : s.childKeys()) out[k.toStdString()] = s.value(k).toString().toStdString();
  s.endGroup();
  return out;
}

bool writeConfigSettings(const std::string& path, const ConfigSettings& settings) {
  QSettings s(QString::fromStdString(path), QSettings::IniFormat);
  s.beginGroup(kSection);
  for (const auto& [k, v] : settings) s.setValue(QString::fromStdString(k), QString::fromStdString(v));
  s.endGroup();
  // sync flushes to the file so that status reports a failed write; any QSettings error returns
  // false.
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace vistrel
