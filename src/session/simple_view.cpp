/*
 * Builds the simplified main-window view. Each refresh reads the texts and colours already on the
 * board's detailed controls and copies them, with a verdict colour, onto the simple view's lines;
 * a few values come straight from the status snapshot. The constructor resolves every control
 * handle once by name. RefreshSimpleView first copies the identity bar, then decides from the
 * unit-time label whether the unit still answers. Only if it does do the per-line show methods
 * run, in the numbered order of the view's lines. When the unit falls silent, ResetSimpleView
 * blanks the lines and greyOtherVerdicts greys verdicts set elsewhere; restoreOtherVerdicts undoes
 * this once records arrive again.
 */
#include "session/simple_view.h"

#include <array>
#include <cstdlib>

#include "common/format.h"
#include "session/main_controls.h"

namespace vistrel {
namespace {

using namespace colours;

// Indexed by the low four bits of a reset reason, so every masked value lands on one of the 16
// entries.
constexpr const char* kResetReasons[16] = {"powod nieznany",
                                           "modem nie odpowiada",
                                           "zgloszenie bledu przez modem",
                                           "brak sieci",
                                           "slaby sygnał CSQ",
                                           "błąd wyslania SMSa",
                                           "brak polaczenia GPRS",
                                           "brak karty SIM",
                                           "programowy",
                                           "uzytkownika",
                                           "Błąd logowania do sieci",
                                           "brak karty SIM",
                                           "karta SIM zablokowana",
                                           "??",
                                           "??",
                                           "?????"};

// Hint of the clickable total fuel values while a unit is identified.
constexpr const char* kTotalFuelHint = "Ustaw/wyczysc zużycie paliwa";

// False for an empty text, so callers need no separate empty check.
bool beginsWith(const std::string& text, char c) { return !text.empty() && text.front() == c; }
// Returns NUL past the end, which lets callers test a fixed position of a short text.
char charAt(const std::string& text, size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

// Masking with 15 keeps any reason inside the table: 17 picks entry 1.
std::string_view simpleModemResetReason(int reason) { return kResetReasons[reason & 15]; }

SimpleView::SimpleView(Board& board, const Clock& clock) : board_(board), clock_(clock) {
  // Resolving the handles once here spares the refresh path a name lookup for every control.
  auto r = [&](const char* name) { return board_.handle(name); };
  label51_ = r(main_controls::kUnitTime);
  label50_ = r(main_controls::kUnitDate);
  label103_ = r(main_controls::kAnalog1);
  label104_ = r(main_controls::kAnalog2);
  label194_ = r(main_controls::kProbe1);
  label196_ = r(main_controls::kProbe2);
  label236_ = r(main_controls::kExpander1);
  label237_ = r(main_controls::kExpander2);
  label44_ = r(main_controls::kProtection);
  label12_ = r(main_controls::kSupply);
  label13_ = r(main_controls::kBattery);
  label14_ = r(main_controls::kChargeState);
  label99_ = r(main_controls::kIgnitionState);
  shape9_ = r(main_controls::kOutputLamp);
  label180_ = r(main_controls::kAccel3D);
  canLed_ = r(main_controls::kCanLamp);
  label125_ = r(main_controls::kCanVehicle);
  label189_ = r(main_controls::kAuthorization);
  label193_ = r(main_controls::kCounter);
  label176_ = r(main_controls::kOperator);
  label177_ = r(main_controls::kOperatorCode);
  label100_ = r(main_controls::kArmingState);
  label162_ = r(main_controls::kGpsDistance);
  label137_ = r(main_controls::kCanTotalFuel);
  label120_ = r(main_controls::kModelName);
  label112_ = r(main_controls::kPhone);
  label122_ = r(main_controls::kFirmware);
  label110_ = r(main_controls::kSerial);

  // These are the simple view's own controls, which the refresh writes. The group above are detail
  // controls it mostly reads, though a few get padded in place.
  link_ = r(main_controls::kSimpleLink);
  time_ = r(main_controls::kSimpleTime);
  power_ = r(main_controls::kSimplePower);
  bat_ = r(main_controls::kSimpleBat);
  gps_ = r(main_controls::kSimpleGps);
  gpsDist_ = r(main_controls::kSimpleGpsDist);
  modem_ = r(main_controls::kSimpleModem);
  oper_ = r(main_controls::kSimpleOper);
  temp_ = r(main_controls::kSimpleTemp);
  iButton_ = r(main_controls::kSimpleIButton);
  auth_ = r(main_controls::kSimpleAuth);
  acc_ = r(main_controls::kSimpleAcc);
  r4851_ = r(main_controls::kSimpleR4851);
  r4852_ = r(main_controls::kSimpleR4852);
  extR4851_ = r(main_controls::kSimpleExtR4851);
  extR4852_ = r(main_controls::kSimpleExtR4852);
  can_ = r(main_controls::kSimpleCan);
  canCar_ = r(main_controls::kSimpleCanCar);
  dist_ = r(main_controls::kSimpleDist);
  rpm_ = r(main_controls::kSimpleRpm);
  speed_ = r(main_controls::kSimpleSpeed);
  fuel_ = r(main_controls::kSimpleFuel);
  totalFuel_ = r(main_controls::kSimpleTotalFuel);
  a1_ = r(main_controls::kSimpleA1);
  a2_ = r(main_controls::kSimpleA2);
  ign_ = r(main_controls::kSimpleIgn);
  arm_ = r(main_controls::kSimpleArm);
  output_ = r(main_controls::kSimpleOutput);
  input_ = r(main_controls::kSimpleInput);
  sabot_ = r(main_controls::kSimpleSabot);
  cnt_ = r(main_controls::kSimpleCnt);
  accShape_ = r(main_controls::kSimpleIgnitionLamp);
  uzbShape_ = r(main_controls::kSimpleArmingLamp);
  we1Shape_ = r(main_controls::kSimpleInput1Lamp);
  we2Shape_ = r(main_controls::kSimpleInput2Lamp);
  we3Shape_ = r(main_controls::kSimpleInput3Lamp);
  we4Shape_ = r(main_controls::kSimpleInput4Lamp);
  label219_ = r(main_controls::kSimpleModelName);
  extLabel1_ = r(main_controls::kSimplePhone);
  label216_ = r(main_controls::kSimpleFirmware);
  label217_ = r(main_controls::kSimpleSerial);
  capIButton_ = r(main_controls::kSimpleIButtonCaption);
  capAuth_ = r(main_controls::kSimpleAuthCaption);
  capAcc_ = r(main_controls::kSimpleAccCaption);
  capR4851_ = r(main_controls::kSimpleR4851Caption);
  capR4852_ = r(main_controls::kSimpleR4852Caption);
  capExt1_ = r(main_controls::kSimpleExtR4851Caption);
  capExt2_ = r(main_controls::kSimpleExtR4852Caption);
  label210_ = r(main_controls::kSimpleCanCaption);
  capCnt_ = r(main_controls::kSimpleCntCaption);
  label223_ = r(main_controls::kSimpleSpeedCaption);
  label224_ = r(main_controls::kSimpleFuelCaption);
  label225_ = r(main_controls::kSimpleDistCaption);
  label226_ = r(main_controls::kSimpleRpmCaption);
  label241_ = r(main_controls::kSimpleTotalFuelCaption);
  imageCan_ = r(main_controls::kSimpleCanPicture);
  speedButton12_ = r(main_controls::kSimpleBatteryCutButton);
  ecoDrive_ = r(main_controls::kSimpleEcoDrive);
  j1708_ = r(main_controls::kSimpleJ1708);
  mobileEye_ = r(main_controls::kSimpleMobileEye);
  mobileEye2_ = r(main_controls::kSimpleMobileEye2);
  tachoState_ = r(main_controls::kSimpleTachoState);
  tachoRegistration_ = r(main_controls::kSimpleTachoRegistration);
}

void SimpleView::ResetSimpleView(EventState& events) {
  // Cleared acknowledge flags make showModem use the plain "GPRS " prefix until the flags are set
  // again.
  events.AckFlags = 0;
  const H texts[] = {time_,  power_, bat_,       gps_,       gpsDist_,  modem_,    oper_, temp_,   iButton_,
                     auth_,  acc_,   r4851_,     r4852_,     extR4851_, extR4852_, can_,  dist_,   rpm_,
                     speed_, fuel_,  totalFuel_, a1_,        a2_,       ign_,      arm_,  output_, input_,
                     sabot_, cnt_,   label219_,  extLabel1_, label216_, label217_};
  for (H label : texts) ShowSimple(board_, label, "", kBlack);
  for (H lamp : {accShape_, uzbShape_, we1Shape_, we2Shape_, we3Shape_, we4Shape_}) board_.setBackground(lamp, kBlack);
  // The current unit-time text becomes the reference, so the same record time is not taken as
  // fresh after the reset.
  freshReference_ = text(label51_);
  // The battery cut button stays disabled until showDriver sees an identified unit.
  board_.setEnabled(speedButton12_, false);
  // Tag 0 is neither the open (2) nor the shorted (1) state.
  board_.setTag(output_, 0);
}

void SimpleView::RefreshSimpleView(const SimpleViewInputs& in) {
  const StatusSnapshot& s = in.snapshot;
  // Done before the answer check so the identity lines stay current even while the unit is silent.
  copyIdentityBar();
  // When the unit is silent, the remaining lines stay as the reset left them.
  if (!checkUnitAnswers(s, in.events)) return;
  showGps(s);
  showModem(s, in.events);
  showAnalogInputs();
  // Both RS-485 probes, and below both expanders, share one helper each, given their detail label,
  // simple value and caption.
  showProbe(label194_, r4851_, capR4851_);
  showProbe(label196_, r4852_, capR4852_);
  showTemperature(s, in.driver);
  showExpander(label236_, extR4851_, capExt1_);
  showExpander(label237_, extR4852_, capExt2_);
  showSupply(s);
  showBattery();
  showIgnitionAndOutput();
  showDriver(in.modelLetter, in.driver);
  showPositionSensor();
  showCan();
  showAuthorization(in.modelLetter, in.driver);
  showInputs(s.inputMask, in.modelLetter);
  showSabotage(s.inputMask);
  showCounter();
  showOperator();
  showArmedAndDistance();
}

// 1. The identity bar's copy.
void SimpleView::copyIdentityBar() {
  board_.setText(label219_, text(label120_));
  board_.setText(extLabel1_, text(label112_));
  board_.setText(label216_, text(label122_));
  board_.setText(label217_, text(label110_));
}

// 2. Is the unit still answering? A new record time makes the link and clock verdicts; the same
// one counts the quiet ticks down, polls once on the way, and at zero resets the view.
bool SimpleView::checkUnitAnswers(const StatusSnapshot& s, EventState& events) {
  const std::string& recordTime = text(label51_);
  // A placeholder time counts the same as an unchanged one: neither is a new record.
  if (recordTime == freshReference_ || recordTime == "??:??:??") {
    // A countdown already at zero stays silent, and every further quiet tick resets the view
    // again.
    bool silent = quiet_ == 0;
    if (!silent) {
      // The poll goes out on the tick that finds the countdown at kPollAtCountdown, so once per
      // quiet period.
      const bool pollNow = quiet_ == kPollAtCountdown;
      --quiet_;
      if (pollNow && sendStatusPoll) sendStatusPoll();
      // Example: with quiet_ at 1, this tick brings it to 0 and the link shows BRAK at once.
      silent = quiet_ == 0;
    }
    if (silent) {
      ShowSimple(board_, link_, "BRAK", kRed);
      ResetSimpleView(events);
      greyOtherVerdicts();
      return false;
    }
    return true;
  }
  // A fresh record restarts the countdown and brings back the greyed verdicts.
  quiet_ = kQuietTicks;
  restoreOtherVerdicts();
  freshReference_ = recordTime;
  // Both sides are cast to signed 64 bits before subtracting, so a unit clock behind the record
  // gives a negative difference instead of wrapping.
  const int64_t d = static_cast<int64_t>(clock_.unitNow()) - static_cast<int64_t>(s.recordTime);
  // A difference within kClockToleranceSeconds in either direction counts as current.
  const bool ok = std::llabs(d) <= kClockToleranceSeconds;
  ShowSimple(board_, time_, std::string(ok ? "OK     " : "NIEAKTUALNY    ") + recordTime + "   " + text(label50_),
             ok ? kGreen : kRed);
  ShowSimple(board_, link_, "OK", kGreen);
  return true;
}

// 5. Analog inputs; an "ERR stC" temperature is red.
void SimpleView::showAnalogInputs() {
  // An analog text starting with "E" is an error text and shows red; anything else is black.
  ShowSimple(board_, a1_, text(label103_), beginsWith(text(label103_), 'E') ? kRed : kBlack);
  ShowSimple(board_, a2_, text(label104_), beginsWith(text(label104_), 'E') ? kRed : kBlack);
}

// 7. Unit temperature with the key reader's external temperature.
void SimpleView::showTemperature(const StatusSnapshot& s, const DriverFacts& driver) {
  // Example: 25 prints "25stC" plus the external temperature in green; 10 or 70 print in red.
  ShowSimple(board_, temp_, strPrintf("%d", s.temperature) + "stC " + std::string(driver.externalTemperature),
             s.temperature >= 11 && s.temperature <= 69 ? kGreen : kRed);
}

// 11. Ignition; 12. output: the lamp shows a colour while the output is open. The tag keeps the
// state for the output click (2 open, 1 shorted).
void SimpleView::showIgnitionAndOutput() {
  ShowSimple(board_, ign_, text(label99_), kBlack);
  // Any lamp colour other than black means the output is open.
  if (!(board_.get(shape9_).background == kBlack)) {
    board_.setText(output_, "Otwarte");
    board_.setFont(output_, kGreen);
    board_.setTag(output_, 2);
  } else {
    board_.setText(output_, "Zwarte");
    board_.setFont(output_, kNavy);
    board_.setTag(output_, 1);
  }
}

// 16. Authorization.
void SimpleView::showAuthorization(char modelLetter, const DriverFacts& driver) {
  SetCaptionGreyed(board_, capAuth_, modelLetter < 'A');
  const uint8_t auth = driver.authorizationState;
  // Bit 7 says a state was reported, and the low two bits choose the colour: 0x83 is green, 0x82
  // yellow, and 0x03 black because bit 7 is clear.
  const bool authReported = (auth & 0x80) != 0;
  ShowSimple(board_, auth_, text(label189_),
             authReported && (auth & 3) == 3   ? kGreen
             : authReported && (auth & 3) == 2 ? kYellow
                                               : kBlack);
}

// 18. Internal sabotage.
void SimpleView::showSabotage(uint16_t inputMask) {
  // Only bit 2 (0x04) of the input mask decides this line.
  if (inputMask & 0x04)
    ShowSimple(board_, sabot_, "ALARM", kRed);
  else
    ShowSimple(board_, sabot_, "OK", kGreen);
}

// 19. Pulse counter.
void SimpleView::showCounter() {
  // The caption greys while the counter's detail text is empty.
  SetCaptionGreyed(board_, capCnt_, text(label193_).empty());
  ShowSimple(board_, cnt_, text(label193_), kBlack);
}

// 20. Operator.
void SimpleView::showOperator() {
  // Texts shorter than 4 characters are replaced by three spaces in the detail label itself, so
  // the colour test below sees a space and picks red.
  if (text(label176_).size() < 4) board_.setText(label176_, "   ");
  const std::string& oper = text(label176_);
  // First letter H gives green, L gives yellow, and anything else gives red.
  ShowSimple(board_, oper_, oper + " " + text(label177_),
             beginsWith(oper, 'H')   ? kGreen
             : beginsWith(oper, 'L') ? kYellow
                                     : kRed);
}

// 21. Armed; 22. GPS distance.
void SimpleView::showArmedAndDistance() {
  // Only the exact text "ON" is green.
  ShowSimple(board_, arm_, text(label100_), text(label100_) == "ON" ? kGreen : kBlack);
  ShowSimple(board_, gpsDist_, text(label162_), kBlack);
}

void SimpleView::greyOtherVerdicts() {
  // Already greyed: returning keeps the fonts saved the first time, which would otherwise be
  // overwritten with grey on every silent tick.
  if (!stale_.empty()) return;
  for (H h : {ecoDrive_, canCar_, j1708_, mobileEye_, mobileEye2_, tachoState_, tachoRegistration_}) {
    const Control& c = board_.get(h);
    // The tag is saved alongside the font so the restore can tell whether the control changed in
    // between.
    stale_.push_back({h, c.font, c.tag});
    board_.setFont(h, kGrey);
  }
}

void SimpleView::restoreOtherVerdicts() {
  // A verdict that its decoder has recoloured since keeps the new colour.
  for (const Stale& s : stale_) {
    const Control& c = board_.get(s.handle);
    if (c.font == kGrey && c.tag == s.tag) board_.setFont(s.handle, s.font);
  }
  // Emptied so the next silence saves the then-current fonts afresh.
  stale_.clear();
}

void SimpleView::showGps(const StatusSnapshot& s) {
  const std::string sats = strPrintf("satelit=%d", s.satellitesNow);
  const int hdop = s.hdopNow;
  std::string accuracy;
  // hdop 0 reads as precise, 5 gives "~50m" and 9 gives ">90m"; the metre figure is hdop times 10.
  if (hdop == 0)
    accuracy = ", precyzyjny.";
  else if (hdop <= 7)
    accuracy = strPrintf(", (dokl.~%dm)", hdop * 10);
  else
    accuracy = strPrintf(", (dokl.>%dm)", hdop * 10);
  switch (s.FixState) {
    case 0: ShowSimple(board_, gps_, "Wyłączony", kYellow); break;
    case 2: ShowSimple(board_, gps_, "Brak pozycji : " + sats, kYellow); break;
    case 3:
      // A good fix needs more than 4 satellites and hdop below 3: 6 satellites at hdop 2 is green,
      // at hdop 3 yellow.
      if (s.satellitesNow > 4 && hdop < 3)
        ShowSimple(board_, gps_, "OK Fix : " + sats + accuracy, kGreen);
      else
        ShowSimple(board_, gps_, "Fix - slaby sygnał : " + sats + accuracy, kYellow);
      break;
    case 1: ShowSimple(board_, gps_, "Brak danych!", kRed); break;
    // Fix states outside 0 to 3 leave the line unchanged.
    default: break;
  }
}

void SimpleView::showModem(const StatusSnapshot& s, const EventState& events) {
  // 50% or less counts as weak signal, and 51% as normal.
  const std::string q = s.signalPercent <= 50 ? strPrintf(" Słaby sygnał %d%%", s.signalPercent)
                                              : strPrintf(" sygnał %d%%", s.signalPercent);
  // Set acknowledge flags add the server word to the GPRS prefix.
  std::string g = events.AckFlags != 0 ? "GPRS SERWER " : "GPRS ";
  if (s.gprsContext == 3) g += "SERVICE  ";
  switch (s.modemState) {
    case 0:
      // Uses the same four-bit mask as simpleModemResetReason.
      ShowSimple(board_, modem_, std::string("Reset - ") + kResetReasons[events.ModemResetReason & 15], kRed);
      break;
    case 1: ShowSimple(board_, modem_, "Odpytywanie modemu ...", kRed); break;
    case 2: ShowSimple(board_, modem_, "Proba PIN...", kRed); break;
    case 3:
    case 4: ShowSimple(board_, modem_, "Pin OK - Inicjalizacja i szukanie sieci GSM  ", kPurple); break;
    case 5: ShowSimple(board_, modem_, "Pin OK - Szukanie sieci GSM  ", kPurple); break;
    case 6:
    case 7:
      ShowSimple(board_, modem_, "GSM  " + q + (s.gprsAvailable ? " :gprs dostepny" : " :brak dostepnego gprs"),
                 kYellow);
      break;
    case 8:
      // State 8 shows green with the OK prefix only above 50% signal; otherwise yellow without it.
      if (s.signalPercent > 50)
        ShowSimple(board_, modem_, "OK   " + g + q, kGreen);
      else
        ShowSimple(board_, modem_, g + q, kYellow);
      break;
    default: break;  // states 9-15 leave the line as it is
  }
}

void SimpleView::showProbe(H detail, H simple, H caption) {
  const std::string& t = text(detail);
  // Empty or space-led text shows green as it is; a lone space also greys the caption.
  if (t.empty() || t.front() == ' ') {
    SetCaptionGreyed(board_, caption, t == " ");
    ShowSimple(board_, simple, t, kGreen);
  } else if (t.front() == '!') {
    ShowSimple(board_, simple, "Brak !", kRed);
    BlackCaption(board_, caption);
  } else {
    ShowSimple(board_, simple, "x", kGrey);
    GreyCaption(board_, caption);
  }
}

void SimpleView::showExpander(H detail, H simple, H caption) {
  const std::string& t = text(detail);
  if (t.empty() || t.front() == ' ') {
    // A lone space greys the caption and shows a red blank; other space-led text shows green with
    // an OK prefix.
    if (t == " ") {
      GreyCaption(board_, caption);
      ShowSimple(board_, simple, " ", kRed);
    } else {
      BlackCaption(board_, caption);
      ShowSimple(board_, simple, "OK " + t, kGreen);
    }
  } else if (t.front() == '!') {
    ShowSimple(board_, simple, "TEMP: Brak odpowiedzi!", kRed);
    BlackCaption(board_, caption);
  } else if (t.front() == '.') {
    ShowSimple(board_, simple, t, kYellow);
    BlackCaption(board_, caption);
  } else {
    ShowSimple(board_, simple, "x", kGrey);
    GreyCaption(board_, caption);
  }
  // The detail label's hint is copied whatever branch ran.
  board_.setHint(simple, board_.get(detail).hint);
}

void SimpleView::showSupply(const StatusSnapshot& s) {
  // An empty protection text becomes a space, which the check below reads as no protection
  // message.
  if (text(label44_).empty()) board_.setText(label44_, " ");
  const int code = s.supplyCode;
  // Codes 1201 to 1499 or 2301 to 3099 are in range: 1350 passes, while 1500 and 2300 do not.
  const bool inRange = (code > 1200 && code < 1500) || (code > 2300 && code < 3100);
  // Green also needs the protection text to start with a space; otherwise the protection text
  // follows the supply in red.
  if (inRange && beginsWith(text(label44_), ' '))
    ShowSimple(board_, power_, "OK  : " + text(label12_), kGreen);
  else
    ShowSimple(board_, power_, text(label12_) + " : " + text(label44_), kRed);
}

void SimpleView::showBattery() {
  // A text shorter than 4 characters becomes three spaces in the detail label, which then colours
  // red.
  if (text(label13_).size() < 4) board_.setText(label13_, "   ");
  const std::string& b = text(label13_);
  const char third = charAt(b, 2);
  Colour colour = kRed;
  // The colour comes from the first and third characters: "4.1" and "3.7" are green, "3.2" and
  // "3.5" yellow, "3.0" and "2.9" red.
  if (beginsWith(b, '4') || (beginsWith(b, '3') && third > '5'))
    colour = kGreen;
  else if (beginsWith(b, '3') && third > '0')
    colour = kYellow;
  ShowSimple(board_, bat_, b + " : " + text(label14_), colour);
}

void SimpleView::showDriver(char modelLetter, const DriverFacts& driver) {
  const bool identified = modelLetter >= 'A';
  // The total fuel values are clickable (counter dialog) only while a unit is identified.
  for (H fuel : {totalFuel_, label137_}) {
    // The framed flag is written only when it differs from the wanted state.
    if (board_.get(fuel).framed != identified) board_.edit(fuel).framed = identified;
    board_.setHint(fuel, identified ? kTotalFuelHint : "");
  }
  board_.setEnabled(speedButton12_, identified);
  SetCaptionGreyed(board_, capIButton_, !identified);
  // A unit not yet identified shows a yellow blank. A key counter below 1 means no key has been
  // used; otherwise the key text is shown in green.
  if (!identified)
    ShowSimple(board_, iButton_, " ", kYellow);
  else if (driver.keyCounter < 1)
    ShowSimple(board_, iButton_, "Nie użyto ", kYellow);
  else
    ShowSimple(board_, iButton_, "OK : " + std::string(driver.keyText), kGreen);
}

void SimpleView::showPositionSensor() {
  // An empty text becomes four spaces, so its third character is a space and the line is blanked
  // below.
  if (text(label180_).empty()) board_.setText(label180_, "    ");
  const std::string& t = text(label180_);
  // A leading "!" appends the movement note to the OK and tilt texts.
  const std::string suffix = beginsWith(t, '!') ? " : RUCH" : " ";
  const std::string rest = t.size() > 1 ? t.substr(1) : std::string();
  // The third character picks the case. Example: "!0xyz" shows "OK  0xyz : RUCH" in green.
  switch (charAt(t, 2)) {
    case ' ':
      ShowSimple(board_, acc_, "", kGreen);
      GreyCaption(board_, capAcc_);
      // Returning skips the black caption, so the greyed caption stays.
      return;
    case '!': ShowSimple(board_, acc_, "przeciazenie!", kYellow); break;
    case '0': ShowSimple(board_, acc_, "OK  " + rest + suffix, kGreen); break;
    case '?': ShowSimple(board_, acc_, "brak danych!", kRed); break;
    default: ShowSimple(board_, acc_, "przechylenie  " + rest + suffix, kYellow); break;
  }
  BlackCaption(board_, capAcc_);
}

void SimpleView::blankCanValues() {
  for (H value : {speed_, fuel_, totalFuel_, dist_, rpm_}) board_.setText(value, " ");
  // Hides the total fuel value; the red and yellow branches make it visible again afterwards.
  board_.setVisible(totalFuel_, false);
  board_.setHint(can_, "");
  board_.setHint(canCar_, board_.get(label125_).hint);
}

void SimpleView::showCan() {
  // The CAN lamp's background colour chooses the branch; colours other than the five handled leave
  // the CAN lines as they are.
  const Colour led = board_.get(canLed_).background;
  const H captions[] = {label223_, label224_, label225_, label226_, label241_};
  auto copyValues = [&] {
    board_.setVisible(imageCan_, true);
    for (H c : captions) BlackCaption(board_, c);
    BlackCaption(board_, label210_);
    ShowSimple(board_, speed_, text(board_.handle(main_controls::kCanSpeed)), kBlack);
    ShowSimple(board_, fuel_, text(board_.handle(main_controls::kCanFuelLevel)), kBlack);
    ShowSimple(board_, dist_, text(board_.handle(main_controls::kCanDistance)), kBlack);
    ShowSimple(board_, rpm_, text(board_.handle(main_controls::kCanRpm)), kBlack);
    ShowSimple(board_, totalFuel_, text(label137_), kBlack);
    board_.setVisible(totalFuel_, true);
  };
  auto copyHints = [&] {
    board_.setHint(can_, board_.get(label125_).hint);
    board_.setHint(canCar_, board_.get(label125_).hint);
  };

  // Red blanks the values but keeps the picture, black captions and the (now blank) total fuel
  // visible.
  if (led == kRed) {
    ShowSimple(board_, can_, "Brak danych!", kRed);
    blankCanValues();
    board_.setVisible(imageCan_, true);
    for (H c : captions) BlackCaption(board_, c);
    // Needed because blankCanValues has just hidden it.
    board_.setVisible(totalFuel_, true);
    copyHints();
  } else if (led == kGreen || led == kNavy) {
    ShowSimple(board_, can_, "OK", kGreen);
    copyValues();
    copyHints();
  } else if (led == kYellow) {
    ShowSimple(board_, can_, "Oczekiwanie na dane", kYellow);
    board_.setVisible(totalFuel_, true);
    copyValues();
    copyHints();
  } else if (led == kWhite) {
    ShowSimple(board_, can_, "wyłączony", kGrey);
    for (H c : captions) GreyCaption(board_, c);
    GreyCaption(board_, label210_);
    board_.setVisible(imageCan_, false);
    blankCanValues();
  } else if (led == Colour::window()) {
    // No CAN support in the unit's firmware.
    ShowSimple(board_, can_, "", kGreen);
    GreyCaption(board_, label210_);
    for (H c : captions) GreyCaption(board_, c);
    board_.setVisible(imageCan_, true);
    blankCanValues();
  }
}

void SimpleView::showInputs(uint16_t mask, char modelLetter) {
  // Ignition, arming and the four inputs read mask bits 0, 1, 4, 5, 6 and 7; bits 2 and 3 have no
  // lamp here.
  const std::array<std::pair<H, int>, 6> lamps = {
      {{accShape_, 0}, {uzbShape_, 1}, {we1Shape_, 4}, {we2Shape_, 5}, {we3Shape_, 6}, {we4Shape_, 7}}};
  // A set bit turns its lamp white, a clear bit black.
  for (const auto& [lamp, bit] : lamps) board_.setBackground(lamp, (mask >> bit) & 1 ? kWhite : kBlack);
  // Model "S" shows marks only for the first three lamps' bits.
  const bool all = modelLetter != 'S';
  auto mark = [&](int bit, bool allowed) { return allowed && ((mask >> bit) & 1) ? '+' : ' '; };
  // Example: mask 0x31 with model "S" marks bits 0 and 4 but not bit 5.
  ShowSimple(board_, input_,
             strPrintf(" %c   %c   %c   %c   %c   %c ", mark(0, true), mark(1, true), mark(4, true), mark(5, all),
                       mark(6, all), mark(7, all)),
             kBlack);
}

}  // namespace vistrel
