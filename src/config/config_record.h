// The unit's configuration as the program holds it: a fixed 110-byte image in which every key the
// program reads has its place, and the table of those keys (offset, size, value syntax, read stage).
// The configuration protocol fills the image from the unit's answers; the configuration window's
// populate and write assembly read and update it; profiles store it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vistrel {

// How a key's value is written in the unit's answers and in write commands:
// Dec8 / Dec16: decimal digits ("%d"); Bin8: '0'/'1' digits, most significant first, no leading
// zeros; Hex: a quote, two capital hex digits per byte (first pair = lowest offset), a quote.
enum class KeySyntax : uint8_t { Dec8, Dec16, Bin8, Hex };

struct ConfigKeyDef {
  std::string_view name;  // four capital letters, e.g. "TSW1"
  uint8_t offset;         // first byte in the image
  uint8_t size;           // bytes (Dec16: 2, little-endian; Hex: 1 to 4, in answer order)
  KeySyntax syntax;
  uint8_t stage;  // read request (1, 2 or 3) whose answer carries it
};

inline constexpr size_t kConfigRecordSize = 110;

// Every key of the image in answer order (stage 1, stage 2, stage 3's full list).
// clang-format off
inline constexpr ConfigKeyDef kConfigKeys[] = {
    {"TSW1", 0, 1, KeySyntax::Dec8, 1},
    {"TSW2", 1, 1, KeySyntax::Dec8, 1},
    {"TSW3", 2, 1, KeySyntax::Dec8, 1},
    {"TSW4", 3, 1, KeySyntax::Dec8, 1},
    {"TSUZ", 4, 1, KeySyntax::Dec8, 1},
    {"TSZA", 5, 1, KeySyntax::Dec8, 1},
    {"IIW1", 6, 1, KeySyntax::Dec8, 1},
    {"IIW2", 7, 1, KeySyntax::Dec8, 1},
    {"IIW3", 8, 1, KeySyntax::Dec8, 1},
    {"IIW4", 9, 1, KeySyntax::Dec8, 1},
    {"IIUZ", 10, 1, KeySyntax::Dec8, 1},
    {"IIZA", 11, 1, KeySyntax::Dec8, 1},
    {"IFW1", 12, 1, KeySyntax::Dec8, 1},
    {"IFW2", 13, 1, KeySyntax::Dec8, 1},
    {"IFW3", 14, 1, KeySyntax::Dec8, 1},
    {"IFW4", 15, 1, KeySyntax::Dec8, 1},
    {"IFUZ", 16, 1, KeySyntax::Dec8, 1},
    {"IFZA", 17, 1, KeySyntax::Dec8, 1},
    {"IDW1", 18, 1, KeySyntax::Dec8, 2},
    {"IDW2", 19, 1, KeySyntax::Dec8, 2},
    {"IDW3", 20, 1, KeySyntax::Dec8, 2},
    {"IDW4", 21, 1, KeySyntax::Dec8, 2},
    {"IDUZ", 22, 1, KeySyntax::Dec8, 2},
    {"IDZA", 23, 1, KeySyntax::Dec8, 2},
    {"OAW1", 24, 1, KeySyntax::Dec8, 2},
    {"OAW2", 25, 1, KeySyntax::Dec8, 2},
    {"OAW3", 26, 1, KeySyntax::Dec8, 2},
    {"OAW4", 27, 1, KeySyntax::Dec8, 2},
    {"OAUZ", 28, 1, KeySyntax::Dec8, 2},
    {"OAZA", 29, 1, KeySyntax::Dec8, 2},
    {"OPW1", 30, 1, KeySyntax::Dec8, 2},
    {"OPW2", 31, 1, KeySyntax::Dec8, 2},
    {"OPW3", 32, 1, KeySyntax::Dec8, 2},
    {"OPW4", 33, 1, KeySyntax::Dec8, 2},
    {"OPUZ", 34, 1, KeySyntax::Dec8, 2},
    {"OPZA", 35, 1, KeySyntax::Dec8, 2},
    {"DSZA", 36, 1, KeySyntax::Bin8, 2},
    {"DPZA", 37, 1, KeySyntax::Bin8, 2},
    {"DSUZ", 38, 1, KeySyntax::Bin8, 2},
    {"DPUZ", 39, 1, KeySyntax::Bin8, 2},
    {"DSW1", 40, 1, KeySyntax::Bin8, 2},
    {"DPW1", 41, 1, KeySyntax::Bin8, 2},
    {"DSW2", 42, 1, KeySyntax::Bin8, 2},
    {"DPW2", 43, 1, KeySyntax::Bin8, 2},
    {"DSW3", 44, 1, KeySyntax::Bin8, 2},
    {"DPW3", 45, 1, KeySyntax::Bin8, 2},
    {"DSW4", 46, 1, KeySyntax::Bin8, 2},
    {"DPW4", 47, 1, KeySyntax::Bin8, 2},
    {"AUCF", 48, 1, KeySyntax::Bin8, 3},
    {"BTGP", 49, 1, KeySyntax::Bin8, 3},
    {"TSAU", 50, 1, KeySyntax::Dec8, 3},
    {"DSAU", 51, 1, KeySyntax::Bin8, 3},
    {"DPAU", 52, 1, KeySyntax::Bin8, 3},
    {"OAAU", 53, 1, KeySyntax::Dec8, 3},
    {"OPAU", 54, 1, KeySyntax::Dec8, 3},
    {"R4CF", 55, 1, KeySyntax::Bin8, 3},
    {"XS01", 56, 2, KeySyntax::Hex, 3},
    {"XS02", 58, 2, KeySyntax::Hex, 3},
    {"CARI", 60, 4, KeySyntax::Hex, 3},
    {"CNCF", 64, 1, KeySyntax::Bin8, 3},
    {"GAFR", 65, 4, KeySyntax::Hex, 3},
    {"GTFR", 69, 4, KeySyntax::Hex, 3},
    {"RCSM", 73, 4, KeySyntax::Hex, 3},
    {"ACCF", 77, 1, KeySyntax::Hex, 3},
    {"CNRM", 78, 1, KeySyntax::Bin8, 3},
    {"LICF", 79, 2, KeySyntax::Dec16, 3},
    {"XS03", 81, 2, KeySyntax::Hex, 3},
    {"XS04", 83, 2, KeySyntax::Hex, 3},
    {"TSNA", 85, 1, KeySyntax::Dec8, 3},
    {"DSNA", 86, 1, KeySyntax::Bin8, 3},
    {"A1CF", 87, 1, KeySyntax::Bin8, 3},
    {"A1DL", 88, 1, KeySyntax::Dec8, 3},
    {"A2CF", 89, 1, KeySyntax::Bin8, 3},
    {"A2DL", 90, 1, KeySyntax::Dec8, 3},
    {"CNFF", 91, 2, KeySyntax::Dec16, 3},
    {"UZBR", 93, 1, KeySyntax::Dec8, 3},
    {"ACLV", 94, 2, KeySyntax::Hex, 3},
    {"ACTM", 96, 2, KeySyntax::Hex, 3},
    {"ACMO", 98, 1, KeySyntax::Dec8, 3},
    {"ACPL", 99, 1, KeySyntax::Dec8, 3},
    {"ACDL", 100, 1, KeySyntax::Dec8, 3},
    {"TSSH", 101, 1, KeySyntax::Dec8, 3},
    {"DSSH", 102, 1, KeySyntax::Bin8, 3},
    {"TSPL", 103, 1, KeySyntax::Dec8, 3},
    {"DSPL", 104, 1, KeySyntax::Bin8, 3},
    {"TSDI", 105, 1, KeySyntax::Dec8, 3},
    {"DSDI", 106, 1, KeySyntax::Bin8, 3},
    {"AULD", 107, 1, KeySyntax::Bin8, 3},
    {"LIRP", 108, 2, KeySyntax::Dec16, 3},
};
// clang-format on

