// Checking the closing checksum line of the files the program writes with one: installation
// reports and calibration files. The sum is recomputed from the file's own bytes the way the
// writers compute it, so an office that receives a file can tell one edited by hand from one the
// program wrote.
//
// A calibration file sums the CRC of its measurement lines (the lines that do not start with ';').
// A report sums one CRC per entry, and some entries hold two lines or part of one; the entries are
// recovered from the report's fixed order and labels. The one report this cannot split with
// certainty is one whose configuration summary itself holds an empty line followed by the nine
// vehicle lines ("; Marka: " to "; Poziom paliwa: "); the first such block is taken as the
// vehicle's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/report_text.h"

namespace vistrel {

enum class ChecksumFileKind { Unknown, Report, Calibration };

struct ChecksumVerdict {
  enum class Status {
    Match,         // the stored sum equals the computed one
    Mismatch,      // the file was changed after it was written
    NoSumLine,     // no closing checksum line: not a file of ours, or cut short
    Unsplittable,  // a report whose entries cannot be recovered (its layout was changed)
  };
  Status status = Status::NoSumLine;
  ChecksumFileKind kind = ChecksumFileKind::Unknown;
  uint32_t stored = 0;
  uint16_t computed = 0;
  std::string detail;  // why a report could not be split
};

// The file's text as the program held it in memory: every CR LF back to LF.
std::string fromTextMode(std::string_view bytes);

// Checks a whole file's bytes.
ChecksumVerdict verifyChecksumFile(std::string_view fileBytes);

// The entries of a report (cp1250 bytes, text mode undone, closing line removed), or nothing when
// its layout does not allow it; `why` then tells what was not found.
std::optional<ReportEntries> splitReportEntries(std::string_view body, std::string* why = nullptr);

}  // namespace vistrel
