// The simulator's command line: every option lands in its field, and every mistake gets its own
// message instead of a simulator that runs with something else than asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/options.h"

namespace vistrel::sim {
namespace {

// One call carries every option, so a parser that consumes the wrong number of values for any
// option shifts the rest and shows up as a mismatch in one of the checks below.
TEST(SimOptions, EveryOptionLandsInItsField) {
  const ParseResult r =
      parseSimArgs({"--pty",       "--link",    "/tmp/unit", "--rate",          "4",   "--refuse",
                    "--stale-ids", "--split",   "--garbage", "--silence-after", "3",   "--silence-for",
                    "2",           "--corrupt", "5",         "--hangup-after",  "1.5", "--hangup-every",
                    "7",           "--seed",    "42",        "--exit-after",    "9",   "--config-dump",
                    "/tmp/dump",   "--model",   "R"});
  // An empty error string is the parser's success signal; asserting it first keeps the field
  // checks from running on a failed parse.
  ASSERT_EQ(r.error, "");
  const SimOptions& o = r.options;
  EXPECT_TRUE(o.pty);
  EXPECT_EQ(o.linkPath, "/tmp/unit");
  // Rate, refusal, stale identifiers and seed land in the nested unit options, the line faults in
  // faults, and transport and process settings at the top level.
  EXPECT_EQ(o.unit.rate, 4);
  EXPECT_TRUE(o.unit.refuse);
  EXPECT_TRUE(o.unit.staleIds);
  EXPECT_TRUE(o.faults.split);
  EXPECT_TRUE(o.faults.garbage);
  EXPECT_EQ(o.faults.silenceAfter, 3);
  EXPECT_EQ(o.faults.silenceFor, 2);
  EXPECT_EQ(o.faults.corruptPercent, 5);
  EXPECT_EQ(o.faults.hangupAfter, 1.5);
  EXPECT_EQ(o.faults.hangupEvery, 7);
  EXPECT_EQ(o.unit.seed, 42u);
  EXPECT_EQ(o.exitAfter, 9);
  EXPECT_EQ(o.configDump, "/tmp/dump");
  EXPECT_FALSE(o.help);

  // The single --dial value is split at the colon into a host string and a numeric port:
  // "localhost:3009" gives "localhost" and 3009.
  const ParseResult dial = parseSimArgs({"--dial", "localhost:3009"});
  ASSERT_EQ(dial.error, "");
  EXPECT_EQ(dial.options.dialHost, "localhost");
  EXPECT_EQ(dial.options.dialPort, 3009);
  EXPECT_TRUE(parseSimArgs({"--help"}).options.help);
}

TEST(SimOptions, MistakesAreNamed) {
  // Each case pairs one bad command line with the exact message expected; an empty host (":3009")
  // and a port above 65535 ("h:70000") get the same HOST:PORT message as a missing colon.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--pty", "--rate"}, "--rate needs a value"},
      {{"--pty", "--rate", "x"}, "--rate needs a number from 0 to 1000, got 'x'"},
      {{"--pty", "--corrupt", "101"}, "--corrupt needs a number from 0 to 100, got '101'"},
      {{"--dial", "nohost"}, "--dial needs HOST:PORT, got 'nohost'"},
      {{"--dial", ":3009"}, "--dial needs HOST:PORT, got ':3009'"},
      {{"--dial", "h:70000"}, "--dial needs HOST:PORT, got 'h:70000'"},
      {{"--pty", "--link", ""}, "--link needs a path"},
      {{"--pty", "--config-dump", ""}, "--config-dump needs a file"},
      {{"--pty", "--bogus"}, "unknown argument '--bogus' (try --help)"},
      {{}, "choose one transport: --pty or --dial HOST:PORT"},
      {{"--pty", "--dial", "h:1"}, "choose one transport: --pty or --dial HOST:PORT"},
      {{"--dial", "h:1", "--link", "/tmp/x"}, "--link goes with --pty"},
      {{"--pty", "--hangup-every", "3"}, "--hangup-every goes with --hangup-after"},
      {{"--pty", "--silence-for", "3"}, "--silence-for goes with --silence-after"},
  };
  // The arguments are joined into the failure note so a mismatching case can be told apart;
  // rewording any parser message means updating its expected text here.
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(parseSimArgs(c.args).error, c.error) << joined;
  }
}

}  // namespace
}  // namespace vistrel::sim
