// End to end: "vistrel-cli config" against vistrel-sim over a pseudo-terminal. A read saves a
// profile; writing the same profile back changes nothing in the simulator's configuration image
// except what the configuration rules force (listed per case); a refusing unit, a unit whose values
// have no place in the form, damaged profiles and the offline commands give their exit codes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::Child;
using test::splitLines;
using test::TempDir;
using test::waitUntil;

const QString kCli = QStringLiteral(VISTREL_BINARY_DIR "/vistrel-cli");
const QString kSim = QStringLiteral(VISTREL_BINARY_DIR "/vistrel-sim");

struct CliRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string err;
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> prefixed(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    }
    return out;
  }
};

CliRun runCli(const QStringList& args, int timeoutMs = 40000) {
  Child c(kCli, args);
  CliRun r;
  EXPECT_TRUE(c.finish(timeoutMs)) << "vistrel-cli " << args.join(' ').toStdString() << " did not end";
  r.exitCode = c.exitCode();
  r.lines = splitLines(c.out());
  r.err = c.err();
  return r;
}

std::string readFile(const std::string& path) { return test::readFileBytes(path); }

// A simulated unit on a pseudo-terminal that dumps its configuration image after every write.
struct SimUnit {
  SimUnit(const TempDir& dir, const QStringList& extra) : link(dir.file("unit")), dump(dir.file("image.txt")) {
    QStringList args{"--pty", "--link",        QString::fromStdString(link), "--seed", "7", "--exit-after",
                     "120",   "--config-dump", QString::fromStdString(dump)};
    args << extra;
    child = std::make_unique<Child>(kSim, args);
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::is_symlink(link) && std::filesystem::exists(dump); }, 5000))
        << "the simulator did not start";
  }
  std::string link;
  std::string dump;
  std::unique_ptr<Child> child;
};

// "KEY: before -> after" for every line of two image dumps that differs.
std::set<std::string> imageChanges(const std::string& before, const std::string& after) {
  const auto a = splitLines(before), b = splitLines(after);
  std::set<std::string> changes;
  EXPECT_EQ(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] == b[i]) continue;
    const size_t eq = a[i].find('=');
    changes.insert(a[i].substr(0, eq) + ": " + a[i].substr(eq + 1) + " -> " + b[i].substr(eq + 1));
  }
  return changes;
}

// The round trip for each group of the model segment table, below and above firmware 3.32 and
// 3.55, with the simulator's usual accessories for the model. The forced changes are what the
// configuration rules make of a value the form does not carry:
//  * outside service mode the shock-level box is hidden: the second bytes of ACLV and ACTM are
//    written 0 (the simulator's units have shock level 5 set);
//  * models without the accelerometer group (C, and every letter the model table does not list)
//    write the accident bytes of ACLV/ACTM and TSSH as 0;
//  * below 3.32 the counter has no RPM conversion: mask bit 1.7 of GAFR/GTFR/RCSM becomes bit 1.0;
//  * event-flag pairs of active inputs get bit 0 (the simulator's defaults already have it).
struct RoundTrip {
  const char* name;
  const char* model;
  const char* firmware;
  QStringList extra;
  std::set<std::string> forced;
};

const std::set<std::string> kShockCleared = {"ACLV: '2B05' -> '2B00'", "ACTM: '0301' -> '0300'"};
const std::set<std::string> kAccelerometerCleared = {"ACLV: '2B05' -> '0000'", "ACTM: '0301' -> '0000'",
                                                     "TSSH: 2 -> 0"};

std::vector<RoundTrip> roundTrips() {
  return {
      {"A (AU R4 LI CA AC CN), 3.55", "A", "3.55", {}, kShockCleared},
      {"A in service mode keeps the shock level", "A", "3.55", {}, {}},
      {"B (AU R4 QC LI AC CN), 3.40", "B", "3.40", {}, kShockCleared},
      {"C (AU LI AC CN), 3.31", "C", "3.31", {}, kAccelerometerCleared},
      {"J (AU LI AC CN), 3.55", "J", "3.55", {}, kAccelerometerCleared},
      {"E (AU R4 LI CA AC CN) without the accelerometer group", "E", "3.55", {}, kAccelerometerCleared},
      {"C with IN-1's event flags missing bit 0",
       "C",
       "3.55",
       {"--config", "DSW1=0,DPW1=10"},
       {"ACLV: '2B05' -> '0000'", "ACTM: '0301' -> '0000'", "TSSH: 2 -> 0", "DSW1: 0 -> 1", "DPW1: 10 -> 11"}},
      {"G (AU LI CA AC CN), 3.32", "G", "3.32", {}, kShockCleared},
      {"S (AU AC CN), 3.55", "S", "3.55", {}, kShockCleared},
      {"K (no segments), 3.55", "K", "3.55", {}, {}},
      {"older unit 0, 3.55", "0", "3.55", {}, {}},
      {"F with the counter, 3.56", "F", "3.56", {"--accessories", "can,key,counter,eco"}, kShockCleared},
      {"F with the counter below 3.32",
       "F",
       "3.31",
       {"--accessories", "can,key,counter,eco"},
       {"ACLV: '2B05' -> '2B00'", "ACTM: '0301' -> '0300'", "GAFR: '06800000' -> '06010000'",
        "GTFR: '06800000' -> '06010000'", "RCSM: '06800000' -> '06010000'"}},
  };
}

