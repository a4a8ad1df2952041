// Vehicle database builder: the CSV form, the content checks, unpacking, and the sample database
// shipped in data/.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "vehicles/vehicle_database.h"
#include "vehicles/vehicle_database_builder.h"

namespace vistrel {
namespace {

// The round trip through vehicleCsv and parseVehicleCsv must give back the same records, so the
// expected text fixes the writer's rules: every name is quoted, a code is eight upper-case hex
// digits, the bus speed is decimal (0x16 is written as 22), and a description is quoted only when
// it is not empty. Inside quotes, quotes are doubled, and commas, bars and newlines are kept as
// they are.
TEST(VehicleCsv, WritesAndReadsBackTrickyFields) {
  const std::vector<VehicleRecord> vehicles = {
      {" ---   brak -----", {0, 0, 0, 0}, "", 0},
      {"Orsa Polna, wersja \"L\"", {0x11, 0x22, 0x33, 0xAB}, "Linia 1|Linia 2, z przecinkiem", 0x16},
      {"Żubrowiec Śnieżka ", {0x35, 0x00, 0x01, 0x00}, "dwie\nlinie", 255},
  };
  const std::string csv = vehicleCsv(vehicles);
  EXPECT_EQ(csv,
            "name,code,bus_speed,description\n"
            "\" ---   brak -----\",00000000,0,\n"
            "\"Orsa Polna, wersja \"\"L\"\"\",112233AB,22,\"Linia 1|Linia 2, z przecinkiem\"\n"
            "\"Żubrowiec Śnieżka \",35000100,255,\"dwie\nlinie\"\n");
  // Parsing the writer's own output is what shows the quoting can be undone; the leading spaces of
  // the first name and the trailing space of the third must survive it.
  const VehicleCsvParse parsed = parseVehicleCsv(csv);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.vehicles, vehicles);
}

// The header is matched whatever its case and also after a UTF-8 byte order mark. CRLF endings and
// the blank second line are passed over, the last line needs no newline, and the hex code may be
// lower case.
TEST(VehicleCsv, AcceptsCrLfBomBlankLinesSpeedNamesAndLowerCaseHex) {
  const std::string csv =
      "\xEF\xBB\xBFName,Code,Bus_Speed,Description\r\n"
      "\r\n"
      "Alfa,0a0b0c0d,500kbit,opis\r\n"
      "Beta,00000001,,\r\n"
      "Gamma,00000002,83kbit,x";
  const VehicleCsvParse parsed = parseVehicleCsv(csv);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.vehicles.size(), 3u);
  EXPECT_EQ(parsed.vehicles[0].code, (std::array<uint8_t, 4>{0x0A, 0x0B, 0x0C, 0x0D}));
  // A speed given by name maps to a number: "500kbit" gives 7 and "83kbit" gives 3, and an empty
  // field gives 0.
  EXPECT_EQ(parsed.vehicles[0].busSpeed, 7);
  EXPECT_EQ(parsed.vehicles[0].description, "opis");
  EXPECT_EQ(parsed.vehicles[1].busSpeed, 0);
  EXPECT_EQ(parsed.vehicles[2].busSpeed, 3);
}

