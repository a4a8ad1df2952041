/*
 * Builds the file names and writes the files of a calibration: the unit's directory, the
 * calibration file with its header lines and checksum, the log, the CSV export and the autosave.
 * The autosave is a line format of tab-separated key records, written by autosaveText and parsed
 * back strictly by parseAutosave. writeAutosave replaces the file through a temporary copy.
 * readAutosave caps the size before parsing, and any line it does not accept rejects the whole
 * file.
 */
#include "calibration/calibration_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>

#include "calibration/calibration_controls.h"
#include "common/crc16.h"
#include "common/format.h"
#include "common/text_file.h"

namespace vistrel {
namespace {

constexpr char kHeaderRule[] = ";-------------------------------------------\n";
constexpr char kLegend[] = ";POMIARY: INDEKS,PALIWO,NAPIECIE1,NAPIECIE2,RS485[1],RS485[2]\n";
constexpr char kAutosaveMagic[] = "VISTREL-KALIB-AUTOSAVE 1";
// 4 MiB, i.e. 4194304 bytes; a larger autosave file is not parsed.
constexpr size_t kAutosaveMaxBytes = 4u << 20;
// The longest reading cell, in bytes, that parseAutosave accepts.
constexpr size_t kAutosaveMaxCell = 32;

// One field of our own line formats: tabs and line breaks would split it.
std::string oneLine(std::string_view text) {
  // Tabs, CR and LF become spaces, so a field can never add a field or a line when read back.
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
  // Always yields at least one field: "" gives {""}, and "a\t" gives {"a", ""}.
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

template <class T>
bool number(std::string_view text, T& out, T low, T high) {
  // Accepts only when the whole text is a number within [low, high]; "12x", "" or an out-of-range
  // value leave out unchanged and return false.
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

}  // namespace

std::string pathSafeSerial(std::string_view serial) {
  std::string out(serial);
  for (char& c : out) {
    // Only ASCII letters and digits are kept, each other byte becoming '_', e.g. "AB-12 3" gives
    // "AB_12_3"; a multi-byte character yields one '_' per byte.
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) c = '_';
  }
  return out;
}

std::string unitDirectory(const std::string& workDir, std::string_view serial) {
  std::string dir = workDir;
  // An empty working directory gives a relative "GPS_<serial>"; "/w" and "/w/" both give
  // "/w/GPS_<serial>".
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "GPS_" + pathSafeSerial(serial);
}

bool ensureDirectory(const std::string& directory) {
  // Not recursive: the parent must exist. An existing path counts as success only when it is a
  // directory.
  if (::mkdir(directory.c_str(), 0777) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string calibrationFilePath(const std::string& directory, std::string_view serial, const CivilTime& now) {
  return directory + "/GPS" + pathSafeSerial(serial) + "_" + fileTimeStamp(now) + ".kalib.txt";
}

std::string measurementLine(size_t index, const CalibrationRow& row) {
  // The index is shown from 1 with at least two digits, e.g. index 0, fuel 50, readings "1.23",
  // "2.34", "", "" gives "01,50,1.23,2.34,,".
  return strPrintf("%02d,%s,%s,%s,", static_cast<int>(index + 1), std::to_string(row.fuel).c_str(),
                   row.readings[0].c_str(), row.readings[1].c_str()) +
         strPrintf("%s,%s\n", row.readings[2].c_str(), row.readings[3].c_str());
}

CalibrationFileResult writeCalibrationFile(const std::string& directory, const CalibrationFileHeader& header,
                                           const std::vector<CalibrationRow>& rows, const CivilTime& now) {
  CalibrationFileResult result;
  ensureDirectory(directory);
  result.path = calibrationFilePath(directory, header.serial, now);
  TextFile file;
  // On an open failure the path is still returned with written false, so the caller can name it in
  // its message.
  if (!file.open(result.path, TextFile::Mode::Truncate)) return result;
  const SourceFlags& in = header.sources;
  file.write(kHeaderRule);
  file.write(strPrintf("; Plik kalibracji dla urzadzenia %s\n", header.identity.c_str()));
  file.write(strPrintf("; Data: %s\n", fileTimeStamp(now).c_str()));
  file.write(strPrintf(";SN=%s\n", header.serial.c_str()));
  file.write(strPrintf(";IN=%d,%d,%d,%d\n", in[0] ? 1 : 0, in[1] ? 1 : 0, in[2] ? 1 : 0, in[3] ? 1 : 0));
  file.write(strPrintf("; %s\n", header.supply.c_str()));
  file.write(strPrintf("; Calkowita ilosc paliwa = %sL\n", header.total.c_str()));
  file.write(strPrintf("; Ilosc pomiarow = %d\n", static_cast<int>(rows.size())));
  file.write(strPrintf("; Uwagi: %s\n", header.remarks.c_str()));
  file.write(kLegend);
  LineChecksum sum;
  // The checksum is fed only with the measurement lines, through the value each write returns, and
  // not with the header.
  for (size_t i = 0; i < rows.size(); ++i) sum.add(file.write(measurementLine(i, rows[i])));
  file.write(strPrintf(";>Suma kontrolna =%08X\n", static_cast<unsigned>(sum.sum())));
  file.close();
  result.checksum = sum.sum();
  // Write errors show only through ok() after closing, so a partly written file is reported as not
  // written.
  result.written = file.ok();
  return result;
}

std::string calibrationLogLine(std::string_view message, const CivilTime& now) {
  const std::string stamp =
      strPrintf("* %04d-%02d-%02d %02d:%02d:%02d *", now.year, now.month, now.day, now.hour, now.minute, now.second);
  return stamp + "  " + std::string(message) + "\n";
}

bool appendCalibrationLog(const std::string& directory, std::string_view message, const CivilTime& now) {
  ensureDirectory(directory);
  TextFile file;
  if (!file.open(directory + "/" + kCalibrationLogName, TextFile::Mode::Append)) return false;
  file.write(calibrationLogLine(message, now));
  file.close();
  return file.ok();
}

std::string calibrationCsv(const std::vector<CalibrationRow>& rows) {
  // CRLF line ends; each row has the 1-based index, the fuel and four reading cells.
  std::string out = "Nr,Litry,AIN1 [V],AIN2 [V],RS485(1),RS485(2)\r\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    out += std::to_string(i + 1) + "," + std::to_string(rows[i].fuel);
    for (const std::string& cell : rows[i].readings) {
      out += ',';
      // Only numbers go out; a reading that was not taken is an empty cell.
      for (char c : cell)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') out += c;
    }
    out += "\r\n";
  }
  return out;
}

bool writeCalibrationCsv(const std::string& path, const std::vector<CalibrationRow>& rows) {
  // Binary mode keeps the CRLF exactly as built. fclose runs and is checked even after a short
  // fwrite.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const std::string text = calibrationCsv(rows);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

std::string calibrationCsvPath(const std::string& directory, std::string_view serial, const CivilTime& now) {
  return directory + "/GPS" + pathSafeSerial(serial) + "_" + fileTimeStamp(now) + ".kalib.csv";
}

std::string autosavePath(const std::string& directory, std::string_view serial) {
  // One autosave per serial number, with no time stamp, so each save replaces the last one.
  return directory + "/GPS" + pathSafeSerial(serial) + ".kalib.autosave";
}

std::string autosaveText(const CalibrationAutosave& s) {
  // The layout is the magic line, then SN, TIME, IN, FUEL, STEP, UWAGI, SAVED, one ROW per row
  // (fuel, four cells, packed value) and END. parseAutosave accepts exactly these records.
  std::string out = std::string(kAutosaveMagic) + "\n";
  out += "SN\t" + oneLine(s.serial) + "\n";
  out += "TIME\t" + oneLine(s.time) + "\n";
  out += strPrintf("IN\t%d\t%d\t%d\t%d\n", s.sources[0] ? 1 : 0, s.sources[1] ? 1 : 0, s.sources[2] ? 1 : 0,
                   s.sources[3] ? 1 : 0);
  out += strPrintf("FUEL\t%d\nSTEP\t%d\n", s.fuel, s.topUp);
  out += "UWAGI\t" + oneLine(s.remarks) + "\n";
  out += "SAVED\t" + oneLine(s.savedAs) + "\n";
  for (const CalibrationRow& row : s.rows) {
    out += "ROW\t" + std::to_string(row.fuel);
    for (const std::string& cell : row.readings) out += "\t" + oneLine(cell);
    out += "\t" + std::to_string(row.packed) + "\n";
  }
  out += "END\n";
  return out;
}

std::optional<CalibrationAutosave> parseAutosave(std::string_view text) {
  CalibrationAutosave s;
  size_t pos = 0;
  bool first = true, ended = false;
  bool haveSerial = false, haveIn = false;
  // A final line without a newline is still read; after a trailing newline the loop ends with no
  // empty line left over.
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    // One trailing CR is dropped, so a file with CRLF line ends still parses.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // No field holds a carriage return (the writer turns them into spaces).
    if (line.find('\r') != std::string_view::npos) return std::nullopt;
    // After END only empty lines may follow.
    if (ended) {
      if (!line.empty()) return std::nullopt;
      continue;
    }
    // The first line must be the magic text exactly.
    if (first) {
      if (line != kAutosaveMagic) return std::nullopt;
      first = false;
      continue;
    }
    const std::vector<std::string_view> f = splitTabs(line);
    const std::string_view key = f[0];
    // A known key with the wrong number of fields rejects the file like an unknown key. A repeated
    // key overwrites the earlier value, except ROW, which appends.
    if (key == "END" && f.size() == 1) {
      ended = true;
    } else if (key == "SN" && f.size() == 2) {
      s.serial = std::string(f[1]);
      haveSerial = true;
    } else if (key == "TIME" && f.size() == 2) {
      s.time = std::string(f[1]);
    } else if (key == "IN" && f.size() == 5) {
      for (int i = 0; i < kSourceCount; ++i) {
        int v = 0;
        if (!number(f[static_cast<size_t>(i) + 1], v, 0, 1)) return std::nullopt;
        s.sources[static_cast<size_t>(i)] = v == 1;
      }
      haveIn = true;
    } else if (key == "FUEL" && f.size() == 2) {
      if (!number(f[1], s.fuel, 0, kFuelMaximum)) return std::nullopt;
    } else if (key == "STEP" && f.size() == 2) {
      if (!number(f[1], s.topUp, 0, kTopUpMaximum)) return std::nullopt;
    } else if (key == "UWAGI" && f.size() == 2) {
      s.remarks = std::string(f[1]);
    } else if (key == "SAVED" && f.size() == 2) {
      s.savedAs = std::string(f[1]);
    } else if (key == "ROW" && f.size() == 7) {
      // The number of rows is capped at kAutosaveMaxRows.
      if (s.rows.size() >= kAutosaveMaxRows) return std::nullopt;
      CalibrationRow row;
      if (!number(f[1], row.fuel, 0, kFuelMaximum)) return std::nullopt;
      for (size_t i = 0; i < row.readings.size(); ++i) {
        // Each reading cell must be 1 to 32 bytes long.
        if (f[i + 2].empty() || f[i + 2].size() > kAutosaveMaxCell) return std::nullopt;
        row.readings[i] = std::string(f[i + 2]);
      }
      // The packed value may be any 32-bit unsigned number.
      if (!number(f[6], row.packed, 0u, 0xFFFFFFFFu)) return std::nullopt;
      s.rows.push_back(std::move(row));
    } else {
      return std::nullopt;
    }
  }
  // SN, IN and END are required; the other records keep their defaults when absent.
  if (!ended || !haveSerial || !haveIn) return std::nullopt;
  return s;
}

bool writeAutosave(const std::string& path, const CalibrationAutosave& state) {
  // The data goes to path + ".tmp" and is then renamed over the path, so an existing autosave is
  // replaced only by a complete file; on any failure the temporary file is removed and the old
  // file is kept.
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const std::string text = autosaveText(state);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<CalibrationAutosave> readAutosave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[4096];
  // Reads in 4096-byte blocks; the last, partial block is caught through gcount. Reading stops as
  // soon as the text passes the size cap.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kAutosaveMaxBytes) return std::nullopt;
  }
  return parseAutosave(text);
}

}  // namespace vistrel
