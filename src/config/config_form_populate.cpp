// Populate: the values of one read group put into the window's controls. A value that no control
// can show is counted; the controls of the group are all filled before the count is returned.
#include <algorithm>

#include "config/config_form.h"
#include "config/config_form_detail.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {

using namespace config_detail;
namespace cc = config_controls;

namespace {

// Returns the index of the code in kAnalogFilterCodes as the list position, or kAnalogFilterOther
// when the table has no such code.
int analogFilterPosition(uint8_t code) {
  const auto it = std::find(kAnalogFilterCodes.begin(), kAnalogFilterCodes.end(), code);
  return it == kAnalogFilterCodes.end() ? kAnalogFilterOther : static_cast<int>(it - kAnalogFilterCodes.begin());
}

}  // namespace

// Shows v clamped to the spin's own range, so a value of 300 in a 0 to 255 spin shows 255. The
// edit goes through only when the shown value differs, which leaves an unchanged spin untouched.
// Callers compare the spin's value with the read value afterwards to learn whether it was clamped.
void ConfigForm::setSpin(Board::Handle spin, double v) {
  const Control& c = board_.get(spin);
  const double shown = std::clamp(v, c.minimum, c.maximum);
  if (c.value != shown) board_.edit(spin).value = shown;
}

// unit_ is stored before any group is filled. Groups 1 to 3 return how many read values could not
// be shown, and any other group number fills nothing and returns 0.
int ConfigForm::PopulateGroup(int group, const ConfigRecord& record, const ConfigUnit& unit) {
  unit_ = unit;
  switch (group) {
    case 1: return populateGroup1(record);
    case 2: return populateGroup2(record);
    case 3: return populateGroup3(record, unit);
    default: return 0;
  }
}

// Mode lists, polarity boxes, alarm filters (IN-1 to UZBR, and the ignition's alarm filter).
int ConfigForm::populateGroup1(const ConfigRecord& r) {
  int errors = 0;
  for (size_t i = 0; i < kInputs.size(); ++i) {
    const InputRow& row = kInputs[i];
    // Only rows with a mode list get a mode, a polarity box and a PolarityClick. Every row, the
    // ignition's included, gets its alarm filter.
    if (row.mode) {
      const Board::Handle h = board_.handle(row.mode);
      const uint32_t mode = r.value(key("TS", row));
      // The tag keeps the raw mode, even when the list has no position for it.
      board_.setTag(h, mode);
      const int count = static_cast<int>(board_.get(h).items.size());
      // A mode the list has no position for cannot be shown, nor written back as read.
      if (mode >= static_cast<uint32_t>(count)) ++errors;
      // With a list of 4 items, a mode of 5 is counted and the list is given -1 instead of a
      // position.
      SelectListPosition(board_, h, mode < static_cast<uint32_t>(count) ? static_cast<int>(mode) : -1);
      // The IN-2 counter panel follows the position just selected.
      if (row.mode == std::string_view(cc::kIn2Mode)) applyCounterPanel(board_.get(h).position);
      check(board_, row.polarity, bit(r.value(key("II", row)), 0));
      // PolarityClick takes the 1-based input number, and it runs after the polarity box is set.
      PolarityClick(static_cast<int>(i) + 1);
    }
    // A filter outside the spin's range is clamped here without being counted.
    setSpin(board_.handle(row.alarmFilter), r.value(key("IF", row)));
  }
  return errors;
}

// Return filters and the alarm and return output lists of every input including the ignition.
int ConfigForm::populateGroup2(const ConfigRecord& r) {
  int errors = 0;
  for (const InputRow& row : kInputs) {
    const Board::Handle spin = board_.handle(row.returnFilter);
    setSpin(spin, r.value(key("ID", row)));
    // The return filter handler runs after its spin holds the read value.
    applyReturnFilter(spin);
    for (const char* quantity : {"OA", "OP"}) {
      // "OA" fills the alarm output list and "OP" fills the return output list; the second letter
      // decides which.
      const Board::Handle h = board_.handle(quantity[1] == 'A' ? row.alarmOutput : row.returnOutput);
      const uint32_t code = r.value(key(quantity, row));
      board_.setTag(h, code);
      const int pos = outputPositionOfCode(static_cast<int>(code));
      // A negative position means the code has no entry in the list. It is counted and handed to
      // SelectListPosition unchanged.
      if (pos < 0) ++errors;
      SelectListPosition(board_, h, pos);
    }
  }
  return errors;
}

