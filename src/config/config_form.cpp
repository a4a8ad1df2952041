/*
 * Implements ConfigForm's showing sequence and its dependent-control rules on the form's Board,
 * plus the small config_detail helpers they use. The constructor fills the lists and selects
 * position 0, and Show then adapts the board to a ConfigUnit: it stores the unit in unit_, where
 * applyCounterPanel reads firmwareCode and CaniComboChange reads serviceMode. Show hides every
 * optional control and then shows the model's groups. ControlChanged routes each user change, by
 * control name, to its handler. State kept between calls lives in control tags: a list's position
 * or output code, the last nonzero analog delay, and the output-settings bits on the output lock
 * box.
 */
#include "config/config_form.h"

#include <algorithm>

#include "common/format.h"
#include "config/config_form_detail.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {

namespace config_detail {

// Only the low 8 bits count, and leading zeros are skipped because a digit is appended only once
// `out` is non-empty or the bit is set; for example, 0x105 masks to 0x05 and gives "101".
std::string bin8Text(uint32_t value) {
  value &= 0xFF;
  // Without this early return, the loop would produce an empty string for zero.
  if (value == 0) return "0";
  std::string out;
  for (int n = 7; n >= 0; --n) {
    if (!out.empty() || bit(value, n)) out.push_back(bit(value, n) ? '1' : '0');
  }
  return out;
}

// Touches the first `count` masks, capped at the three in kMasks, so count 1 changes only GAFR and
// count 2 changes GAFR and GTFR.
void setMaskBit(ConfigRecord& r, int byte, int bitNo, bool on, size_t count) {
  for (size_t m = 0; m < count && m < kMasks.size(); ++m) {
    uint8_t& b = r.field(kMasks[m])[static_cast<size_t>(byte)];
    b = withBit(b, bitNo, on);
  }
}

// Compares first so that edit() is reached only when the value really differs.
void setValue(Board& b, std::string_view name, double v) {
  const Board::Handle h = b.handle(name);
  if (b.get(h).value != v) b.edit(h).value = v;
}

}  // namespace config_detail

using namespace config_detail;
namespace cc = config_controls;

