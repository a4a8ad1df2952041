// Vehicle database builder: contents <-> payload <-> scrambled file, and the CSV form.
#include "vehicles/vehicle_database_builder.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "common/cp1250.h"
#include "common/format.h"

namespace vistrel {
namespace {

// cp1250 bytes of a text, or false when a character has no cp1250 form.
bool encodeCp1250(std::string_view utf8, std::string& out) {
  // Converts to cp1250 and decodes back: any character without a cp1250 form does not survive the
  // round trip, so the comparison fails even though `out` still holds the converted bytes.
  out = utf8ToCp1250(utf8);
  return cp1250ToUtf8(out) == utf8;
}

void putText(std::string_view utf8, std::span<uint8_t> field) {
  const std::string bytes = utf8ToCp1250(utf8);
  // At most size - 1 bytes are copied, so the field's last byte keeps the zero that
  // buildVehiclePayload fills the payload with; e.g. 60 bytes into the 50-byte name field copy 49.
  // The field must not be empty.
  const size_t n = std::min(bytes.size(), field.size() - 1);  // keep the terminating NUL
  std::copy_n(bytes.begin(), n, field.begin());
}

// A problem with one text field, or an empty text.
std::string checkText(std::string_view what, std::string_view utf8, size_t fieldSize) {
  std::string bytes;
  // Encoding is checked first, because the NUL and length checks count cp1250 bytes, not UTF-8
  // bytes.
  if (!encodeCp1250(utf8, bytes)) return std::string(what) + ": contains a character that cp1250 cannot store";
  if (bytes.find('\0') != std::string::npos) return std::string(what) + ": contains a NUL character";
  // A field of fieldSize bytes holds fieldSize - 1 characters plus its NUL, e.g. 49 for a name.
  if (bytes.size() > fieldSize - 1) {
    return strPrintf("%.*s: %zu characters, at most %zu fit", static_cast<int>(what.size()), what.data(), bytes.size(),
                     fieldSize - 1);
  }
  return {};
}

// FNV-1a of the payload: the key seed, so that equal contents give equal files.
uint32_t payloadHash(std::span<const uint8_t> payload) {
  // The FNV-1a offset basis and prime; the result seeds ScrambleDatabaseFile's key, so the same
  // payload always gives the same file bytes.
  uint32_t h = 2166136261u;
  for (uint8_t b : payload) h = (h ^ b) * 16777619u;
  return h;
}

struct CsvRow {
  size_t line = 0;
  std::vector<std::string> fields;
};

// RFC 4180 rows; blank lines are skipped. Returns an error text or an empty one.
std::string splitCsv(std::string_view text, std::vector<CsvRow>& rows) {
  // A leading UTF-8 byte order mark is dropped, so it does not become part of the first header
  // field.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t i = 0;
  size_t line = 1;
  const size_t n = text.size();
  while (i < n) {
    CsvRow row;
    row.line = line;
    for (;;) {
      std::string field;
      if (i < n && text[i] == '"') {
        // The line where the quote opened is kept, because an unclosed field runs to the text's
        // end and `line` has moved on by then.
        const size_t startLine = line;
        ++i;
        for (;;) {
          if (i >= n) return strPrintf("line %zu: quoted field not closed", startLine);
          const char c = text[i];
          if (c == '"') {
            // A doubled quote inside a quoted field stands for one literal quote; a single quote
            // closes the field.
            if (i + 1 < n && text[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Line breaks inside quotes belong to the field, but are counted so that later error
          // messages give the right line.
          if (c == '\n') ++line;
          field.push_back(c);
          ++i;
        }
        // After a closing quote only a comma or a line end may follow; `"ab"c` is rejected.
        if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          return strPrintf("line %zu: text after a closing quote", line);
        }
      } else {
        while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') return strPrintf("line %zu: quote inside an unquoted field", line);
          field.push_back(text[i++]);
        }
      }
      row.fields.push_back(std::move(field));
      // A comma starts another field of the same row; anything else (CR, LF or the end) ends the
      // row.
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    // Rows end with CRLF, LF or a lone CR.
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    ++line;
    // A blank line parses as one empty field and is skipped, so it never becomes a row.
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;
    rows.push_back(std::move(row));
  }
  return {};
}

bool needsQuotes(std::string_view field) {
  // Besides the RFC 4180 characters, a leading or trailing space also forces quotes, matching the
  // header's format description.
  return field.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

void appendCsvField(std::string& out, std::string_view field) {
  if (!needsQuotes(field)) {
    out += field;
    return;
  }
  out.push_back('"');
  for (char c : field) {
    // Quotes inside a quoted field are doubled, which is the form splitCsv turns back into one
    // quote.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

bool parseHexCode(std::string_view text, std::array<uint8_t, 4>& code) {
  // Exactly 8 characters, read as four 2-digit pairs in stored order, the inverse of
  // vehicleCodeText.
  if (text.size() != 8) return false;
  for (size_t k = 0; k < 4; ++k) {
    unsigned v = 0;
    const char* first = text.data() + 2 * k;
    const auto [ptr, ec] = std::from_chars(first, first + 2, v, 16);
    // Both characters must be consumed, so "0G" stops after one digit and fails; from_chars takes
    // no sign for unsigned values.
    if (ec != std::errc() || ptr != first + 2) return false;
    code[k] = static_cast<uint8_t>(v);
  }
  return true;
}

bool parseBusSpeed(std::string_view text, uint8_t& speed) {
  if (text.empty()) {
    speed = 0;
    return true;
  }
  unsigned v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // A plain decimal number is taken first; only when the whole text is not a number are the speed
  // names tried, e.g. "500kbit".
  if (ec == std::errc() && ptr == text.data() + text.size()) {
    if (v > 255) return false;
    speed = static_cast<uint8_t>(v);
    return true;
  }
  // Only speeds 1 to 8 have names, so a name always maps to a value from 1 to 8.
  for (uint8_t k = 1; k <= 8; ++k) {
    if (busSpeedName(k) == text) {
      speed = k;
      return true;
    }
  }
  return false;
}

std::string lowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

std::string checkVehicleDatabaseContents(const VehicleDatabaseContents& contents, size_t minVehicles) {
  if (std::string e = checkText("title", contents.title, kVehicleNameSize); !e.empty()) return e;
  // The vehicle count is checked before any field, since too few vehicles would make the program
  // fall back to the built-in list.
  if (contents.vehicles.size() < minVehicles) {
    return strPrintf("%zu vehicles: the program needs at least %zu and would use its built-in list instead",
                     contents.vehicles.size(), minVehicles);
  }
  // The two extra records are record 0 (the header) and the empty end record that
  // buildVehiclePayload appends by default; e.g. 4 vehicles give the header plus 6 × 304 = 1824
  // bytes.
  const uint64_t fileSize =
      kVehicleDatabaseHeaderSize + (static_cast<uint64_t>(contents.vehicles.size()) + 2) * kVehicleRecordSize;
  if (fileSize > kVehicleDatabaseMaxFileSize) return strPrintf("%zu vehicles are too many", contents.vehicles.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < contents.vehicles.size(); ++i) {
    const VehicleRecord& v = contents.vehicles[i];
    const std::string who = strPrintf("vehicle %zu", i + 1) + (v.name.empty() ? "" : " \"" + v.name + "\"");
    if (v.name.empty()) return who + ": empty name (an empty name ends the list)";
    if (std::string e = checkText(who + " name", v.name, kVehicleNameSize); !e.empty()) return e;
    if (std::string e = checkText(who + " description", v.description, kVehicleDescriptionSize); !e.empty()) return e;
    // Duplicates are refused because a name lookup returns only the first match.
    if (!seen.insert(v.name).second) return who + ": the same name appears earlier (only the first can be found)";
  }
  return {};
}

std::vector<uint8_t> buildVehiclePayload(const VehicleDatabaseContents& contents, bool endRecord) {
  // Record 0, one record per vehicle and optionally the empty end record; e.g. 4 vehicles with the
  // end record give 6 × 304 bytes, all zero at first.
  const size_t count = 1 + contents.vehicles.size() + (endRecord ? 1 : 0);
  std::vector<uint8_t> payload(count * kVehicleRecordSize, 0);
  const std::span<uint8_t> all(payload);
  putText(contents.title, all.first(kVehicleNameSize));
  // The version is stored little-endian at offsets 50 and 51 of record 0.
  payload[kDatabaseVersionOffset] = static_cast<uint8_t>(contents.version);
  payload[kDatabaseVersionOffset + 1] = static_cast<uint8_t>(contents.version >> 8);
  payload[kDatabaseFormatOffset] = contents.format;
  for (size_t i = 0; i < contents.vehicles.size(); ++i) {
    const VehicleRecord& v = contents.vehicles[i];
    // Vehicle i goes to record i + 1, since record 0 is the header.
    const std::span<uint8_t> rec = all.subspan((i + 1) * kVehicleRecordSize, kVehicleRecordSize);
    putText(v.name, rec.first(kVehicleNameSize));
    std::copy(v.code.begin(), v.code.end(), rec.begin() + kVehicleCodeOffset);
    putText(v.description, rec.subspan(kVehicleDescriptionOffset, kVehicleDescriptionSize));
    rec[kVehicleBusSpeedOffset] = v.busSpeed;
  }
  return payload;
}

std::vector<uint8_t> packVehiclePayload(std::span<const uint8_t> payload) {
  // ScrambleDatabaseFile returns an empty vector when the payload makes the file too small or too
  // large.
  return ScrambleDatabaseFile(kVehicleDatabaseMagic, payload, payloadHash(payload));
}

std::vector<uint8_t> packVehicleDatabase(const VehicleDatabaseContents& contents) {
  return packVehiclePayload(buildVehiclePayload(contents));
}

VehicleDatabaseUnpack unpackVehicleDatabase(std::span<const uint8_t> fileBytes) {
  VehicleDatabaseUnpack result;
  // The bytes are read from memory through the same unscrambling path the program uses for a file
  // on disk.
  MemoryDatabaseFile file(fileBytes);
  UnscrambledDatabase kept;
  result.code = UnscrambleDatabaseFile(kVehicleDatabaseMagic, &file, kept);
  if (!result.ok()) return result;
  const std::span<const uint8_t> payload = kept.payload();
  // The title ends at its first NUL within the 50-byte name field; min() keeps a payload shorter
  // than the field in range.
  const auto header = payload.first(std::min(payload.size(), kVehicleNameSize));
  const auto end = std::find(header.begin(), header.end(), uint8_t{0});
  result.contents.title = cp1250ToUtf8(header.first(static_cast<size_t>(end - header.begin())));
  // The version and format are read only when the payload reaches their offsets; otherwise they
  // stay 0.
  if (payload.size() > kDatabaseVersionOffset + 1) {
    result.contents.version =
        static_cast<uint16_t>(payload[kDatabaseVersionOffset] | payload[kDatabaseVersionOffset + 1] << 8);
  }
  result.contents.format = payload.size() > kDatabaseFormatOffset ? payload[kDatabaseFormatOffset] : 0;
  result.contents.vehicles = payloadVehicles(payload);
  return result;
}

std::string vehicleCsv(const std::vector<VehicleRecord>& vehicles) {
  std::string out(kVehicleCsvHeader);
  out += '\n';
  for (const VehicleRecord& v : vehicles) {
    appendCsvField(out, v.name);
    out += ',';
    // The code is written unquoted as 8 hex digits, the form parseHexCode reads back.
    out += vehicleCodeText(v.code);
    out += ',';
    out += std::to_string(v.busSpeed);
    out += ',';
    appendCsvField(out, v.description);
    out += '\n';
  }
  return out;
}

VehicleCsvParse parseVehicleCsv(std::string_view text) {
  VehicleCsvParse result;
  std::vector<CsvRow> rows;
  result.error = splitCsv(text, rows);
  if (!result.ok()) return result;
  if (rows.empty()) {
    result.error = "line 1: empty file, expected the header " + std::string(kVehicleCsvHeader);
    return result;
  }
  std::string header;
  // Header fields are lower-cased and joined with commas, so the comparison ignores letter case
  // but not field order or spaces.
  for (size_t k = 0; k < rows[0].fields.size(); ++k) header += (k ? "," : "") + lowerAscii(rows[0].fields[k]);
  if (header != kVehicleCsvHeader) {
    result.error = strPrintf("line %zu: expected the header ", rows[0].line) + std::string(kVehicleCsvHeader);
    return result;
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // Every data row needs exactly 4 fields. Name length, encoding and uniqueness are not checked
    // here but by checkVehicleDatabaseContents.
    if (row.fields.size() != 4) {
      result.error =
          strPrintf("line %zu: %zu fields, expected 4 (name,code,bus_speed,description)", row.line, row.fields.size());
      break;
    }
    VehicleRecord v;
    v.name = row.fields[0];
    if (!parseHexCode(row.fields[1], v.code)) {
      result.error = strPrintf("line %zu: code \"%s\" is not 8 hexadecimal digits", row.line, row.fields[1].c_str());
      break;
    }
    if (!parseBusSpeed(row.fields[2], v.busSpeed)) {
      result.error = strPrintf("line %zu: bus speed \"%s\" is neither 0 to 255 nor a speed name such as 500kbit",
                               row.line, row.fields[2].c_str());
      break;
    }
    v.description = row.fields[3];
    result.vehicles.push_back(std::move(v));
  }
  // On any error no vehicles are returned, not the rows read before it.
  if (!result.ok()) result.vehicles.clear();
  return result;
}

}  // namespace vistrel
