// Vehicle list: the built-in list, installing payloads, lookups, description and speed texts,
// the main window caption and the about window's list.
#include <gtest/gtest.h>

#include "vehicles/vehicle_database.h"
#include "vehicles/vehicle_database_builder.h"

namespace vistrel {
namespace {

// Builds a record with an empty description and bus speed 0 unless they are given; the argument
// order follows VehicleRecord's aggregate initialisation.
VehicleRecord vehicle(std::string name, std::array<uint8_t, 4> code, std::string description = {}, uint8_t speed = 0) {
  return VehicleRecord{std::move(name), code, std::move(description), speed};
}

// Fixture for the lookup tests. The two role entries come first, as in the built-in list, then
// real vehicles. Index 2 has a description with empty pieces and speed 7, and indexes 4 and 5
// share a code so first-match behaviour can be checked.
VehicleDatabaseContents lookupContents() {
  VehicleDatabaseContents c;
  c.title = "Lookup";
  c.version = 3;
  c.vehicles = {
      vehicle(" ---   brak -----", {0, 0, 0, 0}),
      vehicle("--- nieznany----", {0xFF, 0x00, 0xFF, 0x00}),
      vehicle("Kestrel Vanto", {0x2A, 0x00, 0x03, 0x00}, "a||b|", 7),
      vehicle("Kestrel Vanto Kombi", {0x2A, 0x00, 0x04, 0x00}, "", 5),
      vehicle("Borvik Tarpan", {0x2A, 0x01, 0x03, 0x09}, "", 4),
      vehicle("Borvik Tarpan II", {0x2A, 0x01, 0x03, 0x09}, "", 4),  // same code: the first wins
  };
  return c;
}

// Round-trips the contents through buildVehiclePayload and installList without checking the
// install result. endRecord chooses whether a closing empty-name record is written.
VehicleDatabase installed(const VehicleDatabaseContents& c, bool endRecord = true) {
  VehicleDatabase db;
  db.installList(buildVehiclePayload(c, endRecord));
  return db;
}

TEST(VehicleDatabase, BuiltInListIsTheProductsOwnBytes) {
  // Built independently of the implementation's table: 11 records of 304 bytes, zeros except the
  // header title and format and each vehicle's name and code bytes.
  const struct {
    const char* name;
    std::array<uint8_t, 4> code;
  } table[] = {
      {" ---   brak -----", {0x00, 0x00, 0x00, 0x00}}, {"[ Test   83]", {0x01, 0x00, 0xFF, 0x00}},
      {"[ Test  125]", {0x03, 0x00, 0xFF, 0x00}},      {"[ Test   33]", {0x04, 0x00, 0xFF, 0x00}},
      {"[ Test  500]", {0x06, 0x00, 0xFF, 0x00}},      {"[ Test  250]", {0x07, 0x00, 0xFF, 0x00}},
      {"[ Test  100]", {0x0D, 0x00, 0xFF, 0x00}},      {"[ Test   50]", {0x12, 0x00, 0xFF, 0x00}},
      {"--- nieznany----", {0xFF, 0x00, 0xFF, 0x00}},
  };
  // Expected layout: record 0 is the header, with the title at offset 0 and format byte 2 at
  // offset 52. Records 1 to 9 hold the vehicles, with the name at offset 0 and the code at offset
  // 50. Record 10 stays zero, so its name is empty. For example, table entry 6 has its code at
  // 7*304+50 = 2178.
  std::vector<uint8_t> expected(11 * 304, 0);
  std::copy_n(" ????", 5, expected.begin());
  expected[52] = 2;
  for (size_t i = 0; i < 9; ++i) {
    const std::string_view name = table[i].name;
    std::copy(name.begin(), name.end(), expected.begin() + static_cast<long>((i + 1) * 304));
    std::copy(table[i].code.begin(), table[i].code.end(), expected.begin() + static_cast<long>((i + 1) * 304 + 50));
  }
  const std::span<const uint8_t> builtIn = builtInVehiclePayload();
  EXPECT_EQ(std::vector<uint8_t>(builtIn.begin(), builtIn.end()), expected);

  // A default-constructed database reads the built-in bytes. Descriptions and speeds come out
  // empty and 0 because those bytes are zero.
  const VehicleDatabase db;
  EXPECT_TRUE(db.isBuiltIn());
  EXPECT_EQ(db.title(), " ????");
  EXPECT_EQ(db.version(), 0);
  ASSERT_EQ(db.size(), 9u);
  EXPECT_EQ(db.record(8).name, "--- nieznany----");
  EXPECT_EQ(db.record(6).code, (std::array<uint8_t, 4>{0x0D, 0x00, 0xFF, 0x00}));
  EXPECT_EQ(db.record(3).description, "");
  EXPECT_EQ(db.record(3).busSpeed, 0);
}

// Matching is case- and whitespace-sensitive with no trimming, so only the exact stored text finds
// a record. The empty string finds nothing.
TEST(VehicleDatabase, NameLookupIsExact) {
  const VehicleDatabase db = installed(lookupContents());
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"Kestrel Vanto", 2},
      {"Kestrel Vanto Kombi", 3},
      {"kestrel vanto", VehicleDatabase::kNotFound},
      {"Kestrel Vanto ", VehicleDatabase::kNotFound},
      {" Kestrel Vanto", VehicleDatabase::kNotFound},
      {"", VehicleDatabase::kNotFound},
      {" ---   brak -----", 0},
  };
  // The name is printed in quotes so that leading or trailing spaces show on failure.
  for (const auto& c : cases) EXPECT_EQ(db.findByName(c.name), c.index) << '"' << c.name << '"';
}

