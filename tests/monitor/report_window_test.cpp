// The report window (TRaportForm) offscreen: where it opens, the e-mail button per variant, the
// preview, the required fields' colours and limits, the check on save with the focus on the first
// empty field, the saved files with the screenshot at the main window's size; and end to end
// against vistrel-sim: F5 before a configuration read starts the read, F5 after it saves a report.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "monitor/monitor_fixture.h"
#include "report/report_controls.h"
#include "report/report_fixture.h"
#include "report/report_verify.h"
#include "report/ui/traport_form.h"
#include "session/report_session.h"

namespace vistrel {
namespace {

using namespace report_controls;
using test::MonitorWindow;

// Copies the file's bytes into a byte vector, the form that decodeJpeg takes below.
std::vector<uint8_t> fileBytes(const std::string& path) {
  const std::string b = test::readFileBytes(path);
  return std::vector<uint8_t>(b.begin(), b.end());
}

class ReportWindowTest : public ::testing::Test {
 protected:
  // Each test starts with a filled main board and a shown, sized and placed main window, because
  // the report window is placed against it and the screenshot is taken at its size.
  void SetUp() override {
    test::fillMainBoard(main);
    mainWindow.resize(640, 400);
    mainWindow.move(100, 80);
    mainWindow.show();
    sources.dir = work.path();
    // Gives the generator a configuration summary to put in the report. With none, the end-to-end
    // test below shows F5 starting a configuration read instead of opening the window.
    config.text = " *  IN1: Type=24H\r\n";
    clock.unix = 1797106023;
    // The window gets the main window as its parent. TearDown deletes it before the members are
    // destroyed.
    window = new TRaportForm(generator, &mainWindow);
    // Records the mailto link instead of handing it on, so the e-mail button can be checked
    // without a mail client.
    window->mailOpener = [this](const std::string& link, const std::vector<std::string>&) { mailLink = link; };
  }
  void TearDown() override { delete window; }

  // Runs a report; `inside` acts in the open window (the modal loop runs meanwhile).
  ReportOutcome report(const std::function<void()>& inside) {
    // A zero-delay timer fires only once BitBtn1Click has entered the window's modal loop. The
    // actions therefore run in the open window. The reject closes the window when `inside` did
    // not, so the loop always ends and the outcome is Cancelled.
    QTimer::singleShot(0, window, [this, inside] {
      inside();
      if (window->isVisible()) window->reject();
    });
    return generator.BitBtn1Click();
  }
  template <class W = QWidget>
  W* widget(const char* name) {
    return window->findChild<W*>(QString::fromLatin1(name));
  }
  QColor base(const char* name) { return widget(name)->palette().color(QPalette::Base); }
  // Fills every required field. The CAN place is filled only when asked, since it is required only
  // when the CAN panel is shown (see the tests with sources.can set).
  void fill(bool canPlace) {
    QTest::keyClicks(widget(kMake), "Fiat");
    QTest::keyClicks(widget(kModel), "Ducato");
    QTest::keyClicks(widget(kVin), "ZFA25000001234567");
    QTest::keyClicks(widget(kYear), "2019");
    // Engine entry 1 is the one the saved text later shows as "; Silnik: wysoko".
    widget<QComboBox>(kEngine)->setCurrentIndex(1);
    QTest::keyClicks(widget(kCapacity), "90");
    QTest::keyClicks(widget(kMileage), "120000");
    QTest::keyClicks(widget(kFuelLevel), "50");
    if (canPlace) QTest::keyClicks(widget(kCanPlace), "OBD pin 6/14");
  }