int ConfigForm::populateGroup3(const ConfigRecord& r, const ConfigUnit& unit) {
  int errors = 0;

  // Identification, authorization and IB-LED.
  const uint32_t aucf = r.value("AUCF");
  const uint32_t btgp = r.value("BTGP");
  // AUCF bit 2 is the IN-1 authorization, bit 6 identification on ignition and bit 7 the BI mode.
  // AULD bit 7 is the LED inversion, and its low seven bits are the pattern.
  check(board_, cc::kAuthIn1, bit(aucf, 2));
  check(board_, cc::kIdentOnFire, bit(aucf, 6));
  check(board_, cc::kBiMode, bit(aucf, 7));
  const uint32_t auld = r.value("AULD");
  check(board_, cc::kLedInvert, bit(auld, 7));
  {
    const auto it = std::find(kIbLedPatterns.begin(), kIbLedPatterns.end(), auld & 0x7F);
    // A pattern that is not in kIbLedPatterns selects position 10.
    select(board_, cc::kIbLed, it == kIbLedPatterns.end() ? 10 : static_cast<int>(it - kIbLedPatterns.begin()));
  }
  {
    const uint32_t oaau = r.value("OAAU"), opau = r.value("OPAU");
    int pos;
    // The mode is decided in order. If AUCF bit 0 is clear the mode is 0. If bits 1 and 2 are both
    // clear it is 1. If BTGP bits 1-0 are zero, or any of TSAU, DSAU or DPAU is zero, or both
    // outputs are zero, it is 2. Outputs of 10 and 9 give 3, outputs of 9 and 10 give 4, and
    // anything else gives 5. Example: AUCF 0x03, BTGP 1, nonzero flags, OAAU 9 and OPAU 10 give 4.
    if (!bit(aucf, 0)) {
      pos = 0;
    } else if (!bit(aucf, 1) && !bit(aucf, 2)) {
      pos = 1;
    } else if ((btgp & 3) == 0 || r.value("TSAU") == 0 || r.value("DSAU") == 0 || r.value("DPAU") == 0 ||
               (oaau == 0 && opau == 0)) {
      pos = 2;
    } else if (oaau == 10 && opau == 9) {
      pos = 3;
    } else if (oaau == 9 && opau == 10) {
      pos = 4;
    } else {
      pos = 5;
    }
    select(board_, cc::kAuthMode, pos);
  }

  // RS485 fuel probes and expanders.
  {
    const auto xs01 = r.field("XS01"), xs02 = r.field("XS02"), xs03 = r.field("XS03"), xs04 = r.field("XS04");
    // The probe type is the low three bits of R4CF, and 0 means no probes.
    const uint32_t type = r.value("R4CF") & 7;
    if (type == 0) {
      select(board_, cc::kProbeType, 0);
      check(board_, cc::kExpanderBox, false);
    } else {
      // The position comes from the kind in XS01 byte 1. A kind of 0 gives 2 for type 1 and 1 for
      // other types, 131 gives 4, and any other kind gives 3. When both probe addresses are zero
      // the position is forced to 0. Example: type 3 with XS01 {5, 0} gives 1.
      int pos = xs01[1] == 0 ? (type == 1 ? 2 : 1) : xs01[1] == 131 ? 4 : 3;
      if (xs01[0] == 0 && xs02[0] == 0) pos = 0;
      select(board_, cc::kProbeType, pos);
      check(board_, cc::kExpanderBox, xs03[0] != 0 || xs04[0] != 0);
    }
    for (const auto& [list, field] : {std::pair{cc::kExpander1Kind, xs03}, std::pair{cc::kExpander2Kind, xs04}}) {
      // A kind of 129 gives 0 and 130 gives 1. Any other kind gives 2 when the expander has a
      // nonzero address, and -1 otherwise.
      select(board_, list, field[1] == 129 ? 0 : field[1] == 130 ? 1 : field[0] != 0 ? 2 : -1);
    }
    setSpin(board_.handle(cc::kProbe1Address), xs01[0]);
    setSpin(board_.handle(cc::kProbe2Address), xs02[0]);
    setSpin(board_.handle(cc::kExpander1Address), xs03[0]);
    setSpin(board_.handle(cc::kExpander2Address), xs04[0]);
    // Both handlers run only after all four addresses are set, and only when their control is
    // visible.
    if (visible(board_, cc::kExpanderBox)) applyExpanderBox();
    if (visible(board_, cc::kProbeType)) R4SondaComboChange();
  }

  // CAN vehicle, tank capacity, fuel filter, MobileEye, tachograph, eco-driving state.
  const uint32_t cncf = r.value("CNCF");
  {
    const Board::Handle list = board_.handle(cc::kVehicle);
    // When CNCF is zero, the first vehicle record is selected if there is one. Otherwise the first
    // four CARI bytes are looked up, and a code that is not found selects list position 1.
    if (cncf == 0) {
      if (vehicles_.size() > 0) SelectListText(board_, list, vehicles_.record(0).name);
    } else {
      std::array<uint8_t, 4> code{};
      std::copy_n(r.field("CARI").begin(), 4, code.begin());
      const int index = vehicles_.findByCode(code);
      if (index != VehicleDatabase::kNotFound) {
        SelectListText(board_, list, vehicles_.record(static_cast<size_t>(index)).name);
      } else {
        SelectListPosition(board_, list, 1);
      }
    }
    CaniComboChange();
    const uint32_t capacity = r.value("CNFF");
    const Board::Handle fuel = board_.handle(cc::kFuelMax);
    setSpin(fuel, capacity);
    // fuelMaxClip_ records whether the capacity had to be clamped, along with the shown and the
    // read value. spinForWrite uses it to send the read value back while the spin is untouched.
    // Example: with a maximum of 1000, a capacity of 1500 shows 1000 and is counted.
    fuelMaxClip_ = Clip{board_.get(fuel).value != capacity, board_.get(fuel).value, capacity};
    if (fuelMaxClip_.active) ++errors;
    constexpr int kFilterOfBits[] = {1, 2, 3, 0};  // bits 5-4: 00 16 s, 01 32 s, 10 64 s, 11 4 s
    // Example: CNCF 0x30 has bits 5-4 equal to 3, so it selects position 0.
    select(board_, cc::kFuelFilter, kFilterOfBits[(cncf >> 4) & 3]);
    // Both boxes need CNCF bit 0 as well as their own bit.
    check(board_, cc::kMobileEye, bit(cncf, 0) && bit(cncf, 3));
    check(board_, cc::kTachograph, bit(cncf, 0) && bit(cncf, 2));
    // With bit 7 set, the text comes from the ecoStatus_ callback, or is empty when no callback is
    // set.
    board_.setText(board_.handle(cc::kEcoState),
                   bit(cncf, 7) ? (ecoStatus_ ? ecoStatus_() : std::string()) : std::string(config_texts::kEcoOff));
    check(board_, cc::kZezedoCan, bit(cncf, 0));
  }

  // Pulse counter on IN-2.
  {
    const uint32_t licf = r.value("LICF");
    const Board::Handle mode = board_.handle(cc::kIn2Mode);
    const Board::Handle divider = board_.handle(cc::kCounterDivider);
    // The clip is reset so that a clamp from an earlier read does not outlive a unit whose counter
    // is off.
    dividerClip_ = Clip{};
    // The counter counts as off when LICF is zero or the model letter is below 'A'.
    if (licf == 0 || unit.modelLetter < 'A') {
      // "LICZNIK" read as IN-2's mode while the unit counts nothing: the mode has no place.
      if (board_.get(mode).position == kCounterModePosition) {
        SelectListPosition(board_, mode, -1);
        ++errors;
      }
      applyCounterPanel(board_.get(mode).position);
    } else {
      SelectListPosition(board_, mode, kCounterModePosition);
      board_.setTag(mode, kCounterModePosition);
      // LIRP supplies 14 bits of RPM divider. The low 10 bits of LICF are the divider and the bits
      // from 0x0400 up are the filter.
      setValue(board_, cc::kRpmDivider, r.value("LIRP") & 0x3FFF);
      const uint32_t div = licf & 0x3FF;
      setSpin(divider, div);
      dividerClip_ = Clip{board_.get(divider).value != div, board_.get(divider).value, div};
      if (dividerClip_.active) ++errors;
      int filter = 0;
      // LICF below 1024 has no filter bits and selects position 0. Filter bits that are not in the
      // table select position 4. Example: LICF 0x0410 gives a divider of 16 and filter bits
      // 0x0400.
      if (licf >= 1024) {
        const auto it = std::find(kCounterFilterBits.begin(), kCounterFilterBits.end(), licf & 0xFC00);
        filter = it == kCounterFilterBits.end() ? 4 : static_cast<int>(it - kCounterFilterBits.begin());
      }
      select(board_, cc::kCounterFilter, filter);
      applyCounterPanel(kCounterModePosition);  // below 3.32: RPM controls hidden, divider 0
    }
  }

  // Analog inputs.
  for (int input = 1; input <= 2; ++input) {
    const uint32_t cf = r.value(input == 1 ? "A1CF" : "A2CF");
    const Board::Handle filter = board_.handle(input == 1 ? cc::kAnalog1Filter : cc::kAnalog2Filter);
    const Board::Handle mult = board_.handle(input == 1 ? cc::kAnalog1Multiplier : cc::kAnalog2Multiplier);
    // The low nibble of AxCF is the filter code and bits 6-4 are the multiplier position. The
    // whole byte goes into both tags so the write can keep bits the lists cannot show.
    SelectListPosition(board_, filter, analogFilterPosition(static_cast<uint8_t>(cf & 0x0F)));
    SelectListPosition(board_, mult, static_cast<int>((cf >> 4) & 7));
    board_.setTag(filter, cf);
    board_.setTag(mult, cf);
    setValue(board_, input == 1 ? cc::kAnalog1Delay : cc::kAnalog2Delay, r.value(input == 1 ? "A1DL" : "A2DL"));
    // The delay handler runs after the delay value is set.
    AnalogDelayChange(input);
  }

  // Accelerometer boxes, only while the accelerometer panel is shown.
  const uint32_t acmo = r.value("ACMO");
  const auto aclv = r.field("ACLV"), actm = r.field("ACTM");
  const uint32_t tssh = r.value("TSSH"), dssh = r.value("DSSH");
  // The values are read in every case, but the boxes are set only while the panel is visible.
  if (visible(board_, cc::kAccPanel)) {
    // The accident box is checked only when the first bytes of ACLV and ACTM, TSSH, DSSH and ACMO
    // are all nonzero.
    check(board_, cc::kAccidentBox, aclv[0] && actm[0] && tssh && dssh && acmo);
    check(board_, cc::kTiltBox, r.value("ACDL") && r.value("TSPL") && r.value("DSPL") && acmo);
    if (visible(board_, cc::kHitBox)) {
      int pos = 0;
      if (aclv[1] && actm[1] && tssh && dssh && acmo) {
        const int v = aclv[1];
        // A level v maps to 12 - v, kept between 1 and 9. A v of 2 gives 9, 5 gives 7 and 15 gives
        // 1.
        pos = v < 3 ? 9 : v > 11 ? 1 : 12 - v;
      }
      select(board_, cc::kHitBox, pos);
    }
    if (visible(board_, cc::kMotionSensitivity)) {
      // An ACMO value not found in kMotionLevels selects position 10.
      const auto it = std::find(kMotionLevels.begin(), kMotionLevels.end(), acmo);
      select(board_, cc::kMotionSensitivity,
             it == kMotionLevels.end() ? 10 : static_cast<int>(it - kMotionLevels.begin()));
    }
  }

  // Ignition and arming sources.
  const uint32_t cnrm = r.value("CNRM"), accf = r.value("ACCF"), uzbr = r.value("UZBR");
  // CNRM bit 3 takes priority over ACCF bit 3.
  select(board_, cc::kIgnSource, bit(cnrm, 3) ? 2 : bit(accf, 3) ? 1 : 0);
  {
    int pos;
    // The checks run by priority. For example UZBR 17, which has bits 0 and 4, with CNRM and ACCF
    // bit 4 clear, gives 5. Positions 6 and 7 are only chosen in service mode; otherwise those
    // cases show 4.
    if (bit(uzbr, 3))
      pos = 3;
    else if (!bit(uzbr, 0))
      pos = 0;
    else if (bit(cnrm, 4))
      pos = 2;
    else if (bit(accf, 4))
      pos = unit.serviceMode ? 6 : 4;
    else if (bit(uzbr, 4))
      pos = 5;
    else if (bit(uzbr, 5))
      pos = unit.serviceMode ? 7 : 4;
    else
      pos = 1;
    const Board::Handle h = board_.handle(cc::kUzbrSource);
    SelectListPosition(board_, h, pos);
    // The tag holds the chosen position.
    board_.setTag(h, pos);
  }

  // Output settings.
  applyOutputSettings(btgp);
  return errors;
}

}  // namespace vistrel