TEST(VehicleDatabase, CodeLookups) {
  const VehicleDatabase db = installed(lookupContents());
  // findByCode compares all four bytes; the all-zero code finds record 0 and a difference in the
  // last byte misses.
  EXPECT_EQ(db.findByCode({0x2A, 0x00, 0x04, 0x00}), 3);
  EXPECT_EQ(db.findByCode({0x2A, 0x01, 0x03, 0x09}), 4);  // first of two equal codes
  EXPECT_EQ(db.findByCode({0x2A, 0x00, 0x04, 0x01}), VehicleDatabase::kNotFound);
  EXPECT_EQ(db.findByCode({0x00, 0x00, 0x00, 0x00}), 0);

  // 16-bit code and the byte at offset 52; the byte at 53 does not take part.
  EXPECT_EQ(db.findByCanCode(0x002A, 0x03), 2);
  EXPECT_EQ(db.findByCanCode(0x002A, 0x04), 3);
  // 0x012A comes from code bytes 2A 01, low byte first. Borvik Tarpan's fourth byte 0x09 plays no
  // part, and of the two equal records the first, index 4, is returned.
  EXPECT_EQ(db.findByCanCode(0x012A, 0x03), 4);
  EXPECT_EQ(db.findByCanCode(0x002A, 0x05), VehicleDatabase::kNotFound);
  // The role entry's code FF 00 FF 00 gives 0x00FF with third byte 0xFF, so it matches like any
  // other record.
  EXPECT_EQ(db.findByCanCode(0x00FF, 0xFF), 1);

  const VehicleDatabase builtIn;
  // Built-in entry 6, code 0D 00 FF 00, gives canCode16 0x000D.
  EXPECT_EQ(builtIn.findByCanCode(0x0D, 0xFF), 6);
  EXPECT_EQ(builtIn.record(6).canCode16(), 0x0D);
}