  test::TempDir work;
  QWidget mainWindow;
  Board main{mainCatalogue()};
  Board reportBoard{reportCatalogue()};
  test::FakeSources sources;
  test::FakeConfig config;
  RecordingMessageSink messages;
  FakeClock clock;
  // Members are initialised in declaration order, so the generator must stay below the boards,
  // sources, config, message sink and clock whose addresses it takes.
  ReportGenerator generator{reportBoard, ReportGeneratorDeps{&main, &sources, &config, &messages, &clock}};
  TRaportForm* window = nullptr;
  std::string mailLink;
};

TEST_F(ReportWindowTest, OpensBesideTheMainWindowWithTheMailButtonForVariantAOnly) {
  for (char letter : {'A', 'B'}) {
    sources.letter = letter;
    // Starts at the opposite of the expected value, so the check fails if the lambda never ran in
    // the open window.
    bool mailEnabled = !(letter == 'A');
    QPoint pos;
    QString title;
    EXPECT_EQ(report([&] {
                mailEnabled = widget(kSaveMail)->isEnabled();
                pos = window->pos();
                title = window->windowTitle();
              }),
              ReportOutcome::Cancelled);
    EXPECT_EQ(mailEnabled, letter == 'A') << letter;
    // The window opens 30 pixels right of and below the main window's frame corner. For the main
    // window moved to (100, 80), that is its frame's top-left plus (30, 30).
    EXPECT_EQ(pos, mainWindow.frameGeometry().topLeft() + QPoint(30, 30));
    EXPECT_EQ(title, "Raport instalacji");
  }
  // A cancelled report must leave the report directory without files.
  EXPECT_TRUE(std::filesystem::is_empty(generator.paths().directory));
}

TEST_F(ReportWindowTest, PreviewIsStretchedAndAClickShowsTheActualSize) {
  QSize stretched, actual, again;
  // The first click shows the preview at full size and the second brings back the stretched size,
  // so the size must return to the first value.
  report([&] {
    auto* preview = widget<QLabel>(kPreview);
    stretched = preview->pixmap().size();
    QTest::mouseClick(preview, Qt::LeftButton);
    actual = preview->pixmap().size();
    QTest::mouseClick(preview, Qt::LeftButton);
    again = preview->pixmap().size();
  });
  EXPECT_EQ(stretched, QSize(317, 213));
  // The full-size preview is the screenshot of the main window, so its size equals the main
  // window's 640×400.
  EXPECT_EQ(actual, mainWindow.size());
  EXPECT_EQ(again, QSize(317, 213));
}

TEST_F(ReportWindowTest, RequiredFieldsAreRedUntilFilledAndTheLimitsHold) {
  QColor emptyColour, filledColour;
  QString hint, year, level;
  bool canShown = true;
  // With this CAN value the CAN panel stays hidden, as the last check confirms.
  sources.can = '1';
  report([&] {
    emptyColour = base(kMake);
    hint = widget(kMake)->toolTip();
    QTest::keyClicks(widget(kMake), "Fiat");
    filledColour = base(kMake);
    // Five digits are typed but only four are kept, giving "2019".
    QTest::keyClicks(widget(kYear), "20195");
    year = widget<QLineEdit>(kYear)->text();
    // "1000" is typed but the trailing zero is refused, leaving "100".
    QTest::keyClicks(widget(kFuelLevel), "1000");
    level = widget<QLineEdit>(kFuelLevel)->text();
    canShown = !widget(kCanPanel)->isHidden();
  });
  EXPECT_EQ(emptyColour, QColor(0xFF, 0x4F, 0x4F));
  EXPECT_EQ(hint, "Wypelnij pole!");
  EXPECT_EQ(filledColour, QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(year, "2019");
  EXPECT_EQ(level, "100");
  EXPECT_FALSE(canShown);
}

// Only make and model are filled, so the VIN is the first empty required field. The save must
// refuse, show one message and put the focus there.
TEST_F(ReportWindowTest, SaveWithAnEmptyFieldKeepsTheWindowOpenWithTheFocusOnIt) {
  QString focused;
  bool stillOpen = false;
  report([&] {
    QTest::keyClicks(widget(kMake), "Fiat");
    QTest::keyClicks(widget(kModel), "Ducato");
    QTest::mouseClick(widget(kSave), Qt::LeftButton);
    stillOpen = window->isVisible();
    focused = window->focusWidget() ? window->focusWidget()->objectName() : QString();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(focused, kVin);
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Wprowadz pelny opis instalacji");
  // A refused save writes no report text.
  EXPECT_FALSE(std::filesystem::exists(generator.paths().text));
}

TEST_F(ReportWindowTest, FilledFieldsSaveTheFourFilesWithTheScreenshotAtTheWindowsSize) {
  // With this CAN value the CAN place is required and is written to the report text.
  sources.can = '5';
  EXPECT_EQ(report([&] {
              fill(true);
              // The mail button saves and then hands a mailto link to mailOpener.
              QTest::mouseClick(widget(kSaveMail), Qt::LeftButton);
            }),
            ReportOutcome::Written);
  const ReportPaths& p = generator.paths();
  for (const std::string& f : {p.text, p.screenshot, p.systemLog, p.textLog})
    EXPECT_TRUE(std::filesystem::exists(f)) << f;
  // The checksum line written at the end must match the sum recomputed over the entries.
  EXPECT_EQ(verifyChecksumFile(test::readFileBytes(p.text)).status, ChecksumVerdict::Status::Match);
  const std::string text = test::readFileBytes(p.text);
  EXPECT_NE(text.find("; Silnik: wysoko"), std::string::npos);
  // The CAN place line is followed by an empty line.
  EXPECT_NE(text.find("; Miejsce CAN: OBD pin 6/14\r\n\r\n"), std::string::npos);
  // The screenshot is decoded to check that it was taken at the main window's size, not the
  // preview's.
  const RgbImage jpeg = decodeJpeg(fileBytes(p.screenshot));
  EXPECT_EQ(jpeg.width, mainWindow.width());
  EXPECT_EQ(jpeg.height, mainWindow.height());
  EXPECT_EQ(mailLink.rfind("mailto:", 0), 0u);

  // The next report for the same unit starts with the same vehicle; the extra description is new.
  QString make, extra;
  // A second report in the same fixture shows what the first save carried over.
  report([&] {
    make = widget<QLineEdit>(kMake)->text();
    extra = widget<QLineEdit>(kExtra)->text();
  });
  EXPECT_EQ(make, "Fiat");
  EXPECT_EQ(extra, "");
}

TEST_F(ReportWindowTest, EveryControlOfTheCatalogueHasItsWidget) {
  for (const ControlSpec& spec : reportCatalogue().controls) {
    // The catalogue's entry for the window itself has no child widget, so it is skipped.
    if (spec.name == std::string_view(kWindow)) continue;
    EXPECT_NE(widget(std::string(spec.name).c_str()), nullptr) << spec.name;
  }
}

// End to end: the main window against the simulator.
class ReportSimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The serial given to the simulator reappears below in the unit directory "GPS_654321" and in
    // the report's "; SN=654321" line.
    ASSERT_TRUE(sim.start({"--model", "A", "--firmware", "3.55", "--serial", "654321", "--exit-after", "40"}, error))
        << error;
    pty = sim.pty();
  }
  test::TempDir dir;
  test::SimulatorOnPty sim;
  QString pty;
};

TEST_F(ReportSimulatorTest, F5FirstReadsTheConfigurationThenSavesTheReportUnderTheUnitsDirectory) {
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  const std::string workDir = dir.file("praca");
  std::filesystem::create_directory(workDir);
  // Points the link board's log directory at the temporary work directory. The report files then
  // land in its per-unit subdirectory.
  w.session->linkBoard().setText(w.session->linkBoard().handle(link_controls::kLogDir), workDir);
  w.session->connectPort(pty.toStdString());
  auto* report = w.form->reportWindow();
  ASSERT_NE(report, nullptr);
  auto* reportButton = w.widget<QPushButton>(main_controls::kReportButton);
  // Waits up to 8 s for a live link and for the report button to become enabled, since F5 does
  // nothing while the button is disabled.
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return w.session->link().LinkAlive() && reportButton->isEnabled(); }, 8000));

