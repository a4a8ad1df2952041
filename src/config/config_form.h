// The configuration window's rules, without any widget: `ConfigForm` owns the window's board (made
// from its catalogue, one for the program's whole run) and implements what the window does with it:
// the showing sequence adapted to the unit's model and service mode, the dependent-control rules
// the GUI calls on user input, the populate of the three read groups from a configuration image,
// and the control reading that builds the item list of the write command.
//
// Values that a control cannot show (an output code without a list position, a mode beyond the
// list, a tank capacity beyond the spin's range...) are counted by the populate. The write never
// turns them into something else silently: a mode or output list left without a selection stops
// the write ("Blad ustawienia danych w formularzu"), and a spin that could only show a clipped value
// writes the value read as long as the user has not changed it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/board.h"
#include "config/config_controls.h"
#include "config/config_record.h"

namespace vistrel {

class VehicleDatabase;

// The unit the window adapts to.
struct ConfigUnit {
  char modelLetter = 0;       // `DeviceIdentity` model letter (or the demonstration model)
  uint16_t firmwareCode = 0;  // 256 x major + 16 x minor digits: 3.32 is 0x332
  bool serviceMode = false;
};

// What the write assembly produced.
struct ConfigWriteItems {
  std::string items;            // every item after "GPS?ZAP:", comma separated, in the fixed order
  int errorCount = 0;           // controls that supplied no value; nothing may be sent when > 0
  int32_t rpmDividerSent = -1;  // the `LIRP` value placed in the items, -1 when none was
};

// Fixed commands of the window's buttons.
inline constexpr char kLevelCommand[] = "GPS:SETHLEVEL";  // "Poziomuj"
inline constexpr char kEcoOnCommand[] =                   // "Wlacz ECO"
    "GPS:ZAP:TSEU=2,DSEU=00000001,TSEV=2,DSEV=00000001,GAFR.H=1,GTFR.H=0,GAFR.G=1,GTFR.G=1,CNCF.7=1,TRMX=60";
inline constexpr char kWriteCommandPrefix[] = "GPS?ZAP:";

// The analog profile menu: entry texts in menu order (entry 0 changes nothing).
inline constexpr std::array<std::string_view, 5> kAnalogProfileEntries = {
    "-- nie zmieniaj --", "Ustaw dla analogowej sondy paliwa", "Ustaw dla pomiaru paliwa FLM",
    "Ustaw dla plywaka paliwa w zbiorniku", "Ustaw dla czujnika temperatury"};

// The pulse calibration rule: the divider that makes the unit report `wanted` where it now reports
// `measured` with `divider` (the unit reports pulses x 256 / divider). 64-bit arithmetic truncating
// toward zero, cut to the low 16 bits as the divider field holds them; -1 when `wanted` is 0 (the
// dialog then stays open).
int32_t RpmDividerFromMeasurement(uint32_t divider, uint16_t measured, uint16_t wanted);

class ConfigForm {
 public:
  // The board is made from the window's catalogue with every fixed list filled and the vehicle
  // list taken from `vehicles`, which must outlive the form.
  explicit ConfigForm(const VehicleDatabase& vehicles);
  ConfigForm(const ConfigForm&) = delete;
  ConfigForm& operator=(const ConfigForm&) = delete;

  Board& board() { return board_; }
  const Board& board() const { return board_; }

  // The main window's current eco-driving status text, shown by `A3dDirLabel` when a read reports
  // eco-driving on. Empty text when not set.
  void setEcoStatusSource(std::function<std::string()> source) { ecoStatus_ = std::move(source); }

  // --- Showing -----------------------------------------------------------------------------
  // The showing sequence for this unit: vehicle list, dependent rules, selections restored from
  // the tags, the arming list shortened outside service mode, every optional control hidden, then
  // the groups of the model shown, the service-only accelerometer controls hidden outside service
  // mode, the output lock applied, the fuel-reset reminder cleared. The caller then starts the read.
  void Show(const ConfigUnit& unit);
  // Refills `CaniCombo` from the vehicle database (also when a new list is installed).
  void FillVehicleList();

