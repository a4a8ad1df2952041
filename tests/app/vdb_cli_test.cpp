// End to end: the built vistrel-cli packs a CSV list into a database file the program loads, and
// unpacks it back to the same CSV; bad input gives one line on stderr and a non-zero exit.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {
namespace {

using test::TempDir;

// Result of one tool run. exitCode stays -1 when the process did not start, did not finish in time
// or did not exit normally, so a check against 0 then fails.
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Waits up to 5 s for the start and 10 s for the finish. On either timeout it records a test
// failure and returns the default result with empty streams. A hung child is killed and given 1 s
// more so that it is reaped before the QProcess goes away.
CliRun runCli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(VISTREL_BINARY_DIR "/vistrel-cli"), args);
  CliRun r;
  if (!p.waitForStarted(5000)) {
    ADD_FAILURE() << "vistrel-cli did not start: " << p.errorString().toStdString();
    return r;
  }
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(1000);
    ADD_FAILURE() << "vistrel-cli did not finish";
    return r;
  }
  // A crash is not a NormalExit, and its exit code would say nothing. Mapping it to -1 keeps it
  // from passing as success.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  // Both streams are read only after the process has finished, so each holds the whole output.
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// Binary mode writes the "\n" endings unchanged. The later byte-for-byte comparison with the
// unpacked CSV therefore holds on any platform.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The four rows cover a quoted name with leading spaces, a quoted name holding a comma and
// non-ASCII letters, a quoted description with doubled quotes, and empty descriptions. Unpack must
// give back exactly this text, so its quoting has to match this form.
const std::string kCsv =
    "name,code,bus_speed,description\n"
    "\" ---   brak -----\",00000000,0,\n"
    "--- nieznany----,FF00FF00,0,\n"
    "Kestrel Vanto 2.0,2A000300,7,Licznik z CAN|Poziom paliwa w %\n"
    "\"Żubrowiec, Śnieżka\",35000100,5,\"Zerowanie \"\"zużycia\"\"|po tankowaniu\"\n";

TEST(VdbCli, PackThenUnpackGivesTheSameCsvAndTheProgramLoadsTheFile) {
  TempDir dir;
  writeFile(dir.file("in.csv"), kCsv);
  const CliRun pack =
      runCli({"vdb", "pack", QString::fromStdString(dir.file("in.csv")),
              QString::fromStdString(dir.file("CarBase.vdb2")), "--title", "Baza Łódź", "--version", "12"});
  // Streaming err shows the tool's own message when the assertion fails.
  ASSERT_EQ(pack.exitCode, 0) << pack.err;
  EXPECT_NE(pack.out.find("4 vehicles"), std::string::npos) << pack.out;

  const CliRun unpack = runCli({"vdb", "unpack", QString::fromStdString(dir.file("CarBase.vdb2"))});
  ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
  EXPECT_EQ(unpack.out, kCsv);
  // The summary goes to stderr, which leaves stdout holding only the CSV compared above.
  EXPECT_NE(unpack.err.find("title \"Baza Łódź\", version 12, format 2, 4 vehicles"), std::string::npos) << unpack.err;

  VehicleDatabase db;
  RecordingMessageSink sink;
  // The program finds the packed file in the directory it is given; fromFile is true only when the
  // data came from that file.
  ASSERT_TRUE(db.LoadVehicleDatabase({dir.path()}, sink).fromFile);
  // Version 12 shows as "b.012" next to the --title text.
  EXPECT_EQ(mainWindowCaption(false, false, db), "GPS Vistrel v 5.46   (b.012  Baza Łódź)");
  // record(3) is the fourth data row, so records keep the CSV order from zero. The comma and the
  // doubled quotes come back unescaped.
  EXPECT_EQ(db.record(3).name, "Żubrowiec, Śnieżka");
  EXPECT_EQ(db.record(3).description, "Zerowanie \"zużycia\"|po tankowaniu");

  // With --output the CSV is written to the named file rather than to stdout.
  const CliRun toFile = runCli({"vdb", "unpack", QString::fromStdString(dir.file("CarBase.vdb2")), "--output",
                                QString::fromStdString(dir.file("out.csv"))});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(test::readFileBytes(dir.file("out.csv")), kCsv);
}

