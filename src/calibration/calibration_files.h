// The files of the fuel tank calibration, all in the unit's own directory ("GPS_" + serial number
// under the working directory, created when missing):
//  * the calibration file "GPS<serial>_<time stamp>.kalib.txt": header lines, one line per row and a
//    closing line with the sum of the CRC-16/MODBUS of the row lines; cp1250, CR LF line ends;
//  * the calibration log "Kalibracje.log": one time-stamped line per step taken in the window;
//  * the autosave "GPS<serial>.kalib.autosave": the window's table after every change, so that a
//    crash or a closed program does not lose an hour's work in a garage (UTF-8, our own format);
//  * the CSV export of the table for spreadsheets and fleet platforms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_table.h"
#include "common/unit_time.h"

namespace vistrel {

// A serial number as it may appear in a path: characters other than letters and digits (a
// garbled identification could carry '/' or "..") become '_'.
std::string pathSafeSerial(std::string_view serial);
// The unit's directory: workDir + "/" (only when workDir is not empty) + "GPS_" + serial.
std::string unitDirectory(const std::string& workDir, std::string_view serial);
// Creates the directory (one level) when it does not exist; true when it exists afterwards.
bool ensureDirectory(const std::string& directory);

// What the calibration file holds besides its rows.
struct CalibrationFileHeader {
  std::string identity;   // the identification line (UTF-8)
  std::string serial;     // the window's serial number
  SourceFlags sources{};  // AIN1, AIN2, RS485(1), RS485(2)
  std::string supply;     // as displayed, "Zasilanie=12.5V"
  std::string total;      // largest fuel volume, whole litres
  std::string remarks;
};

struct CalibrationFileResult {
  bool written = false;  // the file is complete (closing line included) on disk
  std::string path;
  uint16_t checksum = 0;  // sum of the CRCs of the row lines
};

// The file name "GPS<serial>_<stamp>.kalib.txt" inside `directory`.
std::string calibrationFilePath(const std::string& directory, std::string_view serial, const CivilTime& now);
// Creates the directory when missing and writes the calibration file (an existing file of the same
// name is replaced).
CalibrationFileResult writeCalibrationFile(const std::string& directory, const CalibrationFileHeader& header,
                                           const std::vector<CalibrationRow>& rows, const CivilTime& now);
// One measurement line: "%02d,%s,%s,%s,%s,%s\n" of the 1-based position, fuel and the four readings.
std::string measurementLine(size_t index, const CalibrationRow& row);

// "* %04d-%02d-%02d %02d:%02d:%02d *  <message>\n".
std::string calibrationLogLine(std::string_view message, const CivilTime& now);
// Appends one line to "Kalibracje.log" in `directory` (created when missing); false when the line
// could not be written.
bool appendCalibrationLog(const std::string& directory, std::string_view message, const CivilTime& now);
inline constexpr char kCalibrationLogName[] = "Kalibracje.log";

// The table as CSV (comma separated, a header row, CR LF line ends, empty cells for readings that
// were not taken): number, litres and the four readings.
std::string calibrationCsv(const std::vector<CalibrationRow>& rows);
bool writeCalibrationCsv(const std::string& path, const std::vector<CalibrationRow>& rows);
// The name proposed for an export: "GPS<serial>_<stamp>.kalib.csv" inside `directory`.
std::string calibrationCsvPath(const std::string& directory, std::string_view serial, const CivilTime& now);

// The window's state as kept between a change and a crash.
struct CalibrationAutosave {
  std::string serial;
  std::string time;  // when it was written, "2016-07-05 14:30:12"
  SourceFlags sources{true, false, false, false};
  int fuel = 0;
  int topUp = 5;
  std::string remarks;
  std::string savedAs;  // the calibration file the table was last saved to; empty when unsaved
  std::vector<CalibrationRow> rows;
  bool operator==(const CalibrationAutosave&) const = default;
};

std::string autosavePath(const std::string& directory, std::string_view serial);
std::string autosaveText(const CalibrationAutosave& state);
// Nothing when the text is not a well-formed autosave (wrong header, bad numbers, out-of-range
// values, too many rows or columns).
std::optional<CalibrationAutosave> parseAutosave(std::string_view text);
// Written beside the target and renamed over it, so a crash during the write leaves the previous
// autosave whole.
bool writeAutosave(const std::string& path, const CalibrationAutosave& state);
std::optional<CalibrationAutosave> readAutosave(const std::string& path);
// The largest autosave accepted (rows); a calibration has far fewer.
inline constexpr size_t kAutosaveMaxRows = 10000;

}  // namespace vistrel
