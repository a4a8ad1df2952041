// "Nagrywaj..." and "Odtwórz zapis..." in the main window: a session recorded from a unit and
// replayed into the window shows the board "vistrel-cli decode" gives for the same capture, the
// link bar names the replay and the command controls stay disabled until it ends.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "link/link_board.h"
#include "link/link_manager.h"
#include "monitor/console_area.h"
#include "monitor/monitor_fixture.h"
#include "support/pty_pair.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
using test::TempDir;
namespace mc = main_controls;

std::string simulatorBytes() {
  std::ifstream in(VISTREL_TEST_DATA "/board/sim_model_r.bin", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The main board "vistrel-cli decode --board" writes for `input` (run as the board fixture runs
// it: a copy of the program in an empty directory, no vehicle database).
std::string cliBoard(const TempDir& dir, const std::string& input) {
  const std::string program = dir.file("vistrel-cli");
  std::filesystem::copy_file(VISTREL_BINARY_DIR "/vistrel-cli", program,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string board = dir.file("cli-board.json");
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(dir.path()));
  env.insert("HOME", QString::fromStdString(dir.path()));
  cli.setProcessEnvironment(env);
  cli.setWorkingDirectory(QString::fromStdString(dir.path()));
  cli.start(QString::fromStdString(program),
            {"decode", QString::fromStdString(input), "--board", QString::fromStdString(board)});
  EXPECT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  return test::readFileBytes(board);
}

TEST(ReplayWindow, RecordedSessionReplayedIntoTheWindowGivesTheBoardOfDecode) {
  TempDir dir;
  const std::string capture = dir.file("sesja.cap");
  {
    // The technician's window records a unit.
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    MonitorWindow w(dir.file("Vistrel.ini"));
    w.session->connectPort(pty.slaveName());
    ASSERT_TRUE(w.session->link().Comm1().Enabled());
    auto* record = w.widget<QPushButton>(mc::kRecordButton);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->text(), QString::fromUtf8("Nagrywaj..."));
    std::string suggested;
    w.form->consoleArea()->chooseRecordFile = [&](const std::string& s) {
      suggested = s;
      return capture;
    };
    record->click();
    EXPECT_NE(suggested.find("zapis_"), std::string::npos) << suggested;
    ASSERT_TRUE(w.session->recording());
    EXPECT_TRUE(record->isChecked());
    EXPECT_FALSE(w.widget<QPushButton>(mc::kReplayButton)->isEnabled()) << "no replay while recording";
    const std::string raw = simulatorBytes();
    ASSERT_FALSE(raw.empty());
    size_t seen = 0;
    w.session->link().receivedBytesTap = [&seen](std::span<const uint8_t> b) { seen += b.size(); };
    for (size_t pos = 0; pos < raw.size(); pos += 512) {
      ASSERT_TRUE(pty.send(raw.substr(pos, 512)));
      const size_t want = std::min(raw.size(), pos + 512);
      ASSERT_TRUE(MonitorWindow::waitFor([&] { return seen >= want; }, 3000)) << seen << " of " << want;
    }
    record->click();
    EXPECT_FALSE(w.session->recording());
    EXPECT_FALSE(record->isChecked());
    w.session->link().receivedBytesTap = nullptr;
  }

  // The office replays it, as fast as possible.
  MonitorWindow w(dir.file("Office.ini"));
  auto* replay = w.widget<QPushButton>(mc::kReplayButton);
  auto* speed = w.widget<QComboBox>(mc::kReplaySpeedBox);
  ASSERT_NE(replay, nullptr);
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(replay->text(), QString::fromUtf8("Odtwórz zapis..."));
  ASSERT_EQ(speed->count(), 4);
  EXPECT_EQ(speed->currentText(), "1x");
  speed->setCurrentIndex(2);
  EXPECT_EQ(w.session->replaySpeed(), ReplaySpeed::Fastest);
  w.form->consoleArea()->chooseReplayFile = [&](const std::string&) { return capture; };
  replay->click();
  ASSERT_TRUE(w.session->replaying());
  w.settle();
  EXPECT_TRUE(replay->isChecked());
  EXPECT_EQ(w.widget<QPushButton>(link_controls::kConnectButton)->text(), "Odtwarzanie");
  EXPECT_EQ(w.widget<QComboBox>(link_controls::kPortBox)->currentText(), "sesja.cap");
  for (const char* name : {mc::kConfigurationButton, mc::kCalibrationButton, mc::kReportButton, mc::kRecordButton})
    EXPECT_FALSE(w.widget(name)->isEnabled()) << name;
  EXPECT_FALSE(w.widget(link_controls::kUsbPower)->isEnabled());

  w.session->tick();
  w.settle();
  ASSERT_FALSE(w.session->replaying()) << "a small capture ends within one fastest tick";
  EXPECT_FALSE(replay->isChecked());
  EXPECT_TRUE(w.widget(mc::kConfigurationButton)->isEnabled());

  // The window's own clock and the pace chosen are no part of what the unit sent.
  speed->setCurrentIndex(0);
  EXPECT_EQ(w.session->replaySpeed(), ReplaySpeed::Normal);
  Board& board = w.session->mainBoard();
  board.setText(board.handle(mc::kClock), "");
  const std::string decoded = cliBoard(dir, capture);
  ASSERT_FALSE(decoded.empty());
  const std::string shown = board.toJson() + "\n";
  if (shown == decoded) return;
  // Name the controls that differ rather than printing 70 kB.
  std::istringstream a(shown), b(decoded);
  std::string lineA, lineB, differences;
  while (std::getline(a, lineA) && std::getline(b, lineB))
    if (lineA != lineB) differences += "window: " + lineA + "\ndecode: " + lineB + "\n";
  ADD_FAILURE() << "the replayed window's board differs from decode:\n" << differences;
}

TEST(ReplayWindow, ARefusedFileIsReportedAndTheButtonPopsUp) {
  TempDir dir;
  MonitorWindow w(dir.file("Vistrel.ini"));
  const std::string raw = dir.file("raw.bin");
  std::ofstream(raw, std::ios::binary) << "no capture";
  w.form->consoleArea()->chooseReplayFile = [&](const std::string&) { return raw; };
  auto* replay = w.widget<QPushButton>(mc::kReplayButton);
  replay->click();
  w.settle();
  EXPECT_FALSE(w.session->replaying());
  EXPECT_FALSE(replay->isChecked());
  ASSERT_FALSE(w.messages.requests.empty());
  EXPECT_NE(w.messages.requests.back().text.find("not a capture file"), std::string::npos);

  // Cancelling the dialog changes nothing and reports nothing.
  const size_t shown = w.messages.requests.size();
  w.form->consoleArea()->chooseRecordFile = [](const std::string&) { return std::string(); };
  auto* record = w.widget<QPushButton>(mc::kRecordButton);
  record->click();
  w.settle();
  EXPECT_FALSE(w.session->recording());
  EXPECT_FALSE(record->isChecked());
  EXPECT_EQ(w.messages.requests.size(), shown);
}

}  // namespace
}  // namespace vistrel