TEST(VdbCli, BadInputGivesOneLineOnStderrAndANonZeroExit) {
  TempDir dir;
  writeFile(dir.file("in.csv"), kCsv);
  writeFile(dir.file("bad.csv"), "name,code,bus_speed,description\nA,00000000,0,\nB,123,0,\n");
  // three.csv is valid in every row but has one vehicle fewer than the required four.
  writeFile(dir.file("three.csv"), "name,code,bus_speed,description\nA,00000000,0,\nB,00000001,0,\nC,00000002,0,\n");
  writeFile(dir.file("junk.vdb2"), std::string(40, 'x'));
  const std::string in = dir.file("in.csv");
  const std::string out = dir.file("out.vdb2");
  // Each case pairs its arguments with a fragment that must appear in stderr. For the missing
  // input file only the common prefix is checked.
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"vdb"}, "usage: vistrel-cli vdb"},
      {{"vdb", "frobnicate"}, "vistrel-cli: vdb: unknown action 'frobnicate'"},
      {{"vdb", "pack", QString::fromStdString(in), QString::fromStdString(out), "--version", "1"},
       "vistrel-cli: vdb pack: --title is required"},
      {{"vdb", "pack", QString::fromStdString(in), QString::fromStdString(out), "--title", "T"},
       "vistrel-cli: vdb pack: --version is required"},
      {{"vdb", "pack", QString::fromStdString(in), QString::fromStdString(out), "--title", "T", "--version", "70000"},
       "vistrel-cli: vdb pack: --version '70000' is not a number from 0 to 65535"},
      {{"vdb", "pack", QString::fromStdString(dir.file("none.csv")), QString::fromStdString(out), "--title", "T",
        "--version", "1"},
       "vistrel-cli: vdb pack: "},
      {{"vdb", "pack", QString::fromStdString(dir.file("bad.csv")), QString::fromStdString(out), "--title", "T",
        "--version", "1"},
       "line 3: code \"123\" is not 8 hexadecimal digits"},
      {{"vdb", "pack", QString::fromStdString(dir.file("three.csv")), QString::fromStdString(out), "--title", "T",
        "--version", "1"},
       "3 vehicles: the program needs at least 4"},
      {{"vdb", "pack", QString::fromStdString(in), QString::fromStdString(out), "--title", "T", "--version", "1",
        "--bogus"},
       "vistrel-cli: vdb pack: unknown option '--bogus'"},
      {{"vdb", "unpack", QString::fromStdString(dir.file("junk.vdb2"))},
       "not a valid vehicle database (wrong magic number, code -3)"},
      {{"vdb", "unpack"}, "vistrel-cli: vdb unpack: expected one FILE.vdb2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = runCli(c.args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A failing run writes nothing to stdout, so no partial CSV or summary reaches a pipe.
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The bare "vdb" usage case alone is exempt from the one-line rule.
    if (c.args.size() > 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // Nothing is left behind by the failed packs.
  EXPECT_FALSE(std::filesystem::exists(out));
  // The ".tmp" name beside the output must be gone too, so a failed pack leaves no partial file.
  EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

TEST(VdbCli, HelpDescribesTheCsvFormat) {
  // Help goes to stdout and exits 0, unlike the usage error above.
  const CliRun r = runCli({"vdb", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("name,code,bus_speed,description"), std::string::npos);
  EXPECT_NE(r.out.find("vistrel-cli vdb pack INPUT.csv OUTPUT.vdb2 --title TITLE --version N"), std::string::npos);
}

}  // namespace
}  // namespace vistrel
