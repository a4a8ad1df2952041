// The vehicle database (`VehicleDatabase`): the list of vehicle models whose CAN bus the units can
// read, each with its 4-byte CAN vehicle code, a description and the bus speed. It is loaded once at
// start-up from "CarBase.vdb2"; until then, and whenever the file's contents are unusable, the
// built-in list is in use. The configuration window fills its vehicle list from it, the CAN status
// display names the vehicle the unit reports, and the main window caption shows its version.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"
#include "vehicles/vehicle_database_file.h"

namespace vistrel {

// Layout of one 304-byte record of the unscrambled payload. Record 0 is the database header
// (title, version, format); records 1 onward are vehicles, an empty name ends the list.
inline constexpr size_t kVehicleRecordSize = 304;
inline constexpr size_t kVehicleNameSize = 50;  // NUL-terminated, at most 49 characters
inline constexpr size_t kVehicleCodeOffset = 50;
inline constexpr size_t kVehicleDescriptionOffset = 54;
inline constexpr size_t kVehicleDescriptionSize = 248;  // NUL-terminated
inline constexpr size_t kVehicleBusSpeedOffset = 302;
inline constexpr size_t kDatabaseVersionOffset = 50;  // record 0: unsigned 16-bit
inline constexpr size_t kDatabaseFormatOffset = 52;   // record 0: must be kVehicleDatabaseFormat
inline constexpr uint8_t kVehicleDatabaseFormat = 2;
inline constexpr size_t kMinVehicleCount = 4;  // fewer vehicles: the built-in list is used

inline constexpr const char* kVehicleDatabaseFileName = "CarBase.vdb2";
// Shown for every failure to open or check the file, caption kVehicleDatabaseFailureCaption.
inline constexpr const char* kVehicleDatabaseFailureText =
    "Bląd otwarcia pliku z bazą pojazdów\nBrak pliku CarBase.vdb2";
inline constexpr const char* kVehicleDatabaseFailureCaption = "   Vistrel  ";

// One vehicle of the list, its texts decoded from cp1250 to UTF-8.
struct VehicleRecord {
  std::string name;
  std::array<uint8_t, 4> code{};  // record offsets 50 to 53, in stored order
  std::string description;        // "|" separates lines
  uint8_t busSpeed = 0;           // record offset 302; the low four bits index the speed names

  // The 16-bit CAN code (offsets 50 to 51, little-endian) and the code byte at offset 52, the
  // pair the CAN status display matches.
  uint16_t canCode16() const { return static_cast<uint16_t>(code[0] | code[1] << 8); }
  uint8_t codeByte52() const { return code[2]; }

  bool operator==(const VehicleRecord&) const = default;
};

// Reads one record from exactly kVehicleRecordSize bytes (texts stop at their NUL or field end).
VehicleRecord decodeVehicleRecord(std::span<const uint8_t> record);

// The vehicles of a payload: records 1 onward up to the first empty name or the payload's end.
// Whole records only: a cut-off record at the payload's end is not part of the list.
std::vector<VehicleRecord> payloadVehicles(std::span<const uint8_t> payload);

// Bus speed name of a record's speed byte: 1 "33kbit" ... 8 "10000kbit"; 0 and 9 to 15 empty.
std::string_view busSpeedName(uint8_t busSpeed);

// The code as the user sees it: its four bytes in stored order as "%08X" (01 00 FF 00 -> "0100FF00").
std::string vehicleCodeText(const std::array<uint8_t, 4>& code);

// Description lines: the pieces between "|" separators, empty pieces skipped.
std::vector<std::string> descriptionLines(std::string_view description);

// The description with each "|" turned into a line break ("\r\n"), as a hint shows it.
std::string descriptionWithLineBreaks(std::string_view description);

// The built-in list as a payload: header " ????" version 0 format 2, nine role and test records
// with empty descriptions and bus speed 0, and an empty record that ends the list.
std::span<const uint8_t> builtInVehiclePayload();

// What LoadVehicleDatabase did.
struct VehicleDatabaseLoad {
  std::string path;  // the file used; empty when none of the directories holds one
  bool opened = false;
  int code = 0;           // UnscrambleDatabaseFile's result; 0 when it did not run
  bool fromFile = false;  // the file's own list was installed (not the built-in one)
  bool loaded() const { return code > 0; }
};

// The directories searched for "CarBase.vdb2", first found wins: the program's directory, the
// user's data directory ($XDG_DATA_HOME or ~/.local/share, then "Vistrel") and /usr/share/vistrel.
std::vector<std::string> vehicleDatabaseSearchDirs(const std::string& exeDir);

class VehicleDatabase {
 public:
  static constexpr int kNotFound = -1;

