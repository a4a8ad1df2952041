/*
 * Builds the installation report as an ordered list of entries from the main window's board and a
 * ReportContext, plus the vehicle entries typed by the installer. Displays looks controls up by
 * name and answers with empty text, false or zero for a missing control instead of failing. The
 * helpers oneLine, fromCharacter, splitMultiLine and summaryEntries shape free text into entries.
 * The exact grouping of file lines into entries matters: report_verify's ReportSplitter rebuilds
 * the same grouping to recompute the per-entry checksum, so any change to where an entry starts or
 * ends must be mirrored there.
 */
#include "report/report_text.h"

#include "common/format.h"
#include "session/main_controls.h"

namespace vistrel {
namespace {

// Reads controls of the main board without creating any.
class Displays {
 public:
  // Keeps a reference only, so the board must outlive the Displays object.
  explicit Displays(const Board& board) : board_(board) {}
  const Control* control(const char* name) const {
    // Board::kNone marks a name with no control; every accessor below turns that into its own
    // neutral value.
    const Board::Handle h = board_.find(name);
    return h == Board::kNone ? nullptr : &board_.get(h);
  }
  std::string text(const char* name) const {
    const Control* c = control(name);
    return c ? oneLine(c->text) : std::string();
  }
  std::string hint(const char* name) const {
    const Control* c = control(name);
    return c ? oneLine(c->hint) : std::string();
  }
  bool visible(const char* name) const {
    const Control* c = control(name);
    return c && c->visible;
  }
  // A lamp painted black shows a low line.
  bool black(const char* name) const {
    const Control* c = control(name);
    // A missing lamp counts as black, so it reports "0V" for an input and "Zwarte" for the output.
    return !c || c->background == colours::kBlack;
  }
  int64_t tag(const char* name) const {
    const Control* c = control(name);
    return c ? c->tag : 0;
  }

