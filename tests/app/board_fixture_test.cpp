// Regression fixture of the main window's board: a capture of the simulator (model R with every
// accessory) replayed by "vistrel-cli decode --board" must give the committed JSON byte for byte.
// The board dump is what scripts and bug reports compare, so a renamed control, a changed start-up
// state or a decoder writing elsewhere shows up here. To renew the fixture after an intended change:
//   vistrel-cli decode tests/data/board/sim_model_r.bin --board tests/data/board/sim_model_r.json
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::readFileBytes;
using test::TempDir;

TEST(BoardFixture, DecodingTheSimulatorCaptureGivesTheCommittedBoardByteForByte) {
  TempDir dir;
  const std::string board = dir.file("board.json");
  // The program reads the vehicle database beside itself first (scripts/run puts a sample there):
  // a copy in an empty directory, and no database of the machine's user, so the built-in list
  // names the vehicle.
  const std::string program = dir.file("vistrel-cli");
  std::filesystem::copy_file(VISTREL_BINARY_DIR "/vistrel-cli", program);
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(dir.path()));
  env.insert("HOME", QString::fromStdString(dir.path()));
  cli.setProcessEnvironment(env);
  cli.setWorkingDirectory(QString::fromStdString(dir.path()));
  cli.start(QString::fromStdString(program),
            {"decode", VISTREL_TEST_DATA "/board/sim_model_r.bin", "--board", QString::fromStdString(board)});
  ASSERT_TRUE(cli.waitForFinished(30000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

  const std::string expected = readFileBytes(VISTREL_TEST_DATA "/board/sim_model_r.json");
  const std::string actual = readFileBytes(board);
  ASSERT_FALSE(expected.empty());
  if (actual == expected) return;
  // Name the first line that differs rather than printing 70 kB.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t lineStart = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
  FAIL() << "the board differs from the fixture at byte " << at << ", expected line:\n"
         << expected.substr(lineStart, expected.find('\n', at) - lineStart) << "\ngot:\n"
         << actual.substr(lineStart, actual.find('\n', at) - lineStart);
}

}  // namespace
}  // namespace vistrel
