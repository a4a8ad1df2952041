// End to end: the built vistrel-cli checks the closing checksum line of reports written by the
// program and of calibration files, says which were edited, and exits 0 only when all match.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <fstream>

#include "common/text_file.h"
#include "report/report_file.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::TempDir;

// Only stdout is kept, because the verifier writes its per-file verdicts there.
struct CliRun {
  int exitCode = -1;
  std::string out;
};

// Runs "vistrel-cli verify" followed by the files. A failed start or a timeout counts as one test
// failure and leaves exitCode at -1.
CliRun runVerify(const QStringList& files) {
  QProcess p;
  p.start(QStringLiteral(VISTREL_BINARY_DIR "/vistrel-cli"), QStringList{"verify"} + files);
  CliRun r;
  // If the start fails, waitForFinished is skipped by the short-circuit and the kill goes to a
  // process that never ran.
  if (!p.waitForStarted(5000) || !p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(1000);
    ADD_FAILURE() << "vistrel-cli verify did not run";
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  return r;
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the tool reads it.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A report as the program writes it (a short one: the verifier needs every label in place).
ReportEntries sampleReport() {
  // Values are left blank. The verifier relies on the labels and the order, and the vehicle
  // entries built from v are appended after the device part.
  ReportEntries e{";Plik: a.raport.txt\n",
                  ";Plik: a.raport.jpg\n\n",
                  ";GPS Vistrel\n\n",
                  "; ",
                  "; OPER=pc\n",
                  reportSeparator(),
                  ";Raport z instalacji dla urzadzenia:\n",
                  "QT-600:3.55\n",
                  "; Data: 2026-12-12   20:07:03\n",
                  "; SN=123456\n",
                  reportSeparator(),
                  "ZAPLON:ON, UZBROJENIE:OFF\n",
                  "WEJSCIA:IN1=0V IN2=0V IN3=0V IN4=0V\n",
                  "LICZNIK=",
                  "",
                  "\n",
                  "WYJSCIE:Zwarte\n",
                  "AIN1=, AIN2=\n",
                  "SONDY R485=, 1:,2:\n",
                  "EXPANDER=, 1:,2:\n",
                  "MODEM:, Csq=, Gprs=\n",
                  "AKUMULATOR: , Podtrzymanie wewnetrzne:\n",
                  "UTC=  ,     (lokalny=x)\n",
                  "GPS: stan=, power=, sat=, hdop=, UTC diff=\n",
                  "\n",
                  "\nCAN=, type= (00000000)",
                  "CAN: przebieg=, calkowite zuzycie paliwa=, poziom paliwa=\n",
                  "\n",
                  "IBUTTON: NIE\n",
                  "TEMP=\n",
                  "CPU Vcc=\n",
                  "CZAS od resetu=\n",
                  "LOGER: Kolejka zdarzen:=\n",
                  "INDEKSY: -\n",
                  reportSeparator(),
                  " *  IN1: Type=24H\n"};
  // The mileage "1000" here produces the "; Przebieg: 1000" text that the edit test finds and
  // changes later.
  VehicleDetails v{"Fiat", "Ducato", "VIN1", "2019", "benzynowy", "90", "1000", "50", false, "", "żółty"};
  for (std::string& x : BuildVehicleEntries(v)) e.push_back(std::move(x));
  return e;
}

TEST(VerifyCli, ReportsAndCalibrationFilesMatchUntilEdited) {
  TempDir dir;
  const std::string report = dir.file("GPS123456_20261212_200703.raport.txt");
  // WriteReportFile ends the file with the checksum line that verify reads back.
  ASSERT_EQ(WriteReportFile(report, sampleReport()), kReportWritten);
  const std::string calibration = dir.file("GPS123456_20160705_143012.kalib.txt");
  // The stored checksum line is part of these fixed bytes. Any change to the lines above it makes
  // the file report a mismatch instead of OK.
  writeBytes(calibration, toTextMode(";SN=123456\n;POMIARY: INDEKS,PALIWO\n01,0,1.00, , , \n02,10,2.00, , , \n"
                                     ";>Suma kontrolna =0000C118\n"));

  CliRun r = runVerify({QString::fromStdString(report), QString::fromStdString(calibration)});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(report + ": OK"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(calibration + ": OK"), std::string::npos) << r.out;

  // The mileage edited by hand.
  std::string bytes = test::readFileBytes(report);
  // 16 is the length of "; Przebieg: 1000". The replacement has the same length, so only the value
  // differs and the stored checksum no longer matches.
  bytes.replace(bytes.find("; Przebieg: 1000"), 16, "; Przebieg: 9000");
  const std::string edited = dir.file("edited.raport.txt");
  writeBytes(edited, bytes);
  // The untouched report is passed in the same run. One mismatch makes the exit code 1, but the
  // good file is still listed as OK.
  r = runVerify({QString::fromStdString(report), QString::fromStdString(edited)});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find(report + ": OK"), std::string::npos) << r.out;
  // Only the start of the stored value is checked. "(report)" names the kind of file the tool
  // recognised.
  EXPECT_NE(r.out.find(edited + ": MISMATCH (report): stored 0000"), std::string::npos) << r.out;
}

TEST(VerifyCli, UnreadableOrForeignFilesFailAndNoArgumentsIsAUsageError) {
  TempDir dir;
  writeBytes(dir.file("notes.txt"), "just text\r\n");
  CliRun r =
      runVerify({QString::fromStdString(dir.file("notes.txt")), QString::fromStdString(dir.file("missing.txt"))});
  // A file without a checksum line and a file that does not exist both count as failures, giving
  // exit 1.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("notes.txt: no checksum line at the end"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("missing.txt: no such file"), std::string::npos) << r.out;
  // No file arguments at all is a usage error, with its own code 2 rather than 1.
  EXPECT_EQ(runVerify({}).exitCode, 2);
}

}  // namespace
}  // namespace vistrel