namespace {

// Background of the vehicle description box when the chosen vehicle has a description, and when it
// has none.
constexpr Colour kDescriptionFound = colours::kSilver;
constexpr Colour kDescriptionMissing = Colour::rgb(201, 201, 201);

// Optional groups of each model letter in the showing sequence.
struct ModelGroups {
  char letter;
  bool can, zezedo, mobileEye, tachograph, ident, ibLed, rs485, accel, eco;
  // Bit n switches kMaskPanels[n] on; bits 4 and 5 also decide the arming and ignition source
  // lists. With 255, bits 0 to 7 are set but bit 8 is clear, so the out-on-IN1 control stays
  // hidden.
  uint16_t inputPanels;  // bit 0 IN-1 ... bit 7 ANALOG-2, bit 8 "Wyjscie na IN1"
};
// Model 'S' has 0x171, which sets bits 0, 4, 5, 6 and 8: IN-1, UZBR, ZAPŁON, ANALOG-1 and the
// out-on-IN1 control show, and the rest stay hidden.
constexpr ModelGroups kModelGroups[] = {
    {'A', true, false, true, false, true, true, true, true, false, 255},
    {'B', false, true, false, false, true, true, true, true, false, 255},
    {'C', false, false, false, false, true, true, false, false, false, 255},
    {'F', true, false, true, false, true, true, true, true, true, 255},
    {'G', true, false, true, false, true, true, false, true, false, 255},
    {'H', true, false, true, true, true, true, true, true, false, 255},
    {'I', true, false, true, true, true, true, true, true, true, 255},
    {'P', true, false, true, true, true, true, false, true, false, 255},
    {'Q', true, false, true, false, true, true, false, true, true, 255},
    {'R', true, false, true, true, true, true, false, true, true, 255},
    {'S', false, false, false, false, true, false, false, true, false, 0x171},
    {'T', false, false, false, false, true, true, false, true, false, 255},
};

// Linear search; nullptr for a letter not in the table, in which case Show leaves every optional
// control hidden.
const ModelGroups* modelGroups(char letter) {
  for (const ModelGroups& g : kModelGroups) {
    if (g.letter == letter) return &g;
  }
  return nullptr;
}

// Panels of the input mask bits 0 to 7, then bit 8.
constexpr const char* kMaskPanels[] = {cc::kIn1Panel,     cc::kIn2Panel,     cc::kIn3Panel,
                                       cc::kIn4Panel,     cc::kUzbrPanel,    cc::kIgnPanel,
                                       cc::kAnalog1Panel, cc::kAnalog2Panel, cc::kOutOnIn1};

// Everything the showing sequence hides before it shows the model's groups.
constexpr const char* kOptionalControls[] = {cc::kIdentCaption,
                                             cc::kAuthMode,
                                             cc::kAuthIn1,
                                             cc::kIdentOnFire,
                                             cc::kBiMode,
                                             cc::kIbLedCaption,
                                             cc::kIbLed,
                                             cc::kLedInvert,
                                             cc::kRs485Caption,
                                             cc::kProbeType,
                                             cc::kProbe1Address,
                                             cc::kProbe2Address,
                                             cc::kProbeIdsCaption,
                                             cc::kExpanderBox,
                                             cc::kExpanderIdsCaption,
                                             cc::kExpander1Address,
                                             cc::kExpander1Kind,
                                             cc::kExpander2Address,
                                             cc::kExpander2Kind,
                                             cc::kCan1Caption,
                                             cc::kVehicle,
                                             cc::kVehicleDescription,
                                             cc::kCanStateLabel,
                                             cc::kLevelButton,
                                             cc::kAccLabel,
                                             cc::kRs485Panel,
                                             cc::kCanPanel,
                                             cc::kAccPanel,
                                             cc::kUzbrSource,
                                             cc::kIgnSource,
                                             cc::kFuelFilter,
                                             cc::kCan2Panel,
                                             cc::kCarDirectionPanel,
                                             cc::kEcoOnButton,
                                             cc::kEcoCaption,
                                             cc::kEcoState,
                                             cc::kZezedoCan,
                                             cc::kTachograph,
                                             cc::kMobileEye,
                                             cc::kFuelMaxCaption,
                                             cc::kFuelFilterCaption,
                                             cc::kFuelMax,
                                             cc::kOutOnIn1};

// Controls IN-2 shows as an ordinary input, hidden while it counts pulses.
constexpr const char* kIn2Ordinary[] = {cc::kIn2Polarity,      cc::kIn2PolarityText, cc::kIn2AlarmFilter,
                                        cc::kIn2ReturnFilter,  cc::kIn2AlarmOutput,  cc::kIn2ReturnOutput,
                                        cc::kIn2FilterCaption, cc::kIn2AlarmRow,     cc::kIn2ReturnRow};
// The counter's RPM conversion controls (firmware 3.32 and later).
constexpr const char* kRpmControls[] = {
    cc::kRpmDivider,         cc::kRatio11Button, cc::kRatio12Button, cc::kRatio21Button, cc::kRatio41Button,
    cc::kRpmCalibrateButton, cc::kRpmCaption,    cc::kRpmTimes256,   cc::kRpmRatioText,  cc::kCounterLiveValue};
// Accelerometer controls shown in service mode only.
constexpr const char* kServiceAccControls[] = {cc::kHitCaption, cc::kHitBox, cc::kMotionCaption, cc::kMotionSensitivity,
                                               cc::kBiMode};

// The alarm and return output lists of all six input rows: ListChange stores an action code in
// their tags instead of a position, and applyOutputSettings enables or greys them together.
constexpr const char* kOutputLists[] = {cc::kIn1AlarmOutput,   cc::kIn1ReturnOutput, cc::kIn2AlarmOutput,
                                        cc::kIn2ReturnOutput,  cc::kIn3AlarmOutput,  cc::kIn3ReturnOutput,
                                        cc::kIn4AlarmOutput,   cc::kIn4ReturnOutput, cc::kUzbrAlarmOutput,
                                        cc::kUzbrReturnOutput, cc::kIgnAlarmOutput,  cc::kIgnReturnOutput};

// Firmware 3.32 in the ConfigUnit encoding; at or above it, the counter panel offers the RPM
// conversion controls.
constexpr uint16_t kRpmFirmware = 0x332;

}  // namespace

