// Vehicle database file: loading from disk, the header checks and their codes, the byte-sum
// check, the kept buffer, the search directories and the failure message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/temp_dir.h"
#include "vehicles/vehicle_database.h"
#include "vehicles/vehicle_database_builder.h"

namespace vistrel {
namespace {

using test::TempDir;

VehicleRecord vehicle(std::string name, std::array<uint8_t, 4> code, std::string description = {}, uint8_t speed = 0) {
  return VehicleRecord{std::move(name), code, std::move(description), speed};
}

// Five vehicles with a non-ASCII title, an empty description, a doubled bar, and a name holding a
// comma and quotes. Version 7 appears as "b.007" in the caption.
VehicleDatabaseContents sampleContents() {
  VehicleDatabaseContents c;
  c.title = "Baza testowa Łódź";
  c.version = 7;
  c.vehicles = {
      vehicle(" ---   brak -----", {0, 0, 0, 0}),
      vehicle("--- nieznany----", {0xFF, 0x00, 0xFF, 0x00}),
      vehicle("Kestrel Vanto 2.0", {0x2A, 0x00, 0x03, 0x00}, "Licznik z CAN|Poziom paliwa w %", 7),
      vehicle("Żubrowiec Śnieżka 1.4", {0x35, 0x00, 0x01, 0x00}, "Zerowanie zużycia||po tankowaniu", 5),
      vehicle("Orsa Polna, wersja \"L\"", {0x11, 0x22, 0x33, 0x44}, "", 0x16),
  };
  return c;
}

std::string asString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the little-endian 32-bit word at off. The 20-byte header holds five such words, W0 to W4,
// at offsets 0, 4, 8, 12 and 16.
uint32_t word(const std::string& f, size_t off) {
  return static_cast<uint8_t>(f[off]) | static_cast<uint8_t>(f[off + 1]) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(f[off + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(f[off + 3])) << 24;
}
void setWord(std::string& f, size_t off, uint32_t v) {
  for (int k = 0; k < 4; ++k) f[off + k] = static_cast<char>(v >> (8 * k));
}
// Makes the header sum zero again after W0, W1, W3 or W4 was changed.
void rebalance(std::string& f) {
  // W0 to W4 plus kVehicleDatabaseHeaderBias must add to zero modulo 2^32, so W2 at offset 8 is
  // set to minus the sum of the others; unsigned wraparound makes this exact.
  setWord(f, 8, 0u - (kVehicleDatabaseHeaderBias + word(f, 0) + word(f, 4) + word(f, 12) + word(f, 16)));
}

TEST(VehicleDatabaseFile, PackedContentsLoadBackUnchanged) {
  TempDir dir;
  const VehicleDatabaseContents contents = sampleContents();
  ASSERT_EQ(checkVehicleDatabaseContents(contents), "");
  writeFile(dir.file("CarBase.vdb2"), asString(packVehicleDatabase(contents)));

  VehicleDatabase db;
  RecordingMessageSink sink;
  const VehicleDatabaseLoad load = db.LoadVehicleDatabase({dir.path()}, sink);
  EXPECT_TRUE(load.loaded());
  EXPECT_TRUE(load.fromFile);
  EXPECT_EQ(load.path, dir.file("CarBase.vdb2"));
  // The load code is the payload size. That is the vehicle records plus two more record-sized
  // slots (the title fills record 0), so five vehicles give 7 * kVehicleRecordSize.
  EXPECT_EQ(load.code, static_cast<int>((contents.vehicles.size() + 2) * kVehicleRecordSize));
  EXPECT_TRUE(sink.requests.empty());
  EXPECT_FALSE(db.isBuiltIn());
  EXPECT_EQ(db.records(), contents.vehicles);
  EXPECT_EQ(db.title(), "Baza testowa Łódź");
  EXPECT_EQ(db.version(), 7);
  // The version is zero-padded to three digits after "b.", and the title follows it.
  EXPECT_EQ(mainWindowCaption(false, false, db), "GPS Vistrel v 5.46   (b.007  Baza testowa Łódź)");
  // The database keeps the unscrambled buffer after the load, and its payload view is exactly the
  // reported byte count.
  EXPECT_EQ(db.keptBuffer().payload().size(), static_cast<size_t>(load.code));
}

TEST(VehicleDatabaseFile, TextsAreStoredAsCp1250) {
  const std::vector<uint8_t> payload = buildVehiclePayload(sampleContents());
  // "Żubrowiec" begins vehicle 4 (record 4): Ż is 0xAF in cp1250.
  EXPECT_EQ(payload[4 * kVehicleRecordSize], 0xAF);
  // The next byte is plain ASCII, so the cp1250 letter took exactly one byte of the fixed-size
  // record.
  EXPECT_EQ(payload[4 * kVehicleRecordSize + 1], 'u');
  // Title "Baza testowa Łódź": Ł 0xA3, ó 0xF3, ź 0x9F, then the terminating NUL.
  const std::string title(reinterpret_cast<const char*>(payload.data()), 18);
  EXPECT_EQ(title, std::string("Baza testowa \xA3\xF3"
                               "d\x9F\0",
                               18));
}

TEST(VehicleDatabaseFile, SmallestFileUnscramblesToKnownBytes) {
  // A 25-byte file made by hand from the rules: W3 = 0x01020354, U4 = 0x01020200 (byte sum 5),
  // payload "ABCDE" (sum 335); U4 XOR W3 = 0x154 = 340 = 5 + 335. Chain seed (25 - 12) ^ 0x3D.
  const std::vector<uint8_t> file = {0x71, 0x9A, 0x3E, 0x5C, 0x68, 0x9A, 0x3E, 0x5C, 0xEC, 0xD4, 0xE5, 0xBB, 0x54,
                                     0x03, 0x02, 0x01, 0x62, 0xC4, 0x8B, 0x1D, 0xB2, 0xED, 0x53, 0x3E, 0xE4};
  MemoryDatabaseFile source(file);
  UnscrambledDatabase kept;
  // The return value is the payload length, 5. The kept buffer begins after the first 12 header
  // bytes, so it holds W3, U4 and the payload: 25 - 12 = 13 bytes.
  ASSERT_EQ(UnscrambleDatabaseFile(kVehicleDatabaseMagic, &source, kept), 5);
  EXPECT_EQ(kept.buffer,
            (std::vector<uint8_t>{0x54, 0x03, 0x02, 0x01, 0x00, 0x02, 0x02, 0x01, 'A', 'B', 'C', 'D', 'E'}));
  EXPECT_EQ(std::string(kept.payload().begin(), kept.payload().end()), "ABCDE");
}

TEST(VehicleDatabaseFile, EveryPayloadSizeScramblesToAFileThatUnscramblesToIt) {
  // The builder must find a check word for any payload; random payloads of many sizes, including
  // the smallest file of 25 bytes.
  std::mt19937 rng(12345);
  // A fixed seed keeps the payloads the same on every run. Each file must be its payload plus the
  // 20-byte header, and size 5 gives the smallest 25-byte file.
  for (size_t size = 5; size < 1400; size += 7) {
    std::vector<uint8_t> payload(size);
    for (auto& b : payload) b = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> file = packVehiclePayload(payload);
    ASSERT_EQ(file.size(), size + 20);
    MemoryDatabaseFile source(file);
    UnscrambledDatabase kept;
    ASSERT_EQ(UnscrambleDatabaseFile(kVehicleDatabaseMagic, &source, kept), static_cast<int>(size)) << size;
    // Passing both ranges to std::equal makes a length difference fail as well.
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), kept.payload().begin(), kept.payload().end())) << size;
  }
}

