// Start-up switch parsing and the program directory.
#include "link/command_line.h"

#include <unistd.h>

#include <vector>

namespace vistrel {

// Each argument is compared whole against the three switch texts; a repeated switch only sets its
// flag again, and anything else is skipped.
StartupSwitches ParseStartupSwitches(std::span<const std::string> args) {
  StartupSwitches switches;
  for (const std::string& arg : args) {
    if (arg == kServiceSwitch)
      switches.ServiceMode = true;
    else if (arg == kAccel3DSwitch)
      switches.Accel3DMode = true;
    else if (arg == kFreeCommandSwitch)
      switches.FreeCommandBox = true;
  }
  return switches;
}

// Starts at 1 to skip the program name and drops null entries, so an argc of 0 or 1 leaves every
// switch off.
StartupSwitches ParseStartupSwitches(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    if (argv[i]) args.emplace_back(argv[i]);
  return ParseStartupSwitches(args);
}

// For example "/usr/bin/app" gives "/usr/bin", "/app" gives "/" and "app" gives ".".
std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string ExeDir(std::string_view argv0) {
  char buffer[4096];
  // readlink adds no terminating zero, so n bounds the view; when it fails the directory is taken
  // from argv0 instead.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return DirectoryOf(std::string_view(buffer, static_cast<size_t>(n)));
  return DirectoryOf(argv0);
}

}  // namespace vistrel
