// Populate then write back: a configuration read from a unit and written back unchanged leaves
// the unit's configuration as it was, apart from the changes the window always makes (listed per
// case). The items are applied to the read image by the fixture's own reader.
#include <functional>

#include "config/config_controls.h"
#include "config_form_fixture.h"

namespace vistrel::testing {
namespace {

namespace cc = config_controls;

void setHex(ConfigRecord& r, const char* key, std::initializer_list<uint8_t> bytes) {
  auto f = r.field(key);
  size_t n = 0;
  for (uint8_t v : bytes) f[n++] = v;
}

// A unit in everyday use: active inputs with their event flags, timed output actions, analog
// inputs with filters, identification with authorization, an RS485 probe and an expander, a CAN
// vehicle with MobileEye, the counter with RPM conversion, the accelerometer, and kept bits in
// every key that has some.
ConfigRecord everydayImage() {
  ConfigRecord r;
  const uint8_t modes[] = {2, 0, 0, 5, 1, 3};  // IN-2 counts pulses
  const char* subjects[] = {"W1", "W2", "W3", "W4", "UZ", "ZA"};
  for (size_t i = 0; i < 6; ++i) {
    const std::string s = subjects[i];
    r.setValue("TS" + s, modes[i]);
    r.setValue("II" + s, i % 2);
    r.setValue("IF" + s, static_cast<uint32_t>(8 * i + 1));
    r.setValue("ID" + s, static_cast<uint32_t>(i == 2 ? 0 : 3 * i));
    r.setValue("OA" + s, i == 0 ? 128 : i == 3 ? 255 : static_cast<uint32_t>(i));
    r.setValue("OP" + s, i == 1 ? 10 : i == 4 ? 200 : 0);
    if (modes[i] != 0 || s == "ZA") {
      r.setValue("DS" + s, 0x81);
      r.setValue("DP" + s, 0x03);
    }
  }
  // Identification with authorization closing the output (list position 3), IB-LED pattern 7.
  r.setValue("AUCF", 0x47);
  r.setValue("BTGP", 0x0A);  // output by authorization, bit 3 kept, events locked
  r.setValue("TSAU", 2);
  r.setValue("DSAU", 1);
  r.setValue("DPAU", 1);
  r.setValue("OAAU", 10);
  r.setValue("OPAU", 9);
  r.setValue("TSNA", 2);
  r.setValue("DSNA", 1);
  r.setValue("TSDI", 2);
  r.setValue("DSDI", 1);
  r.setValue("AULD", 0x87);
  // Aplisens probes at 57600 bit/s with an expander.
  r.setValue("R4CF", 0x13);
  setHex(r, "XS01", {1, 0});
  setHex(r, "XS02", {2, 0});
  setHex(r, "XS03", {1, 129});
  setHex(r, "XS04", {0, 0});
  // CAN vehicle, 32 s fuel averaging, MobileEye, kept bits 1 and 6.
  std::copy(kVanto.code.begin(), kVanto.code.end(), r.field("CARI").begin());
  r.setValue("CNCF", 0x5B);
  r.setValue("CNFF", 120);
  // Feature masks: the bits of the features above set, others kept as they are.
  setHex(r, "GAFR", {0x0E | 0x80, 0xC0 | 0x20, 0x04 | 0x01, 0x5A});
  setHex(r, "GTFR", {0x0E, 0xC0, 0x04, 0x00});
  setHex(r, "RCSM", {0x0E | 0x10, 0xC0, 0x08, 0xFF});
  // Counter: divider 12, filter <~1us, RPM 1:1.
  r.setValue("LICF", 0x1400 | 12);
  r.setValue("LIRP", 256);
  r.setValue("A1CF", 0x2B);
  r.setValue("A1DL", 0);
  r.setValue("A2CF", 0x0F);
  r.setValue("A2DL", 10);
  // Accelerometer: accident and shock detection (level 5), tilt, motion sensitivity 6.
  setHex(r, "ACLV", {43, 5});
  setHex(r, "ACTM", {3, 1});
  r.setValue("ACMO", 18);
  r.setValue("ACPL", 12);
  r.setValue("ACDL", 5);
  r.setValue("TSSH", 2);
  r.setValue("DSSH", 1);
  r.setValue("TSPL", 2);
  r.setValue("DSPL", 1);
  // Sources: ignition from the input, arming from the input; ACCF bits 0-2 kept.
  r.setValue("ACCF", 0x05);
  r.setValue("CNRM", 0x01);
  r.setValue("UZBR", 1);
  return r;
}

struct RoundTripCase {
  const char* name;
  char letter;
  uint16_t firmware;
  bool service;
  std::function<void(ConfigRecord&)> unit;    // what the unit of this case has besides the everyday image
  std::function<void(ConfigRecord&)> forced;  // the changes the write always makes to it
};

void none(ConfigRecord&) {}

// Stage-3 keys a unit below 'A' does not report (its request lists only BTGP and the analog keys).
void olderUnit(ConfigRecord& r) {
  for (const ConfigKeyDef& k : kConfigKeys) {
    if (k.stage == 3 && k.name != "BTGP" && k.name[0] != 'A')
      std::fill(r.field(k.name).begin(), r.field(k.name).end(), 0);
    if (k.stage == 3 && (k.name.substr(0, 2) == "AU" || k.name.substr(0, 2) == "AC"))
      std::fill(r.field(k.name).begin(), r.field(k.name).end(), 0);
  }
}

// Units without MobileEye and tachograph in their window keep neither bit.
void noCanCamera(ConfigRecord& r) {
  r.setValue("CNCF", r.value("CNCF") & ~0x0Cu);
  r.field("GAFR")[2] &= ~0x14;
  r.field("GTFR")[2] &= ~0x14;
}

// Units without an accelerometer report no accident, shock or tilt detection.
void noAccelerometer(ConfigRecord& r) {
  setHex(r, "ACLV", {0, 0});
  setHex(r, "ACTM", {0, 0});
  r.setValue("TSPL", 0);
  r.setValue("ACPL", 0);
  r.setValue("DSPL", 0);
}

// Outside service mode the shock-level box is hidden: the second bytes of ACLV and ACTM clear.
void shockCleared(ConfigRecord& r) {
  r.field("ACLV")[1] = 0;
  r.field("ACTM")[1] = 0;
}

const RoundTripCase kCases[] = {
    {"A service 3.55", 'A', 0x355, true, none, none},
    {"A 3.55", 'A', 0x355, false, none, shockCleared},
    {"A service 3.32", 'A', 0x332, true, none, none},
    {"A service 3.31", 'A', 0x331, true, [](ConfigRecord& r) { r.setValue("LIRP", 0); },
     // Without RPM conversion the counter's mask bit moves from 1.7 to 1.0.
     [](ConfigRecord& r) {
       for (const char* m : {"GAFR", "GTFR", "RCSM"}) r.field(m)[1] = static_cast<uint8_t>((r.field(m)[1] & 0x7F) | 1);
     }},
    {"H service 3.55 with tachograph", 'H', 0x355, true,
     [](ConfigRecord& r) {
       r.setValue("CNCF", (r.value("CNCF") & ~0x08u) | 0x04);
       r.field("GAFR")[2] = static_cast<uint8_t>((r.field("GAFR")[2] & ~0x04) | 0x10);
       r.field("GTFR")[2] = static_cast<uint8_t>((r.field("GTFR")[2] & ~0x04) | 0x10);
     },
     none},
    {"B service 3.55 (Zezedo CAN)", 'B', 0x355, true,
     [](ConfigRecord& r) {
       noCanCamera(r);
       r.setValue("CNCF", r.value("CNCF") & 0x41);
     },
     none},
    {"G service 3.32 (no RS485)", 'G', 0x332, true, none, none},
    {"C 3.55 (no accelerometer, no CAN)", 'C', 0x355, false,
     [](ConfigRecord& r) {
       noCanCamera(r);
       noAccelerometer(r);
     },
     // The accident/shock event mode is cleared.
     [](ConfigRecord& r) { r.setValue("TSSH", 0); }},
    {"J 3.31", 'J', 0x331, false,
     [](ConfigRecord& r) {
       noCanCamera(r);
       noAccelerometer(r);
       r.setValue("LIRP", 0);
     },
     // J shows no identification controls: "+wejscie IN1" (AUCF bit 2) is not kept.
     [](ConfigRecord& r) {
       r.setValue("TSSH", 0);
       r.setValue("AUCF", r.value("AUCF") & ~4u);
       for (const char* m : {"GAFR", "GTFR", "RCSM"}) r.field(m)[1] = static_cast<uint8_t>((r.field(m)[1] & 0x7F) | 1);
     }},
    {"S service 3.55", 'S', 0x355, true,
     [](ConfigRecord& r) {
       noCanCamera(r);
       r.setValue("BTGP", 0x0E);
     },
     none},
    {"T 3.32", 'T', 0x332, false, noCanCamera, shockCleared},
    {"0 older unit", '0', 0x210, false, olderUnit, none},
};

class ConfigRoundTrip : public ConfigFormTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ConfigRoundTrip, WritesBackWhatWasRead) {
  const RoundTripCase& c = GetParam();
  show(c.letter, c.firmware, c.service);
  ConfigRecord read = everydayImage();
  c.unit(read);
  // What the unit reports: keys it does not report are 0 in the image.
  if (c.firmware < 0x332) read.setValue("LIRP", 0);

  ASSERT_EQ(populate(read), 0);
  ConfigRecord current = read;
  const ConfigWriteItems w = write(current);
  ASSERT_EQ(w.errorCount, 0) << w.items;

  ConfigRecord unitImage = read;
  const std::vector<std::string> extra = applyItems(unitImage, w.items);
  ConfigRecord expected = read;
  c.forced(expected);
  for (const ConfigKeyDef& k : kConfigKeys) {
    const auto got = unitImage.field(k.name), want = expected.field(k.name);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin())) << c.name << ": " << k.name << " changed";
  }
  for (const std::string& key : extra) EXPECT_TRUE(key == "TSYE" || key == "DSYE") << key;
  // A second write of the same window gives the same items.
  ConfigRecord again = current;
  EXPECT_EQ(write(again).items, w.items) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Models, ConfigRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& caseInfo) {
                           std::string n;
                           for (char ch : std::string_view(caseInfo.param.name))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

}  // namespace
}  // namespace vistrel::testing
