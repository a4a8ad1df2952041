/*
 * Works out what a write would change without changing the window. PreviewWrite has the form
 * assemble its write items against a scratch copy of the current record, and puts back the three
 * controls the assembly may alter. It then applies the items to a second copy with ApplyWriteItems
 * and turns diffConfigs' key differences into PendingChange entries. keyCaption names each key by
 * the window's caption, built from two-letter quantity and subject tables or taken from a feature
 * table.
 */
#include "config/config_preview.h"

#include <array>
#include <charconv>

#include "config/config_controls.h"
#include "config/config_profile.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

bool parseNumber(std::string_view text, int base, uint32_t max, uint32_t& out) {
  if (text.empty()) return false;
  uint64_t v = 0;
  // Parsing into uint64_t lets values above max be refused rather than wrapped; an unsigned target
  // takes no sign, and the whole text must be consumed, so "12x" fails.
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (ec != std::errc() || p != text.data() + text.size() || v > max) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool applyItem(ConfigRecord& image, std::string_view item) {
  const size_t eq = item.find('=');
  // An item without '=', including the empty item between two commas, stops the whole write.
  if (eq == std::string_view::npos) return false;
  const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
  const ConfigKeyDef* def = findConfigKey(key);
  // An unknown four-letter key counts as handled and writes nothing; an unknown key of any other
  // length fails.
  if (!def) return key.size() == 4;  // a key the image does not hold (TSYE, DSYE)
  uint32_t n = 0;
  switch (def->syntax) {
    case KeySyntax::Dec8:
      if (!parseNumber(value, 10, 255, n)) return false;
      image.setValue(key, n);
      return true;
    case KeySyntax::Dec16:
      if (!parseNumber(value, 10, 65535, n)) return false;
      image.setValue(key, n);
      return true;
    case KeySyntax::Bin8:
      // At most eight digits, so "00000101" gives 5 but "000000101" is refused even though its
      // value fits.
      if (value.size() > 8 || !parseNumber(value, 2, 255, n)) return false;
      image.setValue(key, n);
      return true;
    case KeySyntax::Hex: {
      // N bytes take 2N digits between quotes, so a 2-byte field needs six characters such as
      // "'0A1B'"; only capital hex digits are accepted.
      if (value.size() != 2u * def->size + 2 || value.front() != '\'' || value.back() != '\'') return false;
      auto field = image.field(key);
      for (size_t i = 0; i < def->size; ++i) {
        const int hi = hexDigit(value[1 + 2 * i]), lo = hexDigit(value[2 + 2 * i]);
        // Bytes before a bad digit are already written to the field.
        if (hi < 0 || lo < 0) return false;
        field[i] = static_cast<uint8_t>(hi << 4 | lo);
      }
      return true;
    }
  }
  return false;
}

struct Subject {
  std::string_view code, caption;
};
constexpr Subject kSubjects[] = {{"W1", "IN-1"}, {"W2", "IN-2"}, {"W3", "IN-3"},
                                 {"W4", "IN-4"}, {"UZ", "UZBR"}, {"ZA", "ZAPŁON"}};
constexpr Subject kQuantities[] = {{"TS", "tryb"},
                                   {"II", "polaryzacja"},
                                   {"IF", "Filtr 125ms x (ALARM)"},
                                   {"ID", "Filtr 125ms x (POWROT)"},
                                   {"OA", "ALARM->"},
                                   {"OP", "POWROT->"},
                                   {"DS", "zdarzenia"},
                                   {"DP", "zdarzenia"}};

// Feature keys by their first letters or whole name.
constexpr Subject kFeatureCaptions[] = {
    {"AULD", "Sygnalizacja IB-LED"},
    {"AU", "Identyfikacja i autoryzacja"},
    {"TSAU", "Identyfikacja i autoryzacja"},
    {"DSAU", "Identyfikacja i autoryzacja"},
    {"DPAU", "Identyfikacja i autoryzacja"},
    {"OAAU", "Identyfikacja i autoryzacja"},
    {"OPAU", "Identyfikacja i autoryzacja"},
    {"TSNA", "Identyfikacja i autoryzacja"},
    {"DSNA", "Identyfikacja i autoryzacja"},
    {"TSDI", "Identyfikacja i autoryzacja"},
    {"DSDI", "Identyfikacja i autoryzacja"},
    {"R4CF", "Sondy cyfrowe RS485"},
    {"XS01", "Sondy cyfrowe RS485"},
    {"XS02", "Sondy cyfrowe RS485"},
    {"XS03", "Expander RS485"},
    {"XS04", "Expander RS485"},
    {"CARI", "CAN 1:"},
    {"CNCF", "CAN"},
    {"CNFF", "Pojemność baku [l]:"},
    {"LICF", "LICZNIK"},
    {"LIRP", "Przelicz jako RPM"},
    {"A1", "ANALOG-1"},
    {"A2", "ANALOG-2"},
    {"UZBR", "UZBR: źródło"},
    {"CNRM", "źródło zapłonu / uzbrojenia"},
    {"ACCF", "źródło zapłonu / uzbrojenia"},
    {"AC", "Akcelerometr 3D"},
    {"TSSH", "Akcelerometr 3D"},
    {"DSSH", "Akcelerometr 3D"},
    {"TSPL", "Akcelerometr 3D"},
    {"DSPL", "Akcelerometr 3D"},
    {"GAFR", "funkcje nadajnika"},
    {"GTFR", "funkcje nadajnika"},
    {"RCSM", "funkcje nadajnika"},
    {"BTGP", "OUT:"},
};

}  // namespace

