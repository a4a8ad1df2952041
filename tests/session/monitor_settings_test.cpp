// The main window's settings file is input from outside: absurd and wrong-typed values are
// ignored or made to fit the screen, and a file that cannot be written is reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "session/monitor_settings.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::TempDir;

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(MonitorSettings, WrongTypedValuesAreIgnoredAndTheDefaultsKept) {
  TempDir dir;
  const std::string path = dir.file("Vistrel.ini");
  writeText(path,
            "[.]\nPanel13.Visible=maybe\nCheckBox2.Checked=0\nCheckBox4.Checked=yes please\nWidth=wide\nHeight=600\n"
            "[TForm1]\nUsbPowerButton.Down=true\nLeft=abc\nWidth=800\nHeight=12x\n");
  const MainSettings m = readMainSettings(path);
  EXPECT_FALSE(m.simpleView);   // "maybe" is no boolean
  EXPECT_FALSE(m.fading);       // "0" is
  EXPECT_FALSE(m.autoAdapter);  // "yes please" is not
  EXPECT_TRUE(m.usbPower);
  // Neither group has a width and a height that are both numbers.
  EXPECT_FALSE(m.geometry.has_value());
}

TEST(MonitorSettings, GeometryWithNumbersIsReadAndAWrongTypedPositionKeepsItsDefault) {
  TempDir dir;
  const std::string path = dir.file("Vistrel.ini");
  writeText(path, "[TForm1]\nLeft=abc\nTop=20\nWidth=99999999\nHeight=99999999\nWindowState=7\n");
  const MainSettings m = readMainSettings(path);
  ASSERT_TRUE(m.geometry.has_value());
  EXPECT_EQ(m.geometry->left, 0);
  EXPECT_EQ(m.geometry->top, 20);
  EXPECT_EQ(m.geometry->width, 99999999);
  EXPECT_EQ(m.geometry->state, 0);
}

TEST(MonitorSettings, FitGeometryKeepsTheWindowOnTheScreen) {
  const ScreenArea screen{0, 0, 1920, 1050};
  struct Case {
    const char* scenario;
    WindowGeometry in, out;
  };
  const Case cases[] = {
      {"sane", {10, 20, 1200, 735, 0}, {10, 20, 1200, 735, 0}},
      {"absurd size", {0, 0, 99999999, 99999999, 0}, {0, 0, 1920, 1050, 0}},
      {"tiny size", {5, 5, 10, 10, 0}, {5, 5, 740, 550, 0}},
      {"off-screen to the right and below", {5000, 4000, 1200, 735, 2}, {720, 315, 1200, 735, 2}},
      {"negative position", {-3000, -2147483647, 1200, 735, 0}, {0, 0, 1200, 735, 0}},
      {"largest position", {2147483647, 2147483647, 1200, 735, 0}, {720, 315, 1200, 735, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitGeometry(c.in, screen, 740, 550), c.out) << c.scenario;
  // A screen smaller than the minimum gets a window of the screen's size.
  EXPECT_EQ(fitGeometry({0, 0, 1200, 735, 0}, ScreenArea{0, 0, 640, 480}, 740, 550),
            (WindowGeometry{0, 0, 640, 480, 0}));
  // No screen known: the geometry stays.
  EXPECT_EQ(fitGeometry({1, 2, 3, 4, 0}, ScreenArea{}, 740, 550), (WindowGeometry{1, 2, 3, 4, 0}));
}

TEST(MonitorSettings, SettingsThatCannotBeWrittenAreReported) {
  TempDir dir;
  MainSettings m;
  m.logDirectory = "/tmp/logs";
  // A place where no file can be made, even by root: below a plain file.
  writeText(dir.file("plain"), "x");
  EXPECT_FALSE(writeMainSettings(dir.file("plain/Vistrel.ini"), m));
  EXPECT_TRUE(writeMainSettings(dir.file("Vistrel.ini"), m));
  if (::geteuid() != 0) {
    const std::string path = dir.file("Vistrel.ini");
    ::chmod(path.c_str(), 0444);
    EXPECT_FALSE(writeMainSettings(path, m));
    ::chmod(path.c_str(), 0644);
  }
  const MessageRequest message = settingsNotSavedMessage("/x/Vistrel.ini");
  EXPECT_NE(message.text.find("/x/Vistrel.ini"), std::string::npos);
  EXPECT_EQ(message.caption, "UWAGA");
}

}  // namespace
}  // namespace vistrel
