/*
 * Renders the decoded status snapshot on the main window's detailed view: lamps, alarm letters and
 * value labels for the inputs, modem, power, counters, position, transfer and jamming. The
 * constructor resolves every control handle by name once, and each show method then writes through
 * those handles. Most values go through showFormatted, which keys a per-label memo by the raw
 * values, so text is formatted only when they change. Some state lives on the controls themselves:
 * the tags of the GPS panel and the jamming label record what was last drawn. fadeList builds the
 * list of labels to fade from the visibility of the CAN, MobileEye and tachograph panels.
 */
#include "decode/detailed_view.h"

#include <charconv>
#include <cstring>
#include <string>

#include "common/format.h"
#include "decode/formatters.h"
#include "decode/status_decoder.h"
#include "session/main_controls.h"

namespace vistrel {
namespace {

constexpr Colour kLetterOnLamp = colours::kGrey;   // alarm letter on a lit lamp
constexpr Colour kLetterOnDark = colours::kWhite;  // alarm letter on a dark lamp
// These are tag values stored on the GPS panel to record whether the position labels are bold
// (fresh) or plain (stale). A panel holding any other tag lets the first mark of either kind
// apply.
constexpr int64_t kPositionFreshMark = 170;
constexpr int64_t kPositionStaleMark = 85;

// The eight input lines: lamp, caption, alarm letter, and the bits of the input mask it shows
// (the line's own bit and, in the high byte, its redirection bit).
struct InputLine {
  const char* lamp;
  const char* caption;
  const char* letter;
  // Line bits sit in the low byte and redirection bits in the high byte; showInputs compares only
  // the low byte against the alarm levels.
  uint16_t mask;
};
// Example: IN1's mask 0x110 gives its lamp a non-zero value for line bit 0x10 or redirection bit
// 0x100, and the ignition's 0x801 does so for 0x01 or 0x800.
constexpr InputLine kInputLines[8] = {
    {main_controls::kIgnitionLamp, main_controls::kIgnitionCaption, main_controls::kIgnitionAlarm, 0x801},  // ignition
    {main_controls::kInternalSabotageLamp, main_controls::kInternalSabotageCaption,
     main_controls::kInternalSabotageAlarm, 0x004},  // internal sabotage
    {main_controls::kExternalSabotageLamp, main_controls::kExternalSabotageCaption,
     main_controls::kExternalSabotageAlarm, 0x008},  // external sabotage
    {main_controls::kArmingLamp, main_controls::kArmingCaption, main_controls::kArmingAlarm, 0x1002},  // arming input
    {main_controls::kInput1Lamp, main_controls::kInput1Caption, main_controls::kInput1Alarm, 0x110},   // IN1
    {main_controls::kInput2Lamp, main_controls::kInput2Caption, main_controls::kInput2Alarm, 0x220},   // IN2
    {main_controls::kInput3Lamp, main_controls::kInput3Caption, main_controls::kInput3Alarm, 0x440},   // IN3
    {main_controls::kInput4Lamp, main_controls::kInput4Caption, main_controls::kInput4Alarm, 0x080},   // IN4
};

// These are the labels that MarkPositionFresh and MarkPositionStale set bold or plain together.
const char* const kPositionLabels[] = {main_controls::kLat,     main_controls::kLon,     main_controls::kCourse,
                                       main_controls::kSpeed,   main_controls::kFixSat,  main_controls::kFixTime,
                                       main_controls::kFixDate, main_controls::kFixHdop, main_controls::kAltitude};

// The fade list in its order; a label listed twice fades twice per step.
const char* const kFadeBase[] = {main_controls::kSupply,
                                 main_controls::kBattery,
                                 main_controls::kChargeState,
                                 main_controls::kProtection,
                                 main_controls::kLat,
                                 main_controls::kLon,
                                 main_controls::kGpsPower,
                                 main_controls::kGpsState,
                                 main_controls::kFixHdop,
                                 main_controls::kCourse,
                                 main_controls::kSpeed,
                                 main_controls::kFixSat,
                                 main_controls::kFixTime,
                                 main_controls::kFixDate,
                                 main_controls::kIgnitionCaption,
                                 main_controls::kInternalSabotageCaption,
                                 main_controls::kExternalSabotageCaption,
                                 main_controls::kArmingCaption,
                                 main_controls::kInput1Caption,
                                 main_controls::kInput2Caption,
                                 main_controls::kInput3Caption,
                                 main_controls::kInput4Caption,
                                 main_controls::kOutputCaption,
                                 main_controls::kUnitDate,
                                 main_controls::kUnitTime,
                                 main_controls::kTemperature,
                                 main_controls::kToTest,
                                 main_controls::kIgnitionCaption,
                                 main_controls::kInternalSabotageCaption,
                                 main_controls::kExternalSabotageCaption,
                                 main_controls::kArmingCaption,
                                 main_controls::kInput1Caption,
                                 main_controls::kInput2Caption,
                                 main_controls::kInput3Caption,
                                 main_controls::kInput4Caption,
                                 main_controls::kTrack,
                                 main_controls::kSystem,
                                 main_controls::kAlarms,
                                 main_controls::kUsb,
                                 main_controls::kProtection,
                                 main_controls::kChargeState,
                                 main_controls::kModemState,
                                 main_controls::kCsq,
                                 main_controls::kSinceReset,
                                 main_controls::kQueue,
                                 main_controls::kCpuSleep,
                                 main_controls::kPdp,
                                 main_controls::kSmsOut,
                                 main_controls::kResets,
                                 main_controls::kLacCid,
                                 main_controls::kOperatorCode,
                                 main_controls::kGpsSat,
                                 main_controls::kGpsHdop,
                                 main_controls::kIgnitionState,
                                 main_controls::kArmingState,
                                 main_controls::kAnalog1,
                                 main_controls::kAnalog2,
                                 main_controls::kAltitude,
                                 main_controls::kGprs,
                                 main_controls::kIndex1,
                                 main_controls::kIndex2,
                                 main_controls::kUtcDiff,
                                 main_controls::kStartTime,
                                 main_controls::kOperator,
                                 main_controls::kGpsDistance,
                                 main_controls::kSession,
                                 main_controls::kTrace,
                                 main_controls::kTcpTry,
                                 main_controls::kDays,
                                 main_controls::kCpuVcc,
                                 main_controls::kDriverKey,
                                 main_controls::kAuthorization,
                                 main_controls::kAccel3D,
                                 main_controls::kProbeCount,
                                 main_controls::kProbe1,
                                 main_controls::kProbe2,
                                 main_controls::kExpanderCount,
                                 main_controls::kExpander1,
                                 main_controls::kExpander2};
// Appended after the base list only while the CAN panel is visible; the next two lists follow the
// MobileEye and tachograph panels the same way.
const char* const kFadeCan[] = {
    main_controls::kCanSpeed,        main_controls::kCanAccel,       main_controls::kCanTotalFuel,
    main_controls::kCanFuelLevel,    main_controls::kCanRpm,         main_controls::kCanHours,
    main_controls::kCanDistance,     main_controls::kCanTemperature, main_controls::kCanFuelRate,
    main_controls::kCanExtra1,       main_controls::kCanExtra2,      main_controls::kCanTacho1,
    main_controls::kCanTacho2,       main_controls::kCanDriverDoor,  main_controls::kCanOtherDoor,
    main_controls::kCanTrunk,        main_controls::kCanIgnition,    main_controls::kCanCentralLock,
    main_controls::kCanAirCondition, main_controls::kCanRpmFlag,     main_controls::kCanAlarm,
    main_controls::kCanAxle1,        main_controls::kCanAxle2,       main_controls::kCanAxle3};
const char* const kFadeMobileEye[] = {main_controls::kMobileEyeState, main_controls::kMobileEyeState2};
const char* const kFadeTacho[] = {main_controls::kTachoState};
// Always last in the fade list, whatever panels are visible.
const char* const kFadeTail[] = {main_controls::kCounter, main_controls::kEco};

// Looks the names up in table order, so a name listed twice yields its handle twice.
template <size_t N>
std::vector<Board::Handle> resolve(Board& board, const char* const (&names)[N]) {
  std::vector<Board::Handle> out;
  out.reserve(N);
  for (const char* name : names) out.push_back(board.handle(name));
  return out;
}

// "%u" of a count, written directly: the counters change with almost every frame.
ShortText countText(uint32_t v) {
  // Sixteen characters hold the ten digits of the largest 32-bit value with room to spare.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  ShortText t;
  t.append(std::string_view(digits, static_cast<size_t>(end - digits)));
  return t;
}

// "%08X" of a logger index, written directly.
ShortText hex8Text(uint32_t v) {
  ShortText t;
  // Takes nibbles from the top down: 0x1A2B gives 00001A2B.
  for (int i = 0; i < 8; ++i) t.data[i] = "0123456789ABCDEF"[(v >> (28 - 4 * i)) & 0xF];
  t.size = 8;
  t.data[8] = '\0';
  return t;
}

// Satellites or HDOP class now: 15 no data, 14 more than 13.
ShortText classText(uint8_t value) {
  if (value == 15) return textf("--");
  if (value == 14) return textf(">13");
  return textf("%d", value);
}

// Any class other than 1 to 3 shows as '?'.
const char* operatorClassName(uint8_t cls) {
  switch (cls) {
    case 1: return "OBCY";
    case 2: return "LISTA";
    case 3: return "HOME";
    default: return "?";
  }
}

}  // namespace

// Every handle is resolved here once, so the show methods never look a control up by name.
DetailedView::DetailedView(Board& board) : board_(board) {
  for (size_t i = 0; i < 8; ++i) {
    inputs_[i] = {board.handle(kInputLines[i].lamp), board.handle(kInputLines[i].caption),
                  board.handle(kInputLines[i].letter), kInputLines[i].mask};
  }
  auto h = [&board](const char* name) { return board.handle(name); };
  shape9_ = h(main_controls::kOutputLamp);
  label46_ = h(main_controls::kOutputCaption);
  label19_ = h(main_controls::kModemState);
  label21_ = h(main_controls::kCsq);
  label176_ = h(main_controls::kOperator);
  label94_ = h(main_controls::kLacCid);
  label177_ = h(main_controls::kOperatorCode);
  label43_ = h(main_controls::kUsb);
  label44_ = h(main_controls::kProtection);
  label14_ = h(main_controls::kChargeState);
  label66_ = h(main_controls::kTrack);
  label85_ = h(main_controls::kAlarms);
  label87_ = h(main_controls::kSystem);
  label71_ = h(main_controls::kToTest);
  label64_ = h(main_controls::kSinceReset);
  label50_ = h(main_controls::kUnitDate);
  label51_ = h(main_controls::kUnitTime);
  label60_ = h(main_controls::kTemperature);
  label12_ = h(main_controls::kSupply);
  label13_ = h(main_controls::kBattery);
  label103_ = h(main_controls::kAnalog1);
  label104_ = h(main_controls::kAnalog2);
  label100_ = h(main_controls::kArmingState);
  label99_ = h(main_controls::kIgnitionState);
  bitBtn1_ = h(main_controls::kReportButton);
  label49_ = h(main_controls::kQueue);
  label55_ = h(main_controls::kCourse);
  label57_ = h(main_controls::kFixSat);
  label68_ = h(main_controls::kCpuSleep);
  label52_ = h(main_controls::kFixTime);
  label53_ = h(main_controls::kFixDate);
  label32_ = h(main_controls::kLat);
  label33_ = h(main_controls::kLon);
  label56_ = h(main_controls::kSpeed);
  label106_ = h(main_controls::kAltitude);
  label28_ = h(main_controls::kFixHdop);
  label96_ = h(main_controls::kGpsSat);
  label98_ = h(main_controls::kGpsHdop);
  label107_ = h(main_controls::kGprs);
  label26_ = h(main_controls::kGpsState);
  label24_ = h(main_controls::kGpsPower);
  panel4_ = h(main_controls::kGpsPanel);
  label90_ = h(main_controls::kSmsOut);
  label89_ = h(main_controls::kPdp);
  label92_ = h(main_controls::kResets);
  label115_ = h(main_controls::kIndex1);
  label116_ = h(main_controls::kIndex2);
  label117_ = h(main_controls::kUtcDiff);
  label119_ = h(main_controls::kStartTime);
  label162_ = h(main_controls::kGpsDistance);
  label161_ = h(main_controls::kGpsDistanceCaption);
  label231_ = h(main_controls::kJamming);
  label39_ = h(main_controls::kSession);
  label179_ = h(main_controls::kTrace);
  label182_ = h(main_controls::kTcpTry);
  label185_ = h(main_controls::kDays);
  label187_ = h(main_controls::kCpuVcc);
  label180_ = h(main_controls::kAccel3D);
  panel10_ = h(main_controls::kCanPanel);
  mobileEyePanel_ = h(main_controls::kMobileEyePanel);
  tachoPanel_ = h(main_controls::kTachoPanel);
  label193_ = h(main_controls::kCounter);
  board.setVisible(label231_, false);  // the jamming label appears with the first valid jamming report
  for (const char* name : kPositionLabels) positionLabels_.push_back(h(name));
  // The five fade lists are resolved now, and fadeList joins them later as panels appear.
  fadeBase_ = resolve(board, kFadeBase);
  fadeCan_ = resolve(board, kFadeCan);
  fadeMobileEye_ = resolve(board, kFadeMobileEye);
  fadeTacho_ = resolve(board, kFadeTacho);
  fadeTail_ = resolve(board, kFadeTail);
}

// Each line's lamp gets the input mask ANDed with both of its bits. The letter is 'A' when the
// line's current level equals its alarm level and 'P' otherwise; for IN1 (bit 0x10), an alarm
// level bit of 1 with the input line high shows 'A'. The letter's colour depends on the lamp's
// tag, which is read after ShowLamp has run for the same line.
void DetailedView::showInputs(const StatusSnapshot& s) {
  for (const InputRow& row : inputs_) {
    ShowLamp(board_, row.lamp, row.caption, s.inputMask & row.mask);
    const uint8_t bit = static_cast<uint8_t>(row.mask & 0xFF);
    const bool atAlarmLevel = (s.alarmLevels & bit) == (s.InputLines & bit);
    const Colour letterColour = board_.get(row.lamp).tag != 0 ? kLetterOnLamp : kLetterOnDark;
    ShowValue(board_, row.letter, atAlarmLevel ? "A" : "P", letterColour);
  }
}

// The keys are the raw values the text is built from, and the formatter runs only when they
// change. Example: the unit time label keyed by recordTime 1000 formats once, then reuses the memo
// for every frame that repeats 1000.
template <typename Format>
void DetailedView::showFormatted(Formatted& last, Handle label, uint64_t key0, uint64_t key1, Format&& format) {
  // The same key gives the same text: shown from the memo, also after another text meanwhile.
  if (last.known && last.key[0] == key0 && last.key[1] == key1) {
    ShowValue(board_, label, std::string_view(last.text, last.size));
    return;
  }
  const ShortText text = format();
  ShowValue(board_, label, text);
  last.key[0] = key0;
  last.key[1] = key1;
  // Text longer than the memo buffer is shown but not remembered, so that label is formatted again
  // on every frame.
  last.known = text.size <= sizeof last.text;
  if (last.known) {
    std::memcpy(last.text, text.data, text.size);
    last.size = static_cast<uint8_t>(text.size);
  }
}

void DetailedView::showOutput(const StatusSnapshot& s) {
  // The lamp receives 0 when state flag bit 0 is set and 1 otherwise.
  ShowLamp(board_, shape9_, label46_, (s.StateFlags & 0x01) ? 0 : 1);
}

void DetailedView::showModem(const StatusSnapshot& s, uint32_t firmwareNumber) {
  // The key packs the three values into separate bytes: frFlag 1, state 8 and context 3 give
  // 0x10803.
  showFormatted(
      modemState_, label19_,
      static_cast<uint64_t>(s.frFlag) << 16 | static_cast<uint64_t>(s.modemState) << 8 | s.gprsContext, 0, [&] {
        ShortText state = textf(s.frFlag ? "FR:%s%d" : "   %s%d", modemStateName(s.modemState), s.gprsContext);
        // For every state but 8 the last character, the last digit of the context, is cut off. The
        // size check keeps an empty text from underflowing.
        if (s.modemState != 8 && state.size > 0) state.data[--state.size] = '\0';
        return state;
      });
  // Below state 5 the key is 0x100, so the '--' text never shares a memo entry with a signal value
  // under 0x100.
  showFormatted(csq_, label21_, s.modemState >= 5 ? s.csq : 0x100, 0,
                [&] { return s.modemState >= 5 ? textf("%d", s.csq) : textf("--"); });
  if (firmwareNumber >= kFirmware191) {
    // Key0 is the registration flag, and key1 is the class shifted left with the roaming bit below
    // it. An unregistered unit gives an empty text.
    showFormatted(operator_, label176_, s.registered, static_cast<uint64_t>(s.operatorClass) << 1 | s.roaming, [&] {
      ShortText oper;
      if (s.registered) oper = textf("%s%s", operatorClassName(s.operatorClass), s.roaming ? " (R)" : "");
      return oper;
    });
  } else {
    // Older firmware shows only the registration, checked against state flag bit 3, and empties
    // the LAC/CID and operator code labels that showCell fills.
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
  // Low power wins over a charging failure, which wins over plain charging; with none of them the
  // label is empty.
  if (s.StateFlags & 0x40)
    power = "Low power!";
  else if (s.chargingFailed)
    power = charging ? "Failed! CHG+" : "Failed! CHG-";
  else if (charging)
    power = "Ładowanie";
  ShowValue(board_, label14_, power);
  showFormatted(trackPoints_, label66_, s.trackPointCounter, 0, [&] { return countText(s.trackPointCounter); });
  showFormatted(alarms_, label85_, s.alarmCounter, 0, [&] { return countText(s.alarmCounter); });
  showFormatted(systemEvents_, label87_, s.systemEventCounter, 0, [&] { return countText(s.systemEventCounter); });
  showFormatted(toTest_, label71_, s.secondsToTest, 0, [&] { return formatDurationText(s.secondsToTest); });
  showFormatted(sinceReset_, label64_, s.secondsSinceReset, 0, [&] { return formatDurationText(s.secondsSinceReset); });
  // The date changes once a day: keyed by the day, it is formatted once a day, not every second.
  showFormatted(unitDate_, label50_, s.recordTime / 86400, 0, [&] { return formatDateText(s.recordTime); });
  showFormatted(unitTime_, label51_, s.recordTime, 0, [&] { return formatTimeText(s.recordTime); });
  // Casting to 64 bits keeps negative temperatures as distinct keys.
  showFormatted(temperature_, label60_, static_cast<uint64_t>(s.temperature), 0,
                [&] { return textf("%dC", s.temperature); });
  // Volts and tenths make the two keys, so a change in either reformats.
  showFormatted(supply_, label12_, static_cast<uint64_t>(s.supplyVolts), static_cast<uint64_t>(s.supplyTenths),
                [&] { return textf("%d.%01dV", s.supplyVolts, s.supplyTenths); });
  showFormatted(battery_, label13_, static_cast<uint64_t>(s.batteryVolts), static_cast<uint64_t>(s.batteryTenths),
                [&] { return textf("%d.%1dV", s.batteryVolts, s.batteryTenths); });
}

void DetailedView::showAnalogVoltage(int input, uint16_t raw) {
  // Raw is in 1/32 V: 100 gives 3 whole volts and 4*100/32 = 12 hundredths, "3.12V". Input 1 uses
  // the first memo and label, and any other input uses the second.
  showFormatted(analog_[input == 1 ? 0 : 1], input == 1 ? label103_ : label104_, raw, 0,
                [&] { return textf("%d.%02dV", raw / 32, raw % 32 * 100 / 32); });
}

void DetailedView::showIgnition(const StatusSnapshot& s, bool serviceMode) {
  ShowValue(board_, label100_, (s.StateFlags & 0x20) ? "ON" : "OFF");
  const bool ignition = s.StateFlags & 0x10;
  // The engine bit 0x80 is shown only while the ignition bit 0x10 is set.
  ShowValue(board_, label99_, ignition ? ((s.StateFlags & 0x80) ? "+ENGINE" : "ON") : "OFF");
  // The report button is enabled with the ignition on or in service mode.
  board_.setEnabled(bitBtn1_, ignition || serviceMode);
}

void DetailedView::showQueue(const StatusSnapshot& s) {
  // An absent queue length leaves the label as it was.
  if (s.eventQueueLength == kQueueLengthAbsent) return;
  // Lengths over 200 share the text ">200" but keep their own keys.
  showFormatted(queue_, label49_, s.eventQueueLength, 0,
                [&] { return s.eventQueueLength > 200 ? textf(">200") : textf("%d", s.eventQueueLength); });
}

void DetailedView::showPosition(const StatusSnapshot& s) {
  showFormatted(course_, label55_, static_cast<uint64_t>(s.course), 0, [&] { return textf("%dst", s.course); });
  showFormatted(fixSatellites_, label57_, static_cast<uint64_t>(s.fixSatellites), 0,
                [&] { return textf("%d", s.fixSatellites); });
  // Shows 100 minus the load: a load of 30 gives "70%".
  showFormatted(cpuSleep_, label68_, s.cpuLoad, 0, [&] { return textf("%d%%", 100 - s.cpuLoad); });
  showFormatted(fixTime_, label52_, s.fixTime, 0,
                [&] { return s.fixTime == 0 ? textf("????") : formatTimeText(s.fixTime); });
  showFormatted(fixDate_, label53_, s.fixTime / 86400, s.fixTime == 0,
                [&] { return s.fixTime == 0 ? textf("????") : formatDateText(s.fixTime); });
  // A non-positive length from FormatFixed7 yields an empty text.
  auto coordinateText = [](int32_t value) {
    ShortText t;
    const int n = FormatFixed7(value, t.data, sizeof t.data);
    t.size = n > 0 ? static_cast<size_t>(n) : 0;
    return t;
  };
  // Keyed by the 32-bit pattern, so negative coordinates keep distinct keys.
  showFormatted(latitude_, label32_, static_cast<uint32_t>(s.latitude), 0, [&] { return coordinateText(s.latitude); });
  showFormatted(longitude_, label33_, static_cast<uint32_t>(s.longitude), 0,
                [&] { return coordinateText(s.longitude); });
  showFormatted(speed_, label56_, static_cast<uint64_t>(s.speed), 0, [&] { return textf("%dkm/h", s.speed); });
  showFormatted(altitude_, label106_, static_cast<uint64_t>(s.altitude), 0, [&] { return textf("%dm", s.altitude); });
  showFormatted(hdop_, label28_, s.fixHdop, 0, [&] { return textf("%d", s.fixHdop); });
  showFormatted(gpsSatellites_, label96_, s.satellitesNow, 0, [&] { return classText(s.satellitesNow); });
  showFormatted(gpsHdop_, label98_, s.hdopNow, 0, [&] { return classText(s.hdopNow); });
  ShowValue(board_, label107_, s.gprsAvailable ? "dostepny" : "brak");
  // NODATA needs both current values at 15, the value classText shows as '--'.
  const char* gps = s.gpsFix ? "FIX" : (s.satellitesNow == 15 && s.hdopNow == 15) ? "NODATA" : "NOFIX";
  ShowValue(board_, label26_, gps);
  ShowValue(board_, label24_, s.gpsPowered ? "ON" : "OFF");
  // A fixed position is bold while its fix time lies within 2 s of the record time.
  if (s.gpsFix) MarkPositionFresh();
  // The stale check runs after the fresh one, so a fix more than 2 s from the record time ends
  // plain. Within 2 s and without a fix, the labels keep their last state.
  const int64_t drift = static_cast<int64_t>(s.fixTime) - static_cast<int64_t>(s.recordTime);
  if (drift > 2 || drift < -2) MarkPositionStale();
}

void DetailedView::showStatusBlock(const StatusSnapshot& s) {
  showFormatted(sms_, label90_, s.smsSent, 0, [&] { return formatGroupedText(s.smsSent); });
  showFormatted(pdp_, label89_, s.pdpActivations, 0, [&] { return formatGroupedText(s.pdpActivations); });
  showFormatted(resets_, label92_, s.resetCounter, 0, [&] { return formatGroupedText(s.resetCounter); });
  showFormatted(index1_, label115_, s.loggerIndex1, 0, [&] { return hex8Text(s.loggerIndex1); });
  showFormatted(index2_, label116_, s.loggerIndex2, 0, [&] { return hex8Text(s.loggerIndex2); });
  // Keyed by the age's bit pattern and whether it is known, so an unknown age never reuses a known
  // age's text.
  showFormatted(utcDiff_, label117_, static_cast<uint32_t>(s.age), s.ageKnown, [&] {
    ShortText diff;
    // A negative age shows '-' and the duration of its magnitude: -90 gives "-" followed by the
    // text for 90 seconds.
    if (!s.ageKnown)
      diff = textf("????");
    else if (s.age < 0)
      diff.append("-").append(formatDurationText(-static_cast<int64_t>(s.age)));
    else
      diff.append("+").append(formatDurationText(s.age));
    return diff;
  });
  showFormatted(startTime_, label119_, s.startTime, 0, [&] {
    ShortText start;
    if (s.startTime == 0)
      start = textf("????");
    else
      start.append(formatDateText(s.startTime)).append("  ").append(formatTimeText(s.startTime));
    return start;
  });
}

void DetailedView::showExtension(const StatusSnapshot& s) {
  // The distance is shown only while the extension is present; the caption's tag keeps the raw km
  // value.
  if (s.extension) {
    showFormatted(gpsDistance_, label162_, s.gpsDistanceKm, 0,
                  [&] { return textf("%d km", static_cast<int>(s.gpsDistanceKm)); });
    board_.setTag(label161_, s.gpsDistanceKm);
  }
  // Jamming label: redrawn only when the kind or validity changes.
  const int64_t jam = s.jamming & 0x07;
  // The tag holds the last drawn three bits, so an unchanged report costs a single read.
  if (board_.get(label231_).tag == jam) return;
  board_.setTag(label231_, jam);
  // Bit 2 marks the report valid and bits 1-0 pick the kind. Example: 0x05 is valid kind 1, shown
  // as "Jamming!" in red on black; 0x04 and 0x07 both show "No jamm".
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
  // The panel tag makes these marks run the label loop only on a change between fresh and stale.
  if (board_.get(panel4_).tag == kPositionFreshMark) return;
  for (Handle h : positionLabels_) board_.setBold(h, true);
  board_.setTag(panel4_, kPositionFreshMark);
}

void DetailedView::MarkPositionStale() {
  if (board_.get(panel4_).tag == kPositionStaleMark) return;
  for (Handle h : positionLabels_) board_.setBold(h, false);
  board_.setTag(panel4_, kPositionStaleMark);
}

// showModem empties these two labels on every frame below firmware 1.91, so there they keep this
// text only when it is written afterwards.
void DetailedView::showCell(std::string_view lacCid, std::string_view operatorCode) {
  ShowValue(board_, label94_, lacCid);
  ShowValue(board_, label177_, operatorCode);
}

// Writes texts the caller has already formatted to the same four labels that showTransferCounts
// fills from raw counts.
void DetailedView::showTransfer(std::string_view session, std::string_view trace, std::string_view tcpTries,
                                std::string_view days) {
  ShowValue(board_, label39_, session);
  ShowValue(board_, label179_, trace);
  ShowValue(board_, label182_, tcpTries);
  ShowValue(board_, label185_, days);
}

void DetailedView::showTransferCounts(uint32_t sessionBytes, uint32_t traceBytes, uint32_t tcpTries, uint16_t hours) {
  showFormatted(transferSession_, label39_, sessionBytes, 0, [&] { return formatByteCountText(sessionBytes); });
  showFormatted(transferTrace_, label179_, traceBytes, 0, [&] { return formatByteCountText(traceBytes); });
  showFormatted(transferTries_, label182_, tcpTries, 0, [&] { return countText(tcpTries); });
  // Hours are split into days and hours: 50 gives "2d/2h".
  showFormatted(transferDays_, label185_, hours, 0, [&] { return textf("%dd/%dh", hours / 24, hours % 24); });
}

void DetailedView::showSystem(std::string_view cpuSupply, std::string_view sensor3d) {
  ShowValue(board_, label187_, cpuSupply);
  ShowValue(board_, label180_, sensor3d);
}

// The panel's visibility also decides whether the CAN part joins the fade list.
void DetailedView::showCanPanel(bool canData) { board_.setVisible(panel10_, canData); }

std::span<const Board::Handle> DetailedView::fadeList() {
  // Bit 0 is the CAN panel, bit 1 MobileEye and bit 2 the tachograph: with CAN and tachograph
  // visible the key is 5.
  const int key = (board_.get(panel10_).visible ? 1 : 0) | (board_.get(mobileEyePanel_).visible ? 2 : 0) |
                  (board_.get(tachoPanel_).visible ? 4 : 0);
  // The list is rebuilt only when the set of visible panels changes. The returned span refers to
  // fadeList_, so it changes with the next rebuild.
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
