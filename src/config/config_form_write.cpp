// The write assembly: the window's controls read into the item list of the write command, in the
// fixed order, with the model's segments. Bits and fields the window does not show come from the
// configuration as read (`current`), whose stage-3 part the segments update as they go.
#include <algorithm>
#include <cctype>
#include <vector>

#include "common/format.h"
#include "config/config_form.h"
#include "config/config_form_detail.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {

using namespace config_detail;
namespace cc = config_controls;

namespace {

// Segments of the write command after the input items.
enum Segment : uint8_t { AU = 1, R4 = 2, QC = 4, LI = 8, CA = 16, AC = 32, CN = 64 };

// Letters not listed give 0, and then no model segment is written. Example: 'C' writes AU, LI, AC
// and CN, but not R4, QC or CA.
uint8_t segmentsOf(char letter) {
  switch (letter) {
    case 'A':
    case 'D':
    case 'E':
    case 'F':
    case 'H':
    case 'I': return AU | R4 | LI | CA | AC | CN;
    case 'B': return AU | R4 | QC | LI | AC | CN;
    case 'C':
    case 'J': return AU | LI | AC | CN;
    case 'G':
    case 'P':
    case 'Q':
    case 'R': return AU | LI | CA | AC | CN;
    case 'S':
    case 'T': return AU | AC | CN;
    default: return 0;
  }
}

// Compared with unit.firmwareCode: LIRP is sent from this code on, and the TSYE and DSYE items
// from kMobileEyeItemFirmware on.
constexpr uint16_t kRpmFirmware = 0x332;
constexpr uint16_t kMobileEyeItemFirmware = 0x355;

// The item list under construction.
struct Items {
  std::vector<std::string> list;
  void add(std::string item) { list.push_back(std::move(item)); }
  // Items are joined with commas and no trailing comma; an empty list gives an empty string.
  std::string joined() const {
    std::string out;
    for (const std::string& item : list) {
      if (!out.empty()) out += ',';
      out += item;
    }
    return out;
  }
};

// Each byte becomes two uppercase hex digits inside single quotes, so {0x01, 0xAB} gives "'01AB'".
std::string hexField(std::span<const uint8_t> bytes) {
  std::string out = "'";
  for (uint8_t b : bytes) out += strPrintf("%02X", b);
  return out + "'";
}

// Returns a reference, so writes through it change the record.
uint8_t& byteOf(ConfigRecord& r, std::string_view key, size_t n = 0) { return r.field(key)[n]; }

void setFlag0(ConfigRecord& r, std::string_view key) { byteOf(r, key) |= 1; }

// A typed vehicle code: "=" and eight hexadecimal digits whose most significant byte is 1.
bool typedVehicleCode(std::string_view text, uint32_t& code) {
  // Example: "=01ABCDEF" is accepted as 0x01ABCDEF, while "=02ABCDEF" fails the top-byte test. On
  // failure, code is left unchanged.
  if (text.size() != 9 || text[0] != '=') return false;
  uint32_t v = 0;
  for (char ch : text.substr(1)) {
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    v = v << 4 |
        static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::toupper(ch) - 'A' + 10);
  }
  if ((v >> 24) != 1) return false;
  code = v;
  return true;
}

}  // namespace

// Returns the read value only while the clip is active and the spin still shows the clamped value.
// Any other value is clamped at zero and truncated.
uint32_t ConfigForm::spinForWrite(Board::Handle spin, const Clip& clip) const {
  const double v = board_.get(spin).value;
  // A value read beyond the spin's range goes back as read until the user changes the spin.
  if (clip.active && v == clip.shown) return clip.read;
  return static_cast<uint32_t>(std::max(0.0, v));
}