TEST(VehicleCsv, ErrorsNameTheLine) {
  const std::string header = "name,code,bus_speed,description\n";
  const struct {
    std::string csv;
    std::string error;
  } cases[] = {
      {"", "line 1: empty file"},
      {"nazwa,kod\nA,00000000,0,\n", "line 1: expected the header"},
      {header + "A,00000000,0\n", "line 2: 3 fields, expected 4"},
      {header + "A,00000000,0,,\n", "line 2: 5 fields, expected 4"},
      {header + "A,00000000,0,\nB,0000000,0,\n", "line 3: code \"0000000\" is not 8 hexadecimal digits"},
      {header + "A,0000000G,0,\n", "line 2: code \"0000000G\""},
      {header + "A,00000000,256,\n", "line 2: bus speed \"256\""},
      {header + "A,00000000,-1,\n", "line 2: bus speed \"-1\""},
      {header + "A,00000000,fast,\n", "line 2: bus speed \"fast\""},
      {header + "\"A,00000000,0,\n", "line 2: quoted field not closed"},
      {header + "\"A\"x,00000000,0,\n", "line 2: text after a closing quote"},
      {header + "A\"b,00000000,0,\n", "line 2: quote inside an unquoted field"},
      {header + "A,00000000,0,\"two\nlines\"\nB,zz,0,\n", "line 4: code \"zz\""},
  };
  for (const auto& c : cases) {
    const VehicleCsvParse parsed = parseVehicleCsv(c.csv);
    EXPECT_FALSE(parsed.ok()) << c.csv;
    // rfind(prefix, 0) == 0 checks only that the message begins with the expected text, so a case
    // may give just the start of a longer message.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << "got: " << parsed.error;
    // A failed parse returns no records at all, not even those read before the bad line.
    EXPECT_TRUE(parsed.vehicles.empty());
  }
}

// Four records is the fewest the checks accept, and the two placeholder entries come first; every
// ContentChecks case edits a fresh copy of this list.
VehicleDatabaseContents fourVehicles() {
  VehicleDatabaseContents c;
  c.title = "T";
  c.version = 1;
  for (const char* n : {" ---   brak -----", "--- nieznany----", "Alfa", "Beta"}) c.vehicles.push_back({n, {}, "", 0});
  return c;
}