 private:
  const Board& board_;
};

std::string localDateTime(const CivilTime& t) {
  // Every field is zero-padded, the year to four digits, and three blanks separate the date from
  // the time.
  return strPrintf("%04d-%02d-%02d   %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

// Always 86 characters: the semicolon, 84 hyphens and the line feed.
std::string reportSeparator() { return ";" + std::string(84, '-') + "\n"; }

std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

std::string fromCharacter(std::string_view utf8, size_t position) {
  size_t i = 0;
  // Each step consumes one lead byte plus any continuation bytes after it, so a two-byte letter
  // counts once; a position past the end gives an empty string.
  for (size_t skipped = 0; i < utf8.size() && skipped < position; ++skipped) {
    ++i;
    // Continuation bytes of a UTF-8 sequence belong to the same character.
    while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(utf8.substr(i));
}

ReportEntries splitMultiLine(std::string_view prefix, std::string_view text, std::string_view lastEnd) {
  ReportEntries out;
  std::string current(prefix);
  // Trace: prefix "P", text "a\r\nb", lastEnd "\n\n" gives "Pa\n" and "b\n\n"; an empty text gives
  // one entry of prefix plus lastEnd.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      current += '\n';
      out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  current += lastEnd;
  out.push_back(std::move(current));
  return out;
}

ReportEntries summaryEntries(std::string_view summary) {
  if (summary.empty()) return {};
  // Trace: "A\r\nB\r\n" splits into "A\n", "B\n", "\n", and the pop below leaves the two real
  // lines.
  ReportEntries out = splitMultiLine({}, summary, "\n");
  // A summary that ends with a line break leaves an empty last piece: it is no line of its own.
  if (summary.back() == '\n' || summary.back() == '\r') out.pop_back();
  return out;
}

ReportEntries BuildReportEntries(const Board& mainBoard, const ReportContext& ctx) {
  namespace d = main_controls;
  namespace l = report_labels;
  const Displays b(mainBoard);
  ReportEntries e;
  e.reserve(64);
  const std::string separator = reportSeparator();
  const std::string now = localDateTime(ctx.localTime);

  e.push_back(l::kFile + oneLine(ctx.reportPath) + "\n");                                                 // 1
  e.push_back(l::kFile + oneLine(ctx.screenshotPath) + "\n\n");                                           // 2
  e.push_back(";" + b.text(d::kWindow) + "\n\n");                                                         // 3
  // Entry 4 holds only "; " and entry 5 starts with "; OPER=", so the file line reads "; ; OPER="
  // followed by the host; the verifier checks that joined form.
  e.push_back(l::kOperatorJoin);                                                                          // 4
  e.push_back(l::kOperator + oneLine(ctx.hostName) + "\n");                                               // 5
  e.push_back(separator);                                                                                 // 6
  e.push_back(l::kTitle);                                                                                 // 7
  e.push_back(oneLine(ctx.identityText) + "\n");                                                          // 8
  e.push_back(l::kDate + now + "\n");                                                                     // 9
  e.push_back(l::kSerial + oneLine(ctx.serial) + "\n");                                                   // 10
  e.push_back(separator);                                                                                 // 11
  e.push_back("ZAPLON:" + b.text(d::kIgnitionState) + ", UZBROJENIE:" + b.text(d::kArmingState) + "\n");  // 12
  std::string inputs = "WEJSCIA:";
  const char* const inputLamps[] = {d::kInput1Lamp, d::kInput2Lamp, d::kInput3Lamp, d::kInput4Lamp};
  for (int i = 0; i < 4; ++i) {
    // Example: lamps 1 and 3 black give "WEJSCIA:IN1=0V IN2=+V IN3=0V IN4=+V".
    inputs += strPrintf("%sIN%d=%s", i ? " " : "", i + 1, b.black(inputLamps[i]) ? "0V" : "+V");
  }
  e.push_back(inputs + "\n");  // 13
  // The counter line is three entries: its label, the value and the line feed.
  e.push_back(l::kCounter);  // 14
  e.push_back(b.text(d::kCounter));
  e.push_back("\n");
  e.push_back(std::string("WYJSCIE:") + (b.black(d::kOutputLamp) ? "Zwarte" : "Otwarte") + "\n");  // 15
  e.push_back("AIN1=" + b.text(d::kAnalog1) + ", AIN2=" + b.text(d::kAnalog2) + "\n");             // 16
  e.push_back("SONDY R485=" + b.text(d::kProbeCount) + ", 1:" + b.text(d::kProbe1) + ",2:" + b.text(d::kProbe2) +
              "\n");  // 17
  e.push_back("EXPANDER=" + b.text(d::kExpanderCount) + ", 1:" + b.text(d::kExpander1) + ",2:" + b.text(d::kExpander2) +
              "\n");  // 18
  e.push_back("MODEM:" + b.text(d::kModemState) + ", Csq=" + b.text(d::kCsq) + ", Gprs=" + b.text(d::kGprs) +
              "\n");                                                                                             // 19
  e.push_back("AKUMULATOR: " + b.text(d::kSupply) + ", Podtrzymanie wewnetrzne:" + b.text(d::kBattery) + "\n");  // 20
  e.push_back("UTC=" + b.text(d::kUnitTime) + "  " + b.text(d::kUnitDate) + ",     (lokalny=" + now + ")\n");    // 21
  e.push_back("GPS: stan=" + b.text(d::kGpsState) + ", power=" + b.text(d::kGpsPower) + ", sat=" + b.text(d::kGpsSat) +
              ", hdop=" + b.text(d::kGpsHdop) + ", UTC diff=" + b.text(d::kUtcDiff) + "\n");  // 22
  // Entry 23 is a blank line, and entry 24 starts with its own line feed, so two blank lines
  // precede "CAN=".
  e.push_back("\n");                                                                          // 23
  // The CAN line is two entries: the vehicle ends without a line feed, the CAN values follow.
  e.push_back("\nCAN=" + b.hint(d::kCanLamp) + ", type=" + fromCharacter(b.text(d::kCanVehicle), 4) +
              strPrintf(" (%08X)", static_cast<unsigned>(static_cast<uint32_t>(b.tag(d::kCanVehicle)))));  // 24
  // Continues the CAN line right after the closing bracket; the verifier splits the line at ")CAN:
  // przebieg=".
  e.push_back(l::kCanMileage + b.text(d::kCanDistance) + ", calkowite zuzycie paliwa=" + b.text(d::kCanTotalFuel) +
              ", poziom paliwa=" + b.text(d::kCanFuelLevel) + "\n");  // 25
  e.push_back("\n");                                                  // 26
  // The accessory lines are two entries each: the text and its line feed.
  if (ctx.modelLetter != 0 && kJ1708Variants.find(ctx.modelLetter) != std::string_view::npos) {
    e.push_back(l::kJ1708 + b.hint(d::kJ1708Lamp));  // 27
    e.push_back("\n");
  }
  // An absent panel counts as hidden, so no tachograph entry is written.
  if (b.visible(d::kTachoPanel)) {
    e.push_back(l::kTachograph + b.text(d::kTachoState));  // 28
    e.push_back("\n");
  }
  if (b.visible(d::kMobileEyePanel)) {
    e.push_back(l::kMobileEye + b.text(d::kMobileEyeState) + ",  " + b.text(d::kMobileEyeState2));  // 29
    e.push_back("\n");
  }
  e.push_back(l::kIButton + (ctx.driverKeyRead ? b.text(d::kDriverKey) : std::string("NIE")) + "\n");  // 30
  e.push_back("TEMP=" + b.text(d::kTemperature) + "\n");                                               // 31
  e.push_back("CPU Vcc=" + b.text(d::kCpuVcc) + "\n");                                                 // 32
  e.push_back("CZAS od resetu=" + b.text(d::kSinceReset) + "\n");                                      // 33
  e.push_back(b.text(d::kQueueCaption) + "=" + b.text(d::kQueue) + "\n");                              // 34
  e.push_back("INDEKSY: " + b.text(d::kIndex1) + "-" + b.text(d::kIndex2) + "\n");                     // 35
  e.push_back(separator);                                                                              // 36
  // One entry per summary line, after the separator; an empty summary adds nothing.
  for (std::string& line : summaryEntries(ctx.configSummary)) e.push_back(std::move(line));            // 37
  return e;
}

ReportEntries BuildVehicleEntries(const VehicleDetails& v) {
  namespace l = report_labels;
  ReportEntries e;
  // The leading line feed gives the blank line that the verifier's vehicle block expects before ";
  // Marka: ".
  e.push_back(std::string("\n") + l::kMake + oneLine(v.make) + "\n");
  e.push_back(l::kModel + oneLine(v.model) + "\n");
  e.push_back(l::kVin + oneLine(v.vin) + "\n");
  e.push_back(l::kYear + oneLine(v.year) + "\n");
  e.push_back(l::kEngine + oneLine(v.engine) + "\n");
  e.push_back(l::kCapacity + oneLine(v.tankCapacity) + "\n");
  e.push_back(l::kMileage + oneLine(v.mileage) + "\n");
  // The fuel level ends with a blank line, which is the closing line of the verifier's ten-line
  // vehicle block.
  e.push_back(l::kFuelLevel + oneLine(v.fuelLevel) + "\n\n");
  if (v.canPlaceShown) {
    // The first place line carries the label, and the last ends in "\n\n", so a blank line
    // separates it from the extra description.
    for (std::string& line : splitMultiLine(l::kCanPlace, v.canPlace, "\n\n")) e.push_back(std::move(line));
  }
  // The final entry, ending in a blank line; the verifier expects it to be the body's last two
  // lines.
  e.push_back(l::kExtra + oneLine(v.extra) + "\n\n");
  return e;
}

}  // namespace vistrel
