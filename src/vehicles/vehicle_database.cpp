// The installed vehicle list, its lookups, loading "CarBase.vdb2" and the texts built from it.
#include "vehicles/vehicle_database.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/byte_reader.h"
#include "common/cp1250.h"
#include "common/format.h"

namespace vistrel {
namespace {

// Indexed by the low four bits of a record's bus speed byte; index 0 and indexes 9 to 15 give an
// empty text.
constexpr std::array<std::string_view, 16> kBusSpeedNames = {
    "",          "33kbit", "50kbit", "83kbit", "100kbit", "125kbit", "250kbit", "500kbit",
    "10000kbit", "",       "",       "",       "",        "",        "",        ""};

struct BuiltInVehicle {
  const char* name;
  std::array<uint8_t, 4> code;
};

// The role and test entries the program itself carries.
constexpr std::array<BuiltInVehicle, 9> kBuiltInVehicles = {{
    {" ---   brak -----", {0x00, 0x00, 0x00, 0x00}},
    {"[ Test   83]", {0x01, 0x00, 0xFF, 0x00}},
    {"[ Test  125]", {0x03, 0x00, 0xFF, 0x00}},
    {"[ Test   33]", {0x04, 0x00, 0xFF, 0x00}},
    {"[ Test  500]", {0x06, 0x00, 0xFF, 0x00}},
    {"[ Test  250]", {0x07, 0x00, 0xFF, 0x00}},
    {"[ Test  100]", {0x0D, 0x00, 0xFF, 0x00}},
    {"[ Test   50]", {0x12, 0x00, 0xFF, 0x00}},
    {"--- nieznany----", {0xFF, 0x00, 0xFF, 0x00}},
}};
// Written into the name field of the header record, record 0, of the built-in payload, so the
// title read back from that list is this text.
constexpr const char* kBuiltInTitle = " ????";

// A NUL-terminated text inside a fixed field, never read past the field.
std::string fieldText(std::span<const uint8_t> field) {
  // Stops at the first NUL or at the field's end, whichever comes first, then converts the CP1250
  // bytes to UTF-8.
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return cp1250ToUtf8(field.first(static_cast<size_t>(end - field.begin())));
}

std::vector<uint8_t> makeBuiltInPayload() {
  // One header record, one record per built-in entry, and one trailing all-zero record whose empty
  // name ends the payloadVehicles scan.
  std::vector<uint8_t> payload((kBuiltInVehicles.size() + 2) * kVehicleRecordSize, 0);
  std::copy_n(kBuiltInTitle, std::char_traits<char>::length(kBuiltInTitle), payload.begin());
  payload[kDatabaseFormatOffset] = kVehicleDatabaseFormat;
  for (size_t i = 0; i < kBuiltInVehicles.size(); ++i) {
    uint8_t* rec = payload.data() + (i + 1) * kVehicleRecordSize;
    const char* name = kBuiltInVehicles[i].name;
    std::copy_n(name, std::char_traits<char>::length(name), rec);
    std::copy(kBuiltInVehicles[i].code.begin(), kBuiltInVehicles[i].code.end(), rec + kVehicleCodeOffset);
  }
  return payload;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "Ćma" is 4
// bytes but gives 3.
size_t codePointCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

// Only ASCII letters are lowered; CP1250 or UTF-8 bytes above 0x7F pass through unchanged.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

VehicleRecord decodeVehicleRecord(std::span<const uint8_t> record) {
  VehicleRecord r;
  // A record shorter than kVehicleRecordSize yields a default record, whose name is empty.
  if (record.size() < kVehicleRecordSize) return r;
  r.name = fieldText(record.first(kVehicleNameSize));
  std::copy_n(record.begin() + kVehicleCodeOffset, 4, r.code.begin());
  r.description = fieldText(record.subspan(kVehicleDescriptionOffset, kVehicleDescriptionSize));
  r.busSpeed = record[kVehicleBusSpeedOffset];
  return r;
}

std::vector<VehicleRecord> payloadVehicles(std::span<const uint8_t> payload) {
  std::vector<VehicleRecord> records;
  // Record 0 is the header and is skipped. Trailing bytes too few for a whole record are ignored,
  // and the first record with an empty name ends the list, so entries after it are never read.
  for (size_t off = kVehicleRecordSize; off + kVehicleRecordSize <= payload.size(); off += kVehicleRecordSize) {
    VehicleRecord r = decodeVehicleRecord(payload.subspan(off, kVehicleRecordSize));
    if (r.name.empty()) break;
    records.push_back(std::move(r));
  }
  return records;
}

// The mask keeps the index inside the 16 entries. For example, 0x17 gives index 7, "500kbit".
std::string_view busSpeedName(uint8_t busSpeed) { return kBusSpeedNames[busSpeed & 0x0F]; }

std::string vehicleCodeText(const std::array<uint8_t, 4>& code) {
  // The little-endian word byte-swapped, i.e. the bytes in stored order.
  const uint32_t swapped = static_cast<uint32_t>(code[0]) << 24 | static_cast<uint32_t>(code[1]) << 16 |
                           static_cast<uint32_t>(code[2]) << 8 | code[3];
  // For example, code {0x01, 0x00, 0xFF, 0x00} gives "0100FF00".
  return strPrintf("%08X", swapped);
}

std::vector<std::string> descriptionLines(std::string_view description) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Using <= lets the piece after the last bar be taken. Empty pieces are dropped, so "a||b|"
  // gives {"a", "b"} and an empty description gives no lines.
  while (start <= description.size()) {
    size_t bar = description.find('|', start);
    if (bar == std::string_view::npos) bar = description.size();
    if (bar > start) lines.emplace_back(description.substr(start, bar - start));
    start = bar + 1;
  }
  return lines;
}

std::string descriptionWithLineBreaks(std::string_view description) {
  std::string out;
  for (char c : description) {
    if (c == '|')
      out += "\r\n";
    else
      out.push_back(c);
  }
  return out;
}

std::span<const uint8_t> builtInVehiclePayload() {
  // Built once, so every call returns the same data pointer; installList compares pointers against
  // it to set builtIn_.
  static const std::vector<uint8_t> payload = makeBuiltInPayload();
  return payload;
}

std::vector<std::string> vehicleDatabaseSearchDirs(const std::string& exeDir) {
  std::vector<std::string> dirs;
  if (!exeDir.empty()) dirs.push_back(exeDir);
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // XDG_DATA_HOME is used only when it holds an absolute path; otherwise a non-empty HOME supplies
  // the fallback. The system directory is always searched last.
  if (xdg && *xdg == '/')
    dirs.push_back(std::string(xdg) + "/Vistrel");
  else if (home && *home)
    dirs.push_back(std::string(home) + "/.local/share/Vistrel");
  dirs.push_back("/usr/share/vistrel");
  return dirs;
}

// An empty payload never passes installList's checks, so a new database starts with the built-in
// list.
VehicleDatabase::VehicleDatabase() { installList({}); }

bool VehicleDatabase::installList(std::span<const uint8_t> payload) {
  // A payload is taken only if it holds at least one record, carries the expected format byte and
  // yields at least kMinVehicleCount vehicles. Otherwise the built-in list replaces it and the
  // call returns false.
  const bool usable = payload.size() >= kVehicleRecordSize &&
                      payload[kDatabaseFormatOffset] == kVehicleDatabaseFormat &&
                      payloadVehicles(payload).size() >= kMinVehicleCount;
  if (!usable) payload = builtInVehiclePayload();
  records_ = payloadVehicles(payload);
  title_ = fieldText(payload.first(kVehicleNameSize));
  version_ = readU16le(payload, kDatabaseVersionOffset);
  builtIn_ = payload.data() == builtInVehiclePayload().data();
  // Fires on every install, including a fallback to the built-in list.
  if (onInstalled_) onInstalled_();
  return usable;
}

VehicleDatabaseLoad VehicleDatabase::LoadVehicleDatabase(const std::vector<std::string>& searchDirs,
                                                         MessageSink& sink) {
  VehicleDatabaseLoad result;
  // The first directory holding a regular file with the database name wins. The error_code
  // overload reports filesystem errors instead of throwing, so an unreadable directory is simply
  // skipped.
  for (const std::string& dir : searchDirs) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kVehicleDatabaseFileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      result.path = path;
      break;
    }
  }

