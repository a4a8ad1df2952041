/*
 * Builds the configuration summary text from the board's controls. A file-local Summary helper
 * wraps the board, reads each control by name, and appends formatted pieces to its public `out`
 * string. BuildConfigSummary fills that string section by section in a fixed order and returns it.
 * Each input goes through inputLine and each analog input through analogLine. The counter,
 * accelerometer, identification, RS485 and CAN pieces appear only when their panel or list is
 * shown. Several later pieces begin with CR LF instead of ending with it.
 */
#include "config/config_summary.h"

#include <string_view>

#include "common/format.h"
#include "config/config_controls.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

constexpr char kLineEnd[] = "\r\n";

class Summary {
 public:
  explicit Summary(Board& board) : b_(board) {}

  // Each access resolves the name to a handle and then to the control, so nothing is cached and
  // every piece reflects the board at the moment it is read.
  const Control& c(const char* name) { return b_.get(b_.handle(name)); }
  // What a list or label shows (empty without a selection).
  const std::string& text(const char* name) { return c(name).text; }
  // A spin's or address entry's number, in decimal.
  std::string num(const char* name) { return strPrintf("%lld", static_cast<long long>(c(name).value)); }
  // TAK for a checked box, NIE otherwise; used for polarity and the detection and identification
  // boxes.
  const char* yn(const char* name) { return c(name).checked ? "TAK" : "NIE"; }
  bool shown(const char* name) { return c(name).visible; }
  bool checked(const char* name) { return c(name).checked; }

  // Writes one input: the label, the mode list's text and the polarity, then the filters. A
  // nonzero return filter gives both figures, so alarm 4 with return 2 reads "x4/ x2"; a return
  // filter of 0 shows only the alarm figure. `end` is the line end, or empty when the caller
  // continues the same line.
  void inputLine(const char* label, const char* mode, const char* polarity, const char* alarm, const char* ret,
                 std::string_view end) {
    out += label;
    out += "Type=" + text(mode) + ", inv=" + yn(polarity);
    if (c(ret).value != 0) {
      out += ",  Filtr 125ms(A/P)= x" + num(alarm) + "/ x" + num(ret);
    } else {
      out += ",  Filtr 125ms= x" + num(alarm);
    }
    out += end;
  }

  // The delay and multiplier appear only when the ignition-only box is checked; otherwise the line
  // holds just the filter text.
  void analogLine(const char* label, const char* filter, const char* multiplier, const char* delay, const char* fire) {
    out += label;
    out += "Filtr=" + text(filter);
    if (checked(fire)) out += ", tylko w zaplonie, z opoznieniem " + num(delay) + "s, mnoznik=" + text(multiplier);
    out += kLineEnd;
  }

  std::string out;

 private:
  Board& b_;
};

}  // namespace

