// "vistrel-cli vdb": builds a vehicle database file from a CSV list and lists a database file as
// CSV, so the list can be maintained as text and shipped as "CarBase.vdb2".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "vehicles/vehicle_database_builder.h"

namespace vistrel::cli {
namespace {

// Printed to stderr when vdb gets no arguments and to stdout for --help.
constexpr const char* kUsage =
    "usage: vistrel-cli vdb pack INPUT.csv OUTPUT.vdb2 --title TITLE --version N\n"
    "       vistrel-cli vdb unpack FILE.vdb2 [--output OUTPUT.csv]\n"
    "\n"
    "pack    builds a vehicle database file from a CSV list\n"
    "unpack  prints the vehicles of a database file as CSV (title and version go to stderr)\n"
    "\n"
    "CSV: UTF-8, header line name,code,bus_speed,description; double quotes around fields with\n"
    "commas, quotes, line breaks or leading/trailing spaces.\n"
    "  name         at most 49 characters, unique; the two role entries (no CAN vehicle, other\n"
    "               vehicle) are named so that they sort first, e.g. \" ---   brak -----\" and\n"
    "               \"--- nieznany----\"\n"
    "  code         8 hex digits, the four code bytes in stored order (as the program shows them)\n"
    "  bus_speed    0-255 or a name: 33kbit 50kbit 83kbit 100kbit 125kbit 250kbit 500kbit 10000kbit\n"
    "  description  at most 247 characters; | separates lines\n"
    "TITLE: at most 49 characters; N: build number 1-65535 (0: the caption shows no number).\n";

// Checks for a regular file and a size within limit before reading, so an oversized file is
// refused without being loaded; errors start with the path, and an empty file reads as success
// with an empty out.
bool readWholeFile(const std::string& path, uint64_t limit, std::string& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": no such file";
    return false;
  }
  const uint64_t size = std::filesystem::file_size(path, ec);
  if (ec || size > limit) {
    error = path + (ec ? ": cannot read the size" : ": file too large");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) {
    error = path + ": cannot read";
    return false;
  }
  return true;
}

// Writes beside the target and renames, so a failed write never leaves half a file in place.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  // The temporary sits beside the target, e.g. "CarBase.vdb2.tmp", so the rename stays within one
  // directory; a leftover file of that name is truncated.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush of buffered bytes show in the stream state.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      error = path + ": cannot write";
      return false;
    }
  }
  std::error_code ec;
  // std::filesystem::rename replaces an existing target, so the old file stays whole until the new
  // one is complete.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = path + ": cannot write";
    return false;
  }
  return true;
}

// Digits only and at most five of them, so stoul never sees a sign, space or oversized text;
// "65536" passes that test and is refused by the bound, while "0" is accepted.
bool parseVersion(const std::string& text, uint16_t& version) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long v = std::stoul(text);
  if (v > 65535) return false;
  version = static_cast<uint16_t>(v);
  return true;
}