  // --- Populate ----------------------------------------------------------------------------
  // Puts read group 1, 2 or 3 of `record` into the controls. Returns how many values no control
  // can show (the protocol then reports "Blad danych odczytu"); 0 for an unknown group.
  int PopulateGroup(int group, const ConfigRecord& record, const ConfigUnit& unit);

  // --- Write -------------------------------------------------------------------------------
  // Reads the controls into the write command's item list in the fixed order (input items,
  // event-flag pairs, IIxx/IFxx/IDxx/OAxx/OPxx, the model segments, masks, analog items, BTGP),
  // updating the stage-3 part of `current` (and the controls the assembly moves) as it goes.
  ConfigWriteItems AssembleWrite(ConfigRecord& current, const ConfigUnit& unit);
  // True when the write must first warn that no tank capacity was entered: `FuelMax` below 5 while
  // it, the CAN panel and the vehicle list are shown and a vehicle other than position 0 is chosen.
  bool FuelTankWarningNeeded() const;
  // Set when the chosen CAN vehicle asks for the unit's total fuel counter to be zeroed (selects
  // the longer write confirmation); cleared by a confirmed write and at the end of each showing.
  bool fuelResetReminder() const { return fuelResetReminder_; }
  void clearFuelResetReminder() { fuelResetReminder_ = false; }

  // --- Handlers of user input (the GUI has already put the new state on the board) -----------
  // Dispatches a user change of any control to its rule below; controls without a rule are left.
  void ControlChanged(Board::Handle control);
  // Polarity box of input 1-5 (IN-1..IN-4, UZBR) or 6 (ZAPŁON): the text beside it.
  void PolarityClick(int input);
  // A return-filter spin changed: greyed at 0.
  void ReturnFilterChange(Board::Handle spin);
  // A mode, output or source list changed: its tag takes the position; IN-2's list switches
  // between the ordinary controls and the counter panel.
  void ListChange(Board::Handle list);
  // Ratio buttons: divider 256 ("1:1"), 128 ("1:2"), 512 ("2:1"), 1024 ("4:1").
  void RatioButtonClick(int divider);
  // `CounterMultiDivValue` changed: background, `Label58` ratio text, calibration button.
  void CounterMultiDivValueChange();
  // The RPM calibration dialog ended with OK and computed this divider.
  void SetRpmDivider(int divider);
  void ExtBoxClick();
  void R4SondaComboChange();
  // Analog input 1 or 2: delay spin changed / "Tylko w zaplonie" clicked / profile menu entry.
  void AnalogDelayChange(int input);
  void AnalogFireClick(int input);
  void ApplyAnalogProfile(int input, int entry);
  // The output lock box was clicked: bit 0 of the output settings in its tag toggles.
  void OutLocalBoxClick();
  void Wi1AuthComboChange();
  void MobileEyeCheckClick();
  void TachoBoxClick();
  // The vehicle list changed or was clicked: description box, speed line, fuel-reset reminder.
  void CaniComboChange();

 private:
  struct Clip {  // a spin that could only show a clipped read value
    bool active = false;
    double shown = 0;   // what the spin was given
    uint32_t read = 0;  // the value read
  };

  void applyOutputSettings(int64_t settings);
  void applyCounterPanel(int position);
  void applyExpanderBox();
  void applyReturnFilter(Board::Handle spin);
  void setSpin(Board::Handle spin, double value);
  int populateGroup1(const ConfigRecord& r);
  int populateGroup2(const ConfigRecord& r);
  int populateGroup3(const ConfigRecord& r, const ConfigUnit& unit);
  uint32_t spinForWrite(Board::Handle spin, const Clip& clip) const;

  const VehicleDatabase& vehicles_;
  Board board_;
  std::function<std::string()> ecoStatus_;
  ConfigUnit unit_{};
  bool fuelResetReminder_ = false;
  Clip fuelMaxClip_, dividerClip_;
};

}  // namespace vistrel