std::string BuildConfigSummary(Board& board) {
  Summary s(board);
  std::string& out = s.out;
  s.inputLine(" *  IN1: ", cc::kIn1Mode, cc::kIn1Polarity, cc::kIn1AlarmFilter, cc::kIn1ReturnFilter, kLineEnd);
  s.inputLine(" *  IN2: ", cc::kIn2Mode, cc::kIn2Polarity, cc::kIn2AlarmFilter, cc::kIn2ReturnFilter, kLineEnd);
  // The counter line follows IN2 only while the counter panel is visible, indented with tabs under
  // IN2's line.
  if (s.shown(cc::kCounterPanel)) {
    out += "\t\tLicznik: Dzielnik=" + s.num(cc::kCounterDivider) + ", Filtr=" + s.text(cc::kCounterFilter) +
           ", Divider=" + s.num(cc::kRpmDivider) + " /" + s.text(cc::kRpmRatioText) + kLineEnd;
  }
  s.inputLine(" *  IN3: ", cc::kIn3Mode, cc::kIn3Polarity, cc::kIn3AlarmFilter, cc::kIn3ReturnFilter, kLineEnd);
  s.inputLine(" *  IN4: ", cc::kIn4Mode, cc::kIn4Polarity, cc::kIn4AlarmFilter, cc::kIn4ReturnFilter, kLineEnd);
  // No line end here: the arming source is appended to this same line just below.
  s.inputLine(" *  UZBR: ", cc::kUzbrMode, cc::kUzbrPolarity, cc::kUzbrAlarmFilter, cc::kUzbrReturnFilter, "");
  out += ", src=" + s.text(cc::kUzbrSource) + kLineEnd;
  // The ignition has no mode list: "Type=" shows where the ignition comes from.
  s.inputLine(" *  ZAPLON: ", cc::kIgnSource, cc::kIgnPolarity, cc::kIgnAlarmFilter, cc::kIgnReturnFilter, kLineEnd);
  s.analogLine(" *  AIN1:    ", cc::kAnalog1Filter, cc::kAnalog1Multiplier, cc::kAnalog1Delay, cc::kAnalog1Fire);
  s.analogLine(" *  AIN2:    ", cc::kAnalog2Filter, cc::kAnalog2Multiplier, cc::kAnalog2Delay, cc::kAnalog2Fire);
  if (s.checked(cc::kOutLock)) out += " *  Blokada wyjsc aktywna\r\n";
  if (s.shown(cc::kAccPanel)) {
    out += std::string(" *  A3D: ") + s.text(cc::kAccLabel) + "Detekcja wypadku: " + s.yn(cc::kAccidentBox) +
           ", Detekcja podniesienia: " + s.yn(cc::kTiltBox) + ", Detekcja uderzenia=" + s.text(cc::kHitBox) +
           "\r\n *  Ruch=" + s.text(cc::kMotionSensitivity);
  }
  if (s.shown(cc::kAuthMode)) {
    out += "\r\n *  Identyfikacja=" + s.text(cc::kAuthMode) + ", IN1=" + s.yn(cc::kAuthIn1) +
           "\r\n *  IBLED=" + s.text(cc::kIbLed) + "/ INV=" + s.yn(cc::kLedInvert);
  }
  if (s.shown(cc::kProbeType)) {
    // Position 0 of the probe list is reported with the off text; any later entry lists both probe
    // addresses.
    if (s.c(cc::kProbeType).position > 0) {
      out += "\r\n *  RS485=" + s.text(cc::kProbeType) + "\r\n *      [1]=" + s.num(cc::kProbe1Address) +
             "\r\n *      [2]=" + s.num(cc::kProbe2Address);
    } else {
      out += "\r\n *  RS485=wylaczony";
    }
  }
  if (s.checked(cc::kExpanderBox)) {
    out += "\r\n *  Expander: \r\n *      [1]=" + s.num(cc::kExpander1Address) + " : " + s.text(cc::kExpander1Kind) +
           "\r\n *      [2]=" + s.num(cc::kExpander2Address) + " : " + s.text(cc::kExpander2Kind);
  } else {
    out += "\r\n *  Expander wylaczony";
  }
  if (s.shown(cc::kCanPanel)) {
    // With the vehicle list shown, the CAN piece describes the vehicle; without it only the Zezedo
    // box is reported.
    if (s.shown(cc::kVehicle)) {
      if (s.c(cc::kVehicle).position > 0) {
        out += "\r\n *  ICAN=" + s.text(cc::kVehicle) + "  Pojemnosc baku=" + s.num(cc::kFuelMax) + "  f." +
               s.text(cc::kFuelFilter) + kLineEnd;
        // The description box: each of its lines followed by CR LF.
        const std::string& description = s.text(cc::kVehicleDescription);
        size_t start = 0;
        // Splits on LF, drops a CR just before each LF, and ends every line with CR LF, so either
        // line ending gives the same output: "a\r\nb" yields "a\r\nb\r\n". An empty description
        // adds nothing, and a trailing LF adds no empty line, because the loop stops once start
        // reaches the size.
        while (start < description.size()) {
          size_t lf = description.find('\n', start);
          if (lf == std::string::npos) lf = description.size();
          std::string_view line(description.data() + start, lf - start);
          if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
          out += line;
          out += kLineEnd;
          start = lf + 1;
        }
      } else {
        out += "\r\n *  ICAN=wylaczony";
      }
    } else {
      out += std::string("\r\n *  CAN Zezedo: ") + s.yn(cc::kZezedoCan);
    }
  }
  return out;
}

}  // namespace vistrel