// Every mode and output list starts at position 0; the ZAPŁON row has no mode list and is skipped
// for that.
ConfigForm::ConfigForm(const VehicleDatabase& vehicles) : vehicles_(vehicles), board_(configCatalogue()) {
  FillConfigLists(board_);
  FillVehicleList();
  for (const InputRow& row : kInputs) {
    if (row.mode) SelectListPosition(board_, board_.handle(row.mode), 0);
    SelectListPosition(board_, board_.handle(row.alarmOutput), 0);
    SelectListPosition(board_, board_.handle(row.returnOutput), 0);
  }
  // Called last, so the setup's own changes are taken before any user edit.
  board_.takeChanged();
}

// Qualified with the namespace so that the call reaches the free function and not this member.
void ConfigForm::FillVehicleList() { vistrel::FillVehicleList(board_, vehicles_); }

// Example: divider 256, measured 1000, wanted 500 gives 256 x 1000 / 500 = 512. A result above 16
// bits wraps, e.g. 70000 becomes 4464; all inputs are unsigned, so d is never negative.
int32_t RpmDividerFromMeasurement(uint32_t divider, uint16_t measured, uint16_t wanted) {
  if (wanted == 0) return -1;
  const int64_t d = static_cast<int64_t>(divider) * measured / wanted;  // below 2^48: no overflow
  return static_cast<int32_t>(static_cast<uint64_t>(d) & 0xFFFF);
}

// --- Showing ----------------------------------------------------------------------------------