// The definition of a key by its four letters, or nullptr.
constexpr const ConfigKeyDef* findConfigKey(std::string_view name) {
  for (const ConfigKeyDef& k : kConfigKeys) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

// The 110-byte configuration image. Fields an answer did not provide are 0.
struct ConfigRecord {
  std::array<uint8_t, kConfigRecordSize> bytes{};

  // A one-byte key's value, or the little-endian value of a Dec16 key. Unknown keys read 0.
  uint32_t value(std::string_view key) const {
    const ConfigKeyDef* k = findConfigKey(key);
    if (!k) return 0;
    if (k->syntax == KeySyntax::Dec16) return bytes[k->offset] | static_cast<uint32_t>(bytes[k->offset + 1]) << 8;
    return bytes[k->offset];
  }
  // Sets a one-byte key or a Dec16 key (little-endian); unknown keys are ignored.
  void setValue(std::string_view key, uint32_t v) {
    const ConfigKeyDef* k = findConfigKey(key);
    if (!k) return;
    bytes[k->offset] = static_cast<uint8_t>(v);
    if (k->syntax == KeySyntax::Dec16) bytes[k->offset + 1] = static_cast<uint8_t>(v >> 8);
  }
  // The bytes of a key (hex keys: in answer order). Empty for unknown keys.
  std::span<const uint8_t> field(std::string_view key) const {
    const ConfigKeyDef* k = findConfigKey(key);
    return k ? std::span<const uint8_t>(bytes).subspan(k->offset, k->size) : std::span<const uint8_t>{};
  }
  std::span<uint8_t> field(std::string_view key) {
    const ConfigKeyDef* k = findConfigKey(key);
    return k ? std::span<uint8_t>(bytes).subspan(k->offset, k->size) : std::span<uint8_t>{};
  }
  bool operator==(const ConfigRecord&) const = default;
};

}  // namespace vistrel
