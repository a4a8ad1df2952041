// The installation report's text: the ordered list of entries that records the unit's identity and
// its live state as the main window shows it at the moment of the report, the unit's configuration
// summary, and then the vehicle and installation details the installer typed in the report window.
//
// Entries are UTF-8 texts that usually end in a line feed; a few end without one (so the next entry
// continues the line), some hold two. The file holds them back to back, and the closing checksum
// sums one CRC per entry, so the list, not the lines, is what the checksum covers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/board.h"
#include "common/unit_time.h"

namespace vistrel {

using ReportEntries = std::vector<std::string>;

// What the report needs besides the main window's displays.
struct ReportContext {
  std::string reportPath;      // the report text file (entry 1)
  std::string screenshotPath;  // the screenshot file (entry 2)
  std::string hostName;        // the computer's network name
  std::string identityText;    // the unit's identification line
  std::string serial;          // the unit's 6-character serial number
  char modelLetter = 0;        // the unit's variant letter (position 74 of the identification)
  CivilTime localTime;         // the moment of the report
  bool driverKeyRead = false;  // a driver key was read since the unit was identified
  std::string configSummary;   // the configuration summary; lines separated by CR LF
};

// The vehicle and installation details of the report window.
struct VehicleDetails {
  std::string make, model, vin, year, engine, tankCapacity, mileage, fuelLevel;
  bool canPlaceShown = false;  // units with the built-in CAN interface
  std::string canPlace;        // multi-line: CR LF, LF or CR separate its lines
  std::string extra;
};

// The separator line: a semicolon, 84 hyphens and a line feed.
std::string reportSeparator();

// Entries 1 to 37: the header, the main window's displays (read from its board by name) and the
// configuration summary, one entry per summary line. Values that should hold one line (the
// identification, displays) have any line break replaced by a blank, so the file keeps its shape.
ReportEntries BuildReportEntries(const Board& mainBoard, const ReportContext& context);

// The vehicle entries that follow, in the order the report file lists them.
ReportEntries BuildVehicleEntries(const VehicleDetails& details);

// A multi-line text as entries: "prefix" + the first line, then one entry per further line; every
// line but the last ends in a line feed, the last one gets `lastEnd`. Line breaks may be CR LF, LF
// or a lone CR.
ReportEntries splitMultiLine(std::string_view prefix, std::string_view text, std::string_view lastEnd);

// The configuration summary as entries: one per line, each ending in a line feed; the summary's
// final line break (when it has one) adds no empty line. An empty summary gives no entry.
ReportEntries summaryEntries(std::string_view summary);

// The characters from the given position on (counted in characters, not bytes).
std::string fromCharacter(std::string_view utf8, size_t position);

// One line of text: CR and LF become blanks.
std::string oneLine(std::string_view text);

// Labels of the report (also used by the verifier to find the entries again).
namespace report_labels {
inline constexpr char kFile[] = ";Plik: ";
inline constexpr char kOperatorJoin[] = "; ";
inline constexpr char kOperator[] = "; OPER=";
inline constexpr char kTitle[] = ";Raport z instalacji dla urzadzenia:\n";
inline constexpr char kDate[] = "; Data: ";
inline constexpr char kSerial[] = "; SN=";
inline constexpr char kCounter[] = "LICZNIK=";
inline constexpr char kCanMileage[] = "CAN: przebieg=";
inline constexpr char kJ1708[] = "J1708: ";
inline constexpr char kTachograph[] = "Tachograf: ";
inline constexpr char kMobileEye[] = "MobileEye: ";
inline constexpr char kIButton[] = "IBUTTON: ";
inline constexpr char kMake[] = "; Marka: ";
inline constexpr char kModel[] = "; Model: ";
inline constexpr char kVin[] = "; VIN: ";
inline constexpr char kYear[] = "; Rocznik: ";
inline constexpr char kEngine[] = "; Silnik: ";
inline constexpr char kCapacity[] = "; Pojemnosc baku: ";
inline constexpr char kMileage[] = "; Przebieg: ";
inline constexpr char kFuelLevel[] = "; Poziom paliwa: ";
inline constexpr char kCanPlace[] = "; Miejsce CAN: ";
inline constexpr char kExtra[] = "; Informacje dodatkowe: ";
}  // namespace report_labels

// The variant letters whose units have a J1708 bus (entry 27).
inline constexpr std::string_view kJ1708Variants = "GPQR";

}  // namespace vistrel