void ConfigForm::Show(const ConfigUnit& unit) {
  // Stored first because applyCounterPanel and CaniComboChange, reached below, read firmwareCode
  // and serviceMode from unit_.
  unit_ = unit;
  FillVehicleList();
  board_.setText(board_.handle(cc::kAccLabel), "??");

  // The dependent rules once: expander box, polarity texts, return-filter greying.
  applyExpanderBox();
  // Only rows 1 to 5, since the ZAPŁON polarity text is never shown.
  for (int input = 1; input <= 5; ++input) PolarityClick(input);
  for (const InputRow& row : kInputs) applyReturnFilter(board_.handle(row.returnFilter));

  // Selections of the mode and output lists from their tags; no message at this point.
  for (const InputRow& row : kInputs) {
    if (row.mode) {
      const Board::Handle h = board_.handle(row.mode);
      const int64_t tag = board_.get(h).tag;
      // A mode tag outside 0 to 11 gives -1, leaving the list without a selection.
      SelectListPosition(board_, h, tag >= 0 && tag < 12 ? static_cast<int>(tag) : -1);
    }
    for (const char* list : {row.alarmOutput, row.returnOutput}) {
      const Board::Handle h = board_.handle(list);
      const int64_t tag = board_.get(h).tag;
      // Output tags hold the action code (0 to 255), mapped back to a list position; a code
      // without a position also gives -1.
      SelectListPosition(board_, h, tag >= 0 && tag <= 255 ? outputPositionOfCode(static_cast<int>(tag)) : -1);
    }
  }
  // Run after the selections are restored, so IN-2's restored mode decides between the counter
  // panel and the ordinary controls.
  applyCounterPanel(position(board_, cc::kIn2Mode));
  AnalogDelayChange(1);
  AnalogDelayChange(2);

  // The arming sources taken from the motion detector and the authorization are service-only.
  {
    const Board::Handle h = board_.handle(cc::kUzbrSource);
    std::vector<std::string> items = board_.get(h).items;
    // A list shorter than 8 items was cut on an earlier non-service showing; refilling every list
    // brings its last items back.
    if (unit.serviceMode) {
      if (items.size() < 8) {
        FillConfigLists(board_);  // restores the full list; selections stay
      }
    } else {
      // Drops the last item, or the last two, leaving 6 in either case; the items are rewritten
      // and the old position reselected only when something was dropped.
      if (items.size() == 8) items.pop_back();
      if (items.size() == 7) items.pop_back();
      if (items != board_.get(h).items) {
        const int pos = board_.get(h).position;
        board_.edit(h).items = std::move(items);
        SelectListPosition(board_, h, pos);
      }
    }
  }

  // Hides everything first, so that the model's groups below decide alone what appears.
  for (const char* name : kOptionalControls) show(board_, name, false);

  if (const ModelGroups* g = modelGroups(unit.modelLetter)) {
    if (g->can) {
      for (const char* name :
           {cc::kCanPanel, cc::kCan1Caption, cc::kVehicle, cc::kVehicleDescription, cc::kFuelMaxCaption, cc::kFuelMax,
            cc::kFuelFilterCaption, cc::kFuelFilter, cc::kCanStateLabel}) {
        show(board_, name, true);
      }
    }
    if (g->zezedo) {
      for (const char* name : {cc::kCanPanel, cc::kCan1Caption, cc::kZezedoCan}) show(board_, name, true);
    }
    // MobileEye and the tachograph share the CAN2 panel, so either one shows it.
    if (g->mobileEye) {
      show(board_, cc::kMobileEye, true);
      show(board_, cc::kCan2Panel, true);
    }
    if (g->tachograph) {
      show(board_, cc::kTachograph, true);
      show(board_, cc::kCan2Panel, true);
    }
    if (g->ident) {
      for (const char* name :
           {cc::kRs485Panel, cc::kIdentCaption, cc::kAuthMode, cc::kAuthIn1, cc::kIdentOnFire, cc::kBiMode}) {
        show(board_, name, true);
      }
      // The IB-LED controls appear only inside the identification group.
      if (g->ibLed) {
        for (const char* name : {cc::kIbLedCaption, cc::kIbLed, cc::kLedInvert}) show(board_, name, true);
      }
    }
    if (g->rs485) {
      for (const char* name : {cc::kRs485Panel, cc::kRs485Caption, cc::kProbeType, cc::kProbe1Address,
                               cc::kProbe2Address, cc::kProbeIdsCaption, cc::kExpanderBox}) {
        show(board_, name, true);
      }
      // Re-applied after the pass above, which showed the probe addresses and hid the expander
      // controls whatever the expander box and probe type say.
      applyExpanderBox();
      R4SondaComboChange();
    }
    if (g->accel || g->eco) {
      for (const char* name : {cc::kAccPanel, cc::kLevelButton, cc::kAccLabel}) show(board_, name, true);
    }
    if (g->eco) {
      for (const char* name : {cc::kEcoCaption, cc::kCarDirectionPanel, cc::kEcoOnButton, cc::kEcoState}) {
        show(board_, name, true);
      }
    }
    // Each mask panel follows bit n of the model's inputPanels.
    for (size_t n = 0; n < std::size(kMaskPanels); ++n)
      show(board_, kMaskPanels[n], bit(g->inputPanels, static_cast<int>(n)));
    // The arming and ignition source lists follow the UZBR and ZAPŁON panel bits.
    show(board_, cc::kUzbrSource, bit(g->inputPanels, 4));
    show(board_, cc::kIgnSource, bit(g->inputPanels, 5));
  }

  // The shock and motion settings and the bistable authorization are service settings.
  const ModelGroups* groups = modelGroups(unit.modelLetter);
  // The bistable mode follows the ident group and the other controls follow accel or eco. Outside
  // service mode all of them are hidden. In service mode only those in the model's group are
  // shown, and a control outside it is left as it was.
  for (const char* name : kServiceAccControls) {
    const bool bistable = name == std::string_view(cc::kBiMode);
    const bool inGroup = groups && (bistable ? groups->ident : (groups->accel || groups->eco));
    if (!unit.serviceMode || inGroup) show(board_, name, unit.serviceMode);
  }

  // The output lock shows the output settings last read or chosen.
  applyOutputSettings(board_.get(board_.handle(cc::kOutLock)).tag);
  // Cleared after the vehicle list refill, so the showing itself never leaves the reminder set.
  fuelResetReminder_ = false;
}

// --- Dependent rules ----------------------------------------------------------------------------

void ConfigForm::ControlChanged(Board::Handle h) {
  // The first name that matches wins; input-row controls are checked before the named single
  // controls, and unknown names fall through.
  const std::string& name = board_.controlName(h);
  for (size_t i = 0; i < kInputs.size(); ++i) {
    const InputRow& row = kInputs[i];
    if (name == row.polarity) return PolarityClick(static_cast<int>(i) + 1);
    if (name == row.returnFilter) return ReturnFilterChange(h);
    if ((row.mode && name == row.mode) || name == row.alarmOutput || name == row.returnOutput) return ListChange(h);
  }
  if (name == cc::kUzbrSource || name == cc::kIgnSource) return ListChange(h);
  if (name == cc::kRpmDivider) return CounterMultiDivValueChange();
  if (name == cc::kExpanderBox) return ExtBoxClick();
  if (name == cc::kProbeType) return R4SondaComboChange();
  if (name == cc::kAnalog1Delay) return AnalogDelayChange(1);
  if (name == cc::kAnalog2Delay) return AnalogDelayChange(2);
  if (name == cc::kAnalog1Fire) return AnalogFireClick(1);
  if (name == cc::kAnalog2Fire) return AnalogFireClick(2);
  if (name == cc::kOutLock) return OutLocalBoxClick();
  if (name == cc::kAuthMode || name == cc::kIbLed) return Wi1AuthComboChange();
  if (name == cc::kMobileEye) return MobileEyeCheckClick();
  if (name == cc::kTachograph) return TachoBoxClick();
  if (name == cc::kVehicle) return CaniComboChange();
  if (name == cc::kRatio11Button) return RatioButtonClick(256);
  if (name == cc::kRatio12Button) return RatioButtonClick(128);
  if (name == cc::kRatio21Button) return RatioButtonClick(512);
  if (name == cc::kRatio41Button) return RatioButtonClick(1024);
}

