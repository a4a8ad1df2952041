// Making a report end to end in the core: the checks before it, cancel writing nothing, the four
// files with a verifiable report and a decodable screenshot, reports in the same second, the mail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "link/console.h"
#include "report/report_controls.h"
#include "report/report_fixture.h"
#include "report/report_generator.h"
#include "report/report_verify.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using namespace report_controls;
using test::TempDir;

// The window: fills the fields the way an installer would and presses a button.
struct FakeWindow : ReportWindow {
  // SetUp points this at the generator's own form; it is left null only where Cancel returns
  // before it is used.
  ReportForm* form = nullptr;
  Choice choice = Choice::Save;
  int shown = 0;
  std::string link;
  std::vector<std::string> attachments;
  RgbImage grabMainWindow() override {
    // The stride of 360 is 120 pixels times 3 bytes with no padding, so 360*80 bytes cover the
    // whole image; the decoded JPEG must come back as 120x80.
    RgbImage image{120, 80, 360, {}};
    image.pixels.assign(360u * 80u, 0x80);
    return image;
  }
  // This plays the installer: Cancel returns before the form is touched; any other choice fills
  // the required fields and expects the save check to pass.
  Choice showReportWindow(const RgbImage& screenshot) override {
    ++shown;
    EXPECT_TRUE(screenshot.valid());
    if (choice == Choice::Cancel) return choice;
    Board& b = form->board();
    const VehicleDetails v = test::sampleVehicle();
    for (auto [name, text] : {std::pair{kMake, v.make},
                              {kModel, v.model},
                              {kVin, v.vin},
                              {kYear, v.year},
                              {kCapacity, v.tankCapacity},
                              {kMileage, v.mileage},
                              {kFuelLevel, v.fuelLevel},
                              {kCanPlace, v.canPlace}}) {
      // Only setText is used, with no fieldChanged, and the save still passes, so the save check
      // reads the board itself.
      b.setText(b.handle(name), text);
    }
    // Engine 0 is why the written report says "Silnik: benzynowy" rather than the sample vehicle's
    // engine.
    b.edit(kEngine).position = 0;
    EXPECT_EQ(form->saveClicked(), "");
    return choice;
  }
  // The link and attachments are recorded instead of being opened.
  void openMailLink(const std::string& l, const std::vector<std::string>& a) override {
    link = l;
    attachments = a;
  }
};

using test::FakeConfig;
using test::FakeSources;

struct GeneratorFixture : ::testing::Test {
  TempDir work;
  Board main{mainCatalogue()};
  Board reportBoard{reportCatalogue()};
  FakeSources sources;
  FakeConfig config;
  RecordingMessageSink messages;
  FakeClock clock;
  FakeWindow window;
  // Members initialise in declaration order, so everything the generator points at exists before
  // it is built.
  ReportGenerator generator{reportBoard, ReportGeneratorDeps{&main, &sources, &config, &messages, &clock}};

  void SetUp() override {
    test::fillMainBoard(main);
    sources.dir = work.path();
    config.text = " *  IN1: Type=24H, inv=TAK,  Filtr 125ms= x8\r\n";
    // The report's file-name stamp comes from this clock, so every run and each report in one
    // second get the same four names.
    clock.unix = 1797106023;  // 2026-12-12 20:07:03 UTC
    // The window needs the form before any Save choice, because it fills that form's board.
    window.form = &generator.form();
    generator.setWindow(&window);
    generator.setReportDesk("raporty@vistrel.example");
    // The SystLog file later holds this line followed by CR LF and a lone CR.
    sources.consoles.ConsoleOut("zdarzenie 1", kConsoleSystem);
    sources.consoles.ConsoleOut("GPS:OK", kConsoleTexts);
  }
  std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overload makes a missing directory give an empty list instead of throwing,
    // which the cancel test relies on.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    // Sorting makes the comparison independent of the order the directory lists its entries in.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(GeneratorFixture, WithoutASummaryTheConfigurationReadStartsInstead) {
  config.text.clear();
  // With no summary the generator stops before the unit check and the window: no message is shown
  // and no file is written.
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::ConfigReadStarted);
  EXPECT_EQ(config.reads, 1);
  EXPECT_EQ(window.shown, 0);
  EXPECT_TRUE(messages.requests.empty());
  EXPECT_TRUE(filesIn(work.path()).empty());
}

TEST_F(GeneratorFixture, WithoutAnActiveUnitItSaysSo) {
  struct Case {
    bool identified, alive;
    char demo;
    bool refused;
  };
  // A unit is refused when it is unidentified or its link is down, unless a demo code is set; an
  // identified, live unit passes.
  for (const Case& c : {Case{false, true, 0, true}, Case{true, false, 0, true}, Case{false, false, 'A', false},
                        Case{true, true, 0, false}}) {
    sources.identity = c.identified ? test::sampleContext().identityText : "";
    sources.alive = c.alive;
    sources.demo = c.demo;
    messages.requests.clear();
    // With Cancel, a case that passes the checks ends at the window, writes nothing, and returns
    // Cancelled rather than NoUnit.
    window.choice = ReportWindow::Choice::Cancel;
    const ReportOutcome outcome = generator.BitBtn1Click();
    EXPECT_EQ(outcome == ReportOutcome::NoUnit, c.refused);
    if (c.refused) {
      ASSERT_EQ(messages.requests.size(), 1u);
      EXPECT_EQ(messages.requests[0].text, "Brak aktywnego urzadzenia");
      EXPECT_EQ(messages.requests[0].caption, "Błąd zapisu raportu");
      EXPECT_EQ(messages.requests[0].icon, MessageIcon::Warning);
    }
  }
}

