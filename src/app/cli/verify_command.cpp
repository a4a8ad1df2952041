// "vistrel-cli verify FILE...": checks the closing checksum line of installation reports and
// calibration files, recomputed from each file's own bytes the way the program writes them. An
// office that receives a report by e-mail can tell a file edited by hand from one the program wrote.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "report/report_verify.h"

namespace vistrel::cli {
namespace {

// Shown on stdout for --help, and on stderr with exit status 2 when no file is given.
constexpr const char* kUsage =
    "usage: vistrel-cli verify FILE...\n"
    "\n"
    "Checks the closing checksum line (\"Suma kontrolna\") of installation reports (.raport.txt)\n"
    "and calibration files (.kalib.txt). Prints one line per file: \"OK\", or the stored and the\n"
    "computed sum, or why the file cannot be checked.\n"
    "Exit status: 0 when every file matches, 1 when any does not or cannot be checked, 2 on bad\n"
    "arguments.\n";

// Reports and calibration files are small; anything much larger is not one of them.
constexpr uint64_t kMaxFileSize = 16u * 1024u * 1024u;

// Checks type and size before reading; the error texts omit the path because run prints it in
// front of them.
bool readFile(const std::string& path, std::string& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such file";
    return false;
  }
  const uint64_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileSize) {
    error = ec ? "cannot read the size" : "file too large";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot open";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read";
    return false;
  }
  return true;
}

// Unknown, and any value not listed, prints as the neutral word "file".
const char* kindName(ChecksumFileKind kind) {
  switch (kind) {
    case ChecksumFileKind::Report: return "report";
    case ChecksumFileKind::Calibration: return "calibration";
    case ChecksumFileKind::Unknown: break;
  }
  return "file";
}

int run(const std::vector<std::string>& args) {
  if (wantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  for (const std::string& arg : args) {
    // Every argument is checked for options before any file is read, so one "-x" anywhere stops
    // with status 2 and no per-file lines; a lone "-" is taken as a file name.
    if (arg.size() > 1 && arg[0] == '-') return cliError("unknown option '" + arg + "' (try --help)");
  }
  bool allMatch = true;
  // Files are checked independently: an unreadable one prints its reason and the loop moves on,
  // but the exit status becomes 1.
  for (const std::string& path : args) {
    std::string bytes, error;
    if (!readFile(path, bytes, error)) {
      std::printf("%s: %s\n", path.c_str(), error.c_str());
      allMatch = false;
      continue;
    }
    const ChecksumVerdict v = verifyChecksumFile(bytes);
    switch (v.status) {
      case ChecksumVerdict::Status::Match:
        // Sums print as eight upper-case hex digits, e.g. 00A1B2C3.
        std::printf("%s: OK (%s, sum %08X)\n", path.c_str(), kindName(v.kind), static_cast<unsigned>(v.computed));
        break;
      case ChecksumVerdict::Status::Mismatch:
        std::printf("%s: MISMATCH (%s): stored %08X, computed %08X\n", path.c_str(), kindName(v.kind),
                    static_cast<unsigned>(v.stored), static_cast<unsigned>(v.computed));
        allMatch = false;
        break;
      case ChecksumVerdict::Status::NoSumLine:
        std::printf("%s: no checksum line at the end\n", path.c_str());
        allMatch = false;
        break;
      case ChecksumVerdict::Status::Unsplittable:
        // The layout case still shows the stored sum, with the verifier's detail text.
        std::printf("%s: report layout changed, entries not found (%s); stored %08X\n", path.c_str(), v.detail.c_str(),
                    static_cast<unsigned>(v.stored));
        allMatch = false;
        break;
    }
  }
  return allMatch ? 0 : 1;
}

const CliCommandRegistrar kRegistrar{{"verify", "check the checksum line of reports and calibration files", run}};

}  // namespace
}  // namespace vistrel::cli