// Limits the cases establish: a 49-character name passes and 50 fails, a 247-character description
// passes and 248 fails, a 50-character title fails, and 3 vehicles fail. Messages number vehicles
// from 1, so index 2 is "vehicle 3".
TEST(VehicleDatabaseBuilder, ContentChecks) {
  const struct {
    const char* what;
    void (*change)(VehicleDatabaseContents&);
    const char* error;  // beginning of the expected message; empty: accepted
  } cases[] = {
      {"as is", [](VehicleDatabaseContents&) {}, ""},
      {"49-character name", [](VehicleDatabaseContents& c) { c.vehicles[2].name = std::string(49, 'N'); }, ""},
      {"Polish letters count once",
       [](VehicleDatabaseContents& c) {
         // 24 ASCII letters plus 24 two-byte UTF-8 letters are 72 bytes but 48 characters. The
         // name passes only because length is counted in characters, each of which cp1250 stores
         // in one byte.
         c.vehicles[2].name = std::string(24, 'x') + std::string("ąęśćżźńółĄĘŚĆŻŹŃÓŁąęśćżź");
       },
       ""},
      {"50-character name", [](VehicleDatabaseContents& c) { c.vehicles[2].name = std::string(50, 'N'); },
       "vehicle 3 \"NNNN"},
      {"247-character description",
       [](VehicleDatabaseContents& c) { c.vehicles[3].description = std::string(247, 'd'); }, ""},
      {"248-character description",
       [](VehicleDatabaseContents& c) { c.vehicles[3].description = std::string(248, 'd'); },
       "vehicle 4 \"Beta\" description: 248 characters, at most 247 fit"},
      {"Cyrillic", [](VehicleDatabaseContents& c) { c.vehicles[2].name = "Жигули"; },
       "vehicle 3 \"Жигули\" name: contains a character that cp1250 cannot store"},
      {"empty name", [](VehicleDatabaseContents& c) { c.vehicles[1].name.clear(); }, "vehicle 2: empty name"},
      {"duplicate", [](VehicleDatabaseContents& c) { c.vehicles[3].name = "Alfa"; },
       "vehicle 4 \"Alfa\": the same name appears earlier"},
      {"3 vehicles", [](VehicleDatabaseContents& c) { c.vehicles.pop_back(); },
       "3 vehicles: the program needs at least 4"},
      {"long title", [](VehicleDatabaseContents& c) { c.title = std::string(50, 't'); }, "title: 50 characters"},
  };
  for (const auto& c : cases) {
    VehicleDatabaseContents contents = fourVehicles();
    c.change(contents);
    const std::string error = checkVehicleDatabaseContents(contents);
    // An empty expected text means the contents must be accepted, with an empty error string.
    if (*c.error == '\0') {
      EXPECT_EQ(error, "") << c.what;
    } else {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
  }
}

// Packing twice must give the same bytes, and unpacking must restore every field: a non-ASCII
// title, a code, a bar-separated description and a speed.
TEST(VehicleDatabaseBuilder, PackIsDeterministicAndUnpacksToTheContents) {
  VehicleDatabaseContents c = fourVehicles();
  c.title = "Żółta baza";
  c.vehicles[3] = {"Beta Ćma", {1, 2, 3, 4}, "opis|druga linia", 6};
  const std::vector<uint8_t> file = packVehicleDatabase(c);
  EXPECT_EQ(packVehicleDatabase(c), file);
  const VehicleDatabaseUnpack unpacked = unpackVehicleDatabase(file);
  ASSERT_TRUE(unpacked.ok());
  EXPECT_EQ(unpacked.contents, c);

  // One extra byte makes the file length disagree with the size its header encodes, so unpack
  // reports kUnscrambleSizeMismatch and returns no vehicles.
  std::vector<uint8_t> spoiled = file;
  spoiled.push_back(0);
  const VehicleDatabaseUnpack bad = unpackVehicleDatabase(spoiled);
  EXPECT_EQ(bad.code, kUnscrambleSizeMismatch);
  EXPECT_TRUE(bad.contents.vehicles.empty());
}

// The shipped sample: the committed file must be what the builder makes of the committed CSV, and
// the program must take its list (roles first, a version in the caption).
TEST(VehicleDatabaseBuilder, SampleDatabaseMatchesItsCsv) {
  // An empty read fails at once here, so the test never goes on to compare two empty results.
  const std::string csv = test::readFileBytes(VISTREL_SOURCE_DIR "/data/CarBase.csv");
  const std::string vdb = test::readFileBytes(VISTREL_SOURCE_DIR "/data/CarBase.vdb2");
  ASSERT_FALSE(csv.empty());
  ASSERT_FALSE(vdb.empty());
  const VehicleDatabaseUnpack unpacked =
      unpackVehicleDatabase(std::span(reinterpret_cast<const uint8_t*>(vdb.data()), vdb.size()));
  ASSERT_TRUE(unpacked.ok()) << unpacked.code;
  const VehicleCsvParse parsed = parseVehicleCsv(csv);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(unpacked.contents.vehicles, parsed.vehicles);
  EXPECT_EQ(checkVehicleDatabaseContents(unpacked.contents), "");
  // Repacking the unpacked contents must reproduce the committed file byte for byte; this relies
  // on packing being deterministic.
  const std::vector<uint8_t> rebuilt = packVehicleDatabase(unpacked.contents);
  EXPECT_EQ(std::string(rebuilt.begin(), rebuilt.end()), vdb) << "data/CarBase.vdb2 is not the packed data/CarBase.csv";

  VehicleDatabase db;
  // The payload goes through installList, the same path a loaded list takes. The two placeholder
  // names must sort first, and each test entry must be found by name.
  EXPECT_TRUE(db.installList(std::vector<uint8_t>(buildVehiclePayload(unpacked.contents))));
  EXPECT_GT(db.version(), 0);
  const std::vector<std::string> sorted = sortedVehicleList(db);
  EXPECT_EQ(sorted[0], " ---   brak -----");
  EXPECT_EQ(sorted[1], "--- nieznany----");
  for (const char* test : {"[ Test   83]", "[ Test  125]", "[ Test   33]", "[ Test  500]", "[ Test  250]",
                           "[ Test  100]", "[ Test   50]"}) {
    EXPECT_NE(db.findByName(test), VehicleDatabase::kNotFound) << test;
  }
}

}  // namespace
}  // namespace vistrel