TEST_F(GeneratorFixture, CancelWritesNothingNotEvenTheScreenshot) {
  window.choice = ReportWindow::Choice::Cancel;
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::Cancelled);
  EXPECT_EQ(window.shown, 1);
  // The screenshot was grabbed for the window (the fake checks it is valid), but Cancel writes
  // nothing, and the directory may not even exist.
  EXPECT_TRUE(filesIn(generator.paths().directory).empty());
  EXPECT_TRUE(messages.requests.empty());
}

TEST_F(GeneratorFixture, SaveWritesTheFourFilesUnderThePerUnitDirectory) {
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::Written);
  const std::string dir = work.path() + "/GPS_123456";
  EXPECT_EQ(filesIn(dir),
            (std::vector<std::string>{"GPS123456_20261212_200703.SystLog.log", "GPS123456_20261212_200703.TextLog.log",
                                      "GPS123456_20261212_200703.raport.jpg", "GPS123456_20261212_200703.raport.txt"}));
  const std::string report = test::readFileBytes(dir + "/GPS123456_20261212_200703.raport.txt");
  // The CRC the writer stored in the report must match its content.
  EXPECT_EQ(verifyChecksumFile(report).status, ChecksumVerdict::Status::Match);
  // Each entry's LF becomes CR LF in the file, so the screenshot line is followed by an empty CR
  // LF line.
  EXPECT_NE(report.find(";Plik: " + dir + "/GPS123456_20261212_200703.raport.jpg\r\n\r\n"), std::string::npos);
  EXPECT_NE(report.find("; Silnik: benzynowy\r\n"), std::string::npos);
  // Only the first line of the multi-line CAN place follows its label.
  EXPECT_NE(report.find("; Miejsce CAN: Z\xB3\xB9"
                        "cze OBD\r\n"),
            std::string::npos);
  EXPECT_EQ(test::readFileBytes(dir + "/GPS123456_20261212_200703.SystLog.log"), "zdarzenie 1\r\n\r");
  // Decoding checks that the file is a real JPEG of the grabbed size, not just that it exists.
  const RgbImage jpeg = decodeJpeg([&] {
    const std::string b = test::readFileBytes(dir + "/GPS123456_20261212_200703.raport.jpg");
    return std::vector<uint8_t>(b.begin(), b.end());
  }());
  EXPECT_EQ(jpeg.width, 120);
  EXPECT_EQ(jpeg.height, 80);
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Raport zapisany");
  EXPECT_EQ(messages.requests[0].caption, "Zapis Ok");
  EXPECT_EQ(messages.requests[0].icon, MessageIcon::Information);
  // A plain Save never opens the mail link.
  EXPECT_TRUE(window.link.empty());
}

TEST_F(GeneratorFixture, UntickedScreenshotBoxWritesNoPicture) {
  // The text report is still written when the box is unticked, and only the picture is skipped.
  generator.form().setSaveScreenshot(false);
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::Written);
  EXPECT_FALSE(std::filesystem::exists(generator.paths().screenshot));
  EXPECT_TRUE(std::filesystem::exists(generator.paths().text));
}

TEST_F(GeneratorFixture, TwoReportsInOneSecondOverwriteTheSameFourFiles) {
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::Written);
  const ReportPaths first = generator.paths();
  sources.consoles.ConsoleOut("zdarzenie 2", kConsoleSystem);
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::Written);
  // The same clock second gives the same names, so the second report replaces the first and no
  // fifth file appears.
  EXPECT_EQ(generator.paths().text, first.text);
  EXPECT_EQ(filesIn(first.directory).size(), 4u);
  // The system log holds both console lines, so the console is not emptied by the first report.
  EXPECT_EQ(test::readFileBytes(first.systemLog), "zdarzenie 1\r\nzdarzenie 2\r\n\r");
}

TEST_F(GeneratorFixture, SaveAndMailOpensTheLinkWithTheReportAttached) {
  window.choice = ReportWindow::Choice::SaveAndMail;
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::Written);
  // rfind at position 0 tests a prefix: the desk, the encoded subject and the start of the encoded
  // body, ";Plik: ".
  EXPECT_EQ(window.link.rfind("mailto:raporty@vistrel.example?subject=SN:%20123456%20-%20Raport%20z%20%20instalacji"
                              "%20pojazdu%20QT-600:3.55:486001002003:123456&body=%3BPlik%3A%20",
                              0),
            0u)
      << window.link;
  // The text report comes first and the screenshot second.
  EXPECT_EQ(window.attachments, (std::vector<std::string>{generator.paths().text, generator.paths().screenshot}));
}

TEST_F(GeneratorFixture, UnwritableReportSaysSoAndWritesNoLogs) {
  // A plain file takes the place of the work directory, so creating the per-unit directory under
  // it fails.
  const std::string blocker = work.file("plik");
  { std::ofstream(blocker) << "x"; }
  sources.dir = blocker;  // the per-unit directory cannot be made under a file
  EXPECT_EQ(generator.BitBtn1Click(), ReportOutcome::WriteFailed);
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Bląd zapisu raportu");
  EXPECT_EQ(messages.requests[0].caption, "Błąd zapisu raportu");
  // When the report cannot be written, the log files are not attempted either.
  EXPECT_FALSE(std::filesystem::exists(generator.paths().systemLog));
}

}  // namespace
}  // namespace vistrel
