// The configuration protocol: the three read stages, every branch of the answer handling with its
// status texts, colours and log lines, the countdown, and the write's confirmations. The window's
// populate and assembly are faked here (they have their own tests), so each case shows the
// protocol's own rule.
#include "config/config_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/board.h"
#include "config/config_controls.h"
#include "config/config_form.h"
#include "config/config_summary.h"
#include "link/console.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

// A binary key gets "1" for any nonzero v. A hex key is all zeros whatever v is.
std::string valueFor(const ConfigKeyDef& k, int v) {
  switch (k.syntax) {
    case KeySyntax::Dec8:
    case KeySyntax::Dec16: return std::to_string(v);
    case KeySyntax::Bin8: return v ? "1" : "0";
    case KeySyntax::Hex: return "'" + std::string(2 * k.size, '0') + "'";
  }
  return {};
}

// A good answer to a stage, every value `v` (as the unit would write it).
std::string goodAnswer(ReadAnswerShape shape, int v = 1) {
  // Every value is followed by a comma, so "LIRP=256" can be appended directly as the optional
  // divider item.
  std::string a = "ODC OK:";
  for (const ConfigKeyDef& k : stageKeys(shape)) a += std::string(k.name) + "=" + valueFor(k, v) + ",";
  return a;
}

// Each dependency is a lambda that records into a fixture field. populate returns
// placeErrors[group], so a test chooses the placement errors per group. assemble changes AUCF,
// which shows whether the assembly's changes to the current record are kept.
class Protocol : public ::testing::Test {
 protected:
  Protocol() : board(configCatalogue()) {
    FillConfigLists(board);
    ConfigProtocolDeps deps;
    deps.board = &board;
    deps.consoles = &consoles;
    deps.messages = &messages;
    deps.link.sendCommand = [this](std::string_view c) { sent.emplace_back(c); };
    deps.link.remoteMode = [this] { return remote; };
    deps.link.setPollCountdown = [this](uint8_t t) { pollCountdowns.push_back(t); };
    deps.sendStatusPoll = [this] { ++statusPolls; };
    deps.unit = [this] { return unit; };
    deps.buildSummary = [this] { return summary; };
    deps.form.populate = [this](int group, const ConfigRecord& work, const ConfigUnit&) {
      populated.push_back(group);
      lastWork = work;
      // The groups populated in these tests are 1, 2 and 3, one per read stage.
      return placeErrors[group];
    };
    deps.form.assemble = [this](ConfigRecord& current, const ConfigUnit&) {
      ++assemblies;
      current.setValue("AUCF", 0x21);  // the assembly updates the stage-3 part as it goes
      return writeItems;
    };
    deps.form.fuelTankWarningNeeded = [this] { return tankWarning; };
    deps.form.fuelResetReminder = [this] { return fuelReminder; };
    deps.form.clearFuelResetReminder = [this] { fuelReminder = false; };
    protocol = std::make_unique<ConfigProtocol>(std::move(deps));
    // statusShown is set after construction and collects every status text shown, including ones
    // later replaced.
    protocol->statusShown = [this](const std::string& s) { statuses.push_back(s); };
  }

  const Control& status() { return board.get(cc::kStatusLine); }
  const Control& readButton() { return board.get(cc::kReadButton); }
  const Control& writeButton() { return board.get(cc::kWriteButton); }
  void answer(std::string_view text, char subkind = 'K') { protocol->HandleConfigAnswer(text, subkind); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) protocol->ConfigTimerTick();
  }
  // A complete read with good answers.
  void readAll() {
    protocol->StartConfigRead();
    answer(goodAnswer(ReadAnswerShape::Stage1));
    answer(goodAnswer(ReadAnswerShape::Stage2));
    // stage3Shape picks the list the protocol asked for; with the default unit that is
    // Stage3WithRpm.
    answer(goodAnswer(stage3Shape(unit.modelLetter, unit.firmwareCode)) + "LIRP=256");
  }
  std::vector<std::string> textLines() {
    const auto& l = consoles.texts().lines();
    return std::vector<std::string>(l.begin(), l.end());
  }

  Board board;
  Consoles consoles;
  RecordingMessageSink messages;
  std::unique_ptr<ConfigProtocol> protocol;
  // Model 'A' with firmware 0x355 gets the stage-3 request with the RPM divider.
  ConfigUnit unit{'A', 0x355, false};
  bool remote = false;
  std::vector<std::string> sent;
  std::vector<int> pollCountdowns;
  int statusPolls = 0;
  std::string summary = " *  IN1: Type=24H";
  std::vector<int> populated;
  ConfigRecord lastWork;
  int placeErrors[4] = {0, 0, 0, 0};
  int assemblies = 0;
  // The items text, the form error count, and the divider sent, where -1 means none.
  ConfigWriteItems writeItems{"TSW1=0,BTGP=1", 0, -1};
  bool tankWarning = false;
  bool fuelReminder = false;
  std::vector<std::string> statuses;
};

