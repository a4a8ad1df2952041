/*
 * Simulates the unit's configuration as a 128-byte image, addressed through the kKeys table of
 * names, offsets, sizes and syntaxes. Values are read and written little-endian through find.
 * valueText formats a value by its syntax for answerRead and dumpText. applyWrite parses every
 * item into an Assignment before changing any byte, so one bad item leaves the image as it was.
 * defaultsFor sets the starting values for a unit profile on a zeroed image.
 */
#include "sim/config_image.h"

#include <cctype>
#include <vector>

#include "common/format.h"

namespace vistrel::sim {
namespace {

using enum KeySyntax;

// The keys in the order of the three read requests, at their place in the image, then the keys
// that the fixed eco-driving and MobileEye commands write but nothing reads.
constexpr KeyDef kKeys[] = {
    {"TSW1", 0, 1, Dec8, false},   {"TSW2", 1, 1, Dec8, false},    {"TSW3", 2, 1, Dec8, false},
    {"TSW4", 3, 1, Dec8, false},   {"TSUZ", 4, 1, Dec8, false},    {"TSZA", 5, 1, Dec8, false},
    {"IIW1", 6, 1, Dec8, false},   {"IIW2", 7, 1, Dec8, false},    {"IIW3", 8, 1, Dec8, false},
    {"IIW4", 9, 1, Dec8, false},   {"IIUZ", 10, 1, Dec8, false},   {"IIZA", 11, 1, Dec8, false},
    {"IFW1", 12, 1, Dec8, false},  {"IFW2", 13, 1, Dec8, false},   {"IFW3", 14, 1, Dec8, false},
    {"IFW4", 15, 1, Dec8, false},  {"IFUZ", 16, 1, Dec8, false},   {"IFZA", 17, 1, Dec8, false},
    {"IDW1", 18, 1, Dec8, false},  {"IDW2", 19, 1, Dec8, false},   {"IDW3", 20, 1, Dec8, false},
    {"IDW4", 21, 1, Dec8, false},  {"IDUZ", 22, 1, Dec8, false},   {"IDZA", 23, 1, Dec8, false},
    {"OAW1", 24, 1, Dec8, false},  {"OAW2", 25, 1, Dec8, false},   {"OAW3", 26, 1, Dec8, false},
    {"OAW4", 27, 1, Dec8, false},  {"OAUZ", 28, 1, Dec8, false},   {"OAZA", 29, 1, Dec8, false},
    {"OPW1", 30, 1, Dec8, false},  {"OPW2", 31, 1, Dec8, false},   {"OPW3", 32, 1, Dec8, false},
    {"OPW4", 33, 1, Dec8, false},  {"OPUZ", 34, 1, Dec8, false},   {"OPZA", 35, 1, Dec8, false},
    {"DSZA", 36, 1, Bin8, false},  {"DPZA", 37, 1, Bin8, false},   {"DSUZ", 38, 1, Bin8, false},
    {"DPUZ", 39, 1, Bin8, false},  {"DSW1", 40, 1, Bin8, false},   {"DPW1", 41, 1, Bin8, false},
    {"DSW2", 42, 1, Bin8, false},  {"DPW2", 43, 1, Bin8, false},   {"DSW3", 44, 1, Bin8, false},
    {"DPW3", 45, 1, Bin8, false},  {"DSW4", 46, 1, Bin8, false},   {"DPW4", 47, 1, Bin8, false},
    {"AUCF", 48, 1, Bin8, false},  {"BTGP", 49, 1, Bin8, false},   {"TSAU", 50, 1, Dec8, false},
    {"DSAU", 51, 1, Bin8, false},  {"DPAU", 52, 1, Bin8, false},   {"OAAU", 53, 1, Dec8, false},
    {"OPAU", 54, 1, Dec8, false},  {"R4CF", 55, 1, Bin8, false},   {"XS01", 56, 2, Hex, false},
    {"XS02", 58, 2, Hex, false},   {"CARI", 60, 4, Hex, false},    {"CNCF", 64, 1, Bin8, false},
    {"GAFR", 65, 4, Hex, false},   {"GTFR", 69, 4, Hex, false},    {"RCSM", 73, 4, Hex, false},
    {"ACCF", 77, 1, Hex, false},   {"CNRM", 78, 1, Bin8, false},   {"LICF", 79, 2, Dec16, false},
    {"XS03", 81, 2, Hex, false},   {"XS04", 83, 2, Hex, false},    {"TSNA", 85, 1, Dec8, false},
    {"DSNA", 86, 1, Bin8, false},  {"A1CF", 87, 1, Bin8, false},   {"A1DL", 88, 1, Dec8, false},
    {"A2CF", 89, 1, Bin8, false},  {"A2DL", 90, 1, Dec8, false},   {"CNFF", 91, 2, Dec16, false},
    {"UZBR", 93, 1, Dec8, false},  {"ACLV", 94, 2, Hex, false},    {"ACTM", 96, 2, Hex, false},
    {"ACMO", 98, 1, Dec8, false},  {"ACPL", 99, 1, Dec8, false},   {"ACDL", 100, 1, Dec8, false},
    {"TSSH", 101, 1, Dec8, false}, {"DSSH", 102, 1, Bin8, false},  {"TSPL", 103, 1, Dec8, false},
    {"DSPL", 104, 1, Bin8, false}, {"TSDI", 105, 1, Dec8, false},  {"DSDI", 106, 1, Bin8, false},
    {"AULD", 107, 1, Bin8, false}, {"LIRP", 108, 2, Dec16, false}, {"TSYE", 110, 1, Dec8, true},
    {"DSYE", 111, 1, Bin8, true},  {"TSEU", 112, 1, Dec8, true},   {"TSEV", 113, 1, Dec8, true},
    {"DSEU", 114, 1, Bin8, true},  {"DSEV", 115, 1, Bin8, true},   {"TRMX", 116, 1, Dec8, true},
};

// answerRead compares firmwareCode against this with >=, and below it LIRP is answered as unknown.
constexpr uint16_t kFirmwareWithRpmDivider = 0x332;

// One parsed write item, kept until every item has parsed. bit is 0 to 8*size-1 for a single-bit
// item.
struct Assignment {
  const KeyDef* key;
  int bit;  // -1: the whole value
  uint32_t value;
};

// Empty text is rejected, so "KEY=" fails for a decimal key.
bool allDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Parses a value in the key's syntax; nullopt when malformed or out of range.
std::optional<uint32_t> parseValue(const KeyDef& k, std::string_view t) {
  switch (k.syntax) {
    case Dec8:
    case Dec16: {
      // The five-digit limit keeps stoul well within range before the 255/65535 check. "65536"
      // passes the length test and fails the range check, while "000255" fails on length although
      // its value fits.
      if (!allDigits(t) || t.size() > 5) return std::nullopt;
      const uint32_t v = static_cast<uint32_t>(std::stoul(std::string(t)));
      if (v > (k.syntax == Dec8 ? 255u : 65535u)) return std::nullopt;
      return v;
    }
    case Bin8: {
      // Up to eight 0/1 digits with leading zeros allowed, most significant first; for example
      // "00000101" gives 5.
      if (t.empty() || t.size() > 8) return std::nullopt;
      uint32_t v = 0;
      for (char c : t) {
        if (c != '0' && c != '1') return std::nullopt;
        v = v << 1 | static_cast<uint32_t>(c - '0');
      }
      return v;
    }
    case Hex: {
      // The value must be quoted with exactly two hex digits per byte. Pairs become bytes 0, 1 and
      // so on, so "'0100FF00'" for CARI gives 0x00FF0001, which setValue stores back as 01 00 FF
      // 00.
      if (t.size() != 2u * k.size + 2 || t.front() != '\'' || t.back() != '\'') return std::nullopt;
      uint32_t v = 0;
      for (size_t i = 0; i < k.size; ++i) {
        const std::string pair(t.substr(1 + 2 * i, 2));
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
          return std::nullopt;
        }
        v |= static_cast<uint32_t>(std::stoul(pair, nullptr, 16)) << (8 * i);
      }
      return v;
    }
  }
  // Reached only for a syntax value outside the four enumerators.
  return std::nullopt;
}

std::optional<Assignment> parseItem(std::string_view item) {
  const size_t eq = item.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view name = item.substr(0, eq);
  const std::string_view text = item.substr(eq + 1);
  int bit = -1;
  // A bit suffix is ".d" with d from 0 to 7, or a letter counted from 'A', so "CNCF.3" and
  // "CNCF.D" name the same bit. Letters can reach bit 25, and the range is checked only after the
  // key is known.
  if (name.size() == 6 && name[4] == '.') {
    const char b = name[5];
    if (b >= '0' && b <= '7') {
      bit = b - '0';
    } else if (b >= 'A' && b <= 'Z') {
      bit = b - 'A';
    } else {
      return std::nullopt;
    }
    name = name.substr(0, 4);
  }
  const KeyDef* key = ConfigImage::find(name);
  if (!key) return std::nullopt;
  if (bit >= 0) {
    // A one-byte key accepts bits 0 to 7, and a four-byte key accepts every letter. The value must
    // be exactly "0" or "1".
    if (bit >= 8 * key->size || (text != "0" && text != "1")) return std::nullopt;
    return Assignment{key, bit, static_cast<uint32_t>(text[0] - '0')};
  }
  const auto v = parseValue(*key, text);
  if (!v) return std::nullopt;
  return Assignment{key, -1, *v};
}

}  // namespace

