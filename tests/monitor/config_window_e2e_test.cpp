// End to end: the configuration window against vistrel-sim over a pseudo-terminal: opened with
// F9, it reads the simulated unit's configuration; a changed mode and filter are written, the
// unit confirms and its configuration image holds the new values; a profile loaded into the window
// shows exactly the keys it changes before the write.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_controls.h"
#include "config/config_preview.h"
#include "config/config_profile.h"
#include "config/config_protocol.h"
#include "config/ui/tustawieniaform.h"
#include "monitor/monitor_fixture.h"
#include "session/main_controls.h"
#include "widgets/framed_label.h"

namespace vistrel {
namespace {

namespace cc = config_controls;
using test::MonitorWindow;

// Reads a whole file as text; if it cannot be opened the result is empty, so the waits on it
// simply keep polling.
std::string readFile(const std::string& path) {
  std::ifstream f(path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class ConfigWindowE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The simulator writes its configuration image to dump, which the tests read to see what
    // reached the unit.
    ASSERT_TRUE(sim.start({"--model", "A", "--firmware", "3.55", "--serial", "654321", "--exit-after", "40",
                           "--config-dump", QString::fromStdString(dump)},
                          error))
        << error;
    pty = sim.pty();
  }

  test::TempDir dir;
  // Members initialise in declaration order, so dir exists before dump takes a path inside it.
  std::string dump = dir.file("image.txt");
  test::SimulatorOnPty sim;
  QString pty;
};

TEST_F(ConfigWindowE2eTest, ReadChangeAndWriteReachTheUnit) {
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  w.session->connectPort(pty.toStdString());
  ASSERT_TRUE(
      MonitorWindow::waitFor([&] { return w.widget<FramedLabel>(main_controls::kSerial)->text() == "654321"; }, 8000));
  auto* window = w.form->configurationWindow();
  ASSERT_NE(window, nullptr);
  auto status = [&] { return window->findChild<QLabel*>(QString::fromLatin1(cc::kStatusLine))->text(); };
  QTest::keyClick(w.form.get(), Qt::Key_F9);
  ASSERT_TRUE(window->isVisible());
  // F9 shows the window and starts a read of the unit's configuration; the status line reports
  // when it is done.
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return status() == " Status: Odczyt OK"; }, 6000)) << status().toStdString();

  auto* mode = window->findChild<QComboBox*>(QString::fromLatin1(cc::kIn1Mode));
  // Toggling between 3 and 4 makes the new mode differ from whatever the unit reported.
  const int newMode = mode->currentIndex() == 3 ? 4 : 3;
  mode->setCurrentIndex(newMode);
  // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
  // is emitted here to reach the window's handler.
  emit mode->activated(newMode);
  auto* filter = window->findChild<QSpinBox*>(QString::fromLatin1(cc::kIn1AlarmFilter));
  const int newFilter = filter->value() == 13 ? 14 : 13;
  filter->setValue(newFilter);

  std::string compared;
  // Replaces the confirmation dialog: keeps the formatted list of pending changes and approves the
  // write.
  window->confirmWrite = [&](const std::vector<PendingChange>& changes, const std::string&) {
    compared = formatPendingChanges(changes);
    return true;
  };
  QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(cc::kWriteButton)), Qt::LeftButton);
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return status() == " Status: Zapis OK"; }, 6000)) << status().toStdString();
  // TSW1 and IFW1 are the keys the changed mode and filter are written under.
  EXPECT_NE(compared.find("(TSW1): "), std::string::npos) << compared;
  EXPECT_NE(compared.find("(IFW1): "), std::string::npos) << compared;

  // The image may be rewritten after the status line changes, so it is polled.
  ASSERT_TRUE(MonitorWindow::waitFor(
      [&] { return readFile(dump).find("TSW1=" + std::to_string(newMode)) != std::string::npos; }, 3000))
      << readFile(dump);
  EXPECT_NE(readFile(dump).find("IFW1=" + std::to_string(newFilter)), std::string::npos) << readFile(dump);
  window->hide();
}

TEST_F(ConfigWindowE2eTest, LoadedProfileShowsExactlyItsChangedKeysAndReachesTheUnit) {
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  w.session->connectPort(pty.toStdString());
  ASSERT_TRUE(
      MonitorWindow::waitFor([&] { return w.widget<FramedLabel>(main_controls::kSerial)->text() == "654321"; }, 8000));
  auto* window = w.form->configurationWindow();
  ASSERT_NE(window, nullptr);
  auto status = [&] { return window->findChild<QLabel*>(QString::fromLatin1(cc::kStatusLine))->text(); };
  QTest::keyClick(w.form.get(), Qt::Key_F9);
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return status() == " Status: Odczyt OK"; }, 6000)) << status().toStdString();
  auto click = [&](const char* name) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  };

  std::vector<std::string> keys;
  std::string question;
  bool send = false;
  // Records each pending change as key: before -> after and the question asked, then approves the
  // write only when send is true.
  window->confirmWrite = [&](const std::vector<PendingChange>& changes, const std::string& asked) {
    keys.clear();
    for (const PendingChange& c : changes) keys.push_back(c.key + ": " + c.before + " -> " + c.after);
    question = asked;
    return send;
  };
  // What a write of the configuration as read changes by the window's own rules (this model has
  // no accelerometer panel, so the write clears the unit's hit level), cancelled.
  click(cc::kWriteButton);
  // The changes of an unchanged write, the baseline to which the profile's two changes are added.
  const std::vector<std::string> byRules = keys;

  // The unit's configuration saved as a profile, two filters changed in the file, the file loaded.
  window->chooseProfilePath = [&](bool) { return dir.file("unit.cfg.txt"); };
  click(cc::kSaveProfileButton);
  ProfileLoad saved = loadProfile(dir.file("unit.cfg.txt"));
  ASSERT_TRUE(saved.ok) << saved.error;
  ConfigProfile other = saved.profile;
  // Each filter toggles between two values, so the file always differs from the unit for both
  // keys.
  const uint32_t filter1 = other.record.value("IFW1") == 21 ? 22 : 21;
  const uint32_t filter2 = other.record.value("IFW2") == 23 ? 24 : 23;
  other.record.setValue("IFW1", filter1);
  other.record.setValue("IFW2", filter2);
  ASSERT_TRUE(saveProfile(dir.file("other.cfg.txt"), other));
  window->chooseProfilePath = [&](bool) { return dir.file("other.cfg.txt"); };
  click(cc::kLoadProfileButton);
  ASSERT_EQ(status(), " Status: Wczytano profil");

  send = true;
  click(cc::kWriteButton);
  // Exactly the profile's two changes beside what the rules change anyway.
  std::vector<std::string> expected = byRules;
  expected.push_back("IFW1: " + std::to_string(saved.profile.record.value("IFW1")) + " -> " + std::to_string(filter1));
  expected.push_back("IFW2: " + std::to_string(saved.profile.record.value("IFW2")) + " -> " + std::to_string(filter2));
  // Only the set of changes is checked, not their order, so both lists are sorted.
  std::sort(expected.begin(), expected.end());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(question, kWriteQuestion);
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return status() == " Status: Zapis OK"; }, 6000)) << status().toStdString();
  ASSERT_TRUE(MonitorWindow::waitFor(
      [&] { return readFile(dump).find("IFW1=" + std::to_string(filter1)) != std::string::npos; }, 3000))
      << readFile(dump);
  EXPECT_NE(readFile(dump).find("IFW2=" + std::to_string(filter2)), std::string::npos) << readFile(dump);
  window->hide();
}

}  // namespace
}  // namespace vistrel