// The answer budget is 10 ticks locally and 80 in remote mode. Both buttons stay disabled until
// the operation ends.
TEST_F(Protocol, StartReadSendsRequestOneAndShowsReading) {
  protocol->StartConfigRead();
  EXPECT_EQ(sent, std::vector<std::string>{kReadRequest1});
  EXPECT_EQ(protocol->ReadStage(), 1);
  EXPECT_EQ(protocol->AnswerCountdown(), 10);
  EXPECT_FALSE(protocol->ConfigLoaded());
  EXPECT_EQ(status().text, " Status: odczyt....");
  EXPECT_EQ(status().background, kStatusNeutralColour);
  EXPECT_FALSE(readButton().enabled);
  EXPECT_FALSE(writeButton().enabled);
  EXPECT_EQ(protocol->activeOperation(), ConfigProtocol::Operation::Read);
  remote = true;
  protocol->StartConfigRead();
  EXPECT_EQ(protocol->AnswerCountdown(), 80);
}

// Each stage parses into the current record, populates its group and sends the next request. One
// countdown covers the whole read. The end populates all three groups, takes the divider, sends
// one status poll and logs the summary.
TEST_F(Protocol, GoodReadRunsThreeStagesAndLogsTheSummary) {
  protocol->StartConfigRead();
  answer(goodAnswer(ReadAnswerShape::Stage1, 2));
  EXPECT_EQ(protocol->ReadStage(), 2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], kReadRequest2);
  EXPECT_EQ(protocol->CurrentConfig().value("TSW1"), 2u);
  EXPECT_EQ(pollCountdowns, std::vector<int>{4});  // every answer holds the poll back
  EXPECT_EQ(protocol->AnswerCountdown(), 10);      // one budget for the whole read
  ticks(3);
  answer(goodAnswer(ReadAnswerShape::Stage2, 3));
  EXPECT_EQ(protocol->ReadStage(), 3);
  EXPECT_EQ(sent[2], kReadRequest3WithRpm);
  EXPECT_EQ(protocol->CurrentConfig().value("IDW1"), 3u);
  // This is 10 minus the three ticks: the countdown is not reset between stages.
  EXPECT_EQ(protocol->AnswerCountdown(), 7);
  answer(goodAnswer(ReadAnswerShape::Stage3WithRpm, 4) + "LIRP=512");
  EXPECT_EQ(populated, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(protocol->ConfigLoaded());
  EXPECT_EQ(protocol->ReadStage(), 0);
  // Stage 0 and countdown 0 mean nothing is pending, so later ticks cannot time the read out.
  EXPECT_EQ(protocol->AnswerCountdown(), 0);
  EXPECT_EQ(protocol->RpmDividerInEffect(), 512);
  EXPECT_EQ(protocol->CurrentConfig().value("TSAU"), 4u);
  EXPECT_EQ(protocol->CurrentConfig().value("LIRP"), 512u);
  EXPECT_EQ(protocol->ConfigSummary(), summary);
  EXPECT_EQ(statusPolls, 1);
  EXPECT_EQ(status().text, " Status: Odczyt OK");
  EXPECT_EQ(status().background, kStatusOkColour);
  EXPECT_EQ(readButton().font, colours::kGreen);
  EXPECT_TRUE(readButton().enabled);
  EXPECT_TRUE(writeButton().enabled);
  // The read log is two empty lines, the header, the summary, the footer and an empty line.
  const std::vector<std::string> expected = {"", "", kReadHeader, summary, kReadFooter, ""};
  EXPECT_EQ(textLines(), expected);
  ticks(20);
  EXPECT_EQ(status().text, " Status: Odczyt OK");  // no time-out after the end
}

