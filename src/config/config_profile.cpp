/*
 * Writes and reads configuration profile text and connects profiles to the configuration window.
 * profileText emits the title, header fields, RPM divider, the hex image and every key's value
 * text, summing the CRC-16/MODBUS of each line with its "\n" into the closing checksum line.
 * parseProfile checks characters and the checksum before any content, then accepts header lines in
 * any order and requires the key lines to follow the image in table order and agree with it.
 * loadProfile reads at most a little past kMaxProfileBytes before handing the bytes to
 * parseProfile.
 */
#include "config/config_profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/crc16.h"
#include "common/format.h"
#include "common/text_file.h"
#include "config/config_parser.h"

namespace vistrel {
namespace {

constexpr char kModelKey[] = ";MODEL=";
constexpr char kFirmwareKey[] = ";FIRMWARE=";
constexpr char kSerialKey[] = ";SERIAL=";
constexpr char kTimeKey[] = ";TIME=";
constexpr char kRpmKey[] = "RPM=";
constexpr char kImageKey[] = "IMAGE=";

bool beginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool printable(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  }
  return true;
}

// A signed decimal number within [min, max].
bool parseInt(std::string_view text, long min, long max, long& out) {
  if (text.empty() || text.size() > 11) return false;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    i = 1;
  }
  // A lone "-" has no digits and is refused; leading zeros are accepted.
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

uint16_t ConfigProfile::firmwareCode() const {
  const std::string& f = firmware;
  if (f.size() != 4 || f[1] != '.') return 0;
  for (size_t i : {0u, 2u, 3u}) {
    if (f[i] < '0' || f[i] > '9') return 0;
  }
  // Each digit lands in its own nibble: "3.55" gives 768 + 80 + 5 = 0x355 and "3.32" gives 0x332.
  // Any other text gives 0, which is below both firmware thresholds.
  return static_cast<uint16_t>(256 * (f[0] - '0') + 16 * (f[2] - '0') + (f[3] - '0'));
}

std::string profileText(const ConfigProfile& p) {
  std::vector<std::string> lines;
  lines.emplace_back(kProfileTitle);
  // A model letter of 0 is written as an empty value, which parseProfile reads back as 0.
  lines.push_back(std::string(kModelKey) + (p.modelLetter ? std::string(1, p.modelLetter) : std::string()));
  lines.push_back(kFirmwareKey + p.firmware);
  lines.push_back(kSerialKey + p.serial);
  lines.push_back(kTimeKey + p.timeStamp);
  lines.push_back(strPrintf("%s%d", kRpmKey, p.rpmDivider));
  std::string image = kImageKey;
  for (uint8_t b : p.record.bytes) image += strPrintf("%02X", b);
  lines.push_back(image);
  // Every key, LIRP included, is derived from the same image, so the key lines always agree with
  // the IMAGE line.
  for (const ConfigKeyDef& k : kConfigKeys) lines.push_back(std::string(k.name) + "=" + configValueText(k, p.record));
  std::string text;
  LineChecksum sum;
  for (const std::string& line : lines) {
    const std::string withEnd = line + "\n";
    // The sum covers "\n" endings; parseProfile strips a CR before summing, so a file saved with
    // CR LF gives the same sum.
    sum.add(crc16Modbus(withEnd));
    text += withEnd;
  }
  text += kProfileChecksumPrefix + sum.text() + "\n";
  return text;
}

bool saveProfile(const std::string& path, const ConfigProfile& profile, std::string* error) {
  TextFile file;
  if (!file.open(path, TextFile::Mode::Truncate)) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  file.write(profileText(profile));
  // Flushing before checking ok catches write errors still held in the buffer.
  const bool ok = file.flush() && file.ok();
  file.close();
  if (!ok && error) *error = path + ": write failed";
  return ok;
}

ProfileLoad parseProfile(std::string_view bytes) {
  ProfileLoad r;
  auto fail = [&r](size_t line, const std::string& why) {
    r.error = line ? strPrintf("line %zu: ", line) + why : why;
    return r;
  };
  if (bytes.size() > kMaxProfileBytes) return fail(0, "too large for a configuration profile");
  // Lines, CR LF or LF.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    // A final line without a line feed is still taken. A trailing "\n" adds no empty line, because
    // the loop stops when start reaches the end.
    if (lf == std::string_view::npos) lf = bytes.size();
    std::string_view line = bytes.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  if (lines.empty() || lines[0] != kProfileTitle) return fail(1, "not a configuration profile");

  // The checksum first: a damaged or edited file is refused as such before its content is read.
  size_t closing = 0;
  LineChecksum sum;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Tabs, stray CR and any byte outside printable ASCII (UTF-8 letters included) are refused.
    if (!printable(lines[i])) return fail(i + 1, "unexpected characters");
    if (beginsWith(lines[i], kProfileChecksumPrefix)) {
      closing = i;
      break;
    }
    sum.add(crc16Modbus(std::string(lines[i]) + "\n"));
  }
  // The title at index 0 cannot start with the checksum prefix, so 0 means no checksum line was
  // found.
  if (closing == 0) return fail(0, "the checksum line is missing");
  if (lines[closing].substr(std::strlen(kProfileChecksumPrefix)) != sum.text()) {
    return fail(closing + 1, "checksum does not match");
  }
  // Only empty lines may follow the checksum.
  for (size_t i = closing + 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) return fail(i + 1, "text after the checksum line");
  }

  bool haveImage = false, haveRpm = false;
  size_t keyIndex = 0;
  ConfigProfile& p = r.profile;
  // Header lines may come in any order and may repeat, with the last one winning; only the image,
  // the RPM line and the keys are required.
  for (size_t i = 1; i < closing; ++i) {
    const std::string_view line = lines[i];
    const size_t number = i + 1;
    if (beginsWith(line, kModelKey)) {
      const std::string_view v = line.substr(std::strlen(kModelKey));
      if (v.size() > 1) return fail(number, "model letter expected");
      p.modelLetter = v.empty() ? 0 : v[0];
    } else if (beginsWith(line, kFirmwareKey)) {
      p.firmware = std::string(line.substr(std::strlen(kFirmwareKey)));
    } else if (beginsWith(line, kSerialKey)) {
      p.serial = std::string(line.substr(std::strlen(kSerialKey)));
    } else if (beginsWith(line, kTimeKey)) {
      p.timeStamp = std::string(line.substr(std::strlen(kTimeKey)));
    } else if (beginsWith(line, kRpmKey)) {
      long v = 0;
      // -1 stands for a divider the unit did not report; the upper bound is the dec16 range.
      if (!parseInt(line.substr(std::strlen(kRpmKey)), -1, 65535, v)) return fail(number, "RPM divider out of range");
      p.rpmDivider = static_cast<int32_t>(v);
      haveRpm = true;
    } else if (beginsWith(line, kImageKey)) {
      const std::string_view hex = line.substr(std::strlen(kImageKey));
      if (hex.size() != 2 * kConfigRecordSize)
        return fail(number, strPrintf("image of %zu bytes expected", kConfigRecordSize));
      for (size_t b = 0; b < kConfigRecordSize; ++b) {
        const int high = hexValue(hex[2 * b]), low = hexValue(hex[2 * b + 1]);
        if (high < 0 || low < 0) return fail(number, "image: hexadecimal digits expected");
        p.record.bytes[b] = static_cast<uint8_t>(high << 4 | low);
      }
      haveImage = true;
    } else if (line.size() > 5 && line[4] == '=') {
      // The key texts: every key in answer order, each agreeing with the image.
      if (!haveImage) return fail(number, "key before the image");
      if (keyIndex >= std::size(kConfigKeys)) return fail(number, "more keys than the configuration has");
      const ConfigKeyDef& k = kConfigKeys[keyIndex++];
      if (line.substr(0, 4) != k.name) return fail(number, std::string(k.name) + " expected");
      if (line.substr(5) != configValueText(k, p.record)) {
        return fail(number, std::string(k.name) + " does not agree with the image");
      }
    } else {
      return fail(number, "unknown line");
    }
  }
  if (!haveImage) return fail(0, "the configuration image is missing");
  if (!haveRpm) return fail(0, "the RPM divider line is missing");
  // All entries of kConfigKeys, LIRP included, are required.
  if (keyIndex != std::size(kConfigKeys)) return fail(0, "keys are missing");
  r.ok = true;
  return r;
}

