/*
 * Appends each new driver key, stamped with the computer's local time, to a per-unit list file. It
 * skips a key equal to the one listed last.
 */
#include "session/driver_key_list.h"

#include <filesystem>
#include <system_error>

#include "calibration/calibration_files.h"
#include "common/format.h"
#include "common/text_file.h"

namespace vistrel {
namespace {

// Only the first 12 characters of a key are kept and compared.
constexpr size_t kKeyLength = 12;

}  // namespace

std::string DriverKeyList::unitDirectory(const std::string& workDir, std::string_view serial) {
  // The same directory the calibration files and the installation report go to.
  return vistrel::unitDirectory(workDir, serial);
}

std::string DriverKeyList::listPath(const std::string& workDir, std::string_view serial) {
  return strPrintf("%s/GPS%s.ibutton.txt", unitDirectory(workDir, serial).c_str(), pathSafeSerial(serial).c_str());
}

bool DriverKeyList::AppendKeyToList(std::string_view key, const std::string& workDir, std::string_view serial) {
  // Cutting first means two keys that differ only after the twelfth character count as the same
  // key.
  key = key.substr(0, kKeyLength);
  if (key.empty() || key == lastListed_) return false;
  // Recorded before any file work, so a failed write still marks the key as listed.
  lastListed_ = std::string(key);

  const CivilTime t = clock_.localNow();
  const std::string when =
      strPrintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::error_code ec;
  // A directory that cannot be created is not reported here; the open below then fails and returns
  // false.
  std::filesystem::create_directories(unitDirectory(workDir, serial), ec);
  TextFile file;
  if (!file.open(listPath(workDir, serial), TextFile::Mode::Append)) return false;
  // The line ends with "\n\r", as the header's description of the on-disk ending states.
  file.write(strPrintf("%s   ; pastylka 01.  %s\n\r", lastListed_.c_str(), when.c_str()));
  return file.flush() && file.ok();
}

}  // namespace vistrel
