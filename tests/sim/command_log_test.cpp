// The simulator's command log: framed commands by their text, raw service commands picked out of
// the byte stream whole, bytes that are not plain ASCII escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/command_log.h"
#include "sim/frame_writer.h"
#include "sim/options.h"
#include "sim/sim_unit.h"
#include "sim/unit_profile.h"

namespace vistrel::sim {
namespace {

using namespace std::string_literals;

// Each char is copied as a byte, so characters such as \xC0 become bytes of the same value.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class CommandLogTest : public ::testing::Test {
 protected:
  // Every line the log produces is collected in order, so tests compare the whole output.
  CommandLog log_{[this](const std::string& line) { lines_.push_back(line); }};
  std::vector<std::string> lines_;
};

TEST_F(CommandLogTest, RawServiceCommandsAreLoggedWholeWithTheirZeroByte) {
  const std::string modem = "vbrk\rswitch uart toG\xC0M\xC8"s + '\0';
  const std::string stack = "vbrk\rswitch uart toDu:    stack"s + '\0';
  // Noise and a frame-like start before, a command split over several reads.
  log_.feed(bytesOf("\x04\x01vbr"s));
  log_.feed(bytesOf("vb"));
  log_.feed(bytesOf(modem.substr(0, 9)));
  // The junk between the two commands is skipped without a line of its own.
  log_.feed(bytesOf(modem.substr(9) + "junk" + stack));
  ASSERT_EQ(lines_.size(), 2u);
  // The carriage return, the zero byte and bytes above plain ASCII are each written as two hex
  // digits in angle brackets.
  EXPECT_EQ(lines_[0], "RAW vbrk<0D>switch uart toG<C0>M<C8><00>");
  EXPECT_EQ(lines_[1], "RAW vbrk<0D>switch uart toDu:    stack<00>");
}

TEST_F(CommandLogTest, TextWithoutTerminatorOrCutByANewConnectionIsNotLogged) {
  // reset drops the unterminated text, so the zero byte fed afterwards completes nothing.
  log_.feed(bytesOf("vbrk\rswitch uart toX"));
  log_.reset();
  log_.feed(std::vector<uint8_t>(1, 0));
  // A body of kMaxRaw characters after the prefix is too long, so the zero byte that follows logs
  // nothing.
  log_.feed(bytesOf("vbrk\r" + std::string(CommandLog::kMaxRaw, 'a')));
  log_.feed(std::vector<uint8_t>(1, 0));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(CommandLogTest, EscapesEverythingOutsidePlainAsciiAndTheEscapeCharacter) {
  EXPECT_EQ(CommandLog::escape("GPS:TREL1=ON"s), "GPS:TREL1=ON");
  // "<" itself is escaped, so a literal "<" cannot be mistaken for an escape in the log.
  EXPECT_EQ(CommandLog::escape("a<b\n\x7F\xC5"s), "a<3C>b<0A><7F><C5>");
}

TEST_F(CommandLogTest, TheUnitReportsEveryCommandFrameItReceives) {
  UnitProfile profile;
  SimUnit unit(profile, {}, [](std::vector<uint8_t>, Traffic) {});
  // The unit hands each command frame's text to commandReceived, and the log writes it with the
  // CMD prefix.
  unit.commandReceived = [this](std::string_view text) { log_.command(text); };
  unit.feed(buildCommandFrame(77, "GPS:TESTZ"));
  unit.feed(buildCommandFrame(78, "GPS?TOTALFUEL=1234"));
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], "CMD GPS:TESTZ");
  EXPECT_EQ(lines_[1], "CMD GPS?TOTALFUEL=1234");
}

TEST(CommandLogOption, NamesTheFileAndRefusesAnEmptyOne) {
  EXPECT_EQ(parseSimArgs({"--pty", "--log-commands", "/tmp/c.log"}).options.logCommands, "/tmp/c.log");
  // Without the option the file name stays empty; a missing value and an empty value are reported
  // as different errors.
  EXPECT_EQ(parseSimArgs({"--pty"}).options.logCommands, "");
  EXPECT_EQ(parseSimArgs({"--pty", "--log-commands"}).error, "--log-commands needs a value");
  EXPECT_EQ(parseSimArgs({"--pty", "--log-commands", ""}).error, "--log-commands needs a file");
}

}  // namespace
}  // namespace vistrel::sim