ProfileLoad loadProfile(const std::string& path) {
  ProfileLoad r;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    r.error = path + ": " + std::strerror(errno);
    return r;
  }
  std::string bytes;
  char buffer[4096];
  size_t n = 0;
  // Reading stops once the size limit is passed, so parseProfile refuses an oversized file without
  // the whole file being read.
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > kMaxProfileBytes) break;
  }
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    r.error = path + ": read error";
    return r;
  }
  r = parseProfile(bytes);
  // The path is prefixed so the message names both the file and the line.
  if (!r.ok) r.error = path + ": " + r.error;
  return r;
}

std::vector<KeyDifference> diffConfigs(const ConfigRecord& before, const ConfigRecord& after) {
  std::vector<KeyDifference> d;
  for (const ConfigKeyDef& k : kConfigKeys) {
    // Comparing value texts means only bytes inside some key's field can produce a difference.
    std::string a = configValueText(k, before), b = configValueText(k, after);
    if (a != b) d.push_back({std::string(k.name), std::move(a), std::move(b)});
  }
  return d;
}

std::string formatDifferences(const std::vector<KeyDifference>& differences) {
  std::string out;
  for (const KeyDifference& d : differences) out += d.key + ": " + d.before + " -> " + d.after + "\n";
  return out;
}

ConfigUnit profileUnit(const ConfigProfile& profile, bool serviceMode) {
  ConfigUnit u;
  u.modelLetter = profile.modelLetter;
  u.firmwareCode = profile.firmwareCode();
  u.serviceMode = serviceMode;
  return u;
}

int PopulateFromProfile(ConfigForm& form, const ConfigProfile& profile, const ConfigUnit& unit) {
  int errors = 0;
  // Groups 1 to 3 are filled in turn, as after a read, and their error counts are added.
  for (int group = 1; group <= 3; ++group) errors += form.PopulateGroup(group, profile.record, unit);
  return errors;
}

}  // namespace vistrel
