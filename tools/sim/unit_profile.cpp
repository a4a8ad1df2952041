/*
 * Describes the simulated unit from a table keyed by model letter, which gives each letter a
 * display name and a default accessory mask. UnitProfile's methods derive the firmware code, the
 * model name and the fixed-width identification text from the profile's fields. Each parser checks
 * one command-line value and writes it into a UnitProfile only when accepted, returning an empty
 * string or the reason.
 */
#include "sim/unit_profile.h"

#include <cctype>

#include "common/format.h"

namespace vistrel::sim {
namespace {

// One row per known model letter; other letters get generated names in modelName and no default
// accessories.
struct ModelRow {
  char letter;
  const char* name;
  uint32_t accessories;
};

// Model names as the units of the family report them, with the accessories such a unit is usually
// installed with (the panels the program shows for the letter).
constexpr ModelRow kModels[] = {
    {'A', "RE-600", kAccCan | kAccKey | kAccProbes | kAccCounter},
    {'B', "VO-610", kAccCan | kAccKey},
    {'C', "VE-300", kAccKey},
    {'F', "VO-605", kAccCan | kAccKey | kAccProbes | kAccExpanders},
    {'G', "ZO-620", kAccCan | kAccJ1708 | kAccMobileEye | kAccKey | kAccProbes},
    {'H', "DA-606", kAccCan | kAccTacho | kAccKey | kAccCounter | kAccEco},
    {'I', "ZE-607", kAccCan | kAccTacho | kAccKey | kAccProbes | kAccExpanders | kAccCounter},
    {'P', "DU-626", kAccCan | kAccJ1708 | kAccTacho | kAccKey | kAccProbes | kAccExpanders | kAccCounter},
    {'Q', "RE-622", kAccCan | kAccJ1708 | kAccMobileEye | kAccKey | kAccProbes | kAccCounter | kAccEco},
    {'R', "RE-627", kAccCan | kAccJ1708 | kAccTacho | kAccKey | kAccProbes | kAccExpanders | kAccCounter | kAccEco},
    {'S', "DA-200", kAccKey},
    {'T', "VU-400", kAccKey | kAccCounter},
};

// Linear scan of kModels; returns nullptr for a letter not in the table, which modelName and
// defaultAccessories both handle.
const ModelRow* findModel(char letter) {
  for (const auto& m : kModels) {
    if (m.letter == letter) return &m;
  }
  return nullptr;
}

// Pads with spaces or truncates to exactly width characters, so every identification field starts
// at its fixed position whatever the input length.
std::string fit(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

uint16_t UnitProfile::firmwareCode() const {
  // Reads the digits at indices 0, 2 and 3 and skips the dot, a shape parseFirmware enforces;
  // "3.55" gives 3*256+5*16+5 = 853 = 0x355.
  if (firmware.size() < 4) return 0;
  return static_cast<uint16_t>((firmware[0] - '0') * 256 + (firmware[2] - '0') * 16 + (firmware[3] - '0'));
}

std::string UnitProfile::modelName() const {
  // A table letter uses its listed name; otherwise digit '5' gives "QT-505" and letter 'D' gives
  // "QT-6D0", six characters like the table names.
  if (const ModelRow* m = findModel(model)) return m->name;
  if (std::isdigit(static_cast<unsigned char>(model))) return strPrintf("QT-50%c", model);
  return strPrintf("QT-6%c0", model);
}

std::string UnitProfile::identificationText() const {
  // Positions: 0 model, 7 firmware, 12 phone, 25 serial, 32 name line, 57 hardware code whose
  // character 8 (position 65) is the CAN interface type and whose last character (position 74) is
  // the model letter, 78 the logger field, 85 the record index digit.
  const char canType = has(kAccCan) ? '5' : '0';
  // Widths 6, 4, 12, 6 and 24, each followed by a colon, put the hardware code at 57, so canType
  // lands at 65 and model at 74.
  std::string text = fit(modelName(), 6) + ":" + fit(firmware, 4) + ":" + fit(phone, 12) + ":" + fit(serial, 6) + ":" +
                     fit("SYMULATOR vistrel-sim", 24) + ":" + "44701020" + canType + "01010000" + model +
                     ":4:029344:0000B5A6:356234051234567:O02m26001:S8948031234567890123F:K0367S@:";
  return text;
}

uint32_t defaultAccessories(char model) {
  const ModelRow* m = findModel(model);
  return m ? m->accessories : 0;
}

std::string parseModel(std::string_view text, UnitProfile& profile) {
  if (text.size() != 1 ||
      !(std::isupper(static_cast<unsigned char>(text[0])) || std::isdigit(static_cast<unsigned char>(text[0])))) {
    return "--model needs one letter A-Z (or a digit for older units), got '" + std::string(text) + "'";
  }
  profile.model = text[0];
  return {};
}

std::string parseFirmware(std::string_view text, UnitProfile& profile) {
  const bool ok = text.size() == 4 && std::isdigit(static_cast<unsigned char>(text[0])) && text[1] == '.' &&
                  std::isdigit(static_cast<unsigned char>(text[2])) &&
                  std::isdigit(static_cast<unsigned char>(text[3]));
  if (!ok) return "--firmware needs the form X.YZ (e.g. 3.55), got '" + std::string(text) + "'";
  profile.firmware = std::string(text);
  return {};
}

std::string parseSerial(std::string_view text, UnitProfile& profile) {
  bool ok = text.size() == 6;
  // ok stays false once any character is not a digit, so "10012a" is rejected.
  for (char c : text) ok = ok && std::isdigit(static_cast<unsigned char>(c));
  if (!ok) return "--serial needs six digits, got '" + std::string(text) + "'";
  profile.serial = std::string(text);
  return {};
}

std::string parseAccessories(std::string_view text, UnitProfile& profile) {
  // Results build in locals and reach profile only after every item passes, so an error leaves the
  // profile unchanged; vehicle starts from the current code and is kept unless vehicle= appears.
  uint32_t set = 0;
  std::array<uint8_t, 4> vehicle = profile.vehicleCode;
  size_t pos = 0;
  // The <= test yields an item after the last comma too, so empty text or a trailing comma
  // produces an empty item and an error.
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = text.substr(pos, comma - pos);
    pos = comma + 1;
    if (item.empty()) return "--accessories: empty item in '" + std::string(text) + "'";
    // "none" adds nothing: alone it yields an empty set, and "none,key" yields only key.
    if (item == "none") continue;
    if (item.substr(0, 8) == "vehicle=") {
      const std::string_view hex = item.substr(8);
      bool ok = hex.size() == 8;
      for (char c : hex) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
      if (!ok) return "--accessories: vehicle=CODE needs eight hex digits, got '" + std::string(hex) + "'";
      // Each pair of hex digits becomes one byte in order: "0100FF00" gives 0x01, 0x00, 0xFF,
      // 0x00.
      for (size_t i = 0; i < 4; ++i)
        vehicle[i] = static_cast<uint8_t>(std::stoul(std::string(hex.substr(i * 2, 2)), nullptr, 16));
      set |= kAccCan;
      continue;
    }
    bool known = false;
    for (const auto& a : kAccessoryNames) {
      if (a.name == item) {
        set |= a.bit;
        known = true;
      }
    }
    if (!known) {
      return "--accessories: unknown accessory '" + std::string(item) +
             "' (known: can,j1708,tacho,mobileye,probes,expanders,key,counter,eco,vehicle=CODE,none)";
    }
  }
  profile.accessories = set;
  profile.vehicleCode = vehicle;
  return {};
}

}  // namespace vistrel::sim
