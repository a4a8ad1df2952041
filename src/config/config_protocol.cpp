/*
 * Runs the configuration read and write with the unit over one AnswerExchange. StartConfigRead
 * sends the first of three read requests. Each answer comes back through the exchange's listener
 * (onReport), is parsed, handed to the form's populate and copied into its byte range of
 * CurrentConfig before the next request goes out as a follow-up. StartConfigWrite asks for
 * confirmation through the message sink, has the form assemble the items on a draft of
 * CurrentConfig and sends one write command; its answer is recognised by prefix. Every end passes
 * through FinishExchange, which re-enables the buttons, colours the status line and clears
 * active_.
 */
#include "config/config_protocol.h"

#include <algorithm>
#include <cstring>

#include "config/config_controls.h"
#include "link/console.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

// These split points must match the stage column of kConfigKeys, because each stage's answer is
// copied only within its own range; moving a key to another stage means changing both.
constexpr size_t kStage1End = 18;  // bytes 0 to 17
constexpr size_t kStage2End = 48;  // bytes 18 to 47; stage 3: 48 to 109

// substr clamps to the text's length, so a payload shorter than the prefix compares unequal
// instead of throwing.
bool beginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Copies the half-open range [first, end) to the same offsets of the other image; callers pass
// only the stage bounds, all within kConfigRecordSize.
void copyBytes(const ConfigRecord& from, ConfigRecord& to, size_t first, size_t end) {
  std::copy(from.bytes.begin() + static_cast<ptrdiff_t>(first), from.bytes.begin() + static_cast<ptrdiff_t>(end),
            to.bytes.begin() + static_cast<ptrdiff_t>(first));
}

}  // namespace

// Each lambda captures the form by reference, so the form must outlive every copy of these ops.
ConfigFormOps formOps(ConfigForm& form) {
  ConfigFormOps ops;
  ops.populate = [&form](int group, const ConfigRecord& work, const ConfigUnit& unit) {
    return form.PopulateGroup(group, work, unit);
  };
  ops.assemble = [&form](ConfigRecord& current, const ConfigUnit& unit) { return form.AssembleWrite(current, unit); };
  ops.fuelTankWarningNeeded = [&form] { return form.FuelTankWarningNeeded(); };
  ops.fuelResetReminder = [&form] { return form.fuelResetReminder(); };
  ops.clearFuelResetReminder = [&form] { form.clearFuelResetReminder(); };
  return ops;
}

// exchange_ is built from deps_.link after deps_ has been moved in, which the member order deps_,
// exchange_, board_ guarantees; deps_.board must be non-null. The listener captures this, so the
// object must stay where it is built.
ConfigProtocol::ConfigProtocol(ConfigProtocolDeps deps)
    : deps_(std::move(deps)), exchange_(deps_.link), board_(*deps_.board) {
  // The handles are looked up once; every later board call goes through them.
  statusH_ = board_.handle(cc::kStatusLine);
  readH_ = board_.handle(cc::kReadButton);
  writeH_ = board_.handle(cc::kWriteButton);
  activityH_ = board_.handle(cc::kActivity);
  exchange_.setListener([this](const ExchangeReport& r) { onReport(r); });
}

// Without a unit provider a default ConfigUnit is used, and it then also decides the stage-3
// shape.
ConfigUnit ConfigProtocol::unit() const { return deps_.unit ? deps_.unit() : ConfigUnit{}; }

void ConfigProtocol::statusPoll() {
  if (deps_.sendStatusPoll) deps_.sendStatusPoll();
}

// statusShown receives each text, including FinishExchange's prefixed results.
void ConfigProtocol::setStatus(std::string_view text, Colour colour) {
  board_.setBackground(statusH_, colour);
  board_.setText(statusH_, text);
  if (statusShown) statusShown(std::string(text));
}

// The font is reset to black, which clears the green or red left by the last FinishExchange.
void ConfigProtocol::setButtonsForExchange() {
  for (Board::Handle b : {readH_, writeH_}) {
    board_.setFont(b, colours::kBlack);
    board_.setEnabled(b, false);
  }
}

void ConfigProtocol::StartConfigRead() {
  // Cleared first, so a write cannot start until stage 3 of this read succeeds.
  ConfigLoaded_ = false;
  setButtonsForExchange();
  active_ = Operation::Read;
  ConfigErrorCount_ = 0;
  readPlaceErrors_ = false;
  ReadStage_ = 1;
  // The countdown set here covers all three stages.
  exchange_.begin(kReadRequest1, kConfigExchangeTiming);
  if (exchangeStarted) exchangeStarted();
  setStatus(kStatusReading, kStatusNeutralColour);
}

void ConfigProtocol::HandleConfigAnswer(std::string_view payload, char subkind) {
  // The exchange holds the next status poll back and tells whether one was pending.
  exchange_.deliver(subkind, payload);
}

