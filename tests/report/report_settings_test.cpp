// The report's settings: the report desk's address and "Zapisz zrzut ekranu" are kept in the
// settings file with the main window's settings and reach the report session both ways.
#include <gtest/gtest.h>

#include "session/monitor_session.h"
#include "session/monitor_settings.h"
#include "session/report_session.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

TEST(ReportSettings, DeskAndScreenshotBoxSurviveTheSettingsFile) {
  test::TempDir dir;
  const std::string path = dir.file("Vistrel.ini");
  MainSettings defaults = readMainSettings(path);
  EXPECT_EQ(defaults.reportDesk, kDefaultReportDesk);
  EXPECT_TRUE(defaults.saveScreenshot);

  MainSettings s;
  s.reportDesk = "biuro@firma.example";
  s.saveScreenshot = false;
  ASSERT_TRUE(writeMainSettings(path, s));
  const MainSettings back = readMainSettings(path);
  EXPECT_EQ(back.reportDesk, "biuro@firma.example");
  EXPECT_FALSE(back.saveScreenshot);
}

TEST(ReportSettings, SessionAppliesAndCollectsThem) {
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  MonitorSession session(options);
  EXPECT_EQ(session.report().generator().reportDesk(), kDefaultReportDesk);
  EXPECT_TRUE(session.report().form().saveScreenshot());

  MainSettings s;
  s.reportDesk = "biuro@firma.example";
  s.saveScreenshot = false;
  session.applySettings(s);
  EXPECT_EQ(session.report().generator().reportDesk(), "biuro@firma.example");
  EXPECT_FALSE(session.report().form().saveScreenshot());

  session.report().form().setSaveScreenshot(true);
  const MainSettings collected = session.collectSettings();
  EXPECT_EQ(collected.reportDesk, "biuro@firma.example");
  EXPECT_TRUE(collected.saveScreenshot);
}

// Without a configuration summary the report button only starts the configuration read.
TEST(ReportSettings, ReportButtonWithoutAUnitOrSummaryStartsTheRead) {
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  MonitorSession session(options);
  EXPECT_EQ(session.report().BitBtn1Click(), ReportOutcome::ConfigReadStarted);
}

}  // namespace
}  // namespace vistrel
