// The driver key list: every driver key the unit reports is appended, with the computer's local
// time, to "GPS<serial>.ibutton.txt" in the unit's own directory under the log directory, so the
// installer can hand the customer the list of keys tried on the vehicle. A key is listed once
// while it stays the same; every change of key adds a line.
#pragma once

#include <string>
#include <string_view>

#include "common/clock.h"

namespace vistrel {

class DriverKeyList {
 public:
  explicit DriverKeyList(const Clock& clock) : clock_(clock) {}

  // The unit's directory: workDir followed by '/' when not empty, "GPS_" and the serial number,
  // shared with the calibration files and the report. Characters of the serial number other than
  // letters and digits (which could lead out of the directory) become '_'.
  static std::string unitDirectory(const std::string& workDir, std::string_view serial);
  // The list file inside that directory.
  static std::string listPath(const std::string& workDir, std::string_view serial);

  // Appends "<key>   ; pastylka 01.  <YYYY-MM-DD hh:mm:ss>" and the line end (CR LF CR on disk),
  // creating the directory when missing. An empty key, or the key listed last, is ignored. A file
  // that cannot be written loses the entry silently, but the key still counts as listed. Returns
  // whether a line was written.
  bool AppendKeyToList(std::string_view key, const std::string& workDir, std::string_view serial);
  // Another unit was identified: its first key is listed even if it equals the last one.
  void forgetLastKey() { lastListed_.clear(); }
  const std::string& lastListedKey() const { return lastListed_; }

 private:
  const Clock& clock_;
  std::string lastListed_;  // at most 12 characters
};

}  // namespace vistrel
