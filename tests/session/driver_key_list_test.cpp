// The driver key list: one line per change of key in the unit's own directory, with the local time,
// in the product's line format (CR LF CR on disk).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/driver_key_list.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

constexpr char kA[] = "0000012345AB";
constexpr char kB[] = "00000ABCDEF1";

class DriverKeyListTest : public ::testing::Test {
 protected:
  DriverKeyListTest() {
    clock_.unix = 946684800 + 86400 * 31 + 3600 * 13 + 60 * 5 + 9;  // 2000-02-01 13:05:09 UTC
  }
  std::string listText(const std::string& serial = "100123") {
    return test::readFileBytes(DriverKeyList::listPath(dir_.path(), serial));
  }
  static std::string line(const char* key) { return std::string(key) + "   ; pastylka 01.  2000-02-01 13:05:09\r\n\r"; }

  test::TempDir dir_;
  FakeClock clock_;
  DriverKeyList list_{clock_};
};

TEST_F(DriverKeyListTest, ARepeatedKeyIsListedOnceAndEveryChangeIsListed) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    std::string expected;
  };
  const Case cases[] = {
      {"repeated", {kA, kA, kA}, line(kA)},
      {"alternating", {kA, kB, kA, kB}, line(kA) + line(kB) + line(kA) + line(kB)},
      {"empty keys ignored", {"", kA, "", kA}, line(kA)},
      {"type name after the digits", {"0000012345AB (C)", kA}, line(kA)},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(DriverKeyList::unitDirectory(dir_.path(), "100123"));
    list_.forgetLastKey();
    for (const char* key : c.keys) list_.AppendKeyToList(key, dir_.path(), "100123");
    EXPECT_EQ(listText(), c.expected) << c.name;
  }
}

TEST_F(DriverKeyListTest, TheListLivesInTheUnitsDirectory) {
  EXPECT_EQ(DriverKeyList::listPath("/logi", "100123"), "/logi/GPS_100123/GPS100123.ibutton.txt");
  EXPECT_EQ(DriverKeyList::listPath("/logi/", "100123"), "/logi/GPS_100123/GPS100123.ibutton.txt");
  EXPECT_EQ(DriverKeyList::listPath("", "100123"), "GPS_100123/GPS100123.ibutton.txt");
  // A serial number from the unit cannot lead out of the directory.
  EXPECT_EQ(DriverKeyList::listPath("/logi", "../../"), "/logi/GPS_______/GPS______.ibutton.txt");
  EXPECT_TRUE(list_.AppendKeyToList(kA, dir_.path(), "1/../x"));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("GPS_1____x/GPS1____x.ibutton.txt")));
}

TEST_F(DriverKeyListTest, AnotherUnitListsItsFirstKeyAgain) {
  list_.AppendKeyToList(kA, dir_.path(), "100123");
  list_.forgetLastKey();
  EXPECT_TRUE(list_.AppendKeyToList(kA, dir_.path(), "200456"));
  EXPECT_EQ(listText("200456"), line(kA));
}

TEST_F(DriverKeyListTest, AnUnwritableListLosesTheEntryButTheKeyCountsAsListed) {
  // The log directory is a plain file: no unit directory can be made in it.
  const std::string blocked = dir_.file("plik");
  { std::ofstream(blocked) << "x"; }
  EXPECT_FALSE(list_.AppendKeyToList(kA, blocked, "100123"));
  EXPECT_EQ(list_.lastListedKey(), kA);
  EXPECT_FALSE(list_.AppendKeyToList(kA, dir_.path(), "100123"));
  EXPECT_FALSE(std::filesystem::exists(DriverKeyList::listPath(dir_.path(), "100123")));
  EXPECT_TRUE(list_.AppendKeyToList(kB, dir_.path(), "100123"));
  EXPECT_EQ(listText(), line(kB));
}

}  // namespace
}  // namespace vistrel
