// Start-up switches and the program directory.
#include "link/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace vistrel {
namespace {

// A switch counts only as the whole argument with exact case. Lowercase, trailing space, extra
// letters, no '+', a shorter form or "=1" all set nothing. Other arguments such as "x" are
// skipped, and order does not matter.
TEST(StartupSwitches, WholeCaseSensitiveParameters) {
  struct Case {
    std::vector<std::string> args;
    bool service, accel, cmd;
  };
  const std::vector<Case> cases = {
      {{}, false, false, false},
      {{"+MVRQTZLKHWNEXDPAY"}, true, false, false},
      {{"+ACC3D"}, false, true, false},
      {{"+GPSCMD"}, false, false, true},
      {{"+GPSCMD", "x", "+MVRQTZLKHWNEXDPAY", "+ACC3D"}, true, true, true},
      {{"+acc3d", "+gpscmd", "+mvrqtzlkhwnexdpay"}, false, false, false},
      {{"+ACC3D ", "+ACC3DX", "ACC3D", "+MVRQTZLKHWNEXDPA", "+GPSCMD=1"}, false, false, false},
  };
  for (const Case& c : cases) {
    const StartupSwitches s = ParseStartupSwitches(c.args);
    EXPECT_EQ(s.ServiceMode, c.service);
    EXPECT_EQ(s.Accel3DMode, c.accel);
    EXPECT_EQ(s.FreeCommandBox, c.cmd);
  }
  const char* argv[] = {"+ACC3D", "+GPSCMD"};  // argv[0] is the program and is not a switch
  // The argc/argv form skips the first entry as the program name, so with count 2 only "+GPSCMD"
  // is read.
  const StartupSwitches s = ParseStartupSwitches(2, argv);
  EXPECT_FALSE(s.Accel3DMode);
  EXPECT_TRUE(s.FreeCommandBox);
}

TEST(ExeDir, IsTheDirectoryOfTheRunningProgram) {
  EXPECT_EQ(ExeDir(), QCoreApplication::applicationDirPath().toStdString());
  // The last path component is dropped. A file at the root gives "/", and a bare name gives ".".
  EXPECT_EQ(DirectoryOf("/opt/vistrel/bin/vistrel"), "/opt/vistrel/bin");
  EXPECT_EQ(DirectoryOf("/vistrel"), "/");
  EXPECT_EQ(DirectoryOf("vistrel"), ".");
}

}  // namespace
}  // namespace vistrel
