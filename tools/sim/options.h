// The simulator's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/faults.h"
#include "sim/sim_unit.h"
#include "sim/unit_profile.h"

namespace vistrel::sim {

struct SimOptions {
  bool pty = false;
  std::string dialHost;  // --dial HOST:PORT
  uint16_t dialPort = 0;
  std::string linkPath;     // --link PATH
  double exitAfter = -1;    // --exit-after N: a safety net for scripts and tests
  std::string logCommands;  // --log-commands FILE: every received command, one line each
  std::string configDump;   // --config-dump FILE: the configuration image, rewritten on each change
  std::string configItems;  // --config ITEMS: KEY=value items applied to the image at the start
  bool help = false;
  UnitProfile profile;
  UnitOptions unit;
  FaultOptions faults;
};

struct ParseResult {
  SimOptions options;
  std::string error;  // empty on success
};

// Parses the arguments after the program name.
ParseResult parseSimArgs(const std::vector<std::string>& args);

extern const char* const kSimUsage;

}  // namespace vistrel::sim
