// Start-up switches and the program's own directory. Each command-line parameter is compared
// whole and case-sensitively; any number of switches may be given, unknown parameters are ignored.
//   "+MVRQTZLKHWNEXDPAY"  service mode: service controls shown, "KORVEL " caption prefix
//   "+ACC3D"              3D accelerometer readings in the status display
//   "+GPSCMD"             the free command box ("CM") is shown
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vistrel {

inline constexpr std::string_view kServiceSwitch = "+MVRQTZLKHWNEXDPAY";
inline constexpr std::string_view kAccel3DSwitch = "+ACC3D";
inline constexpr std::string_view kFreeCommandSwitch = "+GPSCMD";

struct StartupSwitches {
  bool ServiceMode = false;
  bool Accel3DMode = false;
  bool FreeCommandBox = false;
};

// The switches among `args` (the parameters after the program name).
StartupSwitches ParseStartupSwitches(std::span<const std::string> args);
// The same from main()'s argc/argv (argv[0], the program, is skipped).
StartupSwitches ParseStartupSwitches(int argc, const char* const* argv);

// The directory of the program file (from /proc/self/exe), without a final '/'. When the link
// cannot be read, the directory of argv0 as given, or "." when it has none.
std::string ExeDir(std::string_view argv0 = {});
// The directory part of a program path, by the same rule.
std::string DirectoryOf(std::string_view path);

}  // namespace vistrel