TEST(ConfigCli, WritingTheProfileReadChangesOnlyWhatTheRulesForce) {
  for (const RoundTrip& c : roundTrips()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    QStringList simArgs{"--model", c.model, "--firmware", c.firmware};
    simArgs << c.extra;
    SimUnit sim(dir, simArgs);
    const std::string before = readFile(sim.dump);
    ASSERT_FALSE(before.empty());
    const bool service = std::string(c.name).find("service") != std::string::npos;
    QStringList common;
    if (service) common << "+MVRQTZLKHWNEXDPAY";

    const std::string profile = dir.file("profile.txt");
    CliRun read =
        runCli(QStringList{"config", "read", QString::fromStdString(sim.link), "-o", QString::fromStdString(profile)} +
               common);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.has("STATUS  Status: odczyt...."));
    EXPECT_TRUE(read.has("STATUS  Status: Odczyt OK"));
    EXPECT_TRUE(read.has("TXT ----------------  ODCZYTANO KONFIGURACJE -----------------------"));
    EXPECT_TRUE(read.has("SAVED " + profile));

    CliRun write = runCli(
        QStringList{"config", "write", QString::fromStdString(sim.link), QString::fromStdString(profile), "--yes"} +
        common);
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.prefixed("DIFF "), std::vector<std::string>{"none"});
    EXPECT_TRUE(write.has("ASK Uwaga! Nowa konifguracja zostanie wyslana. Potwierdzasz operacje ?") ||
                write.has("ASK Uwaga! Nowa konifguracja zostanie wyslana. Potwierdzasz operacje ?  Jesli instalujesz "
                          "nowy nadajnik pamietaj o wyzerowaniu w nim calkowitego zużycia paliwa."));
    EXPECT_TRUE(write.has("STATUS  Status: Zapis OK"));
    EXPECT_TRUE(write.has("TXT ----------------  ZAPISANO KONFIGURACJE -----------------------"));
    // The simulator rewrites its dump before it confirms the write.
    EXPECT_EQ(imageChanges(before, readFile(sim.dump)), c.forced);
  }
}

uint16_t freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::Any, 0);
  return probe.serverPort();
}

TEST(ConfigCli, ReadsAndWritesAUnitThatDialsIn) {
  TempDir dir;
  const uint16_t port = freePort();
  ASSERT_NE(port, 0);
  const std::string profile = dir.file("remote.txt"), dump = dir.file("image.txt");
  Child read(kCli, {"config", "read", QString::number(port), "-o", QString::fromStdString(profile)});
  Child sim(kSim, {"--dial", QString("127.0.0.1:%1").arg(port), "--seed", "6", "--exit-after", "90", "--model", "G",
                   "--config-dump", QString::fromStdString(dump)});
  ASSERT_TRUE(read.finish(40000));
  ASSERT_EQ(read.exitCode(), 0) << read.err();
  const std::string before = readFile(dump);
  // The unit dials in again when the first connection ends.
  CliRun write = runCli({"config", "write", QString::number(port), QString::fromStdString(profile), "--yes"});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  EXPECT_TRUE(write.has("STATUS  Status: Zapis OK"));
  EXPECT_EQ(imageChanges(before, readFile(dump)), kShockCleared);
}