// Only units that get the request with the divider can report one. When none arrives, the divider
// in effect is -1.
TEST_F(Protocol, Stage3RequestChoiceAndOptionalDivider) {
  struct Case {
    char model;
    uint16_t firmware;
    const char* request;
    std::string tail;
    int32_t divider;
  };
  const std::vector<Case> cases = {
      {'A', 0x331, kReadRequest3, "", -1},
      {'A', 0x332, kReadRequest3WithRpm, "", -1},       // LIRP missing
      {'A', 0x332, kReadRequest3WithRpm, "LIRP?", -1},  // the unit does not know it
      {'A', 0x332, kReadRequest3WithRpm, "LIRP=300", 300},
      {'0', 0x355, kReadRequest3Short, "", -1},
  };
  for (const Case& c : cases) {
    sent.clear();
    unit.modelLetter = c.model;
    unit.firmwareCode = c.firmware;
    protocol->StartConfigRead();
    answer(goodAnswer(ReadAnswerShape::Stage1));
    answer(goodAnswer(ReadAnswerShape::Stage2));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], c.request) << c.model << std::hex << c.firmware;
    answer(goodAnswer(stage3Shape(c.model, c.firmware)) + c.tail);
    EXPECT_TRUE(protocol->ConfigLoaded()) << c.model << std::hex << c.firmware << c.tail;
    EXPECT_EQ(protocol->RpmDividerInEffect(), c.divider) << c.tail;
    // With no divider reported (-1), the record's LIRP field stays 0.
    EXPECT_EQ(protocol->CurrentConfig().value("LIRP"), c.divider < 0 ? 0u : static_cast<uint32_t>(c.divider));
  }
}

// After the short stage-3 answer the read still completes, and stage-3 keys outside the short list
// keep the zeros of the fresh record.
TEST_F(Protocol, ShortStage3LeavesTheOtherFieldsZero) {
  unit.modelLetter = '0';
  protocol->StartConfigRead();
  answer(goodAnswer(ReadAnswerShape::Stage1));
  answer(goodAnswer(ReadAnswerShape::Stage2));
  answer("ODC OK:BTGP=1,A1CF=101011,A1DL=0,A2CF=0,A2DL=0");
  ASSERT_TRUE(protocol->ConfigLoaded());
  EXPECT_EQ(protocol->CurrentConfig().value("A1CF"), 0x2Bu);
  EXPECT_EQ(protocol->CurrentConfig().value("AUCF"), 0u);
  EXPECT_EQ(protocol->CurrentConfig().value("TSAU"), 0u);
}

TEST_F(Protocol, ParseFailureKeepsTheStageForALateAnswer) {
  protocol->StartConfigRead();
  std::string bad = goodAnswer(ReadAnswerShape::Stage1);
  // 256 does not fit TSW1's one byte, so the stage-1 answer fails to parse.
  bad.replace(bad.find("TSW1=1"), 6, "TSW1=256");
  answer(bad);
  EXPECT_EQ(status().text, " Status: Blad danych");
  EXPECT_EQ(status().background, kStatusFailColour);
  EXPECT_EQ(readButton().font, colours::kRed);
  EXPECT_EQ(protocol->ReadStage(), 1);
  // The countdown is stopped, so no time-out overwrites the data error. The stage stays at 1 so a
  // later good answer can still complete it.
  EXPECT_EQ(protocol->AnswerCountdown(), 0);
  EXPECT_EQ(statusPolls, 1);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(populated.empty());
  // The unit answers again: the stage completes and the read goes on.
  answer(goodAnswer(ReadAnswerShape::Stage1));
  EXPECT_EQ(protocol->ReadStage(), 2);
  EXPECT_EQ(sent.back(), kReadRequest2);
}

// Subkind 'C' is shown as a refusal and sends no status poll. Subkind 'E' is shown as a data error
// and sends one. In both cases nothing is parsed and the stage stays, yet the answer still holds
// the poll back.
TEST_F(Protocol, SubkindsRefusalAndBadData) {
  protocol->StartConfigRead();
  answer(goodAnswer(ReadAnswerShape::Stage1), 'C');
  EXPECT_EQ(status().text, " Status: Odmowa dostepu");
  EXPECT_EQ(status().background, kStatusFailColour);
  EXPECT_EQ(statusPolls, 0);  // a refusal sends no poll
  EXPECT_EQ(protocol->ReadStage(), 1);
  EXPECT_EQ(pollCountdowns, std::vector<int>{4});

  // Starting again resets the stage to 1 before the 'E' case.
  protocol->StartConfigRead();
  answer(goodAnswer(ReadAnswerShape::Stage1), 'E');
  EXPECT_EQ(status().text, " Status: Blad danych");
  EXPECT_EQ(statusPolls, 1);
  EXPECT_EQ(protocol->ReadStage(), 1);
  EXPECT_TRUE(populated.empty());
}

