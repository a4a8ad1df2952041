// Sub-commands of vistrel-cli. Each sub-command lives in its own file under src/app/cli/ and
// registers itself with a static CliCommandRegistrar, so adding one touches no other file.
#pragma once

#include <string>
#include <vector>

namespace vistrel::cli {

struct CliCommand {
  std::string name;     // first argument, e.g. "decode"
  std::string summary;  // one line for the overview
  // Runs with the arguments after the sub-command name. Returns the exit code.
  int (*run)(const std::vector<std::string>& args);
};

std::vector<CliCommand>& cliCommands();

struct CliCommandRegistrar {
  explicit CliCommandRegistrar(CliCommand command) { cliCommands().push_back(std::move(command)); }
};

// True when the arguments ask for help ("--help" or "-h" anywhere).
bool wantsHelp(const std::vector<std::string>& args);

// Prints "vistrel-cli: <message>" on stderr and returns 2 (bad arguments, missing file...).
int cliError(const std::string& message);

}  // namespace vistrel::cli