// Options may come anywhere and a repeated one keeps its last value; --title may be empty because
// haveTitle records only that it was given, while an empty --version counts as missing.
int runPack(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::string title;
  std::string versionText;
  bool haveTitle = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--title" || a == "--version") {
      if (i + 1 >= args.size()) return cliError("vdb pack: " + a + " needs a value");
      (a == "--title" ? title : versionText) = args[++i];
      if (a == "--title") haveTitle = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return cliError("vdb pack: unknown option '" + a + "' (try vdb --help)");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return cliError("vdb pack: expected INPUT.csv OUTPUT.vdb2 (try vdb --help)");
  if (!haveTitle) return cliError("vdb pack: --title is required");
  if (versionText.empty()) return cliError("vdb pack: --version is required");

  VehicleDatabaseContents contents;
  contents.title = title;
  // The version is checked before the CSV is read, so a bad number fails without touching the
  // input file.
  if (!parseVersion(versionText, contents.version)) {
    return cliError("vdb pack: --version '" + versionText + "' is not a number from 0 to 65535");
  }
  std::string csv;
  std::string error;
  if (!readWholeFile(positional[0], kVehicleDatabaseMaxFileSize, csv, error)) return cliError("vdb pack: " + error);
  // Three stages, each able to stop with status 2: CSV syntax, the content rules on the parsed
  // vehicles, then packing, where an empty result means too large.
  VehicleCsvParse parsed = parseVehicleCsv(csv);
  if (!parsed.ok()) return cliError("vdb pack: " + positional[0] + ": " + parsed.error);
  contents.vehicles = std::move(parsed.vehicles);
  if (const std::string problem = checkVehicleDatabaseContents(contents); !problem.empty()) {
    return cliError("vdb pack: " + positional[0] + ": " + problem);
  }
  const std::vector<uint8_t> file = packVehicleDatabase(contents);
  if (file.empty()) return cliError("vdb pack: the database would be too large");
  // Written through a temporary file, so a failed write leaves any existing OUTPUT as it was.
  if (!writeWholeFile(positional[1], std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                      error)) {
    return cliError("vdb pack: " + error);
  }
  std::printf("%s: %zu vehicles, version %u, title \"%s\", %zu bytes\n", positional[1].c_str(),
              contents.vehicles.size(), static_cast<unsigned>(contents.version), contents.title.c_str(), file.size());
  return 0;
}

int runUnpack(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::string output;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // -o is accepted as the short form of --output.
    if (a == "--output" || a == "-o") {
      if (i + 1 >= args.size()) return cliError("vdb unpack: " + a + " needs a value");
      output = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return cliError("vdb unpack: unknown option '" + a + "' (try vdb --help)");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 1) return cliError("vdb unpack: expected one FILE.vdb2 (try vdb --help)");

  std::string bytes;
  std::string error;
  if (!readWholeFile(positional[0], kVehicleDatabaseMaxFileSize, bytes, error)) return cliError("vdb unpack: " + error);
  const VehicleDatabaseUnpack db =
      unpackVehicleDatabase(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // The failure names both the text form and the number of db.code.
  if (!db.ok()) {
    return cliError("vdb unpack: " + positional[0] + ": not a valid vehicle database (" + unscrambleCodeText(db.code) +
                    ", code " + std::to_string(db.code) + ")");
  }
  const std::string csv = vehicleCsv(db.contents.vehicles);
  // Without --output the CSV goes to stdout and the summary to stderr, so stdout carries nothing
  // but CSV and can be redirected.
  if (output.empty()) {
    std::fwrite(csv.data(), 1, csv.size(), stdout);
  } else if (!writeWholeFile(output, csv, error)) {
    return cliError("vdb unpack: " + error);
  }
  std::fprintf(stderr, "%s: title \"%s\", version %u, format %u, %zu vehicles\n", positional[0].c_str(),
               db.contents.title.c_str(), static_cast<unsigned>(db.contents.version),
               static_cast<unsigned>(db.contents.format), db.contents.vehicles.size());
  // The file is still listed, but a different format or fewer than kMinVehicleCount vehicles adds
  // a warning on stderr.
  if (db.contents.format != kVehicleDatabaseFormat || db.contents.vehicles.size() < kMinVehicleCount) {
    std::fprintf(stderr, "%s: warning: format %u or fewer than %zu vehicles: the program uses its built-in list\n",
                 positional[0].c_str(), static_cast<unsigned>(db.contents.format), kMinVehicleCount);
  }
  return 0;
}

int runVdb(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (wantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Help is searched for among all arguments, so "vdb pack --help" shows usage too; the action
  // word is dropped before dispatch.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "pack") return runPack(rest);
  if (args[0] == "unpack") return runUnpack(rest);
  return cliError("vdb: unknown action '" + args[0] + "' (pack or unpack; try vdb --help)");
}

const CliCommandRegistrar kRegistrar({"vdb", "build or list a vehicle database file (CarBase.vdb2)", &runVdb});

}  // namespace
}  // namespace vistrel::cli