void ConfigProtocol::onReport(const ExchangeReport& report) {
  // Answered, Refused and BadData all go to handleAnswer, which decides by subkind and payload
  // alone.
  switch (report.result) {
    case ExchangeResult::Answered:
    case ExchangeResult::Refused:
    case ExchangeResult::BadData: handleAnswer(report.text, report.subkind); return;
    case ExchangeResult::TimedOut:
    case ExchangeResult::LinkLost:
      // ReadStage stays: a late answer can still complete its stage.
      FinishExchange(kResultNoAnswer, kMsgNoAnswer);
      return;
    case ExchangeResult::Superseded: return;  // a new read or write of this window took its place
  }
}

// Only 'K' payloads are inspected. 'C' ends with kMsgRefused and sends no status poll; any other
// subkind ends as bad data and asks for a poll.
void ConfigProtocol::handleAnswer(std::string_view payload, char subkind) {
  if (subkind == 'C') {
    FinishExchange(kResultBadData, kMsgRefused);
    return;
  }
  if (subkind != 'K') {
    FinishExchange(kResultBadData, kMsgBadData);
    statusPoll();
    return;
  }
  // Write confirmations are recognised whatever the read is doing.
  if (beginsWith(payload, kWriteOkPrefix)) {
    FinishExchange(kResultWriteOk, kMsgWriteOk);
    logSummary(kWriteHeader, kWriteFooter);
    statusPoll();
    // The divider counts as in effect only once the unit confirms the write that carried it.
    RpmDividerInEffect_ = RpmDividerSent_;
    return;
  }
  if (beginsWith(payload, kWriteErrorPrefix)) {
    if (deps_.consoles) deps_.consoles->ConsoleOut(kWriteErrorLine, kConsoleTexts);
    FinishExchange(kResultWriteError, kMsgWriteError);
    statusPoll();
    return;
  }
  // Any other 'K' payload is read data and is taken only while a stage is set; with ReadStage 0 it
  // is dropped.
  if (ReadStage_ != 0) readStageAnswer(payload);
}

// Stage 3 is parsed with stage3_, which was chosen from the unit when stage 2 finished. A parse
// failure ends the read but leaves ReadStage set.
void ConfigProtocol::readStageAnswer(std::string_view payload) {
  const ConfigUnit u = unit();
  ReadAnswerShape shape = ReadStage_ == 1   ? ReadAnswerShape::Stage1
                          : ReadStage_ == 2 ? ReadAnswerShape::Stage2
                                            : stage3_;
  ConfigRecord work;
  const ConfigParseResult parsed = parseConfigAnswer(payload, shape, work);
  if (!parsed.ok) {
    FinishExchange(kResultBadData, kMsgBadData);
    statusPoll();
    return;
  }
  // Values without a place are counted, but the read goes on; without a populate hook the count is
  // 0.
  const int errors = deps_.form.populate ? deps_.form.populate(ReadStage_, work, u) : 0;
  if (errors > 0) {
    ConfigErrorCount_ += errors;
    readPlaceErrors_ = true;
  }
  switch (ReadStage_) {
    case 1:
    case 2: {
      // Taken before FinishExchange below closes the exchange, so that the remaining budget can be
      // re-armed.
      const uint16_t left = exchange_.countdown();
      if (errors > 0) FinishExchange(kResultBadData, kMsgReadPlaceError);
      if (ReadStage_ == 1) {
        copyBytes(work, CurrentConfig_, 0, kStage1End);
        ReadStage_ = 2;
        exchange_.sendFollowUp(kReadRequest2);
      } else {
        copyBytes(work, CurrentConfig_, kStage1End, kStage2End);
        ReadStage_ = 3;
        // The stage-3 shape, and with it the request, follows the unit's model letter and firmware
        // as read at this answer.
        stage3_ = stage3Shape(u.modelLetter, u.firmwareCode);
        exchange_.sendFollowUp(readRequest(stage3_));
      }
      // The read goes on: a unit that falls silent now still ends it as unanswered, with what was
      // left of the budget, instead of leaving the read hanging.
      if (errors > 0 && left > 0) {
        exchange_.rearm(left);
        // FinishExchange set active_ to None; restoring Read lets the final result colour the read
        // button again.
        active_ = Operation::Read;
      }
      return;
    }
    // Stage 3 ends the read: the last range is filled, ConfigLoaded is set and ReadStage is
    // cleared, so later 'K' data is ignored.
    default: {
      if (errors > 0) FinishExchange(kResultBadData, kMsgReadPlaceError);
      RpmDividerInEffect_ = parsed.rpmDivider;
      FinishExchange(kResultReadOk, kMsgReadOk);
      logSummary(kReadHeader, kReadFooter);
      copyBytes(work, CurrentConfig_, kStage2End, kConfigRecordSize);
      ConfigLoaded_ = true;
      ReadStage_ = 0;
      statusPoll();
      return;
    }
  }
}