TEST(ConfigCli, RefusalBadProfilesAndUsage) {
  TempDir dir;
  {
    SimUnit refusing(dir, {"--refuse"});
    CliRun r = runCli(
        {"config", "read", QString::fromStdString(refusing.link), "-o", QString::fromStdString(dir.file("x.txt"))});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(r.has("STATUS  Status: Odmowa dostepu"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
  }
  // A damaged profile is refused before anything is connected.
  std::ofstream(dir.file("bad.txt")) << ";Vistrel konfiguracja\nTSW1=1\n";
  CliRun bad = runCli({"config", "write", "/nonexistent/port", QString::fromStdString(dir.file("bad.txt")), "--yes"});
  EXPECT_EQ(bad.exitCode, 3);
  EXPECT_NE(bad.err.find("checksum line is missing"), std::string::npos) << bad.err;
  EXPECT_EQ(runCli({"config", "summary", QString::fromStdString(dir.file("missing.txt"))}).exitCode, 3);
  EXPECT_EQ(runCli({"config", "diff", QString::fromStdString(dir.file("bad.txt")),
                    QString::fromStdString(dir.file("bad.txt"))})
                .exitCode,
            3);
  EXPECT_EQ(runCli({"config"}).exitCode, 1);
  EXPECT_EQ(runCli({"config", "read"}).exitCode, 1);
  EXPECT_EQ(runCli({"config", "erase", "x"}).exitCode, 1);
  EXPECT_EQ(runCli({"config", "read", "x", "--yes"}).exitCode, 1);
  CliRun noUnit = runCli({"config", "read", "/nonexistent/port"});
  EXPECT_EQ(noUnit.exitCode, 2);
}

TEST(ConfigCli, ValuesWithoutAPlaceStillSaveTheProfile) {
  TempDir dir;
  // Output action 50 has no position in the output lists.
  SimUnit sim(dir, {"--model", "C", "--config", "OAW1=50,TSW2=3"});
  const std::string profile = dir.file("p.txt");
  CliRun read = runCli({"config", "read", QString::fromStdString(sim.link), "-o", QString::fromStdString(profile)});
  EXPECT_EQ(read.exitCode, 5) << read.err;
  EXPECT_TRUE(read.has("STATUS  Status: Blad danych odczytu"));
  EXPECT_TRUE(read.has("STATUS  Status: Odczyt OK"));
  ASSERT_TRUE(std::filesystem::exists(profile));
  // Such a profile is not written to a unit: the value would be lost.
  const std::string before = readFile(sim.dump);
  CliRun write =
      runCli({"config", "write", QString::fromStdString(sim.link), QString::fromStdString(profile), "--yes"});
  EXPECT_EQ(write.exitCode, 3) << write.err;
  EXPECT_EQ(readFile(sim.dump), before);
  // The summary of the saved profile is built through the same populate, and says so.
  CliRun summary = runCli({"config", "summary", QString::fromStdString(profile)});
  EXPECT_EQ(summary.exitCode, 5);
  ASSERT_FALSE(summary.lines.empty());
  EXPECT_EQ(summary.lines[0].rfind(" *  IN1: Type=GDY UZBROJONY", 0), 0u) << summary.lines[0];
  EXPECT_TRUE(summary.has(" *  IN2: Type=W ZAPŁONIE, inv=NIE,  Filtr 125ms(A/P)= x4/ x8"));
}

TEST(ConfigCli, DiffAndSummaryOfSavedProfiles) {
  TempDir dir;
  const std::string a = dir.file("a.txt"), b = dir.file("b.txt");
  {
    SimUnit sim(dir, {"--model", "C", "--firmware", "3.55"});
    ASSERT_EQ(runCli({"config", "read", QString::fromStdString(sim.link), "-o", QString::fromStdString(a)}).exitCode,
              0);
  }
  TempDir dir2;
  SimUnit sim(dir2, {"--model", "C", "--firmware", "3.55", "--config", "TSW3=2,IFW3=5"});
  ASSERT_EQ(runCli({"config", "read", QString::fromStdString(sim.link), "-o", QString::fromStdString(b)}).exitCode, 0);
  // Without --yes and without a terminal to ask on, the write is not confirmed: nothing is sent.
  const std::string image = readFile(sim.dump);
  CliRun unconfirmed = runCli({"config", "write", QString::fromStdString(sim.link), QString::fromStdString(a)});
  EXPECT_EQ(unconfirmed.exitCode, 1) << unconfirmed.err;
  EXPECT_TRUE(unconfirmed.has("ANSWER Cancel"));
  EXPECT_EQ(unconfirmed.prefixed("DIFF "), (std::vector<std::string>{"TSW3: 2 -> 0", "IFW3: 5 -> 4"}));
  EXPECT_FALSE(unconfirmed.has("STATUS  Status: zapis...."));
  EXPECT_EQ(readFile(sim.dump), image);
  CliRun diff = runCli({"config", "diff", QString::fromStdString(a), QString::fromStdString(b)});
  EXPECT_EQ(diff.exitCode, 0);
  EXPECT_EQ(diff.prefixed("DIFF "), (std::vector<std::string>{"TSW3: 0 -> 2", "IFW3: 4 -> 5"}));
  CliRun summary = runCli({"config", "summary", QString::fromStdString(b)});
  EXPECT_EQ(summary.exitCode, 0) << summary.err;
  EXPECT_TRUE(summary.has(" *  IN3: Type=24H, inv=NIE,  Filtr 125ms= x5"));
  EXPECT_TRUE(summary.has(" *  Expander wylaczony"));
}

}  // namespace
}  // namespace vistrel
