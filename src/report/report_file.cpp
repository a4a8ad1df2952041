/*
 * Builds the paths of one report from the working directory, the serial and the time, creates the
 * per-unit directory, and writes the report text. WriteReportFile writes to "<path>.part", appends
 * the checksum line, and renames the file into place only when the file reports no error.
 */
#include "report/report_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/cp1250.h"
#include "common/crc16.h"
#include "common/format.h"
#include "common/text_file.h"

namespace vistrel {
namespace {

// The temporary file beside the target; renamed into place when complete.
constexpr char kPartSuffix[] = ".part";

}  // namespace

std::string reportPathSerial(std::string_view serial) {
  std::string out(serial);
  for (char& c : out) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // For example, the serial "12/..3" becomes "12___3", so it cannot lead out of the per-unit
    // directory.
    if (!alnum) c = '_';
  }
  return out;
}

std::string reportUnitDirectory(std::string_view workDir, std::string_view serial) {
  std::string dir(workDir);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "GPS_" + reportPathSerial(serial);
}

ReportPaths reportPaths(std::string_view workDir, std::string_view serial, const CivilTime& time) {
  ReportPaths p;
  p.directory = reportUnitDirectory(workDir, serial);
  // The directory is "GPS_<serial>", but the file names use "GPS<serial>" with no underscore.
  const std::string base = p.directory + "/GPS" + reportPathSerial(serial) + "_" + fileTimeStamp(time);
  p.text = base + ".raport.txt";
  p.screenshot = base + ".raport.jpg";
  p.systemLog = base + ".SystLog.log";
  p.textLog = base + ".TextLog.log";
  return p;
}

bool ensureReportDirectory(const std::string& directory) {
  std::error_code ec;
  if (std::filesystem::is_directory(directory, ec)) return true;
  std::filesystem::create_directory(directory, ec);
  // The directory is checked again instead of trusting the create call, so a missing parent or a
  // file with that name both give false. The error_code overloads never throw.
  return std::filesystem::is_directory(directory, ec);
}

uint16_t reportChecksum(const ReportEntries& entries) {
  LineChecksum sum;
  for (const std::string& entry : entries) sum.add(crc16Modbus(utf8ToCp1250(entry)));
  return sum.sum();
}

std::string reportChecksumLine(uint16_t checksum) {
  // %08X on a 16-bit value always gives four leading zeros: 0x1A2B prints as 00001A2B.
  return strPrintf(">Suma kontrolna =%08X\n", static_cast<unsigned>(checksum));
}

int WriteReportFile(const std::string& path, const ReportEntries& entries) {
  const std::string part = path + kPartSuffix;
  TextFile file;
  if (!file.open(part, TextFile::Mode::Truncate)) return kReportNotCreated;
  LineChecksum sum;
  // The sum is built from what each write returns, not from the entries themselves.
  for (const std::string& entry : entries) sum.add(file.write(entry));
  file.write(reportChecksumLine(sum.sum()));
  file.flush();
  file.close();
  std::error_code ec;
  if (!file.ok()) {
    std::filesystem::remove(part, ec);
    return kReportSumNotWritten;
  }
  std::filesystem::rename(part, path, ec);
  // A failed rename leaves any older report of that name in place, and the temporary file is
  // removed.
  if (ec) {
    std::filesystem::remove(part, ec);
    return kReportNotCreated;
  }
  return kReportWritten;
}

}  // namespace vistrel