bool ApplyWriteItems(ConfigRecord& image, std::string_view items) {
  while (!items.empty()) {
    const size_t comma = items.find(',');
    // substr(0, npos) gives the last item, which has no comma after it; a trailing comma leaves
    // items empty and ends the loop without error.
    if (!applyItem(image, items.substr(0, comma))) return false;
    if (comma == std::string_view::npos) break;
    items.remove_prefix(comma + 1);
  }
  return true;
}

std::string keyCaption(std::string_view key) {
  if (key.size() == 4) {
    // A quantity and a subject make the caption: "IIW3" gives "IN-3: polaryzacja". "TSAU" matches
    // TS, finds no subject "AU" and falls through to the feature table.
    for (const Subject& q : kQuantities) {
      if (key.substr(0, 2) != q.code) continue;
      for (const Subject& s : kSubjects) {
        if (key.substr(2) == s.code) return std::string(s.caption) + ": " + std::string(q.caption);
      }
    }
  }
  for (const Subject& f : kFeatureCaptions) {
    if (key == f.code) return std::string(f.caption);
  }
  // Prefix pass: "A1CF" gives "ANALOG-1" and "ACLV" gives "Akcelerometr 3D". A key with no match
  // is returned unchanged.
  for (const Subject& f : kFeatureCaptions) {
    if (f.code.size() == 2 && key.substr(0, 2) == f.code) return std::string(f.caption);
  }
  return std::string(key);
}

WritePreview PreviewWrite(ConfigForm& form, const ConfigRecord& current, const ConfigUnit& unit) {
  // The assembly may move the vehicle list and clear the expander addresses; the preview puts
  // them back so that only the real write changes the window.
  Board& board = form.board();
  const char* touched[] = {cc::kVehicle, cc::kExpander1Address, cc::kExpander2Address};
  std::array<Control, 3> saved;
  // Snapshots must be taken before AssembleWrite, which may move the vehicle list or clear the
  // expander addresses.
  for (size_t i = 0; i < saved.size(); ++i) saved[i] = board.get(board.handle(touched[i]));

  ConfigRecord work = current;
  // work only receives the assembly's side effects and is discarded; the items are applied again
  // to a fresh copy below.
  const ConfigWriteItems items = form.AssembleWrite(work, unit);

  for (size_t i = 0; i < saved.size(); ++i) {
    const Board::Handle h = board.handle(touched[i]);
    const Control& now = board.get(h);
    // Only controls whose position, text or value changed are written back.
    if (now.position != saved[i].position || now.text != saved[i].text || now.value != saved[i].value) {
      board.edit(h) = saved[i];
    }
  }

  WritePreview preview;
  preview.errorCount = items.errorCount;
  ConfigRecord after = current;
  // An item the image cannot take adds one error, and changes from the items before it are still
  // listed.
  if (!ApplyWriteItems(after, items.items)) ++preview.errorCount;
  // diffConfigs walks kConfigKeys, so the changes come in answer order.
  for (const KeyDifference& d : diffConfigs(current, after)) {
    preview.changes.push_back({d.key, keyCaption(d.key), d.before, d.after});
  }
  return preview;
}

std::string formatPendingChanges(const std::vector<PendingChange>& changes) {
  std::string out;
  for (const PendingChange& c : changes) out += c.caption + " (" + c.key + "): " + c.before + " -> " + c.after + "\n";
  return out;
}

}  // namespace vistrel
