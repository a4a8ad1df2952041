// The holders of a serial device, read from a fake /proc tree, and the lines the port error gains.
#include "session/port_holders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "session/monitor_session.h"
#include "support/temp_dir.h"

#include <pty.h>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Builds a fake /proc tree inside a temporary directory: each process is a directory named by its
// pid, holding a comm file and an fd directory of symbolic links.
class FakeProc {
 public:
  // The links point at strings that need not exist, since a symbolic link may dangle; this lets
  // "socket:[123]" stand beside device paths. The comm line ends in a newline, so the name must be
  // read without it.
  void process(int pid, const std::string& comm, std::vector<std::string> fds) {
    const fs::path dir = fs::path(root.path()) / std::to_string(pid);
    fs::create_directories(dir / "fd");
    std::ofstream(dir / "comm") << comm << "\n";
    int n = 0;
    // Descriptor links are numbered from 0 in the order given, like real descriptor numbers.
    for (const std::string& target : fds) fs::create_symlink(target, dir / "fd" / std::to_string(n++));
  }
  std::string path() const { return root.path(); }
  test::TempDir root;
};

TEST(PortHolders, FoundByTheirOpenDescriptors) {
  FakeProc proc;
  proc.process(812, "ModemManager", {"/dev/null", "/dev/ttyACM0"});
  proc.process(4410, "minicom", {"/dev/ttyACM0", "socket:[123]"});
  proc.process(5000, "bash", {"/dev/pts/1"});
  // A directory with no comm file and a non-numeric name, which the scan has to skip without
  // failing.
  fs::create_directories(fs::path(proc.path()) / "self");  // not a pid

  std::vector<PortHolder> holders = findPortHolders("/dev/ttyACM0", proc.path());
  // Directory order is unspecified, so the holders are sorted by pid before being checked by
  // index.
  std::sort(holders.begin(), holders.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_EQ(holders[0].pid, 812);
  EXPECT_EQ(holders[0].name, "ModemManager");
  EXPECT_EQ(holders[1].name, "minicom");
  // No matching link, an empty device name and a missing /proc root all give an empty list rather
  // than an error.
  EXPECT_TRUE(findPortHolders("/dev/ttyUSB3", proc.path()).empty());
  EXPECT_TRUE(findPortHolders("", proc.path()).empty());
  EXPECT_TRUE(findPortHolders("/dev/ttyACM0", proc.path() + "/missing").empty());
  // Running processes are recognised by their comm name, here with no open descriptors involved.
  EXPECT_TRUE(processRunning("ModemManager", proc.path()));
  EXPECT_FALSE(processRunning("gpsd", proc.path()));
}

// Each case gives holders and whether ModemManager runs, plus fragments the text must and must not
// contain.
TEST(PortHolders, LinesNameTheHolderAndTheUdevRemedy) {
  const struct {
    std::vector<PortHolder> holders;
    bool modemManager;
    std::vector<std::string> has;
    std::vector<std::string> hasNot;
  } cases[] = {
      {{{4410, "minicom"}}, true, {"zajęty przez: minicom (pid 4410). Zamknij"}, {"ModemManager"}},
      {{{812, "ModemManager"}},
       true,
       {"ModemManager (pid 812)", "70-vistrel.rules", "systemctl stop ModemManager"},
       {"może być"}},
      {{}, true, {"może być zajęty przez ModemManager", "70-vistrel.rules"}, {"pid"}},
      {{}, false, {}, {}},
  };
  for (const auto& c : cases) {
    const std::string text = portHolderLines("/dev/ttyACM0", c.holders, c.modemManager);
    // With no holders and no ModemManager, nothing is added to the error, not even a blank line.
    if (c.has.empty()) {
      EXPECT_EQ(text, "");
    }
    for (const std::string& s : c.has) EXPECT_NE(text.find(s), std::string::npos) << text;
    for (const std::string& s : c.hasNot) EXPECT_EQ(text.find(s), std::string::npos) << text;
  }
}

// The live system: this test holds a pty open and is named as its holder in the port error.
TEST(PortHolders, TheRealProcFileSystemNamesThisProgram) {
  int master = -1;
  int slave = -1;
  char name[128] = {};
  // openpty gives a real terminal name, and this process keeps both ends open, so the live /proc
  // lists it as a holder.
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  const std::string text = MonitorSession::portBusyLines(name);
  EXPECT_NE(text.find("(pid " + std::to_string(::getpid()) + ")"), std::string::npos) << text;
  // A port nobody holds and an empty name add no lines.
  EXPECT_EQ(MonitorSession::portBusyLines("/dev/no-such-port"), "");
  EXPECT_EQ(MonitorSession::portBusyLines(""), "");
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace vistrel