// One damaged-file case: how the good file is spoiled, and the code LoadVehicleDatabase must then
// report.
struct Rejection {
  const char* what;
  int code;
  void (*spoil)(std::string& file);
};

TEST(VehicleDatabaseFile, RejectedFilesShowTheMessageAndKeepTheCurrentList) {
  const Rejection cases[] = {
      {"header shorter than 20 bytes", kUnscrambleShortHeader, [](std::string& f) { f.resize(19); }},
      {"wrong magic", kUnscrambleWrongMagic, [](std::string& f) { setWord(f, 0, 0x5C3E9A70); }},
      {"wrong magic with a balanced header", kUnscrambleWrongMagic,
       [](std::string& f) {
         // Rebalancing leaves the magic as the only fault, which shows the magic check works apart
         // from the header-sum check.
         setWord(f, 0, 0x12345678);
         rebalance(f);
       }},
      {"W2 changed", kUnscrambleHeaderSum, [](std::string& f) { setWord(f, 8, word(f, 8) + 1); }},
      {"W3 changed", kUnscrambleHeaderSum, [](std::string& f) { f[12] ^= 0x10; }},
      {"one byte appended", kUnscrambleSizeMismatch, [](std::string& f) { f.push_back('\0'); }},
      {"last byte cut off", kUnscrambleSizeMismatch, [](std::string& f) { f.pop_back(); }},
      {"24 bytes with a consistent header", kUnscrambleTooShort,
       [](std::string& f) {
         // W1 carries the magic XORed with the file size, so this 24-byte file has a consistent,
         // balanced header. It is still refused, because 25 bytes is the smallest valid file.
         f.resize(24);
         setWord(f, 4, kVehicleDatabaseMagic ^ 24u);
         rebalance(f);
       }},
      {"one payload byte changed", kUnscrambleByteSum, [](std::string& f) { f[500] ^= 0x01; }},
      {"check key changed, header rebalanced", kUnscrambleByteSum,
       [](std::string& f) {
         // The header stays valid, but W3 takes part in the payload check (U4 XOR W3 is the byte
         // sum), so the byte-sum check fails instead.
         setWord(f, 12, word(f, 12) ^ 0x100);
         rebalance(f);
       }},
      {"empty file", kUnscrambleShortHeader, [](std::string& f) { f.clear(); }},
  };
  // Each case spoils its own copy of the same packed sample and loads it in a fresh directory and
  // database.
  const std::string good = asString(packVehicleDatabase(sampleContents()));
  for (const Rejection& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string bad = good;
    c.spoil(bad);
    writeFile(dir.file("CarBase.vdb2"), bad);

    VehicleDatabase db;
    RecordingMessageSink sink;
    const VehicleDatabaseLoad load = db.LoadVehicleDatabase({dir.path()}, sink);
    EXPECT_EQ(load.code, c.code);
    EXPECT_FALSE(load.loaded());
    // opened is true because the file was found and read; rejection comes after that.
    EXPECT_TRUE(load.opened);
    ASSERT_EQ(sink.requests.size(), 1u);
    // The message is the same for every code, and it names a missing file even when the file was
    // found but refused.
    EXPECT_EQ(sink.requests[0].text, "Bląd otwarcia pliku z bazą pojazdów\nBrak pliku CarBase.vdb2");
    EXPECT_EQ(sink.requests[0].caption, "   Vistrel  ");
    EXPECT_EQ(sink.requests[0].icon, MessageIcon::None);
    EXPECT_EQ(sink.requests[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(db.isBuiltIn());
    // A rejected file leaves the 9-entry built-in list and no kept buffer.
    EXPECT_EQ(db.size(), 9u);
    EXPECT_TRUE(db.keptBuffer().buffer.empty());
  }
}

TEST(VehicleDatabaseFile, ARejectedFileKeepsAnEarlierLoadedListAndBuffer) {
  TempDir good;
  TempDir bad;
  const std::string bytes = asString(packVehicleDatabase(sampleContents()));
  writeFile(good.file("CarBase.vdb2"), bytes);
  std::string spoiled = bytes;
  // Flipping one bit in the body is enough to fail the byte-sum check.
  spoiled[300] ^= 0x40;
  writeFile(bad.file("CarBase.vdb2"), spoiled);

  VehicleDatabase db;
  RecordingMessageSink sink;
  ASSERT_TRUE(db.LoadVehicleDatabase({good.path()}, sink).loaded());
  // A refused load must leave the records, the version and the kept buffer from the earlier
  // success untouched; only the message is added.
  const std::vector<uint8_t> keptBefore = db.keptBuffer().buffer;
  EXPECT_EQ(db.LoadVehicleDatabase({bad.path()}, sink).code, kUnscrambleByteSum);
  EXPECT_EQ(sink.requests.size(), 1u);
  EXPECT_EQ(db.records(), sampleContents().vehicles);
  EXPECT_EQ(db.version(), 7);
  EXPECT_EQ(db.keptBuffer().buffer, keptBefore);
}

// Such a file unscrambles without error, yet the loader puts in the built-in list. It shows no
// message and reports the load as not from the file.
TEST(VehicleDatabaseFile, FormatOtherThan2OrFewerThan4VehiclesInstallsTheBuiltInListSilently) {
  VehicleDatabaseContents format1 = sampleContents();
  format1.format = 1;
  VehicleDatabaseContents three = sampleContents();
  three.vehicles.resize(3);
  VehicleDatabaseContents four = sampleContents();
  four.vehicles.resize(4);
  const struct {
    const char* what;
    VehicleDatabaseContents contents;
    bool fromFile;
  } cases[] = {{"format 1", format1, false}, {"3 vehicles", three, false}, {"4 vehicles", four, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile(dir.file("CarBase.vdb2"), asString(packVehicleDatabase(c.contents)));
    VehicleDatabase db;
    // A list is installed first so the test proves it gets replaced, not merely left at its
    // default.
    db.installList(buildVehiclePayload(sampleContents()));  // a list that must be replaced
    RecordingMessageSink sink;
    const VehicleDatabaseLoad load = db.LoadVehicleDatabase({dir.path()}, sink);
    EXPECT_TRUE(load.loaded());
    EXPECT_EQ(load.fromFile, c.fromFile);
    EXPECT_TRUE(sink.requests.empty());
    EXPECT_EQ(db.isBuiltIn(), !c.fromFile);
    if (!c.fromFile) {
      EXPECT_EQ(db.size(), 9u);
      EXPECT_EQ(db.title(), " ????");
      EXPECT_EQ(mainWindowCaption(false, false, db), "GPS Vistrel v 5.46   (b.???");
    } else {
      EXPECT_EQ(db.size(), 4u);
    }
  }
}

TEST(VehicleDatabaseFile, MissingFileShowsTheMessageAndKeepsTheBuiltInList) {
  TempDir dir;
  // A directory with the file's name counts as absent, just like a directory that does not exist.
  // Code 0, opened false and an empty path mark "not found" as distinct from a refused file.
  std::filesystem::create_directory(dir.file("CarBase.vdb2"));  // a directory is not the file
  VehicleDatabase db;
  RecordingMessageSink sink;
  const VehicleDatabaseLoad load = db.LoadVehicleDatabase({dir.path(), dir.file("nowhere")}, sink);
  EXPECT_EQ(load.code, 0);
  EXPECT_FALSE(load.opened);
  EXPECT_TRUE(load.path.empty());
  ASSERT_EQ(sink.requests.size(), 1u);
  EXPECT_EQ(sink.requests[0].text, kVehicleDatabaseFailureText);
  EXPECT_TRUE(db.isBuiltIn());
  EXPECT_EQ(db.records().front().name, " ---   brak -----");
}

TEST(VehicleDatabaseFile, FirstDirectoryHoldingTheFileWins) {
  TempDir first;
  TempDir second;
  VehicleDatabaseContents a = sampleContents();
  VehicleDatabaseContents b = sampleContents();
  b.version = 8;
  writeFile(second.file("CarBase.vdb2"), asString(packVehicleDatabase(b)));

  VehicleDatabase db;
  RecordingMessageSink sink;
  // The first directory has no file, so the search goes on to the second. Its trailing slash still
  // gives the same joined path.
  EXPECT_EQ(db.LoadVehicleDatabase({first.path(), second.path() + "/"}, sink).path, second.file("CarBase.vdb2"));
  EXPECT_EQ(db.version(), 8);

  writeFile(first.file("CarBase.vdb2"), asString(packVehicleDatabase(a)));
  EXPECT_EQ(db.LoadVehicleDatabase({first.path(), second.path()}, sink).path, first.file("CarBase.vdb2"));
  EXPECT_EQ(db.version(), 7);

  // A damaged file found first is reported; the search does not go on to the next directory.
  writeFile(first.file("CarBase.vdb2"), "broken");
  // "broken" is 6 bytes, shorter than the 20-byte header. Since this file is found first, its
  // error ends the search.
  EXPECT_EQ(db.LoadVehicleDatabase({first.path(), second.path()}, sink).code, kUnscrambleShortHeader);
  // Across all three loads only the last one added a message; the two successful loads added none.
  EXPECT_EQ(sink.requests.size(), 1u);
}

TEST(VehicleDatabaseFile, SearchDirectoriesAreProgramDirUserDataDirAndSystemDir) {
  // Both variables are saved, along with whether they were set, so the test can restore or unset
  // them at the end.
  const char* oldHome = std::getenv("HOME");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  const std::string savedXdg = oldXdg ? oldXdg : "";

  setenv("HOME", "/home/tech", 1);
  unsetenv("XDG_DATA_HOME");
  // The program directory is kept as given, trailing slash included. The second entry is
  // HOME/.local/share/Vistrel while XDG_DATA_HOME is unset, and XDG_DATA_HOME/Vistrel once it is
  // set.
  EXPECT_EQ(vehicleDatabaseSearchDirs("/opt/vistrel/"),
            (std::vector<std::string>{"/opt/vistrel/", "/home/tech/.local/share/Vistrel", "/usr/share/vistrel"}));
  setenv("XDG_DATA_HOME", "/data/tech", 1);
  EXPECT_EQ(vehicleDatabaseSearchDirs("/opt/vistrel/")[1], "/data/tech/Vistrel");

  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

// A file whose size and reads can be made to fail, for the codes a disk file cannot provoke.
class FaultyFile : public DatabaseFile {
 public:
  // size() reports claimedSize whatever the real byte count, so a header can claim a huge file
  // without one existing.
  FaultyFile(std::vector<uint8_t> bytes, uint64_t claimedSize, bool failPayloadRead)
      : bytes_(std::move(bytes)), claimedSize_(claimedSize), failPayloadRead_(failPayloadRead) {}
  bool size(uint64_t& out) override {
    out = claimedSize_;
    return true;
  }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    // A read at offset 0 is the header read and is served from bytes_. Any later read is the
    // payload read, which either fails or, when failure is not wanted, marks the test as failed.
    if (offset != 0 && failPayloadRead_) return 0;
    if (offset != 0) ADD_FAILURE() << "payload read although the file must be refused first";
    return MemoryDatabaseFile(bytes_).readAt(offset, out);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t claimedSize_;
  bool failPayloadRead_;
};

TEST(VehicleDatabaseFile, OversizedFileIsRefusedBeforeAllocatingAndFailedReadsAreReported) {
  std::vector<uint8_t> file = packVehicleDatabase(sampleContents());
  UnscrambledDatabase kept;
  {
    // The claimed size is the true one, so the header passes; the failing payload read then gives
    // kUnscrambleReadFailed.
    FaultyFile failing(file, file.size(), true);
    EXPECT_EQ(UnscrambleDatabaseFile(kVehicleDatabaseMagic, &failing, kept), kUnscrambleReadFailed);
  }
  // A header that claims (consistently) a file one byte over the bound.
  const uint32_t huge = static_cast<uint32_t>(kVehicleDatabaseMaxFileSize + 1);
  // The real header from the sample is re-encoded to claim huge bytes and rebalanced, so only the
  // size bound can refuse it. The readAt guard shows that no payload read was attempted.
  std::string header = asString(file).substr(0, 20);
  setWord(header, 4, kVehicleDatabaseMagic ^ huge);
  rebalance(header);
  FaultyFile oversized(std::vector<uint8_t>(header.begin(), header.end()), huge, false);
  EXPECT_EQ(UnscrambleDatabaseFile(kVehicleDatabaseMagic, &oversized, kept), kUnscrambleNoMemory);
  EXPECT_TRUE(kept.buffer.empty());
}

TEST(VehicleDatabaseFile, CallWithoutAFileFreesTheKeptBuffer) {
  const std::vector<uint8_t> file = packVehicleDatabase(sampleContents());
  MemoryDatabaseFile source(file);
  UnscrambledDatabase kept;
  ASSERT_GT(UnscrambleDatabaseFile(kVehicleDatabaseMagic, &source, kept), 0);
  // The kept buffer is the file without its first 12 header bytes.
  EXPECT_EQ(kept.buffer.size(), file.size() - 12);
  // Passing no file releases the kept buffer, returns kUnscrambleFreed and leaves an empty payload
  // view.
  EXPECT_EQ(UnscrambleDatabaseFile(kVehicleDatabaseMagic, nullptr, kept), kUnscrambleFreed);
  EXPECT_TRUE(kept.buffer.empty());
  EXPECT_TRUE(kept.payload().empty());
}

TEST(VehicleDatabaseFile, ExpectedMagicIsAParameter) {
  const std::vector<uint8_t> payload = buildVehiclePayload(sampleContents());
  // The magic is chosen per call: a file scrambled with another magic is refused with
  // kUnscrambleWrongMagic under the vehicle magic and accepted under its own.
  const std::vector<uint8_t> file = ScrambleDatabaseFile(0x01020304, payload, 99);
  MemoryDatabaseFile source(file);
  UnscrambledDatabase kept;
  EXPECT_EQ(UnscrambleDatabaseFile(kVehicleDatabaseMagic, &source, kept), kUnscrambleWrongMagic);
  EXPECT_EQ(UnscrambleDatabaseFile(0x01020304, &source, kept), static_cast<int>(payload.size()));
}

}  // namespace
}  // namespace vistrel