  // No configuration yet: F5 starts the read and no window opens.
  ConfigProtocol& protocol = w.session->config().protocol();
  // The first F5 must find no configuration summary, so that it starts a read.
  ASSERT_TRUE(protocol.ConfigSummary().empty());
  bool opened = false;
  // Queued before F5. If F5 opens the modal window, this runs inside its loop, records that and
  // closes it. Otherwise it runs later, with the window hidden.
  QTimer::singleShot(0, report, [&] {
    opened = report->isVisible();
    if (opened) report->reject();
  });
  QTest::keyClick(w.form.get(), Qt::Key_F5);
  EXPECT_FALSE(opened);
  // The read fills the summary asynchronously, so the test polls for up to 10 s.
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return !protocol.ConfigSummary().empty(); }, 10000))
      << "the configuration read did not complete";

  // Now F5 opens the report window; the filled fields save the four files.
  QTimer::singleShot(0, report, [&] {
    opened = report->isVisible();
    auto field = [&](const char* name) { return report->findChild<QWidget*>(QString::fromLatin1(name)); };
    for (auto [name, text] : {std::pair{kMake, "Iveco"},
                              {kModel, "Daily"},
                              {kVin, "ZCFC35A0005123456"},
                              {kYear, "2020"},
                              {kCapacity, "90"},
                              {kMileage, "45000"},
                              {kFuelLevel, "75"},
                              {kCanPlace, "OBD"}}) {
      // Types each required field, including the CAN place, to get past the save check.
      QTest::keyClicks(field(name), text);
    }
    report->findChild<QComboBox*>(QString::fromLatin1(kEngine))->setCurrentIndex(1);
    QTest::mouseClick(field(kSave), Qt::LeftButton);
    // Closes the window if the save check refused and left it open, so that F5 returns.
    if (report->isVisible()) report->reject();
  });
  QTest::keyClick(w.form.get(), Qt::Key_F5);
  EXPECT_TRUE(opened);

  const std::string unitDir = workDir + "/GPS_654321";
  // The report's four files (the unit's directory holds other files of the program too).
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(unitDir)) {
    const std::string name = e.path().filename().string();
    // Keeps the report's text and screenshot (".raport.") and the two logs ("Log.log"), skipping
    // the program's other files in the directory.
    if (name.find(".raport.") != std::string::npos || name.ends_with("Log.log")) names.push_back(name);
  }
  // All four share one base name, so sorting orders them by suffix. "S" sorts before "T", and both
  // sort before lower-case "r". That gives SystLog, TextLog, raport.jpg and raport.txt.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 4u) << names.front();
  EXPECT_TRUE(names[0].ends_with(".SystLog.log"));
  EXPECT_TRUE(names[1].ends_with(".TextLog.log"));
  EXPECT_TRUE(names[2].ends_with(".raport.jpg"));
  EXPECT_TRUE(names[3].ends_with(".raport.txt"));
  EXPECT_TRUE(names[3].starts_with("GPS654321_"));
  const std::string text = test::readFileBytes(unitDir + "/" + names[3]);
  EXPECT_EQ(verifyChecksumFile(text).status, ChecksumVerdict::Status::Match);
  EXPECT_NE(text.find("; SN=654321\r\n"), std::string::npos);
  // The summary read by the first F5 must be part of the saved text.
  EXPECT_NE(text.find(" *  IN1: "), std::string::npos) << "the configuration summary is in the report";
  const RgbImage jpeg = decodeJpeg(fileBytes(unitDir + "/" + names[2]));
  // The screenshot is taken at the main form's size.
  EXPECT_EQ(jpeg.width, w.form->width());
  EXPECT_EQ(jpeg.height, w.form->height());
  ASSERT_FALSE(w.messages.requests.empty());
  EXPECT_EQ(w.messages.requests.back().text, "Raport zapisany");
}

}  // namespace
}  // namespace vistrel