// The summary is stored even when no console is attached. The block is two blank lines, the
// header, the summary and the footer, with CRLF endings. A line break is added after the summary
// only if it does not already end with '\n'.
void ConfigProtocol::logSummary(const char* header, const char* footer) {
  ConfigSummary_ = deps_.buildSummary ? deps_.buildSummary() : std::string();
  if (!deps_.consoles) return;
  std::string block = "\r\n\r\n";
  block += header;
  block += "\r\n";
  block += ConfigSummary_;
  if (!ConfigSummary_.empty() && ConfigSummary_.back() != '\n') block += "\r\n";
  block += footer;
  block += "\r\n";
  deps_.consoles->ConsoleOut(block, kConsoleTexts);
}

void ConfigProtocol::ConfigTimerTick() {
  // On every tick the indicator falls back to neutral unless a lost link made it red; linkActivity
  // turns it lime again.
  if (board_.get(activityH_).background != colours::kRed) board_.setBackground(activityH_, kActivityNeutralColour);
  exchange_.tick();
}

// Results below 1 (kResultFormError 0 and the negative codes) colour the status line and the
// active button red; 1 and 2 colour them green. finished runs last, after active_ and lastResult_
// are set.
void ConfigProtocol::FinishExchange(int result, std::string_view message) {
  board_.setEnabled(readH_, true);
  board_.setEnabled(writeH_, true);
  const Board::Handle activeButton = active_ == Operation::Read    ? readH_
                                     : active_ == Operation::Write ? writeH_
                                                                   : Board::kNone;
  std::string text = kStatusPrefix;
  text += message;
  if (result < 1) {
    setStatus(text, kStatusFailColour);
    if (activeButton != Board::kNone) board_.setFont(activeButton, colours::kRed);
  } else {
    setStatus(text, kStatusOkColour);
    if (activeButton != Board::kNone) board_.setFont(activeButton, colours::kGreen);
  }
  exchange_.finish();
  active_ = Operation::None;
  lastResult_ = result;
  if (finished) finished(result);
}

void ConfigProtocol::StartConfigWrite() {
  board_.setBackground(statusH_, kStatusNeutralColour);
  // ConfigLoaded is false until a stage-3 answer succeeds. Without a message sink ask returns
  // false, so nothing is sent.
  if (!ConfigLoaded_) return;
  auto ask = [this](const char* text) {
    if (!deps_.messages) return false;
    MessageRequest q;
    q.text = text;
    q.caption = kQuestionCaption;
    q.icon = MessageIcon::Question;
    q.buttons = MessageButtons::OkCancel;
    q.defaultAnswer = MessageAnswer::Cancel;
    return deps_.messages->show(q) == MessageAnswer::Ok;
  };
  const ConfigFormOps& form = deps_.form;
  // Declining the warning returns with only the status background reset.
  if (form.fuelTankWarningNeeded && form.fuelTankWarningNeeded() && !ask(kFuelTankQuestion)) return;
  const bool reminder = form.fuelResetReminder && form.fuelResetReminder();
  if (!ask(reminder ? kWriteQuestionFuelReset : kWriteQuestion)) return;
  // The reminder is cleared once the user confirms, before assembly, so a form error afterwards
  // does not bring it back.
  if (form.clearFuelResetReminder) form.clearFuelResetReminder();
  ConfigErrorCount_ = 0;

  // The assembly works on a copy: a write that is not sent leaves the configuration as read, so
  // a second attempt starts from the unit's values again.
  ConfigRecord draft = CurrentConfig_;
  ConfigWriteItems items;
  if (form.assemble) {
    items = form.assemble(draft, unit());
  } else {
    items.errorCount = 1;  // nothing can supply the values
  }
  ConfigErrorCount_ = items.errorCount;
  if (ConfigErrorCount_ > 0) {
    FinishExchange(kResultFormError, kMsgFormError);
    return;
  }
  // Only an error-free assembly is committed, and it is committed before the unit answers.
  CurrentConfig_ = draft;
  // A negative value means the items carry no divider, so the last sent divider stays.
  if (items.rpmDividerSent >= 0) RpmDividerSent_ = items.rpmDividerSent;
  lastWrite_ = kWriteCommandPrefix + items.items;
  exchange_.begin(lastWrite_, kConfigExchangeTiming);
  if (exchangeStarted) exchangeStarted();
  setStatus(kStatusWriting, kStatusNeutralColour);
  setButtonsForExchange();
  active_ = Operation::Write;
}

// Sends only: active_, the buttons and the status line are left unchanged.
void ConfigProtocol::LevelButtonClick() { exchange_.sendOnly(kLevelCommand, kConfigCommandTiming); }

void ConfigProtocol::EcoOnButtonClick() { exchange_.sendOnly(kEcoOnCommand, kConfigCommandTiming); }

void ConfigProtocol::linkActivity() { board_.setBackground(activityH_, colours::kLime); }

// The red background stays until the next linkActivity, because ConfigTimerTick keeps red.
void ConfigProtocol::linkLost() {
  board_.setBackground(activityH_, colours::kRed);
  exchange_.linkLost();
}

}  // namespace vistrel
