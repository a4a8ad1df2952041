// The simple view of the main window: the installer's page with one short verdict per function of
// the unit (supply, battery, GPS, GSM, CAN, inputs, output...) in green, yellow or red. It decodes
// nothing itself: every 200 ms it reads the detailed view's labels on the main board, a few values
// of the status snapshot and the lamp colours, and rewrites its own labels. It also judges whether
// the unit still answers (new record time within 15 ticks, one status poll on the 7th quiet tick)
// and whether the unit's clock is plausible (within 4200 s of the computer's UTC clock).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/board.h"
#include "common/clock.h"
#include "decode/event_record.h"
#include "decode/status_snapshot.h"

namespace vistrel {

// What the driver identification decoder keeps beside the labels.
struct DriverFacts {
  int keyCounter = 0;                    // key changes since the unit was identified; below 1: none
  std::string_view keyText;              // the last key text shown
  std::string_view externalTemperature;  // "/ EXT-..." suffix of the simple temperature line
  uint8_t authorizationState = 0;        // 0 without a 'W' block, else 0x80 | state
};

// Everything a refresh reads besides the main board.
struct SimpleViewInputs {
  const StatusSnapshot& snapshot;
  EventState& events;    // AckFlags (read, cleared by a reset), ModemResetReason
  char modelLetter = 0;  // of the identified unit; below 'A': none identified
  DriverFacts driver;
};

class SimpleView {
 public:
  // Ticks without new data after which the unit counts as silent, and the tick that polls.
  static constexpr uint8_t kQuietTicks = 15;
  static constexpr uint8_t kPollAtCountdown = 9;
  // Largest difference between the unit's clock and the computer's UTC clock still shown as OK.
  static constexpr int64_t kClockToleranceSeconds = 4200;

  SimpleView(Board& board, const Clock& clock);
  SimpleView(const SimpleView&) = delete;
  SimpleView& operator=(const SimpleView&) = delete;

  // Sends a status poll at once (the 7th quiet tick).
  std::function<void()> sendStatusPoll;

  // Empties every verdict, takes the present record time as already seen, disables the simple
  // view's battery disconnect button and forgets the output state. Clears AckFlags.
  void ResetSimpleView(EventState& events);
  // One 200 ms refresh while the simple view is shown.
  void RefreshSimpleView(const SimpleViewInputs& in);

  uint8_t quietCountdown() const { return quiet_; }

 private:
  // The refresh's blocks, in the order it runs them.
  void copyIdentityBar();
  // False when the unit fell silent on this tick: the view was reset and the refresh ends.
  bool checkUnitAnswers(const StatusSnapshot& s, EventState& events);
  void showGps(const StatusSnapshot& s);
  void showModem(const StatusSnapshot& s, const EventState& events);
  void showProbe(Board::Handle detail, Board::Handle simple, Board::Handle caption);
  void showExpander(Board::Handle detail, Board::Handle simple, Board::Handle caption);
  void showSupply(const StatusSnapshot& s);
  void showBattery();
  void showDriver(char modelLetter, const DriverFacts& driver);
  void showPositionSensor();
  void showCan();
  void blankCanValues();
  void showAnalogInputs();
  void showTemperature(const StatusSnapshot& s, const DriverFacts& driver);
  void showIgnitionAndOutput();
  void showAuthorization(char modelLetter, const DriverFacts& driver);
  void showInputs(uint16_t mask, char modelLetter);
  void showSabotage(uint16_t inputMask);
  void showCounter();
  void showOperator();
  void showArmedAndDistance();
  // When the unit falls silent the verdicts outside the reset list (eco-driving, the CAN vehicle,
  // J1708, MobileEye, tachograph) are greyed, so none of them still claims that things work; the
  // next frame gives them back their colours.
  void greyOtherVerdicts();
  void restoreOtherVerdicts();
  const std::string& text(Board::Handle h) const { return board_.get(h).text; }

  Board& board_;
  const Clock& clock_;
  std::string freshReference_;
  uint8_t quiet_ = 0;

  using H = Board::Handle;
  // Detailed-view labels read by the refresh.
  H label51_, label50_, label103_, label104_, label194_, label196_, label236_, label237_, label44_, label12_, label13_,
      label14_, label99_, shape9_, label180_, canLed_, label125_, label189_, label193_, label176_, label177_, label100_,
      label162_, label137_;
  H label120_, label112_, label122_, label110_;
  // Simple-view controls.
  H link_, time_, power_, bat_, gps_, gpsDist_, modem_, oper_, temp_, iButton_, auth_, acc_, r4851_, r4852_, extR4851_,
      extR4852_, can_, canCar_, dist_, rpm_, speed_, fuel_, totalFuel_, a1_, a2_, ign_, arm_, output_, input_, sabot_,
      cnt_;
  H accShape_, uzbShape_, we1Shape_, we2Shape_, we3Shape_, we4Shape_;
  H label219_, extLabel1_, label216_, label217_;
  H capIButton_, capAuth_, capAcc_, capR4851_, capR4852_, capExt1_, capExt2_, label210_, capCnt_;
  H label223_, label224_, label225_, label226_, label241_;
  H imageCan_, speedButton12_;
  H ecoDrive_, j1708_, mobileEye_, mobileEye2_, tachoState_, tachoRegistration_;
  struct Stale {
    H handle;
    Colour font;
    int64_t tag;
  };
  std::vector<Stale> stale_;
};

// "Reset - " reasons of the simple view's GSM line, by ModemResetReason AND 15.
std::string_view simpleModemResetReason(int reason);

}  // namespace vistrel