  // Shows the failure message and returns the result as filled so far, so path and opened tell how
  // far loading got.
  const auto fail = [&] {
    MessageRequest request;
    request.text = kVehicleDatabaseFailureText;
    request.caption = kVehicleDatabaseFailureCaption;
    request.icon = MessageIcon::None;
    request.buttons = MessageButtons::Ok;
    sink.show(request);
    return result;
  };

  if (result.path.empty()) return fail();
  // The file is closed on every return path.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(result.path.c_str(), "rb"), &std::fclose);
  if (!file) return fail();
  result.opened = true;
  StdioDatabaseFile source(file.get());
  result.code = UnscrambleDatabaseFile(kVehicleDatabaseMagic, &source, kept_);
  // A code of zero or below counts as failure. After a positive code, the payload decoded into
  // kept_ may still be rejected by installList; then fromFile is false and no message is shown.
  if (result.code <= 0) return fail();
  result.fromFile = installList(kept_.payload());
  return result;
}

std::vector<std::string> VehicleDatabase::names() const {
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& r : records_) out.push_back(r.name);
  return out;
}

// Names are compared byte for byte, and the first match in list order is returned.
int VehicleDatabase::findByName(std::string_view name) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].name == name) return static_cast<int>(i);
  }
  return kNotFound;
}