// Sections are added in a fixed order. current is changed as the segments go, and later items read
// their values from it.
ConfigWriteItems ConfigForm::AssembleWrite(ConfigRecord& current, const ConfigUnit& unit) {
  unit_ = unit;
  ConfigWriteItems out;
  Items items;
  int& errors = out.errorCount;
  // A control value is clamped at zero and truncated to an unsigned integer.
  auto num = [this](const char* name) { return static_cast<uint32_t>(std::max(0.0, value(board_, name))); };

  // Which input rows take part (IN-1 to UZBR by their panel; the ignition always).
  std::array<bool, 6> shown{};
  for (size_t i = 0; i < kInputs.size(); ++i) shown[i] = i == kIgnitionRow || visible(board_, kInputs[i].panel);

  // 1. Modes; "LICZNIK" is written as an inactive input (the counter has its own key).
  std::array<int, 5> modeWritten{};
  // A mode list with no selection is counted, sends no TS item and is marked -1. Positions from
  // kCounterModePosition on are written as 0.
  for (size_t i = 0; i < kIgnitionRow; ++i) {
    if (!shown[i]) continue;
    const int pos = position(board_, kInputs[i].mode);
    if (pos < 0) {
      ++errors;
      modeWritten[i] = -1;
      continue;
    }
    modeWritten[i] = pos >= kCounterModePosition ? 0 : pos;
    items.add(key("TS", kInputs[i]) + "=" + std::to_string(modeWritten[i]));
  }

  // 2. Event-flag pairs: ZA always, the others when shown and active; only when bit 0 is missing.
  for (size_t i : {size_t{5}, size_t{4}, size_t{0}, size_t{1}, size_t{2}, size_t{3}}) {
    // A row other than the ignition is skipped when it is hidden or its written mode is 0 or -1.
    if (i != kIgnitionRow && (!shown[i] || modeWritten[i] <= 0)) continue;
    const std::string ds = key("DS", kInputs[i]), dp = key("DP", kInputs[i]);
    const uint32_t s = current.value(ds), p = current.value(dp);
    // A pair is sent only when either flag lacks bit 0. Both are then sent with bit 0 set, so a DS
    // of 4 goes out as bin8Text(5).
    if (bit(s, 0) && bit(p, 0)) continue;
    items.add(ds + "=" + bin8Text(s | 1));
    items.add(dp + "=" + bin8Text(p | 1));
  }

  // 3.-7. Polarity, filters and output actions.
  for (size_t i = 0; i < kIgnitionRow; ++i) {
    if (shown[i]) items.add(key("II", kInputs[i]) + "=" + (checked(board_, kInputs[i].polarity) ? "1" : "0"));
  }
  // All IF items come first, then all ID items, each in row order.
  for (const char* quantity : {"IF", "ID"}) {
    for (size_t i = 0; i < kInputs.size(); ++i) {
      if (!shown[i]) continue;
      const char* spin = quantity[1] == 'F' ? kInputs[i].alarmFilter : kInputs[i].returnFilter;
      items.add(key(quantity, kInputs[i]) + "=" + std::to_string(num(spin)));
    }
  }
  for (const char* quantity : {"OA", "OP"}) {
    for (size_t i = 0; i < kInputs.size(); ++i) {
      if (!shown[i]) continue;
      const char* list = quantity[1] == 'A' ? kInputs[i].alarmOutput : kInputs[i].returnOutput;
      const int code = outputCodeOfPosition(position(board_, list));
      // An output position with no code is counted and its item is left out.
      if (code < 0) {
        ++errors;
        continue;
      }
      items.add(key(quantity, kInputs[i]) + "=" + std::to_string(code));
    }
  }

  // 8. Model segments.
  const uint8_t segments = segmentsOf(unit.modelLetter);
  if (segments & AU) {
    // The bit is cleared first, and modes 1 to 4 set it again.
    setMaskBit(current, 0, 2, false);
    // aucf starts with only bit 6, identification on ignition, from its box.
    uint8_t aucf = checked(board_, cc::kIdentOnFire) ? 0x40 : 0;
    uint8_t& btgp = byteOf(current, "BTGP");
    const int auth = position(board_, cc::kAuthMode);
    // btgp and byteOf(current, "BTGP") refer to the same byte. outputDriven sets BTGP bit 1 and
    // the lambda sets the NA, AU and DI flags and modes.
    auto authorization = [&](bool outputDriven) {
      byteOf(current, "BTGP") = withBit(btgp, 1, outputDriven);
      setFlag0(current, "DSNA");
      current.setValue("TSNA", 2);
      current.setValue("TSAU", 2);
      setFlag0(current, "DSAU");
      setMaskBit(current, 0, 2, true);
      setFlag0(current, "DSDI");
      current.setValue("TSDI", 2);
    };
    // Example: with the identification box on, mode 3 gives (0x40 | 0x03) & 0xDF = 0x43 with OAAU
    // 10 and OPAU 9. These are the same outputs the populate step maps back to position 3.
    switch (auth) {
      case 0:
        current.setValue("TSDI", 0);
        aucf = 0;
        break;
      case 1:
        aucf = static_cast<uint8_t>((aucf & 0xF8) | 0x21);
        setMaskBit(current, 0, 2, true);
        setFlag0(current, "DSDI");
        current.setValue("TSDI", 2);
        break;
      case 2:
        aucf |= 0x23;
        authorization(false);
        current.setValue("OAAU", 0);
        current.setValue("OPAU", 0);
        break;
      case 3:
      case 4:
        aucf = static_cast<uint8_t>((aucf | 0x03) & 0xDF);
        authorization(true);
        setFlag0(current, "DPAU");
        current.setValue("OAAU", auth == 3 ? 10 : 9);
        current.setValue("OPAU", auth == 3 ? 9 : 10);
        break;
      default:
        // A setting the list does not name keeps the unit's identification and authorization bits.
        aucf = static_cast<uint8_t>((aucf & 0x40) | (current.value("AUCF") & 0xA7));
        break;
    }
    aucf = withBit(aucf, 7, checked(board_, cc::kBiMode));
    // Bit 2 is written only while the IN-1 box is visible, and it needs both the box checked and a
    // mode above 1.
    if (visible(board_, cc::kAuthIn1)) aucf = withBit(aucf, 2, checked(board_, cc::kAuthIn1) && auth > 1);
    current.setValue("AUCF", aucf);
    uint8_t auld = byteOf(current, "AULD");
    const int led = position(board_, cc::kIbLed);
    // A LED position outside the table keeps the low seven bits of AULD as read.
    if (led >= 0 && led < static_cast<int>(kIbLedPatterns.size()))
      auld = static_cast<uint8_t>((auld & 0x80) | kIbLedPatterns[static_cast<size_t>(led)]);
    auld = withBit(auld, 7, checked(board_, cc::kLedInvert));
    current.setValue("AULD", auld);
    // All AU values are taken from current after the changes above.
    items.add(strPrintf("AUCF=%s,TSAU=%u,DSAU=%s,DPAU=%s,OAAU=%u,OPAU=%u,TSNA=%u,DSNA=%s,TSDI=%u,DSDI=%s,AULD=%s",
                        bin8Text(aucf).c_str(), current.value("TSAU"), bin8Text(current.value("DSAU")).c_str(),
                        bin8Text(current.value("DPAU")).c_str(), current.value("OAAU"), current.value("OPAU"),
                        current.value("TSNA"), bin8Text(current.value("DSNA")).c_str(), current.value("TSDI"),
                        bin8Text(current.value("DSDI")).c_str(), bin8Text(auld).c_str()));
  }

  if (segments & R4) {
    uint8_t& r4cf = byteOf(current, "R4CF");
    auto xs = [&](const char* k) { return current.field(k); };
    // Expander kinds as read: a kind the list does not name goes back unchanged.
    const uint8_t kind3 = xs("XS03")[1], kind4 = xs("XS04")[1];
    const int probe = position(board_, cc::kProbeType);
    // Position 0 clears the type bits and all four XS fields. Positions 1 to 4 take the type and
    // kinds from the tables, so position 3 gives type 4 with kinds 128 and 128. Other positions
    // leave them as read.
    if (probe == 0) {
      r4cf &= 0xF8;
      for (const char* k : {"XS01", "XS02", "XS03", "XS04"}) std::fill(xs(k).begin(), xs(k).end(), 0);
      setMaskBit(current, 0, 3, false);
    } else if (probe >= 1 && probe <= 4) {
      constexpr uint8_t kType[] = {3, 1, 4, 2}, kKind1[] = {0, 0, 128, 131}, kKind2[] = {0, 0, 128, 0};
      const auto n = static_cast<size_t>(probe - 1);
      r4cf = static_cast<uint8_t>((r4cf & 0xF8) | kType[n]);
      xs("XS01")[1] = kKind1[n];
      xs("XS02")[1] = kKind2[n];
      setMaskBit(current, 0, 3, true);
    }
    const bool expander = checked(board_, cc::kExpanderBox);
    // Unchecking the box also sets both expander address spins on the board to 0.
    if (!expander) {
      setValue(board_, cc::kExpander1Address, 0);
      setValue(board_, cc::kExpander2Address, 0);
    }
    const uint32_t ext1 = num(cc::kExpander1Address), ext2 = num(cc::kExpander2Address);
    // Any nonzero expander address forces type 3 over the probe's type. For example, probe
    // position 2, which is type 1, with expander address 5 writes type 3.
    if (expander && (ext1 != 0 || ext2 != 0)) {
      r4cf = static_cast<uint8_t>((r4cf & 0xF8) | 3);
      setMaskBit(current, 1, 6, true);
    } else {
      setMaskBit(current, 1, 6, false);
    }
    for (const auto& [k, address, list, readKind] :
         {std::tuple{"XS03", ext1, cc::kExpander1Kind, kind3}, std::tuple{"XS04", ext2, cc::kExpander2Kind, kind4}}) {
      auto f = xs(k);
      // An address of 0 clears both bytes. Otherwise byte 0 is the address and the kind is 129 or
      // 130 for list positions 0 or 1, or the kind as read.
      if (address == 0) {
        f[0] = f[1] = 0;
        continue;
      }
      f[0] = static_cast<uint8_t>(address);
      const int kind = position(board_, list);
      f[1] = kind == 0 ? 129 : kind == 1 ? 130 : readKind;
    }
    // Position 4 fixes XS01's address at 1. Any other nonzero position takes both addresses from
    // the spins, and a zero address clears that probe's kind.
    if (probe == 4) {
      xs("XS01")[0] = 1;
    } else if (probe != 0) {
      const uint32_t a1 = num(cc::kProbe1Address), a2 = num(cc::kProbe2Address);
      xs("XS01")[0] = static_cast<uint8_t>(a1);
      if (a1 == 0) xs("XS01")[1] = 0;
      xs("XS02")[0] = static_cast<uint8_t>(a2);
      if (a2 == 0) xs("XS02")[1] = 0;
    }
    items.add("R4CF=" + bin8Text(r4cf) + ",XS01=" + hexField(xs("XS01")) + ",XS02=" + hexField(xs("XS02")) +
              ",XS03=" + hexField(xs("XS03")) + ",XS04=" + hexField(xs("XS04")));
  }

  if (segments & QC) {
    const bool on = checked(board_, cc::kZezedoCan);
    uint8_t& cncf = byteOf(current, "CNCF");
    cncf = withBit(cncf, 0, on);
    // CNCF bit 0 and mask bit 1 of byte 0 follow the box.
    setMaskBit(current, 0, 1, on);
    items.add("CNCF=" + bin8Text(cncf));
  }

  if (segments & LI) {
    const bool panel = visible(board_, cc::kCounterPanel);
    uint32_t divider = 0, filterBits = 0;
    // With the panel hidden, the divider and the filter bits stay 0. A divider of 0 is sent as 1,
    // and a filter position outside the table keeps the read filter bits.
    if (panel) {
      divider = spinForWrite(board_.handle(cc::kCounterDivider), dividerClip_);
      if (divider == 0) divider = 1;
      const int filter = position(board_, cc::kCounterFilter);
      filterBits = filter >= 0 && filter < static_cast<int>(kCounterFilterBits.size())
                       ? kCounterFilterBits[static_cast<size_t>(filter)]
                       : current.value("LICF") & 0xFC00;
    }
    setMaskBit(current, 1, 0, false);
    setMaskBit(current, 1, 7, false);
    if (position(board_, cc::kIn2Mode) >= kCounterModePosition) {
      const uint32_t rpm = num(cc::kRpmDivider) & 0xFFFF;
      // Mask bit 7 is set for a nonzero RPM divider, and mask bit 0 otherwise.
      setMaskBit(current, 1, rpm != 0 ? 7 : 0, true);
      current.setValue("LIRP", rpm);
      // Example: divider 16 with filter bits 0x0400 gives LICF 1040.
      const uint32_t licf = (divider & 0x3FF) | filterBits;
      current.setValue("LICF", licf);
      if (unit.firmwareCode >= kRpmFirmware) {
        items.add(strPrintf("LICF=%u,LIRP=%u", licf, rpm));
        // rpmDividerSent is set only when the LIRP item is actually sent.
        out.rpmDividerSent = static_cast<int32_t>(rpm);
      } else {
        items.add(strPrintf("LICF=%u", licf));
      }
    } else {
      current.setValue("LICF", 0);
      items.add("LICF=0");
    }
  }

  if (segments & CA) {
    const Board::Handle list = board_.handle(cc::kVehicle);
    const std::string text = board_.get(list).text;
    // Text shorter than two characters sends no CA item at all.
    bool write = text.size() >= 2;
    uint8_t& cncf = byteOf(current, "CNCF");
    auto cari = current.field("CARI");
    auto vehicleInterface = [&](bool on) {
      cncf = withBit(cncf, 0, on);
      setMaskBit(current, 0, 1, on);
    };
    if (write && text[0] == '=') {
      uint32_t code = 0;
      if (typedVehicleCode(text, code)) {
        // The code is stored least significant byte first, so 0x01ABCDEF becomes CARI EF CD AB 01.
        for (size_t n = 0; n < 4; ++n) cari[n] = static_cast<uint8_t>(code >> (8 * n));
        vehicleInterface(true);
      } else {
        std::fill(cari.begin(), cari.end(), 0);
        vehicleInterface(false);
      }
    } else if (write) {
      // A name that is not found selects list position 1 and sends nothing. For a name that is
      // found, list position 0 clears the interface and CARI, position 1 leaves them as read, and
      // any other position copies the record's code.
      const int index = vehicles_.findByName(text);
      if (index == VehicleDatabase::kNotFound) {
        SelectListPosition(board_, list, 1);
        write = false;
      } else {
        if (index == 0) SelectListPosition(board_, list, 0);
        const int pos = SelectListText(board_, list, board_.get(list).text);
        if (pos == 0) {
          vehicleInterface(false);
          std::fill(cari.begin(), cari.end(), 0);
        } else if (pos != 1) {
          const VehicleRecord& r = vehicles_.record(static_cast<size_t>(index));
          std::copy(r.code.begin(), r.code.end(), cari.begin());
          vehicleInterface(true);
        }
      }
    }
    if (write) {
      if (visible(board_, cc::kFuelFilter)) {
        // This is the inverse of the populate table: position 2 writes bits 01, which is 0x10.
        constexpr uint8_t kBitsOfPosition[] = {3, 0, 1, 2};
        const int pos = position(board_, cc::kFuelFilter);
        if (pos >= 0 && pos < 4) cncf = static_cast<uint8_t>((cncf & 0xCF) | kBitsOfPosition[pos] << 4);
      }
      // Tachograph and MobileEye bits need the box visible, checked, and CNCF bit 0 already set.
      const bool tacho = visible(board_, cc::kTachograph) && checked(board_, cc::kTachograph) && bit(cncf, 0);
      cncf = withBit(cncf, 2, tacho);
      setMaskBit(current, 2, 4, tacho, 2);
      const bool mobileEye = visible(board_, cc::kMobileEye) && checked(board_, cc::kMobileEye) && bit(cncf, 0);
      cncf = withBit(cncf, 3, mobileEye);
      setMaskBit(current, 2, 2, mobileEye, 2);
      std::string item = "CARI=" + hexField(cari) + ",CNCF=" + bin8Text(cncf);
      if (visible(board_, cc::kFuelMax)) {
        // The capacity is sent as read while the clamped value is untouched, and it is cut to 16
        // bits.
        const uint32_t capacity = spinForWrite(board_.handle(cc::kFuelMax), fuelMaxClip_) & 0xFFFF;
        current.setValue("CNFF", capacity);
        item += strPrintf(",CNFF=%u", capacity);
      }
      if (visible(board_, cc::kMobileEye) && unit.firmwareCode >= kMobileEyeItemFirmware) {
        item += checked(board_, cc::kMobileEye) ? ",TSYE=2,DSYE=1" : ",TSYE=0";
      }
      items.add(item);
    }
  }

  if (segments & AC) {
    uint8_t acmo = byteOf(current, "ACMO");
    auto aclv = current.field("ACLV"), actm = current.field("ACTM");
    // This raises a motion level below 10 to 18.
    auto atLeast18 = [&] {
      if (acmo < 10) acmo = 18;
    };
    current.setValue("TSSH", 0);
    const int motion = position(board_, cc::kMotionSensitivity);
    // A valid motion position replaces ACMO before any atLeast18 call, so a low level can still be
    // raised.
    if (visible(board_, cc::kMotionSensitivity) && motion >= 0 && motion <= 9)
      acmo = kMotionLevels[static_cast<size_t>(motion)];
    if (checked(board_, cc::kAccidentBox)) {
      atLeast18();
      aclv[0] = 43;
      actm[0] = 3;
      current.setValue("TSSH", 2);
      setFlag0(current, "DSSH");
    } else {
      aclv[0] = 0;
      actm[0] = 0;
    }
    const int hit = position(board_, cc::kHitBox);
    // A hidden box or position 0 clears the hit bytes. Positions 1 to 9 write 12 - hit, so 3 gives
    // 9, which the populate step maps back to 3. Other positions keep them as read.
    if (!visible(board_, cc::kHitBox) || hit == 0) {
      aclv[1] = 0;
      actm[1] = 0;
    } else if (hit >= 1 && hit <= 9) {
      atLeast18();
      aclv[1] = static_cast<uint8_t>(12 - hit);
      actm[1] = 1;
      current.setValue("TSSH", 2);
      setFlag0(current, "DSSH");
    }
    if (checked(board_, cc::kTiltBox)) {
      atLeast18();
      current.setValue("TSPL", 2);
      setFlag0(current, "DSPL");
      if (current.value("ACPL") < 10) current.setValue("ACPL", 10);
      current.setValue("ACDL", 5);
    } else {
      current.setValue("TSPL", 0);
      current.setValue("ACPL", 0);
    }
    current.setValue("ACMO", acmo);
  }

  if (segments & CN) {
    // The AC segment has already stored its ACMO in current, and this reference continues from
    // that value.
    uint8_t& cnrm = byteOf(current, "CNRM");
    uint8_t& accf = byteOf(current, "ACCF");
    uint8_t& acmo = byteOf(current, "ACMO");
    auto atLeast18 = [&] {
      if (acmo < 10) acmo = 18;
    };
    // A position other than 0 to 2 leaves both ignition bits as read.
    switch (position(board_, cc::kIgnSource)) {
      case 0:
        cnrm = withBit(cnrm, 3, false);
        accf = withBit(accf, 3, false);
        break;
      case 1:
        accf = withBit(accf, 3, true);
        cnrm = withBit(cnrm, 3, false);
        atLeast18();
        current.setValue("ACDL", 5);
        break;
      case 2:
        accf = withBit(accf, 3, false);
        cnrm = withBit(cnrm, 3, true);
        break;
      default: break;
    }
    // This clears CNRM bit 4 and ACCF's upper nibble.
    auto clearSources = [&] {
      cnrm = withBit(cnrm, 4, false);
      accf &= 0x0F;
    };
    // The UZBR values match what the populate step decodes: 8 sets bit 3, 17 sets bits 0 and 4,
    // and 33 sets bits 0 and 5.
    switch (position(board_, cc::kUzbrSource)) {
      case 0:
        clearSources();
        current.setValue("UZBR", 0);
        break;
      case 1:
        clearSources();
        current.setValue("UZBR", 1);
        break;
      case 2:
        accf &= 0x0F;
        cnrm = withBit(cnrm, 4, true);
        atLeast18();
        current.setValue("UZBR", 1);
        break;
      case 3:
        accf &= 0x0F;
        cnrm = withBit(cnrm, 4, false);
        current.setValue("UZBR", 8);
        break;
      case 5:
        clearSources();
        current.setValue("UZBR", 17);
        break;
      case 6:
        accf |= 0x50;
        cnrm = withBit(cnrm, 4, false);
        atLeast18();
        current.setValue("UZBR", 1);
        current.setValue("ACDL", 5);
        break;
      case 7:
        clearSources();
        current.setValue("UZBR", 33);
        break;
      default: break;  // 4 ("niestandardowo....") or no selection: as read
    }
    // AC settings reach the unit only through this item, which reads them from current.
    items.add(
        strPrintf("CNRM=%s,ACCF='%02X',ACMO=%u,UZBR=%u,TSSH=%u,DSSH=%s,TSPL=%u,DSPL=%s,ACPL=%u,ACDL=%u,ACLV=%s,"
                  "ACTM=%s",
                  bin8Text(cnrm).c_str(), accf, current.value("ACMO"), current.value("UZBR"), current.value("TSSH"),
                  bin8Text(current.value("DSSH")).c_str(), current.value("TSPL"),
                  bin8Text(current.value("DSPL")).c_str(), current.value("ACPL"), current.value("ACDL"),
                  hexField(current.field("ACLV")).c_str(), hexField(current.field("ACTM")).c_str()));
  }

  // 9. Feature masks.
  if (unit.modelLetter >= 'A') {
    items.add("GAFR=" + hexField(current.field("GAFR")) + ",GTFR=" + hexField(current.field("GTFR")) +
              ",RCSM=" + hexField(current.field("RCSM")));
  }

  // 10. Analog inputs.
  for (int input = 1; input <= 2; ++input) {
    const Board::Handle filter = board_.handle(input == 1 ? cc::kAnalog1Filter : cc::kAnalog2Filter);
    const Board::Handle mult = board_.handle(input == 1 ? cc::kAnalog1Multiplier : cc::kAnalog2Multiplier);
    const int fpos = board_.get(filter).position, mpos = board_.get(mult).position;
    // Multiplier positions 0 to 7 fill bits 6-4, so position 2 gives 0x20. Filter positions below
    // kAnalogFilterOther take the table code. Other positions use bits from the tags kept when the
    // values were read.
    uint32_t cf =
        mpos >= 0 && mpos <= 7 ? static_cast<uint32_t>(mpos) * 16 : static_cast<uint32_t>(board_.get(mult).tag) & 0x70;
    cf |= fpos >= 0 && fpos < kAnalogFilterOther ? kAnalogFilterCodes[static_cast<size_t>(fpos)]
                                                 : static_cast<uint32_t>(board_.get(filter).tag) & 0x0F;
    const uint32_t delay = num(input == 1 ? cc::kAnalog1Delay : cc::kAnalog2Delay) & 0xFF;
    current.setValue(input == 1 ? "A1CF" : "A2CF", cf);
    current.setValue(input == 1 ? "A1DL" : "A2DL", delay);
    items.add(strPrintf("A%dCF=%s,A%dDL=%u", input, bin8Text(cf).c_str(), input, delay));
  }

  // 11. Output settings.
  uint8_t btgp = byteOf(current, "BTGP");
  // Bit 0 is set when the lock box is unchecked. The full byte is stored, but only its low four
  // bits are sent.
  btgp = withBit(btgp, 0, !checked(board_, cc::kOutLock));
  btgp = withBit(btgp, 2, checked(board_, cc::kOutOnIn1));
  current.setValue("BTGP", btgp);
  items.add("BTGP=" + bin8Text(btgp & 0x0F));

  out.items = items.joined();
  return out;
}

}  // namespace vistrel
