#include "decode/detailed_view.h"

#include <string>

#include "common/format.h"
#include "decode/formatters.h"
#include "decode/status_decoder.h"

namespace vistrel {
namespace {

constexpr Colour kLetterOnLamp = colours::kGrey;   // alarm letter on a lit lamp
constexpr Colour kLetterOnDark = colours::kWhite;  // alarm letter on a dark lamp
constexpr int64_t kPositionFreshMark = 170;
constexpr int64_t kPositionStaleMark = 85;

// The eight input lines: lamp, caption, alarm letter, and the bits of the input mask it shows
// (the line's own bit and, in the high byte, its redirection bit).
struct InputLine {
  const char* lamp;
  const char* caption;
  const char* letter;
  uint16_t mask;
};
constexpr InputLine kInputLines[8] = {
    {"Shape1", "Label2", "Label61", 0x801},   // ignition
    {"Shape2", "Label3", "Label73", 0x004},   // internal sabotage
    {"Shape3", "Label4", "Label74", 0x008},   // external sabotage
    {"Shape4", "Label5", "Label75", 0x1002},  // arming input
    {"Shape5", "Label6", "Label76", 0x110},   // IN1
    {"Shape6", "Label7", "Label77", 0x220},   // IN2
    {"Shape7", "Label8", "Label78", 0x440},   // IN3
    {"Shape8", "Label9", "Label79", 0x080},   // IN4
};

const char* const kPositionLabels[] = {"Label32", "Label33", "Label55", "Label56", "Label57",
                                       "Label52", "Label53", "Label28", "Label106"};

// The fade list in its order; a label listed twice fades twice per step.
const char* const kFadeBase[] = {
    "Label12", "Label13", "Label14", "Label44", "Label32", "Label33", "Label24", "Label26", "Label28", "Label55",
    "Label56", "Label57", "Label52", "Label53", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
    "Label8", "Label9", "Label46", "Label50", "Label51", "Label60", "Label71", "Label2", "Label3", "Label4",
    "Label5", "Label6", "Label7", "Label8", "Label9", "Label66", "Label87", "Label85", "Label43", "Label44",
    "Label14", "Label19", "Label21", "Label64", "Label49", "Label68", "Label89", "Label90", "Label92", "Label94",
    "Label177", "Label96", "Label98", "Label99", "Label100", "Label103", "Label104", "Label106", "Label107",
    "Label115", "Label116", "Label117", "Label119", "Label176", "Label162", "Label39", "Label179", "Label182",
    "Label185", "Label187", "Label188", "Label189", "Label180", "Label181", "Label194", "Label196", "Label233",
    "Label236", "Label237"};
const char* const kFadeCan[] = {"Label135", "Label136", "Label137", "Label138", "Label139", "Label140", "Label141",
                                "Label142", "Label143", "Label145", "Label146", "Label149", "Label150", "Label154",
                                "Label155", "Label156", "Label157", "Label158", "Label159", "Label160", "Label169",
                                "Label151", "Label144", "Label153"};
const char* const kFadeMobileEye[] = {"MobileEyeLabel", "MobileEyeStat2"};
const char* const kFadeTacho[] = {"TachoLabel"};
const char* const kFadeTail[] = {"Label193", "EcoStatus"};

template <size_t N>
std::vector<Board::Handle> resolve(Board& board, const char* const (&names)[N]) {
  std::vector<Board::Handle> out;
  out.reserve(N);
  for (const char* name : names) out.push_back(board.handle(name));
  return out;
}

// Satellites or HDOP class now: 15 no data, 14 more than 13.
ShortText classText(uint8_t value) {
  if (value == 15) return textf("--");
  if (value == 14) return textf(">13");
  return textf("%d", value);
}

const char* operatorClassName(uint8_t cls) {
  switch (cls) {
    case 1: return "OBCY";
    case 2: return "LISTA";
    case 3: return "HOME";
    default: return "?";
  }
}

}  // namespace

DetailedView::DetailedView(Board& board) : board_(board) {
  for (size_t i = 0; i < 8; ++i) {
    inputs_[i] = {board.handle(kInputLines[i].lamp), board.handle(kInputLines[i].caption),
                  board.handle(kInputLines[i].letter), kInputLines[i].mask};
  }
  auto h = [&board](const char* name) { return board.handle(name); };
  shape9_ = h("Shape9");
  label46_ = h("Label46");
  label19_ = h("Label19");
  label21_ = h("Label21");
  label176_ = h("Label176");
  label94_ = h("Label94");
  label177_ = h("Label177");
  label43_ = h("Label43");
  label44_ = h("Label44");
  label14_ = h("Label14");
  label66_ = h("Label66");
  label85_ = h("Label85");
  label87_ = h("Label87");
  label71_ = h("Label71");
  label64_ = h("Label64");
  label50_ = h("Label50");
  label51_ = h("Label51");
  label60_ = h("Label60");
  label12_ = h("Label12");
  label13_ = h("Label13");
  label103_ = h("Label103");
  label104_ = h("Label104");
  label100_ = h("Label100");
  label99_ = h("Label99");
  bitBtn1_ = h("BitBtn1");
  label49_ = h("Label49");
  label55_ = h("Label55");
  label57_ = h("Label57");
  label68_ = h("Label68");
  label52_ = h("Label52");
  label53_ = h("Label53");
  label32_ = h("Label32");
  label33_ = h("Label33");
  label56_ = h("Label56");
  label106_ = h("Label106");
  label28_ = h("Label28");
  label96_ = h("Label96");
  label98_ = h("Label98");
  label107_ = h("Label107");
  label26_ = h("Label26");
  label24_ = h("Label24");
  panel4_ = h("Panel4");
  label90_ = h("Label90");
  label89_ = h("Label89");
  label92_ = h("Label92");
  label115_ = h("Label115");
  label116_ = h("Label116");
  label117_ = h("Label117");
  label119_ = h("Label119");
  label162_ = h("Label162");
  label161_ = h("Label161");
  label231_ = h("Label231");
  label39_ = h("Label39");
  label179_ = h("Label179");
  label182_ = h("Label182");
  label185_ = h("Label185");
  label187_ = h("Label187");
  label180_ = h("Label180");
  panel10_ = h("Panel10");
  mobileEyePanel_ = h("MobileEyePanel");
  tachoPanel_ = h("TachoPanel");
  label193_ = h("Label193");
  board.setVisible(label231_, false);  // the jamming label appears with the first valid jamming report
  for (const char* name : kPositionLabels) positionLabels_.push_back(h(name));
  fadeBase_ = resolve(board, kFadeBase);
  fadeCan_ = resolve(board, kFadeCan);
  fadeMobileEye_ = resolve(board, kFadeMobileEye);
  fadeTacho_ = resolve(board, kFadeTacho);
  fadeTail_ = resolve(board, kFadeTail);
}

void DetailedView::showInputs(const StatusSnapshot& s) {
  for (const InputRow& row : inputs_) {
    ShowLamp(board_, row.lamp, row.caption, s.inputMask & row.mask);
    const uint8_t bit = static_cast<uint8_t>(row.mask & 0xFF);
    const bool atAlarmLevel = (s.alarmLevels & bit) == (s.InputLines & bit);
    const Colour letterColour = board_.get(row.lamp).tag != 0 ? kLetterOnLamp : kLetterOnDark;
    ShowValue(board_, row.letter, atAlarmLevel ? "A" : "P", letterColour);
  }
}

void DetailedView::showOutput(const StatusSnapshot& s) {
  ShowLamp(board_, shape9_, label46_, (s.StateFlags & 0x01) ? 0 : 1);
}

void DetailedView::showModem(const StatusSnapshot& s, uint32_t firmwareNumber) {
  ShortText state = textf(s.frFlag ? "FR:%s%d" : "   %s%d", modemStateName(s.modemState), s.gprsContext);
  if (s.modemState != 8 && state.size > 0) state.data[--state.size] = '\0';
  ShowValue(board_, label19_, state);
  ShowValue(board_, label21_, s.modemState >= 5 ? textf("%d", s.csq) : textf("--"));
  if (firmwareNumber >= kFirmware191) {
    ShortText oper;
    if (s.registered) oper = textf("%s%s", operatorClassName(s.operatorClass), s.roaming ? " (R)" : "");
    ShowValue(board_, label176_, oper);
  } else {
    ShowValue(board_, label176_, s.registered ? ((s.StateFlags & 0x08) ? "OK" : "EXT!") : "--");
    ShowValue(board_, label94_, "");
    ShowValue(board_, label177_, "");
  }
}

void DetailedView::showPowerAndCounters(const StatusSnapshot& s) {
  ShowValue(board_, label43_, s.usbPower ? "ON" : "OFF");
  ShowValue(board_, label44_, (s.StateFlags & 0x04) ? "Ochrona" : " ");
  const bool charging = s.StateFlags & 0x02;
  const char* power = "";
  if (s.StateFlags & 0x40) power = "Low power!";
  else if (s.chargingFailed) power = charging ? "Failed! CHG+" : "Failed! CHG-";
  else if (charging) power = "Ładowanie";
  ShowValue(board_, label14_, power);
  ShowValue(board_, label66_, textf("%u", s.trackPointCounter));
  ShowValue(board_, label85_, textf("%u", s.alarmCounter));
  ShowValue(board_, label87_, textf("%u", s.systemEventCounter));
  ShowValue(board_, label71_, formatDurationText(s.secondsToTest));
  ShowValue(board_, label64_, formatDurationText(s.secondsSinceReset));
  ShowValue(board_, label50_, formatDateText(s.recordTime));
  ShowValue(board_, label51_, formatTimeText(s.recordTime));
  ShowValue(board_, label60_, textf("%dC", s.temperature));
  ShowValue(board_, label12_, textf("%d.%01dV", s.supplyVolts, s.supplyTenths));
  ShowValue(board_, label13_, textf("%d.%1dV", s.batteryVolts, s.batteryTenths));
}

void DetailedView::showAnalogVoltage(int input, uint16_t raw) {
  ShowValue(board_, input == 1 ? label103_ : label104_, textf("%d.%02dV", raw / 32, raw % 32 * 100 / 32));
}

void DetailedView::showIgnition(const StatusSnapshot& s, bool serviceMode) {
  ShowValue(board_, label100_, (s.StateFlags & 0x20) ? "ON" : "OFF");
  const bool ignition = s.StateFlags & 0x10;
  ShowValue(board_, label99_, ignition ? ((s.StateFlags & 0x80) ? "+ENGINE" : "ON") : "OFF");
  board_.setEnabled(bitBtn1_, ignition || serviceMode);
}

void DetailedView::showQueue(const StatusSnapshot& s) {
  if (s.eventQueueLength == kQueueLengthAbsent) return;
  ShowValue(board_, label49_, s.eventQueueLength > 200 ? textf(">200") : textf("%d", s.eventQueueLength));
}

void DetailedView::showPosition(const StatusSnapshot& s) {
  ShowValue(board_, label55_, textf("%dst", s.course));
  ShowValue(board_, label57_, textf("%d", s.fixSatellites));
  ShowValue(board_, label68_, textf("%d%%", 100 - s.cpuLoad));
  if (s.fixTime == 0) {
    ShowValue(board_, label52_, "????");
    ShowValue(board_, label53_, "????");
  } else {
    ShowValue(board_, label52_, formatTimeText(s.fixTime));
    ShowValue(board_, label53_, formatDateText(s.fixTime));
  }
  char coordinate[24];
  ShowValue(board_, label32_, std::string_view(coordinate, FormatFixed7(s.latitude, coordinate, sizeof coordinate)));
  ShowValue(board_, label33_, std::string_view(coordinate, FormatFixed7(s.longitude, coordinate, sizeof coordinate)));
  ShowValue(board_, label56_, textf("%dkm/h", s.speed));
  ShowValue(board_, label106_, textf("%dm", s.altitude));
  ShowValue(board_, label28_, textf("%d", s.fixHdop));
  ShowValue(board_, label96_, classText(s.satellitesNow));
  ShowValue(board_, label98_, classText(s.hdopNow));
  ShowValue(board_, label107_, textf("%s", s.gprsAvailable ? "dostepny" : "brak"));
  const char* gps = s.gpsFix ? "FIX" : (s.satellitesNow == 15 && s.hdopNow == 15) ? "NODATA" : "NOFIX";
  ShowValue(board_, label26_, gps);
  ShowValue(board_, label24_, s.gpsPowered ? "ON" : "OFF");
  // A fixed position is bold while its fix time lies within 2 s of the record time.
  if (s.gpsFix) MarkPositionFresh();
  const int64_t drift = static_cast<int64_t>(s.fixTime) - static_cast<int64_t>(s.recordTime);
  if (drift > 2 || drift < -2) MarkPositionStale();
}

void DetailedView::showStatusBlock(const StatusSnapshot& s) {
  ShowValue(board_, label90_, formatGroupedText(s.smsSent));
  ShowValue(board_, label89_, formatGroupedText(s.pdpActivations));
  ShowValue(board_, label92_, formatGroupedText(s.resetCounter));
  ShowValue(board_, label115_, textf("%08X", s.loggerIndex1));
  ShowValue(board_, label116_, textf("%08X", s.loggerIndex2));
  ShortText diff;
  if (!s.ageKnown) diff = textf("????");
  else if (s.age < 0) diff.append("-").append(formatDurationText(-static_cast<int64_t>(s.age)));
  else diff.append("+").append(formatDurationText(s.age));
  ShowValue(board_, label117_, diff);
  ShortText start;
  if (s.startTime == 0) start = textf("????");
  else start.append(formatDateText(s.startTime)).append("  ").append(formatTimeText(s.startTime));
  ShowValue(board_, label119_, start);
}

void DetailedView::showExtension(const StatusSnapshot& s) {
  if (s.extension) {
    ShowValue(board_, label162_, textf("%d km", static_cast<int>(s.gpsDistanceKm)));
    board_.setTag(label161_, s.gpsDistanceKm);
  }
  // Jamming label: redrawn only when the kind or validity changes.
  const int64_t jam = s.jamming & 0x07;
  if (board_.get(label231_).tag == jam) return;
  board_.setTag(label231_, jam);
  if (!(jam & 0x04)) {
    board_.setVisible(label231_, false);
    return;
  }
  board_.setVisible(label231_, true);
  switch (jam & 0x03) {
    case 1:
      board_.setText(label231_, "Jamming!");
      board_.setFont(label231_, colours::kRed);
      board_.setBackground(label231_, colours::kBlack);
      break;
    case 2:
      board_.setText(label231_, "Interfer!");
      board_.setFont(label231_, colours::kYellow);
      board_.setBackground(label231_, colours::kBlack);
      break;
    default:
      board_.setText(label231_, "No jamm");
      board_.setFont(label231_, colours::kBlack);
      board_.setBackground(label231_, colours::kSilver);
      break;
  }
}

void DetailedView::MarkPositionFresh() {
  if (board_.get(panel4_).tag == kPositionFreshMark) return;
  for (Handle h : positionLabels_) board_.setBold(h, true);
  board_.setTag(panel4_, kPositionFreshMark);
}

void DetailedView::MarkPositionStale() {
  if (board_.get(panel4_).tag == kPositionStaleMark) return;
  for (Handle h : positionLabels_) board_.setBold(h, false);
  board_.setTag(panel4_, kPositionStaleMark);
}

void DetailedView::showCell(std::string_view lacCid, std::string_view operatorCode) {
  ShowValue(board_, label94_, lacCid);
  ShowValue(board_, label177_, operatorCode);
}

void DetailedView::showTransfer(std::string_view session, std::string_view trace, std::string_view tcpTries,
                                std::string_view days) {
  ShowValue(board_, label39_, session);
  ShowValue(board_, label179_, trace);
  ShowValue(board_, label182_, tcpTries);
  ShowValue(board_, label185_, days);
}

void DetailedView::showSystem(std::string_view cpuSupply, std::string_view sensor3d) {
  ShowValue(board_, label187_, cpuSupply);
  ShowValue(board_, label180_, sensor3d);
}

void DetailedView::showCanPanel(bool canData) { board_.setVisible(panel10_, canData); }

std::span<const Board::Handle> DetailedView::fadeList() {
  const int key = (board_.get(panel10_).visible ? 1 : 0) | (board_.get(mobileEyePanel_).visible ? 2 : 0) |
                  (board_.get(tachoPanel_).visible ? 4 : 0);
  if (key != fadeKey_) {
    fadeKey_ = key;
    fadeList_ = fadeBase_;
    if (key & 1) fadeList_.insert(fadeList_.end(), fadeCan_.begin(), fadeCan_.end());
    if (key & 2) fadeList_.insert(fadeList_.end(), fadeMobileEye_.begin(), fadeMobileEye_.end());
    if (key & 4) fadeList_.insert(fadeList_.end(), fadeTacho_.begin(), fadeTacho_.end());
    fadeList_.insert(fadeList_.end(), fadeTail_.begin(), fadeTail_.end());
  }
  return fadeList_;
}

}  // namespace vistrel