TEST_F(Protocol, NoAnswerEndsAfterTheCountdown) {
  // Both modes are run one after the other on the same protocol; each StartConfigRead gives a new
  // budget.
  for (bool remoteMode : {false, true}) {
    remote = remoteMode;
    const int budget = remoteMode ? 80 : 10;
    protocol->StartConfigRead();
    // One tick short of the budget the status still shows reading. The last tick sets the
    // no-answer status, re-enables the Read button and sends no poll.
    ticks(budget - 1);
    EXPECT_EQ(status().text, " Status: odczyt....");
    ticks(1);
    EXPECT_EQ(status().text, " Status: Brak odpowiedzi");
    EXPECT_EQ(status().background, kStatusFailColour);
    EXPECT_EQ(readButton().font, colours::kRed);
    EXPECT_TRUE(readButton().enabled);
    EXPECT_EQ(protocol->ReadStage(), 1);
    EXPECT_EQ(statusPolls, 0);
  }
  // A late answer still completes the stage.
  answer(goodAnswer(ReadAnswerShape::Stage1));
  EXPECT_EQ(protocol->ReadStage(), 2);
}

TEST_F(Protocol, LinkLostEndsAPendingReadAsUnanswered) {
  protocol->StartConfigRead();
  ticks(2);
  // A lost link ends the pending read at once as unanswered and turns the activity light red.
  protocol->linkLost();
  EXPECT_EQ(status().text, " Status: Brak odpowiedzi");
  EXPECT_EQ(board.get(cc::kActivity).background, colours::kRed);
  ticks(1);
  EXPECT_EQ(board.get(cc::kActivity).background, colours::kRed);  // red stays
  // Activity shows lime, and the next tick returns the light to neutral.
  protocol->linkActivity();
  EXPECT_EQ(board.get(cc::kActivity).background, colours::kLime);
  ticks(1);
  EXPECT_EQ(board.get(cc::kActivity).background, kActivityNeutralColour);
}

TEST_F(Protocol, PlaceErrorsAreReportedAndTheReadGoesOn) {
  // Populating group 1 reports 2 misplaced values. The read still moves to stage 2, and the count
  // is kept as the configuration error count.
  placeErrors[1] = 2;
  protocol->StartConfigRead();
  answer(goodAnswer(ReadAnswerShape::Stage1));
  EXPECT_EQ(status().text, " Status: Blad danych odczytu");
  EXPECT_EQ(status().background, kStatusFailColour);
  EXPECT_EQ(protocol->ReadStage(), 2);
  EXPECT_EQ(sent.back(), kReadRequest2);
  EXPECT_EQ(protocol->ConfigErrorCount(), 2);
  // A unit that now falls silent still ends the read as unanswered.
  ASSERT_GT(protocol->AnswerCountdown(), 0);
  // The countdown was not stopped by the placement error, so a silent unit still times out.
  ticks(10);
  EXPECT_EQ(status().text, " Status: Brak odpowiedzi");
  // After the third stage "Odczyt OK" replaces the message at once.
  answer(goodAnswer(ReadAnswerShape::Stage2));
  placeErrors[3] = 1;
  answer(goodAnswer(ReadAnswerShape::Stage3WithRpm));
  EXPECT_EQ(status().text, " Status: Odczyt OK");
  EXPECT_TRUE(protocol->ConfigLoaded());
  EXPECT_TRUE(protocol->lastReadHadPlaceErrors());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), " Status: Blad danych odczytu"), statuses.end());
}

// With no read pending, the answer is neither parsed nor answered with a request, but it still
// holds the poll back.
TEST_F(Protocol, AnswerWithNothingPendingIsIgnored) {
  answer(goodAnswer(ReadAnswerShape::Stage1));
  EXPECT_TRUE(populated.empty());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(status().text, board.get(cc::kStatusLine).text);
  EXPECT_EQ(pollCountdowns, std::vector<int>{4});
}