int VehicleDatabase::findByCode(const std::array<uint8_t, 4>& code) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].code == code) return static_cast<int>(i);
  }
  return kNotFound;
}

int VehicleDatabase::findByCanCode(uint16_t code16, uint8_t byte52) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].canCode16() == code16 && records_[i].codeByte52() == byte52) return static_cast<int>(i);
  }
  return kNotFound;
}

std::string mainWindowCaption(bool serviceMode, bool accel3DMode, uint16_t version, std::string_view title) {
  std::string caption;
  if (serviceMode) caption += "KORVEL ";
  if (accel3DMode) caption += " ACC3D ";
  caption += "GPS Vistrel v ";
  caption += "5.46 ";
  if (version != 0)
    caption += strPrintf("  (b.%03d  %s)", version, std::string(title).c_str());
  else
    caption += "  (b.???";
  return caption;
}

std::string mainWindowCaption(bool serviceMode, bool accel3DMode, const VehicleDatabase& database) {
  return mainWindowCaption(serviceMode, accel3DMode, database.version(), database.title());
}

// The comparison ignores ASCII case, and a name that is a prefix of another sorts first. Names
// equal apart from case fall back to a byte comparison, so "ABC" comes before "abc". Non-ASCII
// bytes compare as unsigned and so sort after ASCII letters.
bool vehicleListLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<uint8_t>(asciiLower(a[i]));
    const auto cb = static_cast<uint8_t>(asciiLower(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<std::string> sortedVehicleList(const VehicleDatabase& database) {
  std::vector<std::string> names = database.names();
  // The stable sort keeps the database order among identical names.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return vehicleListLess(a, b); });
  return names;
}

std::vector<std::string> aboutVehicleListLines(std::string_view caption, const std::vector<std::string>& listNames) {
  // Three header lines: the heading, the window caption and a blank line.
  std::vector<std::string> lines = {"Baza pojazdow ", std::string(caption), ""};
  int number = 1;
  for (const std::string& name : listNames) {
    // Names of three code points or fewer, and names opening with a space, '[' or '-' such as the
    // built-in placeholder and test entries, are left out. Numbering counts only the names kept,
    // as "1:  Name".
    if (codePointCount(name) <= 3) continue;
    const char first = name.front();
    if (first == ' ' || first == '[' || first == '-') continue;
    lines.push_back(strPrintf("%d:  %s", number++, name.c_str()));
  }
  return lines;
}

}  // namespace vistrel