// Walks bits 7 down to 0 and starts writing at the first set bit; for example 5 gives "101". Zero
// is handled first because the loop would return an empty string.
std::string bin8Text(uint8_t value) {
  if (value == 0) return "0";
  std::string t;
  for (int b = 7; b >= 0; --b) {
    if (!t.empty() || (value >> b & 1)) t += static_cast<char>('0' + (value >> b & 1));
  }
  return t;
}

// Linear search of kKeys that returns the first entry with this exact, case-sensitive name.
const KeyDef* ConfigImage::find(std::string_view key) {
  for (const auto& k : kKeys) {
    if (k.name == key) return &k;
  }
  return nullptr;
}

uint32_t ConfigImage::value(std::string_view key) const {
  const KeyDef* k = find(key);
  if (!k) return 0;
  uint32_t v = 0;
  // Assembles the bytes from the key's offset, first byte lowest; for example CARI bytes 01 00 FF
  // 00 give 0x00FF0001.
  for (size_t i = 0; i < k->size; ++i) v |= static_cast<uint32_t>(bytes_[k->offset + i]) << (8 * i);
  return v;
}

void ConfigImage::setValue(std::string_view key, uint32_t value) {
  const KeyDef* k = find(key);
  if (!k) return;
  // Bits beyond the key's size are dropped, so 0x1FF written to a one-byte key stores 0xFF.
  for (size_t i = 0; i < k->size; ++i) bytes_[k->offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string ConfigImage::valueText(std::string_view key) const {
  const KeyDef* k = find(key);
  if (!k) return {};
  const uint32_t v = value(key);
  switch (k->syntax) {
    case Dec8:
    case Dec16: return strPrintf("%u", v);
    case Bin8: return bin8Text(static_cast<uint8_t>(v));
    case Hex: {
      std::string t = "'";
      // Hex text lists the image bytes in stored order rather than the number's digits, so it
      // matches the write syntax and reads back unchanged.
      for (size_t i = 0; i < k->size; ++i) t += strPrintf("%02X", bytes_[k->offset + i]);
      return t + "'";
    }
  }
  return {};
}

std::string ConfigImage::answerRead(std::string_view keyList, uint16_t firmwareCode) const {
  std::string answer = "ODC OK:";
  bool first = true;
  size_t pos = 0;
  // Empty names between commas are skipped without adding a comma. Unknown keys, write-only keys
  // and LIRP on older firmware are answered "KEY?".
  while (pos < keyList.size()) {
    size_t comma = keyList.find(',', pos);
    if (comma == std::string_view::npos) comma = keyList.size();
    const std::string_view key = keyList.substr(pos, comma - pos);
    pos = comma + 1;
    if (key.empty()) continue;
    if (!first) answer += ',';
    first = false;
    const KeyDef* k = find(key);
    const bool known = k && !k->writeOnly && (key != "LIRP" || firmwareCode >= kFirmwareWithRpmDivider);
    answer += std::string(key) + (known ? "=" + valueText(key) : "?");
  }
  return answer;
}

bool ConfigImage::applyWrite(std::string_view items) {
  std::vector<Assignment> assignments;
  size_t pos = 0;
  // The <= lets the loop run once more after a trailing comma, and once for empty input, so an
  // empty item is parsed and rejected; both "" and "TSW1=1," return false. The loop stops because
  // pos passes size after the last item.
  while (pos <= items.size()) {
    size_t comma = items.find(',', pos);
    if (comma == std::string_view::npos) comma = items.size();
    const auto a = parseItem(items.substr(pos, comma - pos));
    if (!a) return false;
    assignments.push_back(*a);
    pos = comma + 1;
  }
  // Items are applied in order, so a later item for the same key overwrites an earlier one. A bit
  // item after a whole value edits the value just written.
  for (const auto& a : assignments) {
    if (a.bit < 0) {
      setValue(a.key->name, a.value);
    } else {
      // bit/8 picks the byte and bit%8 the bit within it. For example GAFR.O is bit 14, which is
      // mask 0x40 in byte offset 66.
      uint8_t& byte = bytes_[a.key->offset + a.bit / 8];
      const auto mask = static_cast<uint8_t>(1u << (a.bit % 8));
      byte = a.value ? (byte | mask) : (byte & ~mask);
    }
  }
  return true;
}

std::string ConfigImage::dumpText() const {
  std::string text;
  for (const auto& k : kKeys) {
    if (!k.writeOnly) text += std::string(k.name) + "=" + valueText(k.name) + "\n";
  }
  return text;
}

// Starts from an all-zero image, so only the keys set here are non-zero. mask collects one bit per
// fitted accessory and is later written to GAFR, GTFR and RCSM.
ConfigImage ConfigImage::defaultsFor(const UnitProfile& p) {
  ConfigImage c;
  auto set = [&](std::string_view key, uint32_t v) { c.setValue(key, v); };
  // Inputs: IN-1 alarms while armed, IN-2 around the clock, arming input and ignition active.
  set("TSW1", 1);
  set("TSW2", p.has(kAccCounter) ? 0 : 2);
  set("TSUZ", 2);
  set("TSZA", 2);
  set("IIUZ", 1);
  // Four-letter keys from each list get the same value.
  for (auto k : {"IFW1", "IFW2", "IFW3", "IFW4", "IFUZ", "IFZA"}) set(k, 4);
  for (auto k : {"IDW1", "IDW2", "IDUZ", "IDZA"}) set(k, 8);
  set("OAW1", 6);  // close the output for 10 seconds on an IN-1 alarm
  set("OPW1", 0);
  for (auto k : {"DSZA", "DPZA", "DSUZ", "DPUZ", "DSW1", "DPW1", "DSW2", "DPW2"}) set(k, 1);

  uint32_t mask = 0;  // GAFR/GTFR/RCSM: byte 0 in bits 7-0, byte 1 in 15-8, byte 2 in 23-16
  if (p.has(kAccKey)) {
    set("AUCF", 0x21);  // identification only
    set("TSDI", 2);
    set("DSDI", 1);
    set("AULD", 3);
    mask |= 1u << 2;
  }
  set("BTGP", 0x01);                                              // output control by events allowed
  if (p.has(kAccProbes) || p.has(kAccExpanders)) set("R4CF", 3);  // Aplisens 57600 bit/s
  if (p.has(kAccProbes)) {
    set("XS01", 0x0001);  // probe 1 at address 1, Aplisens
    set("XS02", 0x0002);
    mask |= 1u << 3;
  }
  if (p.has(kAccExpanders)) {
    set("XS03", 0x8101);  // expander 1 at address 1, kind TEMP
    mask |= 1u << 14;
  }
  if (p.has(kAccCan)) {
    const auto& v = p.vehicleCode;
    set("CARI", v[0] | v[1] << 8 | v[2] << 16 | static_cast<uint32_t>(v[3]) << 24);
    uint32_t cncf = 0x01;
    // The comma operator sets the CNCF flag and the mask bit in one statement under the same
    // condition.
    if (p.has(kAccTacho)) cncf |= 0x04, mask |= 1u << 20;
    if (p.has(kAccMobileEye)) cncf |= 0x08, mask |= 1u << 18;
    if (p.has(kAccEco)) cncf |= 0x80;
    set("CNCF", cncf);
    set("CNFF", 400);
    mask |= 1u << 1;
  }
  if (p.has(kAccCounter)) {
    set("LICF", 1);    // divider 1, no pulse filter
    set("LIRP", 256);  // 1:1
    mask |= 1u << 15;
  }
  set("GAFR", mask);
  set("GTFR", mask);
  set("RCSM", mask & 0x0000FFFFu);
  set("A2CF", 0x10);  // server value x 2
  set("UZBR", 1);
  set("ACLV", 0x052B);  // accident level 43, shock level 5
  set("ACTM", 0x0103);
  set("ACMO", 18);
  set("TSSH", 2);
  set("DSSH", 1);
  return c;
}

}  // namespace vistrel::sim