// With no configuration loaded, a write only resets the status colour. It asks nothing, assembles
// nothing and sends nothing.
TEST_F(Protocol, WriteBeforeAReadOnlyResetsTheStatusColour) {
  board.setBackground(board.handle(cc::kStatusLine), kStatusFailColour);
  protocol->StartConfigWrite();
  EXPECT_EQ(status().background, kStatusNeutralColour);
  EXPECT_TRUE(messages.requests.empty());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(assemblies, 0);
}

// A write asks one question whose default is Cancel. Once it is confirmed, the write assembles the
// items, keeps the assembly's change to the current record and sends GPS?ZAP: with them. The "ZAP
// OK" answer shows OK, polls once, takes the divider sent as the one in effect and logs the write
// block.
TEST_F(Protocol, WriteAsksSendsAndConfirms) {
  readAll();
  sent.clear();
  statusPolls = 0;
  writeItems.rpmDividerSent = 256;
  protocol->StartConfigWrite();
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, kWriteQuestion);
  EXPECT_EQ(messages.requests[0].caption, "Ostrzezenie!!");
  EXPECT_EQ(messages.requests[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(messages.requests[0].defaultAnswer, MessageAnswer::Cancel);
  EXPECT_EQ(messages.requests[0].icon, MessageIcon::Question);
  EXPECT_EQ(sent, std::vector<std::string>{"GPS?ZAP:TSW1=0,BTGP=1"});
  EXPECT_EQ(status().text, " Status: zapis....");
  EXPECT_EQ(protocol->AnswerCountdown(), 10);
  EXPECT_FALSE(writeButton().enabled);
  EXPECT_EQ(protocol->activeOperation(), ConfigProtocol::Operation::Write);
  EXPECT_EQ(protocol->CurrentConfig().value("AUCF"), 0x21u);
  EXPECT_EQ(protocol->ReadStage(), 0);
  const size_t linesBefore = textLines().size();
  answer("ZAP OK");
  EXPECT_EQ(status().text, " Status: Zapis OK");
  EXPECT_EQ(status().background, kStatusOkColour);
  EXPECT_EQ(writeButton().font, colours::kGreen);
  EXPECT_EQ(statusPolls, 1);
  EXPECT_EQ(protocol->RpmDividerInEffect(), 256);
  const auto lines = textLines();
  ASSERT_GE(lines.size(), linesBefore + 4);
  // Two lines come before the header, and the line between header and footer is skipped here.
  EXPECT_EQ(lines[linesBefore + 2], kWriteHeader);
  EXPECT_EQ(lines[linesBefore + 4], kWriteFooter);
}

// The tank warning is asked before the write question, and a Cancel at either one stops the write.
// A pending fuel-reset reminder switches the write question to its other text, and a confirmed
// write clears it.
TEST_F(Protocol, WriteConfirmationsCanStopIt) {
  readAll();
  sent.clear();
  struct Case {
    bool tank;
    bool reminder;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> asked;
    bool sentWrite;
  };
  const std::vector<Case> cases = {
      {true, false, {MessageAnswer::Cancel}, {kFuelTankQuestion}, false},
      {true, false, {MessageAnswer::Ok, MessageAnswer::Cancel}, {kFuelTankQuestion, kWriteQuestion}, false},
      {true, true, {MessageAnswer::Ok, MessageAnswer::Ok}, {kFuelTankQuestion, kWriteQuestionFuelReset}, true},
      {false, true, {MessageAnswer::Ok}, {kWriteQuestionFuelReset}, true},
  };
  // A sink answering from a script.
  struct Scripted : MessageSink {
    std::vector<MessageAnswer> answers;
    std::vector<std::string> asked;
    MessageAnswer show(const MessageRequest& r) override {
      asked.push_back(r.text);
      // When the script runs out of answers, it cancels.
      if (answers.empty()) return MessageAnswer::Cancel;
      const MessageAnswer a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
  };
  // Each case builds its own protocol around the scripted sink. The unit is 'A' with firmware
  // 0x331, so the plain Stage3 answer completes the read.
  for (const Case& c : cases) {
    Scripted script;
    script.answers = c.answers;
    ConfigProtocolDeps deps;
    deps.board = &board;
    deps.messages = &script;
    deps.link.sendCommand = [this](std::string_view cmd) { sent.emplace_back(cmd); };
    deps.form.fuelTankWarningNeeded = [&] { return c.tank; };
    bool reminder = c.reminder;
    deps.form.fuelResetReminder = [&] { return reminder; };
    deps.form.clearFuelResetReminder = [&] { reminder = false; };
    deps.form.assemble = [](ConfigRecord&, const ConfigUnit&) { return ConfigWriteItems{"TSW1=0", 0, -1}; };
    deps.form.populate = [](int, const ConfigRecord&, const ConfigUnit&) { return 0; };
    deps.unit = [] { return ConfigUnit{'A', 0x331, false}; };
    ConfigProtocol p(std::move(deps));
    p.StartConfigRead();
    p.HandleConfigAnswer(goodAnswer(ReadAnswerShape::Stage1), 'K');
    p.HandleConfigAnswer(goodAnswer(ReadAnswerShape::Stage2), 'K');
    p.HandleConfigAnswer(goodAnswer(ReadAnswerShape::Stage3), 'K');
    ASSERT_TRUE(p.ConfigLoaded());
    sent.clear();
    p.StartConfigWrite();
    EXPECT_EQ(script.asked, c.asked);
    EXPECT_EQ(!sent.empty(), c.sentWrite);
    if (c.sentWrite) {
      EXPECT_FALSE(reminder);  // a confirmed write clears the reminder
    }
  }
}

TEST_F(Protocol, FormErrorStopsTheWriteAndKeepsTheConfiguration) {
  readAll();
  sent.clear();
  const ConfigRecord before = protocol->CurrentConfig();
  // The assembly reports 2 form errors and no items.
  writeItems = ConfigWriteItems{"", 2, -1};
  protocol->StartConfigWrite();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(status().text, " Status: Blad ustawienia danych w formularzu");
  EXPECT_EQ(status().background, kStatusFailColour);
  EXPECT_EQ(protocol->ConfigErrorCount(), 2);
  // The fake assembly had changed AUCF, and the record is restored to its state before the write.
  EXPECT_EQ(protocol->CurrentConfig(), before);  // the assembly's changes are not kept
}

TEST_F(Protocol, WriteErrorAndConfirmationsAtAnyStage) {
  readAll();
  protocol->StartConfigWrite();
  statusPolls = 0;
  // The write error shows its status and red font, logs the error line and sends one poll.
  answer("ZAP ER");
  EXPECT_EQ(status().text, " Status: Blad zapisu!");
  EXPECT_EQ(writeButton().font, colours::kRed);
  EXPECT_EQ(textLines().back(), kWriteErrorLine);
  EXPECT_EQ(statusPolls, 1);
  // "ZAP OK" during stage 2 of a read is a write confirmation; the read stays at stage 2.
  protocol->StartConfigRead();
  answer(goodAnswer(ReadAnswerShape::Stage1));
  ASSERT_EQ(protocol->ReadStage(), 2);
  answer("ZAP OK");
  EXPECT_EQ(status().text, " Status: Zapis OK");
  EXPECT_EQ(protocol->ReadStage(), 2);
  EXPECT_FALSE(protocol->ConfigLoaded());
  answer(goodAnswer(ReadAnswerShape::Stage2));
  EXPECT_EQ(protocol->ReadStage(), 3);
}

// Fixed commands are sent at once and each holds the poll back, but they start no answer
// countdown.
TEST_F(Protocol, FixedCommandsHoldThePollBack) {
  protocol->LevelButtonClick();
  protocol->EcoOnButtonClick();
  EXPECT_EQ(sent, (std::vector<std::string>{kLevelCommand, kEcoOnCommand}));
  EXPECT_EQ(pollCountdowns, (std::vector<int>{4, 4}));
  EXPECT_EQ(protocol->AnswerCountdown(), 0);
  // The eco command's confirmation is handled like any write confirmation.
  answer("ZAP OK");
  EXPECT_EQ(status().text, " Status: Zapis OK");
  // The confirmation takes its summary from buildSummary.
  EXPECT_EQ(protocol->ConfigSummary(), summary);
}

}  // namespace
}  // namespace vistrel

