// The report's files: paths with the time stamp, the checksum over the entries, and the report text
// written all or nothing with its closing line, recomputed here independently from the disk.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "common/cp1250.h"
#include "report/report_file.h"
#include "report/report_fixture.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::TempDir;

// Joins the main board's entries and the vehicle entries into one full report, as the generator
// would write it.
ReportEntries fullReport() {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  ReportEntries e = BuildReportEntries(board, test::sampleContext());
  for (std::string& v : BuildVehicleEntries(test::sampleVehicle())) e.push_back(std::move(v));
  return e;
}

TEST(ReportFile, PathsCarryTheSerialAndTheTimeStampInThePerUnitDirectory) {
  // Each time field is padded to two digits in the name: month 1 becomes 01 and second 9 becomes
  // 09.
  const CivilTime t{2026, 1, 5, 7, 8, 9};
  struct Case {
    const char* workDir;
    const char* directory;
  };
  for (const Case& c :
       {Case{"", "GPS_123456"}, Case{"/praca", "/praca/GPS_123456"}, Case{"/praca/", "/praca/GPS_123456"}}) {
    const ReportPaths p = reportPaths(c.workDir, "123456", t);
    EXPECT_EQ(p.directory, c.directory);
    const std::string base = std::string(c.directory) + "/GPS123456_20260105_070809";
    EXPECT_EQ(p.text, base + ".raport.txt");
    EXPECT_EQ(p.screenshot, base + ".raport.jpg");
    EXPECT_EQ(p.systemLog, base + ".SystLog.log");
    EXPECT_EQ(p.textLog, base + ".TextLog.log");
  }
}

TEST(ReportFile, AGarbledSerialCannotLeadThePathsElsewhere) {
  const ReportPaths p = reportPaths("/praca", "../x/1", CivilTime{2026, 1, 5, 7, 8, 9});
  // Each "." and "/" becomes "_", so "../x/1" turns into "___x_1" and no path step leaves the work
  // directory.
  EXPECT_EQ(p.directory, "/praca/GPS____x_1");
  EXPECT_EQ(p.text, "/praca/GPS____x_1/GPS___x_1_20260105_070809.raport.txt");
}

TEST(ReportFile, ChecksumChangesWithEveryEntryAndAnEmptyEntryAddsFFFF) {
  const ReportEntries entries = fullReport();
  const uint16_t sum = reportChecksum(entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    ReportEntries changed = entries;
    changed[i] += "x";
    // Appending one character to any single entry must change the sum.
    EXPECT_NE(reportChecksum(changed), sum) << "entry " << i << ": " << entries[i];
  }
  ReportEntries withEmpty = entries;
  withEmpty.insert(withEmpty.begin() + 14, std::string());
  // An empty entry adds 0xFFFF. The sum wraps at 16 bits, so this equals subtracting one.
  EXPECT_EQ(reportChecksum(withEmpty), static_cast<uint16_t>(sum + 0xFFFF));
  // The sum is written as eight upper-case hex digits.
  EXPECT_EQ(reportChecksumLine(0x00AB), ">Suma kontrolna =000000AB\n");
}

TEST(ReportFile, WrittenFileHoldsTheEntriesInCp1250WithCrLfAndAVerifiableSum) {
  TempDir dir;
  const std::string path = dir.file("r.raport.txt");
  const ReportEntries entries = fullReport();
  ASSERT_EQ(WriteReportFile(path, entries), kReportWritten);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  const std::string disk = test::readFileBytes(path);

  // Independently: the expected bytes and the sum of bit-by-bit CRCs over the cp1250 entries.
  std::string memory;
  uint32_t sum = 0;
  for (const std::string& e : entries) {
    const std::string bytes = utf8ToCp1250(e);
    memory += bytes;
    sum += test::bitwiseCrc16(bytes);
  }
  char closing[40];
  // Only the low 16 bits of the added CRCs are written, as the file does.
  std::snprintf(closing, sizeof closing, ">Suma kontrolna =%08X\n", static_cast<unsigned>(sum & 0xFFFF));
  memory += closing;
  std::string expected;
  for (char c : memory) {
    // Every "\n", including the closing line's, is written as "\r\n".
    if (c == '\n') expected += '\r';
    expected += c;
  }
  EXPECT_EQ(disk, expected);
  EXPECT_NE(disk.find("; Marka: \x8Akoda\r\n"), std::string::npos);  // Š is 0x8A in cp1250
}

TEST(ReportFile, UncreatableFileGivesMinusOne) {
  TempDir dir;
  // A missing parent directory is not created, so the file cannot be opened.
  EXPECT_EQ(WriteReportFile(dir.file("missing/r.raport.txt"), fullReport()), kReportNotCreated);
}

// A write that fails half way (the file size limit of the process here) gives -2 and leaves the
// report that was there before untouched and no partial file behind.
TEST(ReportFile, FailedWriteGivesMinusTwoAndLeavesNoHalfReport) {
  TempDir dir;
  const std::string path = dir.file("r.raport.txt");
  ASSERT_EQ(WriteReportFile(path, {"earlier report\n"}), kReportWritten);
  const std::string before = test::readFileBytes(path);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored, so going over the limit fails the write instead of ending the process.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 512 bytes lets the write start but not finish the full report.
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int rc = WriteReportFile(path, fullReport());
  // The limit and the signal are restored before any assertion, so a failed check cannot leave
  // them set for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(rc, kReportSumNotWritten);
  EXPECT_EQ(test::readFileBytes(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(ReportFile, EnsureDirectoryCreatesOneLevel) {
  TempDir dir;
  EXPECT_TRUE(ensureReportDirectory(dir.file("GPS_123456")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("GPS_123456")));
  // Calling it for an existing directory still succeeds.
  EXPECT_TRUE(ensureReportDirectory(dir.file("GPS_123456")));
  // Only the last level is created; a missing parent makes it fail.
  EXPECT_FALSE(ensureReportDirectory(dir.file("a/b/GPS_1")));
}

}  // namespace
}  // namespace vistrel