TEST(VehicleDatabase, ListEndsAtAnEmptyNameOrAtThePayloadEnd) {
  const VehicleDatabaseContents c = lookupContents();
  // Without the closing empty record the list runs to the payload's end.
  EXPECT_EQ(installed(c, false).records(), c.vehicles);

  // Records after an empty name are not part of the list.
  std::vector<uint8_t> payload = buildVehiclePayload(c, true);
  // Payload built without an end record is one header plus the Hidden record. Skipping its first
  // 304 bytes appends only the Hidden record after the closing empty record.
  VehicleDatabaseContents more;
  more.vehicles = {vehicle("Hidden", {1, 2, 3, 4})};
  const std::vector<uint8_t> hidden = buildVehiclePayload(more, false);
  payload.insert(payload.end(), hidden.begin() + 304, hidden.end());
  VehicleDatabase db;
  // The install succeeds; only the records before the empty name are kept.
  EXPECT_TRUE(db.installList(payload));
  EXPECT_EQ(db.size(), c.vehicles.size());
  EXPECT_EQ(db.findByName("Hidden"), VehicleDatabase::kNotFound);

  // A cut-off record at the end (here 100 bytes holding a name) is not read.
  std::vector<uint8_t> cut = buildVehiclePayload(c, false);
  // Bytes 304 to 403 of the payload are the first 100 bytes of the Hidden record, name and code
  // included, but less than a full 304-byte record.
  cut.insert(cut.end(), hidden.begin() + 304, hidden.begin() + 404);
  EXPECT_TRUE(db.installList(cut));
  EXPECT_EQ(db.size(), c.vehicles.size());
}

// Rejected payloads: format byte 3, a list cut to its first three vehicles, a header only 100
// bytes long, and an empty payload.
TEST(VehicleDatabase, UnusablePayloadsInstallTheBuiltInList) {
  VehicleDatabaseContents c = lookupContents();
  const std::vector<uint8_t> good = buildVehiclePayload(c);
  std::vector<uint8_t> format3 = good;
  format3[52] = 3;
  c.vehicles.resize(3);
  const std::vector<uint8_t> three = buildVehiclePayload(c);
  const std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 100);
  const std::vector<std::vector<uint8_t>> payloads = {format3, three, shortHeader, {}};
  for (const auto& p : payloads) {
    VehicleDatabase db;
    // Each case starts from a successful custom install so that the fall back to the built-in list
    // can be seen. The handler is set afterwards and counts only the failed install, which still
    // reports one installed list.
    ASSERT_TRUE(db.installList(good));
    int calls = 0;
    db.setListInstalledHandler([&] { ++calls; });
    EXPECT_FALSE(db.installList(p));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(db.isBuiltIn());
    EXPECT_EQ(db.size(), 9u);
    EXPECT_EQ(db.version(), 0);
  }
}

// Pieces are split at '|', empty pieces are dropped and spaces inside a piece are kept; for
// example "a||b|" gives "a" and "b".
TEST(VehicleDatabase, DescriptionLinesSkipEmptyPieces) {
  const struct {
    const char* description;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"jedna linia", {"jedna linia"}},
      {"a||b|", {"a", "b"}},
      {"|x", {"x"}},
      {"|||", {}},
      {"Zerowanie | po tankowaniu", {"Zerowanie ", " po tankowaniu"}},
  };
  for (const auto& c : cases) EXPECT_EQ(descriptionLines(c.description), c.lines) << c.description;
  // Unlike descriptionLines, empty pieces survive here: each '|' becomes CR LF, so "a||b" keeps a
  // blank line.
  EXPECT_EQ(descriptionWithLineBreaks("a||b"), "a\r\n\r\nb");
}

TEST(VehicleDatabase, BusSpeedNamesUseTheLowFourBits) {
  const char* expected[16] = {"",          "33kbit", "50kbit", "83kbit", "100kbit", "125kbit", "250kbit", "500kbit",
                              "10000kbit", "",       "",       "",       "",        "",        "",        ""};
  // Each value is checked plain and with 0xF0 added, so the high nibble never changes the name.
  // Values 0 and 9 to 15 give empty text.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(busSpeedName(static_cast<uint8_t>(i)), expected[i]) << i;
    EXPECT_EQ(busSpeedName(static_cast<uint8_t>(0xF0 | i)), expected[i]) << i;
  }
}