// --- With the configuration window's real rules: what reaches the unit. ---------------------------

namespace vistrel {
namespace {

// This fixture wires the protocol to a real ConfigForm through formOps. Statuses land on the
// form's own board, and the summary is built from that board.
class ProtocolWithForm : public ::testing::Test {
 protected:
  ProtocolWithForm() : form(vehicles) {
    ConfigProtocolDeps deps;
    deps.board = &form.board();
    deps.form = formOps(form);
    deps.messages = &messages;
    deps.link.sendCommand = [this](std::string_view c) { sent.emplace_back(c); };
    deps.unit = [this] { return unit; };
    deps.buildSummary = [this] { return BuildConfigSummary(form.board()); };
    protocol = std::make_unique<ConfigProtocol>(std::move(deps));
  }
  // The form is shown for the unit before reading. Stages 1 and 2 are answered with all values 0,
  // and the stage-3 text is given by the test.
  void read(const std::string& stage3) {
    form.Show(unit);
    protocol->StartConfigRead();
    protocol->HandleConfigAnswer(goodAnswer(ReadAnswerShape::Stage1, 0), 'K');
    protocol->HandleConfigAnswer(goodAnswer(ReadAnswerShape::Stage2, 0), 'K');
    protocol->HandleConfigAnswer(stage3, 'K');
  }

