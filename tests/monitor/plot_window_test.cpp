// The live plots fed by vistrel-sim over a pseudo-terminal: the samples follow the decoded status
// frames, "Pauza" freezes the drawing while samples keep coming, "Eksport CSV..." writes them.
#include <gtest/gtest.h>
#include <QProcess>
#include <QPushButton>

#include <cmath>

#include "monitor/console_area.h"
#include "monitor/monitor_fixture.h"
#include "monitor/plot_window.h"
#include "session/plot_controls.h"
#include "session/plot_series.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
namespace pc = plot_controls;

TEST(PlotWindow, FedFromSimulatorFramesPausedAndExported) {
  test::TempDir dir;
  QProcess sim;
  sim.setProgram(QString::fromUtf8(VISTREL_BINARY_DIR "/vistrel-sim"));
  // The simulator serves a pseudo-terminal, stopping on its own by the --exit-after switch, and
  // prints the pty's path as its first output line.
  sim.setArguments({"--pty", "--model", "A", "--rate", "10", "--accessories", "probes", "--exit-after", "30"});
  sim.start();
  ASSERT_TRUE(sim.waitForStarted(3000));
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return sim.canReadLine(); }, 3000));
  const std::string pty = QString::fromUtf8(sim.readLine()).trimmed().toStdString();

  // Unlike the other window tests, the window's timer runs here, so the session ticks by itself
  // and samples arrive without calls to tick().
  MonitorWindow w(dir.file("Vistrel.ini"), {}, /*startTimer=*/true);
  ConsoleArea* area = w.form->consoleArea();
  PlotSeries& series = area->plotSeries();
  w.session->connectPort(pty);
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return series.samples().size() >= 3; }, 8000))
      << "samples: " << series.samples().size();

  // Each sample holds the values status decoding put into the snapshot.
  const StatusSnapshot& live = w.session->decode().snapshot;
  const PlotSample& last = series.samples().back();
  // The plotted supply is whole volts plus tenths over ten: 12 and 4 give 12.4.
  EXPECT_DOUBLE_EQ(last.value(PlotChannel::Supply), live.supplyVolts + live.supplyTenths / 10.0);
  EXPECT_GT(last.value(PlotChannel::Supply), 5.0);
  EXPECT_FALSE(std::isnan(last.value(PlotChannel::Probe1)));

  w.widget<QPushButton>(main_controls::kPlotsButton)->click();
  PlotWindow* plots = area->plotWindow();
  ASSERT_NE(plots, nullptr);
  EXPECT_TRUE(plots->isVisible());
  plots->refresh();
  const int shown = plots->pointsShown(PlotChannel::Supply);
  EXPECT_GE(shown, 3);
  // Each sample carries every channel, so Speed shows as many points as Supply.
  EXPECT_EQ(plots->pointsShown(PlotChannel::Speed), shown);

  auto* pause = plots->findChild<QPushButton*>(QString::fromLatin1(pc::kPauseButton));
  pause->click();
  const size_t before = series.samples().size();
  ASSERT_TRUE(MonitorWindow::waitFor([&] { return series.samples().size() >= before + 3; }, 5000));
  plots->refresh();
  // While paused, three more samples arrive, yet refresh() leaves the drawn count where it was.
  EXPECT_EQ(plots->pointsShown(PlotChannel::Supply), shown);  // frozen while paused
  pause->click();
  // Resuming draws the samples gathered meanwhile with no explicit refresh().
  EXPECT_GT(plots->pointsShown(PlotChannel::Supply), shown);

  // chooseCsvFile stands in for the file dialog, so the export goes into the temporary directory.
  plots->chooseCsvFile = [&] { return dir.file("plots.csv"); };
  plots->findChild<QPushButton*>(QString::fromLatin1(pc::kExportButton))->click();
  const std::string csv = test::readFileBytes(dir.file("plots.csv"));
  EXPECT_EQ(csv.rfind("time,supply_V,", 0), 0u);
  // A header line plus at least three sample lines gives at least four newlines.
  EXPECT_GE(std::count(csv.begin(), csv.end(), '\n'), 4);
  EXPECT_FALSE(plots->exportCsv(dir.file("missing/plots.csv")));
  // A directory that does not exist makes the export fail, and the one recorded message is
  // expected by then.
  EXPECT_EQ(w.messages.requests.size(), 1u);

  w.session->disconnect();
  // This simulator is a bare QProcess, so it is killed and waited for by hand.
  sim.kill();
  sim.waitForFinished(2000);
}

}  // namespace
}  // namespace vistrel
