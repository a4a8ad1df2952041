// The installation report's files: the per-unit directory and the four paths of one report, and
// the report text file with its closing checksum line.
//
// The report text is written all or nothing: into a temporary file beside the target, which is
// renamed into place only after the checksum line has been written and flushed, so a failed write
// never leaves a half-written report that looks complete (an older report of the same name stays).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/unit_time.h"
#include "report/report_text.h"

namespace vistrel {

// The four files of one report.
struct ReportPaths {
  std::string directory;   // the per-unit directory
  std::string text;        // ".raport.txt"
  std::string screenshot;  // ".raport.jpg"
  std::string systemLog;   // ".SystLog.log"
  std::string textLog;     // ".TextLog.log"
};

// The serial number as it appears in paths: characters other than letters and digits (a garbled
// identification could carry '/' or "..") become '_'.
std::string reportPathSerial(std::string_view serial);
// The per-unit directory: the working directory and a '/' when it is not empty (and does not end
// in one), then "GPS_" and the serial number.
std::string reportUnitDirectory(std::string_view workDir, std::string_view serial);
// The paths "<dir>/GPS<serial>_<stamp>.raport.txt" and the others for a report taken at `time`.
ReportPaths reportPaths(std::string_view workDir, std::string_view serial, const CivilTime& time);
// Creates the directory (one level) when it does not exist. False when it is not there afterwards.
bool ensureReportDirectory(const std::string& directory);

// The checksum of a report: the sum of the CRC-16/MODBUS of each entry's cp1250 bytes, modulo
// 65536; an empty entry adds 0xFFFF (the CRC of nothing).
uint16_t reportChecksum(const ReportEntries& entries);
// The closing line for a checksum: ">Suma kontrolna =0000XXXX\n".
std::string reportChecksumLine(uint16_t checksum);

// Return codes of WriteReportFile.
inline constexpr int kReportWritten = 1;
inline constexpr int kReportNotCreated = -1;     // the file (or its temporary) could not be created
inline constexpr int kReportSumNotWritten = -2;  // writing failed before the checksum line was complete

// Writes every entry unchanged and the closing checksum line, in cp1250 with CR LF line ends.
int WriteReportFile(const std::string& path, const ReportEntries& entries);

}  // namespace vistrel