  VehicleDatabase vehicles;
  ConfigForm form;
  RecordingMessageSink messages;
  std::unique_ptr<ConfigProtocol> protocol;
  // Model '0' gets the short stage-3 request.
  ConfigUnit unit{'0', 0x355, false};
  std::vector<std::string> sent;
};

// The write lacks the stage-3 keys outside the short list. It ends with the four A keys followed
// by BTGP, which is a different order from the read, where BTGP comes first.
TEST_F(ProtocolWithForm, OlderUnitGetsTheShortRequestAndAWriteWithoutSegmentsOrMasks) {
  read("ODC OK:BTGP=1,A1CF=101011,A1DL=10,A2CF=10000,A2DL=0");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2], kReadRequest3Short);
  ASSERT_TRUE(protocol->ConfigLoaded());
  protocol->StartConfigWrite();
  ASSERT_EQ(sent.size(), 4u);
  const std::string& write = sent[3];
  EXPECT_EQ(write.rfind("GPS?ZAP:TSW1=0,", 0), 0u) << write;
  for (const char* absent : {"AUCF", "R4CF", "LICF", "CARI", "CNRM", "GAFR", "GTFR", "RCSM"}) {
    EXPECT_EQ(write.find(absent), std::string::npos) << absent << " in " << write;
  }
  EXPECT_TRUE(write.ends_with(",A1CF=101011,A1DL=10,A2CF=10000,A2DL=0,BTGP=1")) << write;
}

// A reported divider of 0 counts as a divider in effect, unlike -1. The loop checks that each item
// is present and comes after the one before it.
TEST_F(ProtocolWithForm, ModelAWriteCarriesItsSegmentsAndTheDividerSent) {
  unit = ConfigUnit{'A', 0x355, false};
  std::string stage3 = goodAnswer(ReadAnswerShape::Stage3WithRpm, 0) + "LIRP=0";
  read(stage3);
  ASSERT_TRUE(protocol->ConfigLoaded());
  EXPECT_EQ(protocol->RpmDividerInEffect(), 0);
  protocol->StartConfigWrite();
  ASSERT_EQ(sent.size(), 4u);
  const std::string& write = sent[3];
  size_t last = 0;
  for (const char* item : {",AUCF=", ",R4CF=", ",LICF=0", ",CARI=", ",CNRM=", ",GAFR=", ",A1CF=", ",BTGP="}) {
    const size_t at = write.find(item);
    ASSERT_NE(at, std::string::npos) << item << " in " << write;
    EXPECT_GT(at, last) << item;
    last = at;
  }
  protocol->HandleConfigAnswer("ZAP OK", 'K');
  EXPECT_EQ(form.board().get(config_controls::kStatusLine).text, " Status: Zapis OK");
  EXPECT_FALSE(protocol->ConfigSummary().empty());
  // With all values read as 0, the rebuilt summary starts with IN1 showing the NIEAKTYWNE type.
  EXPECT_EQ(protocol->ConfigSummary().rfind(" *  IN1: Type=NIEAKTYWNE", 0), 0u) << protocol->ConfigSummary();
}

}  // namespace
}  // namespace vistrel
