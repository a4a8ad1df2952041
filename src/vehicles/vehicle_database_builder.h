// Building and taking apart vehicle database files: the contents (title, version, vehicles) to
// scrambled "CarBase.vdb2" bytes and back, and the CSV text the database is edited in.
//
// CSV format (UTF-8, RFC 4180 quoting: a field holding a comma, a double quote, a line break or a
// leading/trailing space is written in double quotes, a quote inside doubled):
//   name,code,bus_speed,description
//   " ---   brak -----",00000000,0,
//   Kestrel Vanto 2.0 TDI,2A000300,7,Licznik z CAN|Poziom paliwa w %
// name         at most 49 cp1250 characters, not empty, unique
// code         8 hexadecimal digits, the four code bytes in stored order (as the program shows them)
// bus_speed    the speed byte, 0 to 255 (the low four bits select the speed name), or a speed name
//              such as 500kbit; empty means 0
// description  at most 247 cp1250 characters; "|" separates lines
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vehicles/vehicle_database.h"

namespace vistrel {

struct VehicleDatabaseContents {
  std::string title;  // at most 49 cp1250 characters
  uint16_t version = 0;
  uint8_t format = kVehicleDatabaseFormat;
  std::vector<VehicleRecord> vehicles;

  bool operator==(const VehicleDatabaseContents&) const = default;
};

// Checks that the contents can be stored as given: texts encodable in cp1250 and within their
// fields, names not empty and unique, at least `minVehicles` vehicles, the file within its size
// bound. Returns the first problem as one line, or an empty text.
std::string checkVehicleDatabaseContents(const VehicleDatabaseContents& contents,
                                         size_t minVehicles = kMinVehicleCount);

// The unscrambled payload: record 0 (title, version, format), one record per vehicle and, when
// `endRecord` is set, an empty record that ends the list. Texts too long for a field are cut.
std::vector<uint8_t> buildVehiclePayload(const VehicleDatabaseContents& contents, bool endRecord = true);

// Complete "CarBase.vdb2" file bytes for a payload or for contents (deterministic: equal contents
// give equal files). Empty when the file would exceed kVehicleDatabaseMaxFileSize.
std::vector<uint8_t> packVehiclePayload(std::span<const uint8_t> payload);
std::vector<uint8_t> packVehicleDatabase(const VehicleDatabaseContents& contents);

// Unscrambles file bytes and reads their contents the way the program reads them: the vehicles
// of records 1 onward up to the first empty name or the payload's end. `code` is the unscrambling
// result (a negative code leaves the contents empty).
struct VehicleDatabaseUnpack {
  int code = 0;
  VehicleDatabaseContents contents;
  bool ok() const { return code > 0; }
};
VehicleDatabaseUnpack unpackVehicleDatabase(std::span<const uint8_t> fileBytes);

// CSV text of vehicles (with the header line), and its parser.
inline constexpr std::string_view kVehicleCsvHeader = "name,code,bus_speed,description";
std::string vehicleCsv(const std::vector<VehicleRecord>& vehicles);

struct VehicleCsvParse {
  std::vector<VehicleRecord> vehicles;
  std::string error;  // "line N: ..." ; empty on success
  bool ok() const { return error.empty(); }
};
VehicleCsvParse parseVehicleCsv(std::string_view text);

}  // namespace vistrel
