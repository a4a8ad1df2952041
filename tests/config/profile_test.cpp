// Configuration profiles: saved and read back unchanged, refused when damaged, compared key by key.
#include "config/config_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/crc16.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

// Byte i holds i*7+3 truncated to 8 bits, so neighbouring bytes differ and a shifted field shows.
// For example, byte 0 is 3 (TSW1=3), byte 1 is 10 (TSW2=10), and bytes 60 to 63 give CARI
// 'A7AEB5BC'.
ConfigProfile sample() {
  ConfigProfile p;
  p.modelLetter = 'F';
  p.firmware = "3.55";
  p.serial = "100123";
  p.timeStamp = "20261212_201530";
  p.rpmDivider = 256;
  for (size_t i = 0; i < kConfigRecordSize; ++i) p.record.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return p;
}

// Replaces the first occurrence of `from` and puts a fresh checksum at the end, so only the
// changed content can be the reason for a refusal.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  // The text must contain `from`. The edit relies on LF line ends, as produced by profileText.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  const size_t close = text.find(kProfileChecksumPrefix);
  std::string body = text.substr(0, close);
  LineChecksum sum;
  size_t start = 0;
  // The checksum covers every line before the checksum line: each line's CRC-16/MODBUS, taken with
  // its LF, is added to LineChecksum in order.
  while (start < body.size()) {
    const size_t lf = body.find('\n', start);
    sum.add(crc16Modbus(std::string_view(body).substr(start, lf + 1 - start)));
    start = lf + 1;
  }
  return body + kProfileChecksumPrefix + sum.text() + "\n";
}

TEST(ConfigProfile, SavedAndReadBackUnchanged) {
  test::TempDir dir;
  const ConfigProfile p = sample();
  std::string error;
  ASSERT_TRUE(saveProfile(dir.file("unit.cfg.txt"), p, &error)) << error;
  const std::string disk = test::readFileBytes(dir.file("unit.cfg.txt"));
  EXPECT_NE(disk.find(";MODEL=F\r\n;FIRMWARE=3.55\r\n;SERIAL=100123\r\n"), std::string::npos);  // CR LF on disk
  // TSW1 is byte 0 of the sample record, 3.
  EXPECT_NE(disk.find("\r\nTSW1=3\r\n"), std::string::npos);
  EXPECT_NE(disk.find("\r\nCARI='A7AEB5BC'\r\n"), std::string::npos);
  const ProfileLoad back = loadProfile(dir.file("unit.cfg.txt"));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.profile.record, p.record);
  EXPECT_EQ(back.profile.modelLetter, 'F');
  EXPECT_EQ(back.profile.firmware, "3.55");
  EXPECT_EQ(back.profile.firmwareCode(), 0x355);
  EXPECT_EQ(back.profile.serial, "100123");
  EXPECT_EQ(back.profile.timeStamp, "20261212_201530");
  EXPECT_EQ(back.profile.rpmDivider, 256);
  // Also with LF line ends.
  EXPECT_TRUE(parseProfile(profileText(p)).ok);
}

TEST(ConfigProfile, DamagedProfilesAreRefused) {
  const std::string good = profileText(sample());
  std::string flipped = good;
  // This turns "TSW2=10" into "TSW2=90" without recomputing the checksum. Every other case goes
  // through edited(), so its checksum matches and a later check must refuse it.
  flipped[flipped.find("TSW2=") + 5] = '9';  // checksum left as it was
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // Removing "03" from IMAGE leaves the image one byte short. Swapping the TSW lines needs the LF
  // text, which is why these cases start from profileText.
  const std::vector<Case> cases = {
      {"empty", "", "not a configuration profile"},
      {"another file", "hello\n", "not a configuration profile"},
      {"a value changed by hand", flipped, "checksum does not match"},
      {"checksum missing", good.substr(0, good.find(kProfileChecksumPrefix)), "checksum line is missing"},
      {"key disagreeing with the image", edited(good, "TSW2=10", "TSW2=11"), "TSW2 does not agree with the image"},
      {"keys reordered", edited(good, "TSW1=3\nTSW2=10", "TSW2=10\nTSW1=3"), "TSW1 expected"},
      {"image too short", edited(good, "IMAGE=03", "IMAGE="), "image of 110 bytes expected"},
      {"image with a lower-case digit", edited(good, "IMAGE=030A", "IMAGE=030a"), "hexadecimal digits expected"},
      {"RPM out of range", edited(good, "RPM=256", "RPM=70000"), "RPM divider out of range"},
      {"unknown line", edited(good, ";TIME=", "X;TIME="), "unknown line"},
      {"text after the checksum", good + "more\n", "text after the checksum line"},
      {"binary bytes", edited(good, ";SERIAL=100123", std::string(";SERIAL=1\x01", 10)), "unexpected characters"},
      {"too large", std::string(kMaxProfileBytes + 1, 'x'), "too large"},
  };
  for (const Case& c : cases) {
    const ProfileLoad r = parseProfile(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
  }
  EXPECT_FALSE(loadProfile("/nonexistent/dir/unit.cfg.txt").ok);
}

// Only the changed keys are listed, in table order. Each value is written in its key's syntax, so
// BTGP's 5 appears as "101" and CARI as quoted hex.
TEST(ConfigProfile, DifferencesKeyByKey) {
  ConfigRecord a, b;
  EXPECT_TRUE(diffConfigs(a, b).empty());
  b.setValue("TSW2", 2);
  b.setValue("BTGP", 5);
  b.field("CARI")[3] = 0x01;
  b.setValue("LIRP", 512);
  const auto d = diffConfigs(a, b);
  const std::vector<KeyDifference> expected = {
      {"TSW2", "0", "2"}, {"BTGP", "0", "101"}, {"CARI", "'00000000'", "'00000001'"}, {"LIRP", "0", "512"}};
  EXPECT_EQ(d, expected);
  // Each difference becomes a "KEY: old -> new" line, ended by a newline.
  EXPECT_EQ(formatDifferences(d).substr(0, 22), "TSW2: 0 -> 2\nBTGP: 0 -");
}

}  // namespace
}  // namespace vistrel