// Input numbers outside 1 to 6 are ignored. A checked polarity box picks the row's on-supply text,
// otherwise its on-ground text.
void ConfigForm::PolarityClick(int input) {
  if (input < 1 || input > static_cast<int>(kInputs.size())) return;
  const InputRow& row = kInputs[static_cast<size_t>(input - 1)];
  board_.setText(board_.handle(row.polarityText), checked(board_, row.polarity) ? row.onSupplyText : row.onGroundText);
}

// A return filter of 0 is greyed with the button-face background; any other value gets the navy
// font and the window background.
void ConfigForm::applyReturnFilter(Board::Handle spin) {
  const bool zero = board_.get(spin).value == 0;
  board_.setFont(spin, zero ? colours::kGrey : colours::kNavy);
  board_.setBackground(spin, zero ? Colour::buttonFace() : Colour::window());
}

void ConfigForm::ReturnFilterChange(Board::Handle spin) { applyReturnFilter(spin); }

// A position of -1 (no selection) leaves the tag as it was, so the previous code or position
// survives.
void ConfigForm::ListChange(Board::Handle list) {
  const Control& c = board_.get(list);
  const std::string& name = board_.controlName(list);
  const bool isOutput =
      std::any_of(std::begin(kOutputLists), std::end(kOutputLists), [&](const char* n) { return name == n; });
  // An output list remembers the action code, so that showing the window again finds the choice.
  const int64_t tag = isOutput ? outputCodeOfPosition(c.position) : c.position;
  if (c.position >= 0) board_.setTag(list, tag);
  if (name == cc::kIn2Mode) applyCounterPanel(c.position);
}

// Counting mode swaps IN-2's ordinary alarm and return controls for the counter panel; leaving it
// also hides the live counter value.
void ConfigForm::applyCounterPanel(int pos) {
  const bool counting = pos == kCounterModePosition;
  for (const char* name : kIn2Ordinary) show(board_, name, !counting);
  show(board_, cc::kCounterPanel, counting);
  if (!counting) {
    show(board_, cc::kCounterLiveValue, false);
    return;
  }
  // Older firmware has no RPM conversion, so the divider is forced to 0 and the ratio label shows
  // the old-firmware text.
  const bool rpm = unit_.firmwareCode >= kRpmFirmware;
  for (const char* name : kRpmControls) show(board_, name, rpm);
  if (rpm) {
    CounterMultiDivValueChange();
  } else {
    setValue(board_, cc::kRpmDivider, 0);
    board_.setText(board_.handle(cc::kRpmRatioText), config_texts::kRatioOldFirmware);
  }
}

void ConfigForm::RatioButtonClick(int divider) {
  setValue(board_, cc::kRpmDivider, divider);
  CounterMultiDivValueChange();
}

void ConfigForm::CounterMultiDivValueChange() {
  const Board::Handle spin = board_.handle(cc::kRpmDivider);
  const Board::Handle label = board_.handle(cc::kRpmRatioText);
  // A negative spin value counts as 0, and fractions are truncated.
  const auto d = static_cast<uint64_t>(std::max(0.0, board_.get(spin).value));
  if (d != 0) {
    board_.setBackground(spin, colours::kWhite);
    // The ratio 256 / d in 8.24 fixed point, as the unit computes it.
    const uint64_t v = (uint64_t{1} << 32) / d + 1;
    const auto whole = static_cast<int>(v >> 24);
    const auto thousandths = static_cast<int>(((v & 0xFFFFFF) * 1000) >> 24);
    board_.setText(label, strPrintf(config_texts::kRatioFormat, whole, thousandths));
  } else {
    board_.setBackground(spin, Colour::buttonFace());
    board_.setText(label, config_texts::kRatioOff);
    // Once hidden here, only applyCounterPanel shows the calibration button again.
    show(board_, cc::kRpmCalibrateButton, false);
  }
}

