/*
 * Turns the argument list into SimOptions, driven by small tables. Switches set a bool, number
 * options are parsed within bounds, text options must not be empty, and a few options have their
 * own parsers. Each table row holds a captureless lambda that returns a reference to the field it
 * fills, so one loop serves every row. parseSimArgs stops at the first error. After the loop it
 * checks how the options combine, fills in the model's accessories, applies --accessories and
 * draws a seed when none was given.
 */
#include "sim/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>

namespace vistrel::sim {

const char* const kSimUsage =
    "usage: vistrel-sim (--pty | --dial HOST:PORT) [options]\n"
    "\n"
    "A QT- family tracking unit in software: answers status polls and commands like a unit.\n"
    "\n"
    "transport:\n"
    "  --pty                  open a pseudo-terminal; its slave path is the first line on stdout\n"
    "                         (a new line follows each time the line comes back after a hang-up)\n"
    "  --link PATH            with --pty: keep a symbolic link PATH pointing at the current slave\n"
    "  --dial HOST:PORT       connect to the program's remote-mode server; redial when dropped\n"
    "unit:\n"
    "  --model LETTER         model letter (A, B, C, F, G, H, I, P, Q, R, S, T, ...), default A\n"
    "  --firmware X.YZ        firmware version, default 3.55\n"
    "  --serial NNNNNN        serial number, default 100123\n"
    "  --accessories LIST     comma-separated: can,j1708,tacho,mobileye,probes,expanders,key,\n"
    "                         counter,eco,vehicle=CODE (eight hex digits) or none;\n"
    "                         default: what the model usually carries\n"
    "  --rate N               N unsolicited status frames per second besides the answers\n"
    "  --refuse               answer every command with access refused\n"
    "faults:\n"
    "  --silence-after N      send nothing from N seconds after the start\n"
    "  --silence-for N        with --silence-after: speak again after N seconds of silence\n"
    "  --corrupt PERCENT      replace that share of the sent bytes with other values\n"
    "  --stale-ids            answer with the identifier of the previous request\n"
    "  --split                write frames in random small pieces with short pauses\n"
    "  --garbage              send random bytes between frames\n"
    "  --hangup-after N       hang up N seconds after the start (pty master closed or connection\n"
    "                         dropped, like a pulled cable) and come back half a second later\n"
    "  --hangup-every N       with --hangup-after: hang up again every N seconds\n"
    "other:\n"
    "  --seed N               seed of the random choices (default: from the clock)\n"
    "  --exit-after N         end after N seconds\n"
    "  --log-commands FILE    append every command received to FILE, one line each:\n"
    "                         \"CMD \" and a command frame's text, or \"RAW \" and a raw service\n"
    "                         command's bytes up to its zero byte; bytes outside 0x20-0x7E and\n"
    "                         '<' are written as <XX>\n"
    "  --config ITEMS         change the configuration at the start, as a write command would\n"
    "                         (KEY=value items separated by commas, e.g. OAW1=50,TSW2=3)\n"
    "  --config-dump FILE     write the configuration image to FILE (KEY=value lines) at the\n"
    "                         start and again after every write command that changed it\n"
    "  --help                 this text\n";

namespace {

// Only a finite number that fills the whole string and lies within [min, max] is taken: "", "5x",
// "inf" and "1e400" (ERANGE) all give nullopt, and "--rate 1.5" passes while "--rate 1001" fails.
std::optional<double> number(const std::string& text, double min, double max) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return std::nullopt;
  return v;
}

// Options without a value.
struct Switch {
  const char* name;
  // The captureless lambdas in the tables convert to this plain function pointer, which also lets
  // the tables be constexpr.
  bool& (*field)(SimOptions&);
};
constexpr Switch kSwitches[] = {
    {"--help", [](SimOptions& o) -> bool& { return o.help; }},
    {"-h", [](SimOptions& o) -> bool& { return o.help; }},
    {"--pty", [](SimOptions& o) -> bool& { return o.pty; }},
    {"--refuse", [](SimOptions& o) -> bool& { return o.unit.refuse; }},
    {"--stale-ids", [](SimOptions& o) -> bool& { return o.unit.staleIds; }},
    {"--split", [](SimOptions& o) -> bool& { return o.faults.split; }},
    {"--garbage", [](SimOptions& o) -> bool& { return o.faults.garbage; }},
};

// Options taking a number between two bounds.
struct NumberOption {
  const char* name;
  double min, max;
  double& (*field)(SimOptions&);
};
// Every minimum is at least 0, so a value given on the command line can never equal the negative
// defaults that mean "not given", which checkCombination and silentAt rely on.
constexpr NumberOption kNumberOptions[] = {
    {"--rate", 0, 1000, [](SimOptions& o) -> double& { return o.unit.rate; }},
    {"--silence-after", 0, 1e6, [](SimOptions& o) -> double& { return o.faults.silenceAfter; }},
    {"--silence-for", 0, 1e6, [](SimOptions& o) -> double& { return o.faults.silenceFor; }},
    {"--corrupt", 0, 100, [](SimOptions& o) -> double& { return o.faults.corruptPercent; }},
    {"--hangup-after", 0.1, 1e6, [](SimOptions& o) -> double& { return o.faults.hangupAfter; }},
    {"--hangup-every", 0.1, 1e6, [](SimOptions& o) -> double& { return o.faults.hangupEvery; }},
    {"--exit-after", 0, 1e6, [](SimOptions& o) -> double& { return o.exitAfter; }},
};

// Options taking a text that must not be empty.
struct TextOption {
  const char* name;
  const char* missing;  // the error for an empty text
  std::string& (*field)(SimOptions&);
};
constexpr TextOption kTextOptions[] = {
    {"--link", "--link needs a path", [](SimOptions& o) -> std::string& { return o.linkPath; }},
    {"--log-commands", "--log-commands needs a file", [](SimOptions& o) -> std::string& { return o.logCommands; }},
    {"--config-dump", "--config-dump needs a file", [](SimOptions& o) -> std::string& { return o.configDump; }},
};

// The option `name` with its value `text`, for the options whose value needs its own check.
// Returns the error, empty when the value is taken.
std::string parseValueOption(const std::string& name, const std::string& text, SimOptions& o) {
  if (name == "--dial") {
    // rfind takes the last colon, so the host may contain colons itself: "::1:5000" gives host
    // "::1" and port 5000.
    const size_t colon = text.rfind(':');
    const auto port = colon == std::string::npos ? std::nullopt : number(text.substr(colon + 1), 1, 65535);
    // A leading colon (empty host), a port outside 1 to 65535 or a fractional port such as
    // "8000.5" is refused.
    if (!port || colon == 0 || std::floor(*port) != *port) return "--dial needs HOST:PORT, got '" + text + "'";
    o.dialHost = text.substr(0, colon);
    o.dialPort = static_cast<uint16_t>(*port);
    return {};
  }
  if (name == "--model") return parseModel(text, o.profile);
  if (name == "--firmware") return parseFirmware(text, o.profile);
  if (name == "--serial") return parseSerial(text, o.profile);
  if (name == "--config") {
    o.configItems = text;
    // The items are tried on a throwaway default image only to check them; main applies the kept
    // text to the unit's own image.
    if (!ConfigImage().applyWrite(o.configItems))
      return "--config needs KEY=value items the unit knows, got '" + o.configItems + "'";
    return {};
  }
  return "unknown argument '" + name + "' (try --help)";
}
// parseSimArgs routes only these names to parseValueOption, so a new value option needs an entry
// here and a branch there.
constexpr const char* kValueOptions[] = {"--dial", "--model", "--firmware", "--serial", "--config"};

// The options that only make sense together. Returns the error, empty when the set is sound.
std::string checkCombination(const SimOptions& o) {
  // Exactly one transport must be chosen: pty with a dial host, or neither of them, is an error.
  if (o.pty == !o.dialHost.empty()) return "choose one transport: --pty or --dial HOST:PORT";
  if (!o.linkPath.empty() && !o.pty) return "--link goes with --pty";
  // hangupEvery > 0 means it was given, since its minimum is 0.1; silenceFor needs >= 0 because 0
  // is an accepted value.
  if (o.faults.hangupEvery > 0 && o.faults.hangupAfter < 0) return "--hangup-every goes with --hangup-after";
  if (o.faults.silenceFor >= 0 && o.faults.silenceAfter < 0) return "--silence-for goes with --silence-after";
  return {};
}

template <typename Row, size_t N>
const Row* findOption(const Row (&rows)[N], const std::string& name) {
  for (const Row& row : rows) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

}  // namespace

ParseResult parseSimArgs(const std::vector<std::string>& args) {
  ParseResult r;
  SimOptions& o = r.options;
  // --accessories is kept as text and parsed after the loop, because the defaults depend on
  // --model, which may come later on the line.
  bool accessoriesGiven = false;
  std::string accessories;
  bool seedGiven = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it; at the end of the list it records
    // the error instead.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    auto numeric = [&](double min, double max, double* out) {
      std::string text;
      if (!value(&text)) return false;
      const auto v = number(text, min, max);
      if (!v) {
        // The bounds are printed as whole numbers, so "--hangup-after 0" reports "from 0 to
        // 1000000" although the minimum is 0.1.
        r.error = a + " needs a number from " + std::to_string(static_cast<long long>(min)) + " to " +
                  std::to_string(static_cast<long long>(max)) + ", got '" + text + "'";
        return false;
      }
      *out = *v;
      return true;
    };
    std::string text;
    double v = 0;
    if (const Switch* sw = findOption(kSwitches, a)) {
      sw->field(o) = true;
    } else if (const NumberOption* n = findOption(kNumberOptions, a)) {
      if (!numeric(n->min, n->max, &n->field(o))) return r;
    } else if (const TextOption* t = findOption(kTextOptions, a)) {
      // The value goes straight into the field, and an empty value is then refused with the row's
      // own message.
      if (!value(&t->field(o))) return r;
      if (t->field(o).empty()) {
        r.error = t->missing;
        return r;
      }
    } else if (a == "--accessories") {
      if (!value(&accessories)) return r;
      accessoriesGiven = true;
    } else if (a == "--seed") {
      // The range is that of uint32_t, so the cast cannot overflow; a fractional part is dropped
      // by the cast.
      if (!numeric(0, 4294967295.0, &v)) return r;
      o.unit.seed = static_cast<uint32_t>(v);
      seedGiven = true;
    } else if (std::find(std::begin(kValueOptions), std::end(kValueOptions), a) != std::end(kValueOptions)) {
      if (!value(&text)) return r;
      if (r.error = parseValueOption(a, text, o); !r.error.empty()) return r;
    } else {
      r.error = "unknown argument '" + a + "' (try --help)";
      return r;
    }
  }
  // With --help the combination checks are skipped, so help works even when the transport options
  // are missing or clash.
  if (o.help) return r;
  if (r.error = checkCombination(o); !r.error.empty()) return r;
  // The model's defaults are filled in only after every --model has been seen, and --accessories
  // is applied on top of them.
  o.profile.accessories = defaultAccessories(o.profile.model);
  if (accessoriesGiven) {
    if (r.error = parseAccessories(accessories, o.profile); !r.error.empty()) return r;
  }
  // Without --seed the seed comes from std::random_device, so runs differ; pass --seed to repeat
  // one.
  if (!seedGiven) o.unit.seed = std::random_device{}();
  return r;
}

}  // namespace vistrel::sim
