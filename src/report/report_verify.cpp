/*
 * Checks a checksum file by comparing the sum stored in its last line with one recomputed from the
 * rest. verifyChecksumFile first removes the CR of each CR LF, splits the text into LF-ended
 * lines, and picks the file kind by the last line's prefix. A calibration file sums a CRC of every
 * line that does not start with ';'. A report must first be split back into the exact entries the
 * report builders produced, because its sum takes one CRC per entry. ReportSplitter does that
 * split by moving a cursor over the lines and appending entries, and it stops at the first
 * mismatch with a reason naming the line.
 */
#include "report/report_verify.h"

#include <vector>

#include "common/crc16.h"

namespace vistrel {
namespace {

namespace l = report_labels;

constexpr std::string_view kReportSumPrefix = ">Suma kontrolna =";
// The two prefixes differ only by the leading ';', so a line can match at most one of them.
constexpr std::string_view kCalibrationSumPrefix = ";>Suma kontrolna =";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The text's lines, each with its line feed; a last line without one is kept as it is.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Trace: "a\nb" gives "a\n" and "b"; "\n\n" gives two "\n"; an empty text gives no lines.
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    const size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Reads "<prefix>XXXXXXXX" with an optional line feed as the whole line.
std::optional<uint32_t> sumOf(std::string_view line, std::string_view prefix) {
  if (!startsWith(line, prefix)) return std::nullopt;
  std::string_view digits = line.substr(prefix.size());
  if (!digits.empty() && digits.back() == '\n') digits.remove_suffix(1);
  // Exactly eight upper-case hex digits; lower case or any other length yields nullopt.
  if (digits.size() != 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    // Eight digits of four bits fill the 32-bit value exactly, e.g. "0000ABCD" gives 0xABCD.
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return value;
}

// Walks the report's lines in the order the writer produced its entries.
class ReportSplitter {
 public:
  explicit ReportSplitter(std::string_view body) : lines_(splitLines(body)) {}

  // entries_ is moved out, so split is meant to be called once per splitter.
  std::optional<ReportEntries> split(std::string* why) {
    if (!run()) {
      if (why) *why = why_;
      return std::nullopt;
    }
    return std::move(entries_);
  }

 private:
  bool fail(std::string what) {
    // pos_ + 1 turns the cursor into a one-based line number within the body.
    why_ = "line " + std::to_string(pos_ + 1) + ": " + std::move(what);
    return false;
  }
  bool has(size_t ahead = 0) const { return pos_ + ahead < lines_.size(); }
  std::string_view line(size_t ahead = 0) const { return lines_[pos_ + ahead]; }
  bool lineStarts(std::string_view prefix, size_t ahead = 0) const {
    return has(ahead) && startsWith(line(ahead), prefix);
  }
  bool emptyLine(size_t ahead = 0) const { return has(ahead) && line(ahead) == "\n"; }

  // One entry of one whole line starting with the prefix.
  bool one(std::string_view prefix) {
    // one("") accepts any line that ends in a line feed; a last line without one fails.
    if (!lineStarts(prefix) || line().back() != '\n') return fail("expected \"" + std::string(prefix) + "\"");
    entries_.emplace_back(line());
    ++pos_;
    return true;
  }
  // One entry of a line starting with the prefix and the empty line after it.
  bool two(std::string_view prefix) {
    // The entry is the line plus the blank line, i.e. text ending in "\n\n".
    if (!lineStarts(prefix) || !emptyLine(1)) return fail("expected \"" + std::string(prefix) + "\" and an empty line");
    entries_.emplace_back(std::string(line()) + "\n");
    pos_ += 2;
    return true;
  }
  // A line written as two entries: the text and its line feed.
  bool textThenLineFeed(std::string_view prefix) {
    if (!lineStarts(prefix) || line().back() != '\n') return fail("expected \"" + std::string(prefix) + "\"");
    // Drops only the final line feed, which becomes the separate entry below.
    entries_.emplace_back(line().substr(0, line().size() - 1));
    entries_.emplace_back("\n");
    ++pos_;
    return true;
  }

  bool run() {
    const std::string separator = reportSeparator();
    // Entry 1 is one line; entries 2 and 3 end in "\n\n"; two(";") matches the window caption
    // entry.
    if (!one(l::kFile) || !two(l::kFile) || !two(";")) return false;
    const std::string operatorLine = std::string(l::kOperatorJoin) + l::kOperator;
    if (!lineStarts(operatorLine)) return fail("expected \"" + operatorLine + "\"");
    entries_.emplace_back(l::kOperatorJoin);
    // The rest of the line from "; OPER=" on becomes entry 5.
    entries_.emplace_back(line().substr(std::string_view(l::kOperatorJoin).size()));
    ++pos_;
    // one("") takes entry 8, the identification line, whatever it holds.
    if (!one(separator) || !one(l::kTitle) || !one("") || !one(l::kDate) || !one(l::kSerial) || !one(separator))
      return false;
    if (!one("ZAPLON:") || !one("WEJSCIA:")) return false;
    // The counter: its label, the value and the line feed.
    if (!lineStarts(l::kCounter)) return fail("expected \"LICZNIK=\"");
    const std::string_view counter = line();
    entries_.emplace_back(l::kCounter);
    // The value between the label and the line feed; an empty counter gives an empty entry.
    entries_.emplace_back(counter.substr(std::string_view(l::kCounter).size(),
                                         counter.size() - std::string_view(l::kCounter).size() - 1));
    entries_.emplace_back("\n");
    ++pos_;
    for (const char* prefix :
         {"WYJSCIE:", "AIN1=", "SONDY R485=", "EXPANDER=", "MODEM:", "AKUMULATOR: ", "UTC=", "GPS: stan="}) {
      if (!one(prefix)) return false;
    }
    // Matches only an empty line, i.e. entry 23.
    if (!one("\n")) return false;
    // The CAN line: the vehicle entry starts with a line feed and ends with the code in brackets,
    // the CAN values continue the line.
    if (!emptyLine() || !lineStarts("CAN=", 1)) return fail("expected an empty line and \"CAN=\"");
    const std::string_view can = line(1);
    // Splits just after the bracket closing the hex code, using the last occurrence; e.g. "CAN=x,
    // type=y (000000FF)CAN: przebieg=1\n" gives "\nCAN=x, type=y (000000FF)" and "CAN:
    // przebieg=1\n".
    const size_t join = can.rfind(std::string(")") + l::kCanMileage);
    if (join == std::string_view::npos) return fail("expected \")CAN: przebieg=\"");
    entries_.emplace_back("\n" + std::string(can.substr(0, join + 1)));
    entries_.emplace_back(can.substr(join + 1));
    pos_ += 2;
    if (!one("\n")) return false;
    // Each accessory line is optional and only its presence decides, but the order must match the
    // builder.
    for (const char* prefix : {l::kJ1708, l::kTachograph, l::kMobileEye}) {
      if (lineStarts(prefix) && !textThenLineFeed(prefix)) return false;
    }
    for (const char* prefix : {l::kIButton, "TEMP=", "CPU Vcc=", "CZAS od resetu="}) {
      if (!one(prefix)) return false;
    }
    // one("") takes the queue line, whose label is itself a board caption.
    if (!one("") || !one("INDEKSY: ") || !one(separator)) return false;
    return summaryAndVehicle();
  }

  bool vehicleBlockAt(size_t ahead) const {
    static constexpr const char* kVehicle[] = {l::kMake,   l::kModel,    l::kVin,     l::kYear,
                                               l::kEngine, l::kCapacity, l::kMileage, l::kFuelLevel};
    // A vehicle block is ten lines: a blank line, the eight labelled lines and a blank line.
    if (!emptyLine(ahead)) return false;
    for (size_t i = 0; i < std::size(kVehicle); ++i) {
      if (!lineStarts(kVehicle[i], ahead + 1 + i)) return false;
    }
    return emptyLine(ahead + 1 + std::size(kVehicle));
  }

  bool summaryAndVehicle() {
    // The configuration summary: one entry per line, up to the vehicle block.
    size_t ahead = 0;
    while (has(ahead) && !vehicleBlockAt(ahead)) ++ahead;
    if (!has(ahead)) return fail("expected the vehicle lines (\"; Marka: \" ...)");
    for (size_t i = 0; i < ahead; ++i) entries_.emplace_back(line(i));
    pos_ += ahead;
    // The blank line and the make line form one entry, as the builder writes a leading line feed.
    entries_.emplace_back(std::string("\n") + std::string(line(1)));
    pos_ += 2;
    for (const char* prefix : {l::kModel, l::kVin, l::kYear, l::kEngine, l::kCapacity, l::kMileage}) {
      if (!one(prefix)) return false;
    }
    if (!two(l::kFuelLevel)) return false;
    // The last two lines are the extra description and its empty line; what lies between is the
    // CAN connection place: one entry per line, its last line joined with the empty line after it.
    if (lines_.size() < pos_ + 2) return fail("expected \"; Informacje dodatkowe: \"");
    // The body ends with the extra description line and its blank line, so extra indexes the
    // second-to-last line.
    const size_t extra = lines_.size() - 2;
    if (extra > pos_) {
      if (!lineStarts(l::kCanPlace) || extra - pos_ < 2 || lines_[extra - 1] != "\n")
        return fail("expected \"; Miejsce CAN: \" ending in an empty line");
      while (pos_ + 2 < extra) entries_.emplace_back(lines_[pos_++]);
      entries_.emplace_back(std::string(lines_[pos_]) + "\n");
      pos_ += 2;
    }
    return two(l::kExtra);
  }

  std::vector<std::string_view> lines_;
  size_t pos_ = 0;
  ReportEntries entries_;
  std::string why_;
};

}  // namespace

std::string fromTextMode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

std::optional<ReportEntries> splitReportEntries(std::string_view body, std::string* why) {
  return ReportSplitter(body).split(why);
}

ChecksumVerdict verifyChecksumFile(std::string_view fileBytes) {
  ChecksumVerdict v;
  const std::string text = fromTextMode(fileBytes);
  const std::vector<std::string_view> lines = splitLines(text);
  // A file with no lines returns the default verdict.
  if (lines.empty()) return v;
  const std::string_view last = lines.back();
  // Everything before the checksum line is the body that is summed or split.
  const size_t bodySize = text.size() - last.size();

  if (auto stored = sumOf(last, kCalibrationSumPrefix)) {
    v.kind = ChecksumFileKind::Calibration;
    v.stored = *stored;
    LineChecksum sum;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      // Lines starting with ';' are excluded, as is the checksum line, through the i + 1 bound.
      if (!startsWith(lines[i], ";")) sum.add(crc16Modbus(lines[i]));
    }
    v.computed = sum.sum();
  } else if (auto storedReport = sumOf(last, kReportSumPrefix)) {
    v.kind = ChecksumFileKind::Report;
    v.stored = *storedReport;
    // On failure, v.detail receives the splitter's line-numbered reason.
    const auto entries = splitReportEntries(std::string_view(text).substr(0, bodySize), &v.detail);
    if (!entries) {
      v.status = ChecksumVerdict::Status::Unsplittable;
      return v;
    }
    LineChecksum sum;
    for (const std::string& entry : *entries) sum.add(crc16Modbus(entry));
    v.computed = sum.sum();
  } else {
    return v;
  }
  v.status = v.stored == v.computed ? ChecksumVerdict::Status::Match : ChecksumVerdict::Status::Mismatch;
  return v;
}

}  // namespace vistrel