void ConfigForm::SetRpmDivider(int divider) {
  // Clamped to 0 to 65535, the range of the 16-bit divider field.
  setValue(board_, cc::kRpmDivider, std::clamp(divider, 0, 65535));
  CounterMultiDivValueChange();
}

void ConfigForm::applyExpanderBox() {
  // All four expander address and kind controls, and their caption, follow the expander box.
  const bool on = checked(board_, cc::kExpanderBox);
  for (const char* name : {cc::kExpander1Address, cc::kExpander2Address, cc::kExpander1Kind, cc::kExpander2Kind,
                           cc::kExpanderIdsCaption}) {
    show(board_, name, on);
  }
}

void ConfigForm::ExtBoxClick() { applyExpanderBox(); }

void ConfigForm::R4SondaComboChange() {
  const int pos = position(board_, cc::kProbeType);
  // Position 0 also hides the address controls.
  const bool first = pos > 0 && pos != 4;  // UL202 has a fixed address
  show(board_, cc::kProbe1Address, first);
  show(board_, cc::kProbe2Address, first);
  show(board_, cc::kProbeIdsCaption, first);
}

// A nonzero delay checks the ignition-only box, shows the spin and its caption, and is kept in the
// spin's tag so that AnalogFireClick can restore it after the box is cleared.
void ConfigForm::AnalogDelayChange(int input) {
  if (input != 1 && input != 2) return;
  const char* spin = input == 1 ? cc::kAnalog1Delay : cc::kAnalog2Delay;
  const char* caption = input == 1 ? cc::kAnalog1DelayCaption : cc::kAnalog2DelayCaption;
  const char* fire = input == 1 ? cc::kAnalog1Fire : cc::kAnalog2Fire;
  const Board::Handle h = board_.handle(spin);
  const double delay = board_.get(h).value;
  check(board_, fire, delay != 0);
  show(board_, spin, delay != 0);
  show(board_, caption, delay != 0);
  if (delay != 0) board_.setTag(h, static_cast<int64_t>(delay));
}

void ConfigForm::AnalogFireClick(int input) {
  if (input != 1 && input != 2) return;
  const char* spin = input == 1 ? cc::kAnalog1Delay : cc::kAnalog2Delay;
  const char* fire = input == 1 ? cc::kAnalog1Fire : cc::kAnalog2Fire;
  const Board::Handle h = board_.handle(spin);
  if (checked(board_, fire)) {
    const int64_t remembered = board_.get(h).tag;
    // Restores the last nonzero delay, or 10 when none is remembered; clearing the box sets the
    // delay to 0.
    setValue(board_, spin, remembered > 0 ? static_cast<double>(remembered) : 10);
  } else {
    setValue(board_, spin, 0);
  }
  AnalogDelayChange(input);
}

void ConfigForm::ApplyAnalogProfile(int input, int entry) {
  // Entry 0 and entries beyond the menu do nothing; entries 1 to 4 index kProfiles at entry - 1.
  // For example, entry 2 selects filter position 4 and multiplier position 0, sets the delay to
  // 10, and so checks the ignition-only box.
  if ((input != 1 && input != 2) || entry < 1 || entry >= static_cast<int>(kAnalogProfileEntries.size())) return;
  struct Profile {
    int filter, multiplier, delay;
  };
  // Fuel probe, FLM fuel measurement, tank float, temperature sensor; the box follows the delay.
  constexpr Profile kProfiles[] = {{3, 0, 0}, {4, 0, 10}, {3, 0, 10}, {3, 7, 0}};
  const Profile& p = kProfiles[entry - 1];
  select(board_, input == 1 ? cc::kAnalog1Filter : cc::kAnalog2Filter, p.filter);
  select(board_, input == 1 ? cc::kAnalog1Multiplier : cc::kAnalog2Multiplier, p.multiplier);
  setValue(board_, input == 1 ? cc::kAnalog1Delay : cc::kAnalog2Delay, p.delay);
  AnalogDelayChange(input);
}