  VehicleDatabase();  // the built-in list is installed

  // Reads "CarBase.vdb2" from the first directory that holds one and installs its list. When no
  // file is found, it cannot be opened or it fails a check, the failure message is requested
  // through `sink` and the current list stays. When the file is sound but its format byte is not 2
  // or it names fewer than 4 vehicles, the built-in list is installed without a message.
  VehicleDatabaseLoad LoadVehicleDatabase(const std::vector<std::string>& searchDirs, MessageSink& sink);

  // Installs a payload: record 0 must have format 2 and at least 4 vehicle names must follow,
  // otherwise the built-in list is installed. Returns true when the payload's own list was taken.
  bool installList(std::span<const uint8_t> payload);
  void installBuiltInList() { installList({}); }

  // Called after every installation (the configuration window refills its vehicle list).
  void setListInstalledHandler(std::function<void()> handler) { onInstalled_ = std::move(handler); }

  // The installed list: vehicles in record order (index 0 is record 1).
  const std::vector<VehicleRecord>& records() const { return records_; }
  size_t size() const { return records_.size(); }
  const VehicleRecord& record(size_t index) const { return records_.at(index); }
  std::vector<std::string> names() const;
  const std::string& title() const { return title_; }
  uint16_t version() const { return version_; }
  bool isBuiltIn() const { return builtIn_; }

  // Lookups return the index of the first matching vehicle, or kNotFound.
  int findByName(std::string_view name) const;  // exact: letter case and spaces count
  int findByCode(const std::array<uint8_t, 4>& code) const;
  int findByCanCode(uint16_t code16, uint8_t byte52) const;

  // The buffer kept from the last successful unscrambling (empty before one).
  const UnscrambledDatabase& keptBuffer() const { return kept_; }

 private:
  UnscrambledDatabase kept_;
  std::vector<VehicleRecord> records_;
  std::string title_;
  uint16_t version_ = 0;
  bool builtIn_ = true;
  std::function<void()> onInstalled_;
};

// Main window caption once the database is read: "KORVEL " in service mode, " ACC3D " with the
// accelerometer switch, "GPS Vistrel v ", "5.46 ", then "  (b.%03d  %s)" with version and title,
// or "  (b.???" when the version is 0.
std::string mainWindowCaption(bool serviceMode, bool accel3DMode, uint16_t version, std::string_view title);
std::string mainWindowCaption(bool serviceMode, bool accel3DMode, const VehicleDatabase& database);

// The vehicle list's display order: case-insensitive for ASCII letters, then by bytes, so the role
// names beginning with a space and with '-' come first, then the "[ Test ...]" entries, then models.
bool vehicleListLess(std::string_view a, std::string_view b);
std::vector<std::string> sortedVehicleList(const VehicleDatabase& database);

// The about window's right-hand pane: "Baza pojazdow ", the caption, an empty line, then one
// "N:  name" line (N counting from 1) for each list entry longer than 3 characters that does not
// begin with a space, "[" or "-", in the given list order.
std::vector<std::string> aboutVehicleListLines(std::string_view caption, const std::vector<std::string>& listNames);

}  // namespace vistrel
