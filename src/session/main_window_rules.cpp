/*
 * Applies the main window's layout rules to a Board: it switches between the simple and detailed
 * views, shows service-mode controls, adapts panels and rows to the connected unit's model,
 * firmware and extension codes, runs the side memo, the width button and the picture toggle, and
 * builds output commands from control state. The constructor resolves handles once for the
 * controls touched most often, and the rest are reached by name through setVisible. State that
 * must last between calls is kept in control tags on the board, not in the object: the CAN type
 * shown on Label36, whether the index warning is on for CapIndex, and the picture chosen on
 * Image1.
 */
#include "session/main_window_rules.h"

#include <algorithm>

#include "common/format.h"
#include "link/link_board.h"
#include "session/main_controls.h"

namespace vistrel {
namespace {

// A zero letter never matches, so a unit whose model letter is unset falls into no model group.
bool oneOf(char c, std::string_view set) { return c != 0 && set.find(c) != std::string_view::npos; }

// Captions of the CAN interface types.
std::string_view canCaption(char type) {
  // Any other type, zero included, gives the placeholder caption "CAN: ---".
  switch (type) {
    case '2': return "CAN QUASAR:";
    case '3': return "CAN FORMULA:";
    case '5': return "CAN BUILT-IN:";
    default: return "CAN: ---";
  }
}

// Appends lines to a memo's text ("\n" between lines).
void appendLine(std::string& memo, std::string_view line, bool& first) {
  // The caller keeps one flag across several appends; it starts true only for an empty memo, so
  // the first line added gets no leading newline.
  if (!first) memo += '\n';
  memo += line;
  first = false;
}

}  // namespace

// For example, service mode with 3D acceleration gives "KORVEL GPS Vistrel - ACC3D", and neither
// gives "GPS Vistrel".
std::string startupWindowCaption(bool serviceMode, bool accel3DMode) {
  std::string caption = serviceMode ? "KORVEL GPS Vistrel" : "GPS Vistrel";
  if (accel3DMode) caption += " - ACC3D";
  return caption;
}

// The board is held by reference and must outlive this object. The handles are looked up once
// here, so these controls must already exist on the board when the rules are built.
MainWindowRules::MainWindowRules(Board& board, Board* link) : board_(board), link_(link) {
  panel13_ = board_.handle(main_controls::kSimplePanel);
  eventsView_ = board_.handle(main_controls::kEventList);
  memo3_ = board_.handle(main_controls::kLogisticMemo);
  image1_ = board_.handle(main_controls::kUnitPicture);
  label36_ = board_.handle(main_controls::kCanCaption);
  capIndex_ = board_.handle(main_controls::kIndexCaption);
  label115_ = board_.handle(main_controls::kIndex1);
  label116_ = board_.handle(main_controls::kIndex2);
  speedButton1_ = board_.handle(main_controls::kWidthButton);
  shape9_ = board_.handle(main_controls::kOutputLamp);
  simpleOutput_ = board_.handle(main_controls::kSimpleOutput);
}

// Shows the simple panel and event list and hides the service controls and the log directory,
// directory button and log-to-file controls, whether or not service mode is on.
void MainWindowRules::showSimpleView() {
  board_.setVisible(panel13_, true);
  board_.setVisible(eventsView_, true);
  for (std::string_view name : kServiceControls) setVisible(name, false);
  setVisible(link_controls::kLogDir, false);
  setVisible(main_controls::kDirectoryButton, false);
  setVisible(link_controls::kLogToFile, false);
}

// Service controls and the free command button come back only in service mode. The free command
// box is hidden in either mode, and the log controls hidden by showSimpleView are shown again.
void MainWindowRules::showDetailedView(bool serviceMode) {
  board_.setVisible(panel13_, false);
  board_.setVisible(eventsView_, false);
  if (serviceMode) {
    for (std::string_view name : kServiceControls) setVisible(name, true);
    setVisible(main_controls::kFreeCommandButton, true);
  }
  setVisible(main_controls::kFreeCommandBox, false);
  setVisible(link_controls::kLogDir, true);
  setVisible(main_controls::kDirectoryButton, true);
  setVisible(link_controls::kLogToFile, true);
}

// With the simple view active the service controls stay hidden until showDetailedView(true) shows
// them. The service counters and test event buttons are shown in both views.
void MainWindowRules::applyServiceMode(bool simpleViewActive) {
  if (!simpleViewActive)
    for (std::string_view name : kServiceControls) setVisible(name, true);
  setVisible(main_controls::kServiceCountersButton, true);
  setVisible(main_controls::kTestEventButton, true);
}

// Only shows the button; nothing here hides it again.
void MainWindowRules::applyFreeCommandButton() { setVisible(main_controls::kFreeCommandButton, true); }

// Each step sets visibility from the unit's data, so calling this again with the same unit changes
// nothing. Steps 1, 6 and 7 also compare against state already on the board so that they act only
// when it changes.
void MainWindowRules::AdaptToUnit(const DeviceIdentity& unit) {
  const char model = unit.modelLetter;

  // 1. CAN caption, renewed only when the interface type changed (the type shown is Label36's tag).
  if (board_.get(label36_).tag != static_cast<unsigned char>(unit.canType)) {
    // Example: type '3' writes "CAN FORMULA:" and stores '3' in the tag; a later call with type
    // '3' skips both writes.
    board_.setText(label36_, canCaption(unit.canType));
    board_.setTag(label36_, static_cast<unsigned char>(unit.canType));
  }

  // 2. MobileEye panels.
  const bool mobileEye = (model == 'A' && unit.firmwareCode >= 0x345) || (model == 'F' && unit.firmwareCode >= 0x355) ||
                         oneOf(model, "GHIPQR");
  // Example: model 'A' with firmware code 0x344 hides both panels, 0x345 shows them; models G, H,
  // I, P, Q and R show them at any firmware.
  setVisible(main_controls::kMobileEyePanel, mobileEye);
  setVisible(main_controls::kSimpleMobileEyePanel, mobileEye);

  // 3. Tachograph panels.
  const bool tacho = oneOf(model, "HIPR");
  setVisible(main_controls::kTachoPanel, tacho);
  setVisible(main_controls::kSimpleTachoPanel, tacho);

  // 4. Models without the internal sabotage input and inputs 2-4 in the simple view.
  const bool noSabotage = model == 'S' || model == 'T';
  // For 'T' this hides the simple view's inputs 2-4 while step 5 leaves the detailed inputs 2-4
  // visible; only 'S' loses both.
  for (const char* name :
       {main_controls::kInternalSabotageLamp, main_controls::kInternalSabotageAlarm,
        main_controls::kInternalSabotageCaption, main_controls::kSimpleInput2Lamp, main_controls::kSimpleInput3Lamp,
        main_controls::kSimpleInput4Lamp, main_controls::kSimpleSabot})
    setVisible(name, !noSabotage);
  // The simple sabotage caption is greyed, not hidden, so its row keeps its place.
  SetCaptionGreyed(board_, board_.handle(main_controls::kSimpleSabotCaption), noSabotage);

  // 5. Model 'S': no inputs 2-4, no second analog input, no counter.
  const bool small = model == 'S';
  SetCaptionGreyed(board_, board_.handle(main_controls::kSimpleA1Caption), small);
  SetCaptionGreyed(board_, board_.handle(main_controls::kSimpleA2Caption), small);
  for (const char* name : {main_controls::kInput2Lamp, main_controls::kInput3Lamp, main_controls::kInput4Lamp,
                           main_controls::kInput2Caption, main_controls::kInput3Caption, main_controls::kInput4Caption,
                           main_controls::kInput2Alarm, main_controls::kInput3Alarm, main_controls::kInput4Alarm,
                           main_controls::kSimpleA1, main_controls::kSimpleA2, main_controls::kAnalog2Caption,
                           main_controls::kAnalog2, main_controls::kAnalog2AsTemperature, main_controls::kCounter,
                           main_controls::kCounterCaption, main_controls::kSimpleCnt, main_controls::kSimpleCntCaption})
    setVisible(name, !small);

  // 6. J1708 controls.
  const bool j1708 = (unit.extensionCode != -1 && (unit.extensionCode & 0xFFFF) == 0x35) || oneOf(model, "GPQR");
  // Read before the loop below changes visibility, so the lamp and value are reset only when the
  // J1708 controls go from shown to hidden.
  const bool wasShown = board_.get(board_.handle(main_controls::kJ1708Panel)).visible;
  for (const char* name : {main_controls::kJ1708Panel, main_controls::kSimpleJ1708, main_controls::kSimpleJ1708Panel,
                           main_controls::kSimpleJ1708Caption})
    setVisible(name, j1708);
  // Clears the lamp's tag and colour and writes "-" to the simple value, so no stale J1708 state
  // shows if the controls are shown again.
  if (!j1708 && wasShown) {
    const Board::Handle led = board_.handle(main_controls::kJ1708Lamp);
    board_.setTag(led, 0);
    board_.setBackground(led, colours::kWhite);
    board_.setText(board_.handle(main_controls::kSimpleJ1708), "-");
  }

  // 7. Logger index warning, from the record index digit at position 85.
  const char indexDigit = unit.text.size() > 85 ? unit.text[85] : '\0';
  // A unit text of 85 characters or fewer gives '\0', which is below '8' and so clears a warning
  // that is on.
  const bool warningShown = board_.get(capIndex_).tag != 0;
  // Digits '8' and '9' turn the warning on; the tag on CapIndex stops colours and hints from being
  // set again on every call.
  if (indexDigit >= '8' && !warningShown) {
    for (Board::Handle h : {capIndex_, label115_, label116_}) {
      board_.setBackground(h, colours::kRed);
      board_.setFont(h, colours::kWhite);
      board_.setHint(h, kIndexWarningHint);
    }
    board_.setTag(capIndex_, 1);
  } else if (indexDigit < '8' && warningShown) {
    for (Board::Handle h : {capIndex_, label115_, label116_}) {
      board_.setBackground(h, Colour::window());
      board_.setFont(h, colours::kBlack);
      board_.setHint(h, "");
    }
    board_.setTag(capIndex_, 0);
  }
}

// Returns false and leaves the memo untouched unless the simple view is shown. Example: text "A"
// on an empty memo gives "\n\nA"; on a memo holding "X" it gives "X\n\n\nA".
bool MainWindowRules::showSideMemo(std::string_view text) {
  if (!simpleViewShown()) return false;
  board_.setVisible(memo3_, true);
  Control& memo = board_.edit(memo3_);
  bool first = memo.text.empty();
  appendLine(memo.text, "", first);
  appendLine(memo.text, "", first);
  appendLine(memo.text, text, first);
  return true;
}

// Shows the memo as it is, without adding text.
void MainWindowRules::revealSideMemo() { board_.setVisible(memo3_, true); }

// Empties the memo and then hides it.
void MainWindowRules::clearSideMemo() {
  board_.setText(memo3_, "");
  board_.setVisible(memo3_, false);
}

// A width below the threshold returns the wide width and shows "<<" unchecked; any other width
// returns the narrow width with ">>" checked. The caller applies the returned width.
int MainWindowRules::widthButtonClicked(int currentWidth) {
  if (currentWidth < kWidthThreshold) {
    board_.setText(speedButton1_, "<<");
    board_.setChecked(speedButton1_, false);
    return kWideWidth;
  }
  board_.setText(speedButton1_, ">>");
  board_.setChecked(speedButton1_, true);
  return kNarrowWidth;
}

// Example: height 600 and width 800 give "Height=600 Width=800".
std::string MainWindowRules::windowSizeLine(int height, int width) {
  return strPrintf("Height=%d Width=%d", height, width);
}

// A black output lamp gives the OFF command, and a lamp of any other colour gives the ON command.
std::string MainWindowRules::outputCommand() const {
  return board_.get(shape9_).background == colours::kBlack ? "GPS:TREL1=OFF" : "GPS:TREL1=ON";
}

// Any tag other than 1 or 2 returns an empty string, which callers can test before sending.
std::string MainWindowRules::simpleOutputCommand() const {
  switch (board_.get(simpleOutput_).tag) {
    case 1: return "GPS:TREL1=OFF";
    case 2: return "GPS:TREL1=ON";
    default: return {};
  }
}

// Tag 0 selects the first picture.
void MainWindowRules::showFirstPicture() { board_.setTag(image1_, 0); }

// Tag 0 becomes 1, and any other tag becomes 0.
void MainWindowRules::togglePicture() { board_.setTag(image1_, board_.get(image1_).tag == 0 ? 1 : 0); }

}  // namespace vistrel
