#include "session/main_window_rules.h"

#include <algorithm>

#include "common/format.h"

namespace vistrel {
namespace {

bool oneOf(char c, std::string_view set) { return c != 0 && set.find(c) != std::string_view::npos; }

// Captions of the CAN interface types.
std::string_view canCaption(char type) {
  switch (type) {
    case '2': return "CAN QUASAR:";
    case '3': return "CAN FORMULA:";
    case '5': return "CAN BUILT-IN:";
    default: return "CAN: ---";
  }
}

// Appends lines to a memo's text ("\n" between lines).
void appendLine(std::string& memo, std::string_view line, bool& first) {
  if (!first) memo += '\n';
  memo += line;
  first = false;
}

}  // namespace

MainWindowRules::MainWindowRules(Board& board, Board* link) : board_(board), link_(link) {
  panel13_ = board_.handle("Panel13");
  eventsView_ = board_.handle("EventsView");
  memo3_ = board_.handle("Memo3");
  image1_ = board_.handle("Image1");
  label36_ = board_.handle("Label36");
  capIndex_ = board_.handle("CapIndex");
  label115_ = board_.handle("Label115");
  label116_ = board_.handle("Label116");
  speedButton1_ = board_.handle("SpeedButton1");
  shape9_ = board_.handle("Shape9");
  simpleOutput_ = board_.handle("Simple_Output");
}

void MainWindowRules::showSimpleView() {
  board_.setVisible(panel13_, true);
  board_.setVisible(eventsView_, true);
  for (std::string_view name : kServiceControls) setVisible(name, false);
  setVisible("DirectoryEdit1", false);
  setVisible("DirectoryButton", false);
  setVisible("CheckBox1", false);
}

void MainWindowRules::showDetailedView(bool serviceMode) {
  board_.setVisible(panel13_, false);
  board_.setVisible(eventsView_, false);
  if (serviceMode) {
    for (std::string_view name : kServiceControls) setVisible(name, true);
    setVisible("CmButton", true);
  }
  setVisible("ComboCmdButton", false);
  setVisible("DirectoryEdit1", true);
  setVisible("DirectoryButton", true);
  setVisible("CheckBox1", true);
}

void MainWindowRules::applyServiceMode(bool simpleViewActive) {
  if (!simpleViewActive)
    for (std::string_view name : kServiceControls) setVisible(name, true);
  setVisible("Button4", true);
  setVisible("SpeedButton11", true);
}

void MainWindowRules::applyFreeCommandButton() { setVisible("CmButton", true); }

void MainWindowRules::AdaptToUnit(const DeviceIdentity& unit) {
  const char model = unit.modelLetter;

  // 1. CAN caption, renewed only when the interface type changed (the type shown is Label36's tag).
  if (board_.get(label36_).tag != static_cast<unsigned char>(unit.canType)) {
    board_.setText(label36_, canCaption(unit.canType));
    board_.setTag(label36_, static_cast<unsigned char>(unit.canType));
  }

  // 2. MobileEye panels.
  const bool mobileEye = (model == 'A' && unit.firmwareCode >= 0x345) || (model == 'F' && unit.firmwareCode >= 0x355) ||
                         oneOf(model, "GHIPQR");
  setVisible("MobileEyePanel", mobileEye);
  setVisible("MobileEyePanel2", mobileEye);

  // 3. Tachograph panels.
  const bool tacho = oneOf(model, "HIPR");
  setVisible("TachoPanel", tacho);
  setVisible("TachoPanel2", tacho);

  // 4. Models without the internal sabotage input and inputs 2-4 in the simple view.
  const bool noSabotage = model == 'S' || model == 'T';
  for (const char* name : {"Shape2", "Label73", "Label3", "We2Shape", "We3Shape", "We4Shape", "Simple_Sabot"})
    setVisible(name, !noSabotage);
  SetCaptionGreyed(board_, board_.handle("SCapSabot"), noSabotage);

  // 5. Model 'S': no inputs 2-4, no second analog input, no counter.
  const bool small = model == 'S';
  SetCaptionGreyed(board_, board_.handle("Label208"), small);
  SetCaptionGreyed(board_, board_.handle("Label209"), small);
  for (const char* name : {"Shape6", "Shape7", "Shape8", "Label7", "Label8", "Label9", "Label77", "Label78",
                           "Label79", "Simple_A1", "Simple_A2", "Label102", "Label104", "ShowAsTempIn2",
                           "Label193", "CapCounter", "Simple_Cnt", "SCapCnt"})
    setVisible(name, !small);

  // 6. J1708 controls.
  const bool j1708 = (unit.extensionCode != -1 && (unit.extensionCode & 0xFFFF) == 0x35) || oneOf(model, "GPQR");
  const bool wasShown = board_.get(board_.handle("J1708_Panel")).visible;
  for (const char* name : {"J1708_Panel", "Simple_J1708", "J1708_Bevel", "J1708_Text"}) setVisible(name, j1708);
  if (!j1708 && wasShown) {
    const Board::Handle led = board_.handle("J1708_Led");
    board_.setTag(led, 0);
    board_.setBackground(led, colours::kWhite);
    board_.setText(board_.handle("Simple_J1708"), "-");
  }

  // 7. Logger index warning, from the record index digit at position 85.
  const char indexDigit = unit.text.size() > 85 ? unit.text[85] : '\0';
  const bool warningShown = board_.get(capIndex_).tag != 0;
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

void MainWindowRules::revealSideMemo() { board_.setVisible(memo3_, true); }

void MainWindowRules::clearSideMemo() {
  board_.setText(memo3_, "");
  board_.setVisible(memo3_, false);
}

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

std::string MainWindowRules::windowSizeLine(int height, int width) {
  return strPrintf("Height=%d Width=%d", height, width);
}

std::string MainWindowRules::outputCommand() const {
  return board_.get(shape9_).background == colours::kBlack ? "GPS:TREL1=OFF" : "GPS:TREL1=ON";
}

std::string MainWindowRules::simpleOutputCommand() const {
  switch (board_.get(simpleOutput_).tag) {
    case 1: return "GPS:TREL1=OFF";
    case 2: return "GPS:TREL1=ON";
    default: return {};
  }
}

void MainWindowRules::showFirstPicture() { board_.setTag(image1_, 0); }

void MainWindowRules::togglePicture() { board_.setTag(image1_, board_.get(image1_).tag == 0 ? 1 : 0); }


}  // namespace vistrel
