// vistrel-cli: the headless tool. Runs the link and the decoders without a display, for support
// staff replaying captures from the field, for scripts and for checks.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/command.h"

namespace vistrel::cli {

// A function-local static is built on first call, so registrars running during other files' static
// initialisation can add to it whatever the file order.
std::vector<CliCommand>& cliCommands() {
  static std::vector<CliCommand> commands;
  return commands;
}

bool wantsHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// Always returns 2, so callers can write "return cliError(...)" for the bad-arguments exit status.
int cliError(const std::string& message) {
  std::fprintf(stderr, "vistrel-cli: %s\n", message.c_str());
  return 2;
}

}  // namespace vistrel::cli

namespace {

void printUsage(std::FILE* out) {
  std::fprintf(out, "usage: vistrel-cli COMMAND [ARGS...]\n\ncommands:\n");
  // Sorts a copy, leaving the registry's own order untouched.
  auto commands = vistrel::cli::cliCommands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : commands) std::fprintf(out, "  %-10s %s\n", c.name.c_str(), c.summary.c_str());
  std::fprintf(out, "\n'vistrel-cli COMMAND --help' describes one command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The application object exists before any command runs, since monitor runs its event loop.
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    printUsage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    printUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("vistrel-cli 5.46\n");
    return 0;
  }
  for (const auto& c : vistrel::cli::cliCommands()) {
    // Arguments after the command name are passed on; the first entry with a matching name runs.
    if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  return vistrel::cli::cliError("unknown command '" + name + "' (try --help)");
}
