// End to end: the main window connects to vistrel-sim over a pseudo-terminal and shows the
// simulated unit's identity and live values.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "monitor/monitor_fixture.h"
#include "widgets/framed_label.h"

namespace vistrel {
namespace {

using test::MonitorWindow;

class SimulatorE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.setProgram(QString::fromUtf8(VISTREL_BINARY_DIR "/vistrel-sim"));
    sim.setArguments({"--pty", "--model", "A", "--firmware", "3.45", "--serial", "654321", "--exit-after", "30"});
    sim.start();
    ASSERT_TRUE(sim.waitForStarted(3000)) << "vistrel-sim did not start";
    ASSERT_TRUE(MonitorWindow::waitFor([&] { return sim.canReadLine(); }, 3000)) << "no pty path from vistrel-sim";
    pty = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(pty.startsWith("/dev/")) << pty.toStdString();
  }
  void TearDown() override {
    sim.kill();
    sim.waitForFinished(2000);
  }

  test::TempDir dir;
  QProcess sim;
  QString pty;
};

TEST_F(SimulatorE2eTest, ConnectShowsTheSimulatedUnitsIdentityAndValues) {
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  auto* port = w.widget<QComboBox>("ComboBox2");
  port->setEditText(pty);
  QTest::mouseClick(w.widget<QPushButton>("SpeedButton4"), Qt::LeftButton);
  w.settle();
  EXPECT_EQ(w.widget<QPushButton>("SpeedButton4")->text(), "Port otwarty");

  auto text = [&](const char* name) { return w.widget<FramedLabel>(name)->text(); };
  // The first status poll goes out on the ninth tick (1.8 s); the unit answers at once.
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return text("Label110") == "654321" && !text("Label12").isEmpty(); }, 6000))
      << "S/N: " << text("Label110").toStdString() << " supply: " << text("Label12").toStdString();
  EXPECT_EQ(text("Label120"), "RE-600");
  EXPECT_EQ(text("Label122"), "3.45");
  // GPS, modem and supply as the simulator reports them: a fix near Warsaw, GPRS, 14.1 V, 4.1 V.
  EXPECT_EQ(text("Label26"), "FIX");
  EXPECT_TRUE(text("Label32").startsWith("52.2")) << text("Label32").toStdString();
  EXPECT_TRUE(text("Label33").startsWith("21.0")) << text("Label33").toStdString();
  EXPECT_TRUE(text("Label19").contains("GPRS")) << text("Label19").toStdString();
  EXPECT_TRUE(text("Label12").startsWith("14.")) << text("Label12").toStdString();
  EXPECT_TRUE(text("Label13").startsWith("4.1")) << text("Label13").toStdString();
  EXPECT_NE(text("Label62"), "0");
  // Model 'A' with firmware 3.45 has the MobileEye panel.
  EXPECT_TRUE(w.shown("MobileEyePanel"));

  QTest::mouseClick(w.widget<QPushButton>("SpeedButton4"), Qt::LeftButton);
  w.settle();
  EXPECT_EQ(w.widget<QPushButton>("SpeedButton4")->text(), "Połacz");
}

TEST_F(SimulatorE2eTest, SimpleViewJudgesTheSimulatedUnit) {
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  QTest::mouseClick(w.widget<QPushButton>("BitBtn3"), Qt::LeftButton);
  w.session->connectPort(pty.toStdString());
  auto text = [&](const char* name) { return w.widget<FramedLabel>(name)->text(); };
  ASSERT_TRUE(
      MonitorWindow::waitFor([&] { return text("Simple_Link") == "OK" && !text("Simple_Gps").isEmpty(); }, 8000))
      << text("Simple_Link").toStdString();
  EXPECT_TRUE(text("Simple_Gps").startsWith("OK Fix : satelit=")) << text("Simple_Gps").toStdString();
  EXPECT_TRUE(text("Simple_Power").startsWith("OK  : 14.")) << text("Simple_Power").toStdString();
  EXPECT_EQ(text("Label217"), "654321");
  // The unit's events fill the list while the simple view is shown.
  EXPECT_TRUE(MonitorWindow::waitFor([&] { return !w.session->events().rows().empty(); }, 8000));
}

}  // namespace
}  // namespace vistrel