TEST(VehicleDatabase, CodeIsShownInStoredOrder) {
  // Each byte becomes two uppercase hex digits, first byte first, with no reordering to a number.
  EXPECT_EQ(vehicleCodeText({0x01, 0x00, 0xFF, 0x00}), "0100FF00");
  EXPECT_EQ(vehicleCodeText({0xC4, 0xB3, 0xA2, 0x01}), "C4B3A201");
  EXPECT_EQ(vehicleCodeText({0, 0, 0, 0}), "00000000");
}

TEST(VehicleDatabase, MainWindowCaption) {
  const struct {
    bool service;
    bool acc3d;
    uint16_t version;
    const char* title;
    const char* caption;
  } cases[] = {
      {false, false, 7, "Baza", "GPS Vistrel v 5.46   (b.007  Baza)"},
      {true, false, 7, "Baza", "KORVEL GPS Vistrel v 5.46   (b.007  Baza)"},
      {false, true, 7, "Baza", " ACC3D GPS Vistrel v 5.46   (b.007  Baza)"},
      {true, true, 1234, "Baza 2", "KORVEL  ACC3D GPS Vistrel v 5.46   (b.1234  Baza 2)"},
      {false, false, 0, "Baza", "GPS Vistrel v 5.46   (b.???"},
      {true, true, 0, " ????", "KORVEL  ACC3D GPS Vistrel v 5.46   (b.???"},
  };
  for (const auto& c : cases) EXPECT_EQ(mainWindowCaption(c.service, c.acc3d, c.version, c.title), c.caption);
}

// The two role entries lead regardless of their text. "alfa" before "Beta" rules out plain byte
// order ('a' 0x61 > 'B' 0x42). "[ Test" before "alfa" fits a lowercased comparison, since '[' is
// 0x5B and 'a' is 0x61.
TEST(VehicleDatabase, RoleEntriesSortToTheFirstTwoPositions) {
  const std::vector<std::string> builtIn = sortedVehicleList(VehicleDatabase());
  ASSERT_EQ(builtIn.size(), 9u);
  EXPECT_EQ(builtIn[0], " ---   brak -----");
  EXPECT_EQ(builtIn[1], "--- nieznany----");
  EXPECT_EQ(builtIn[2], "[ Test   33]");
  EXPECT_EQ(builtIn[8], "[ Test  500]");

  const std::vector<std::string> mixed = sortedVehicleList(installed(lookupContents()));
  EXPECT_EQ(mixed, (std::vector<std::string>{" ---   brak -----", "--- nieznany----", "Borvik Tarpan",
                                             "Borvik Tarpan II", "Kestrel Vanto", "Kestrel Vanto Kombi"}));
  EXPECT_TRUE(vehicleListLess("alfa", "Beta"));
  EXPECT_TRUE(vehicleListLess("[ Test", "alfa"));
}

// Every list starts with the heading, the caption and an empty line. The built-in list adds
// nothing after them.
TEST(VehicleDatabase, AboutListShowsOnlyRealVehiclesNumberedFromOne) {
  const std::string caption = "GPS Vistrel v 5.46   (b.???";
  EXPECT_EQ(aboutVehicleListLines(caption, sortedVehicleList(VehicleDatabase())),
            (std::vector<std::string>{"Baza pojazdow ", caption, ""}));

  const std::vector<std::string> list = {
      " ---   brak -----", "--- nieznany----", "[ Test   83]", "Abc", "Żuk", "Abcd", "Żuk 2", " Spacja"};
  // From this list only "Abcd" and "Żuk 2" are shown, numbered from 1 with two spaces after the
  // colon. The role entries, the test entry, "Abc", "Żuk" and " Spacja" are left out.
  EXPECT_EQ(aboutVehicleListLines("X", list),
            (std::vector<std::string>{"Baza pojazdow ", "X", "", "1:  Abcd", "2:  Żuk 2"}));
}

}  // namespace
}  // namespace vistrel
