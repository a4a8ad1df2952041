// The main window's own rules on its board: switching between the detailed and the simple view,
// the start-up layout, the service controls of the start-up switches, the adaptation of the panels
// to the identified unit, the side memo for driver and total fuel answers, the width button, the
// output click and the unit picture. Stated on control names, so the
// window and the command line tool show the same thing; the window only lays out and forwards input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/board.h"
#include "link/device_identity.h"
#include "session/main_controls.h"

namespace vistrel {

// The controls the simple view hides and the detailed view shows again in service mode.
inline constexpr std::string_view kServiceControls[] = {
    main_controls::kDbButton,         main_controls::kDebugCommandBox,    main_controls::kServiceNoneButton,
    main_controls::kServiceGpsButton, main_controls::kServiceModemButton, main_controls::kModemResetButton,
    main_controls::kTcpEndButton,     main_controls::kSleepButton};

// Window widths of the width button.
inline constexpr int kNarrowWidth = 740;
inline constexpr int kWideWidth = 973;
inline constexpr int kWidthThreshold = 901;

// The logger index warning hint.
inline constexpr const char* kIndexWarningHint =
    "UWAGA! Indeks bazy rejestratora poza zakresem!\nMozliwe bledy w rejestratorze nadajnika";

// The window caption from start-up until a vehicle database completes it: "GPS Vistrel" with the
// prefix "KORVEL " in service mode and " - ACC3D" appended with the accelerometer switch.
std::string startupWindowCaption(bool serviceMode, bool accel3DMode);

class MainWindowRules {
 public:
  // board: the main window's board; link: the link manager's board, which keeps some of the
  // window's controls (the log directory and its box among them), or null.
  explicit MainWindowRules(Board& board, Board* link = nullptr);
  void setLinkBoard(Board* link) { link_ = link; }
  MainWindowRules(const MainWindowRules&) = delete;
  MainWindowRules& operator=(const MainWindowRules&) = delete;

  Board& board() { return board_; }

  bool simpleViewShown() const { return board_.get(panel13_).visible; }
  // Shows Panel13 and the event list and hides the service and log directory controls. The caller
  // resets the simple view afterwards.
  void showSimpleView();
  // Hides Panel13 and the event list; the service controls come back in service mode.
  void showDetailedView(bool serviceMode);

  // Start-up switches. Service mode shows the service controls (unless the simple view is shown),
  // the "S" label and the test event button; "+GPSCMD" shows the free command button.
  void applyServiceMode(bool simpleViewActive);
  void applyFreeCommandButton();

  // Adapts the panels to the identified unit: CAN caption, MobileEye and tachograph panels, the
  // inputs of models 'S' and 'T', the J1708 controls and the logger index warning.
  void AdaptToUnit(const DeviceIdentity& unit);

  // An 'X' answer beginning "DRV" or "TOT": while the simple view is shown the side memo appears
  // and gets two empty lines and the text; in the detailed view the text is ignored. Returns
  // whether the memo took it.
  bool showSideMemo(std::string_view text);
  // "Logistyka 1" / "2": the side memo appears.
  void revealSideMemo();
  // Double click on the side memo: cleared and hidden.
  void clearSideMemo();

  // The width button: the new window width for the present one; its caption follows.
  int widthButtonClicked(int currentWidth);
  // "Lac/Cid" click: the line written to the system console.
  static std::string windowSizeLine(int height, int width);
  // "OUT:" click: "GPS:TREL1=ON" while the output lamp shows a colour, "GPS:TREL1=OFF" while black.
  std::string outputCommand() const;
  // Simple view output click: OFF when its state tag is 1, ON when 2, nothing (empty) otherwise.
  std::string simpleOutputCommand() const;

  // Unit picture: the first picture at start-up, the other one on each click. The picture index
  // is the tag of Image1.
  void showFirstPicture();
  void togglePicture();
  int pictureIndex() const { return static_cast<int>(board_.get(image1_).tag); }

 private:
  // The board that keeps a control: the link board when it has it, else the main board.
  Board& boardOf(std::string_view name) { return link_ && link_->contains(name) ? *link_ : board_; }
  void setVisible(std::string_view name, bool visible) {
    Board& b = boardOf(name);
    b.setVisible(b.handle(name), visible);
  }

  Board& board_;
  Board* link_ = nullptr;
  Board::Handle panel13_, eventsView_, memo3_, image1_, label36_, capIndex_, label115_, label116_, speedButton1_,
      shape9_, simpleOutput_;
};

}  // namespace vistrel