// Bit 0 of the settings allows the output lists, which are enabled and shown with the window
// background; the lock box shows the opposite state. Bit 2 checks the out-on-IN1 box.
void ConfigForm::applyOutputSettings(int64_t settings) {
  const Board::Handle box = board_.handle(cc::kOutLock);
  board_.setTag(box, settings);
  const bool allowed = bit(static_cast<uint32_t>(settings), 0);
  for (const char* name : kOutputLists) {
    const Board::Handle h = board_.handle(name);
    board_.setEnabled(h, allowed);
    board_.setBackground(h, allowed ? Colour::window() : Colour::buttonFace());
  }
  board_.setChecked(box, !allowed);
  check(board_, cc::kOutOnIn1, bit(static_cast<uint32_t>(settings), 2));
}

// Only bit 0 toggles; for example, tag 5 becomes 4, greying the output lists and checking the lock
// while out-on-IN1 stays checked.
void ConfigForm::OutLocalBoxClick() { applyOutputSettings(board_.get(board_.handle(cc::kOutLock)).tag ^ 1); }

void ConfigForm::Wi1AuthComboChange() {
  const int pos = position(board_, cc::kAuthMode);
  // Also runs on IB-LED changes; auth positions 3 and 4 clear bit 0 only when the lock is still
  // unchecked, which locks the outputs.
  if ((pos == 3 || pos == 4) && !checked(board_, cc::kOutLock)) {
    // Authorization drives the output: events may not switch it any more.
    applyOutputSettings(board_.get(board_.handle(cc::kOutLock)).tag & ~int64_t{1});
  }
}

// MobileEye and the tachograph exclude each other: checking one unchecks the other.
void ConfigForm::MobileEyeCheckClick() {
  if (checked(board_, cc::kMobileEye)) check(board_, cc::kTachograph, false);
}

void ConfigForm::TachoBoxClick() {
  if (checked(board_, cc::kTachograph)) check(board_, cc::kMobileEye, false);
}

// The vehicle is looked up by the list's text. The speed line is added only in service mode and
// only for a known vehicle. A known vehicle with an empty description gets the missing-description
// background.
void ConfigForm::CaniComboChange() {
  const Board::Handle box = board_.handle(cc::kVehicleDescription);
  const std::string name = board_.get(board_.handle(cc::kVehicle)).text;
  const int index = vehicles_.findByName(name);
  std::string speedLine;
  if (unit_.serviceMode && index != VehicleDatabase::kNotFound) {
    const VehicleRecord& r = vehicles_.record(static_cast<size_t>(index));
    speedLine = "Speed=" + std::string(busSpeedName(r.busSpeed)) + " (" + vehicleCodeText(r.code) + ")";
  }
  std::string text;
  if (index != VehicleDatabase::kNotFound && !vehicles_.record(static_cast<size_t>(index)).description.empty()) {
    const VehicleRecord& r = vehicles_.record(static_cast<size_t>(index));
    board_.setBackground(box, kDescriptionFound);
    for (const std::string& line : descriptionLines(r.description)) text += line + "\r\n";
    if (!speedLine.empty()) text += speedLine + "\r\n";
    // This vehicle's fuel counting starts from the unit's total: remind to zero it on a new unit.
    if (r.canCode16() == 53) fuelResetReminder_ = true;
  } else {
    board_.setBackground(box, kDescriptionMissing);
    if (!speedLine.empty()) text += speedLine + "\r\n";
  }
  board_.setText(box, text);
}

bool ConfigForm::FuelTankWarningNeeded() const {
  const auto shown = [this](const char* name) { return board_.get(board_.find(name)).visible; };
  if (!shown(cc::kFuelMax) || !shown(cc::kCanPanel) || !shown(cc::kVehicle)) return false;
  const Control& list = board_.get(board_.find(cc::kVehicle));
  // A vehicle counts as chosen at position 1 or above, or, with no selection, when non-empty typed
  // text differs from the first list item.
  const bool vehicleChosen = list.position > 0 || (list.position < 0 && !list.text.empty() &&
                                                   (list.items.empty() || list.text != list.items.front()));
  // Requires the tank capacity, the CAN panel and the vehicle list all to be visible; a capacity
  // below 5 then asks for the warning.
  return vehicleChosen && board_.get(board_.find(cc::kFuelMax)).value < 5;
}

}  // namespace vistrel
