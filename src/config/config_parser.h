// The configuration read requests and the parser of the unit's answers.
//
// A read takes three "GPS?ODC:" requests; the unit answers each with "ODC OK:" followed by the
// requested keys in the requested order, KEY=value with an optional comma after each value. The
// parser walks the answer once, matching each expected key exactly at the current position (no
// search: a missing, extra or reordered key fails), and stores every value at its place in a
// ConfigRecord. Values and their syntaxes:
//   dec8 / dec16  digits, ending at ',', ' ' or the end of the text; out of range fails
//   bin8          '0'/'1' digits, at most eight, ending at ',', CR or the end, or after the eighth
//   hex N bytes   a quote, 2 x N digits 0-9 A-F (capitals), a quote
// The stage-3 answer of newer firmware may end with the counter's RPM divider (LIRP), which is
// optional: "LIRP?" or nothing at all leaves it unknown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/config_record.h"

namespace vistrel {

// The three requests, exactly as the unit expects them.
inline constexpr char kReadRequest1[] =
    "GPS?ODC:TSW1,TSW2,TSW3,TSW4,TSUZ,TSZA,IIW1,IIW2,IIW3,IIW4,IIUZ,IIZA,IFW1,IFW2,IFW3,IFW4,IFUZ,IFZA";
inline constexpr char kReadRequest2[] =
    "GPS?ODC:IDW1,IDW2,IDW3,IDW4,IDUZ,IDZA,OAW1,OAW2,OAW3,OAW4,OAUZ,OAZA,OPW1,OPW2,OPW3,OPW4,OPUZ,OPZA,"
    "DSZA,DPZA,DSUZ,DPUZ,DSW1,DPW1,DSW2,DPW2,DSW3,DPW3,DSW4,DPW4";
// Older units (model letter below 'A').
inline constexpr char kReadRequest3Short[] = "GPS?ODC:BTGP,A1CF,A1DL,A2CF,A2DL";
// Firmware below 3.32: without the RPM divider.
inline constexpr char kReadRequest3[] =
    "GPS?ODC:AUCF,BTGP,TSAU,DSAU,DPAU,OAAU,OPAU,R4CF,XS01,XS02,CARI,CNCF,GAFR,GTFR,RCSM,ACCF,CNRM,LICF,"
    "XS03,XS04,TSNA,DSNA,A1CF,A1DL,A2CF,A2DL,CNFF,UZBR,ACLV,ACTM,ACMO,ACPL,ACDL,TSSH,DSSH,TSPL,DSPL,TSDI,"
    "DSDI,AULD";
inline constexpr char kReadRequest3WithRpm[] =
    "GPS?ODC:AUCF,BTGP,TSAU,DSAU,DPAU,OAAU,OPAU,R4CF,XS01,XS02,CARI,CNCF,GAFR,GTFR,RCSM,ACCF,CNRM,LICF,"
    "XS03,XS04,TSNA,DSNA,A1CF,A1DL,A2CF,A2DL,CNFF,UZBR,ACLV,ACTM,ACMO,ACPL,ACDL,TSSH,DSSH,TSPL,DSPL,TSDI,"
    "DSDI,AULD,LIRP";
inline constexpr char kReadAnswerPrefix[] = "ODC OK:";

// Firmware from which the unit knows the RPM divider (3.32).
inline constexpr uint16_t kFirmwareRpmDivider = 0x332;
// Firmware from which the unit takes the MobileEye event keys (3.55).
inline constexpr uint16_t kFirmwareMobileEyeEvent = 0x355;

// What a read stage expects.
enum class ReadAnswerShape : uint8_t {
  Stage1,         // the 18 keys of request 1
  Stage2,         // the 30 keys of request 2
  Stage3Short,    // BTGP, A1CF, A1DL, A2CF, A2DL (older units)
  Stage3,         // AUCF ... AULD
  Stage3WithRpm,  // AUCF ... AULD, then the optional LIRP
};

// The shape and the request of stage 3 for a unit.
ReadAnswerShape stage3Shape(char modelLetter, uint16_t firmwareCode);
const char* readRequest(ReadAnswerShape shape);

struct ConfigParseResult {
  bool ok = false;
  // Where the parse stopped: the key being read and the offset in the answer text. For a failed
  // parse, the first key that did not match or whose value was unreadable (empty when the prefix
  // "ODC OK:" was missing).
  std::string_view failedKey;
  size_t position = 0;
  // Stage3WithRpm: the RPM divider read, -1 when the answer did not report it.
  int32_t rpmDivider = -1;
};

// Parses one answer into `work` (only the fields of the stage's keys are written; a failed parse
// may have written some of them). Never reads outside `answer`.
ConfigParseResult parseConfigAnswer(std::string_view answer, ReadAnswerShape shape, ConfigRecord& work);

// The keys a stage expects, in answer order (without the optional LIRP).
std::span<const ConfigKeyDef> stageKeys(ReadAnswerShape shape);

// A value in its syntax, as written in the unit's answers and in write commands: "%d" for
// dec8/dec16; bin8 without leading zeros ("0" for zero); hex between quotes, "%02X" per byte.
std::string configValueText(const ConfigKeyDef& key, const ConfigRecord& record);
std::string bin8Text(uint8_t value);

}  // namespace vistrel
