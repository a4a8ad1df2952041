// What each model shows and which items its write carries.
#include <algorithm>

#include "config/config_controls.h"
#include "config_form_fixture.h"

namespace vistrel::testing {
namespace {

namespace cc = config_controls;

// Collects the keys in the order the write lists them, duplicates included, and drops the values;
// an item without '=' still gives its key.
std::vector<std::string> keysOf(const std::string& items) {
  std::vector<std::string> out;
  for (const Item& i : splitItems(items)) out.push_back(i.key);
  return out;
}

// Exact match on the whole key, so "TSW1" does not match "TSW10".
bool has(const std::vector<std::string>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Model S shows IN-1 with the UZBR and ignition sources but none of IN-2 to IN-4, the second
// analog input, the CAN panels or the vehicle list, and its write leaves out the keys of what is
// hidden.
TEST_F(ConfigFormTest, ModelSShowsItsFewInputsAndWritesOnlyThem) {
  show('S');
  for (const char* name :
       {cc::kIn1Panel, cc::kUzbrPanel, cc::kUzbrSource, cc::kIgnPanel, cc::kIgnSource, cc::kAnalog1Panel, cc::kOutOnIn1,
        cc::kAuthMode, cc::kAuthIn1, cc::kAccPanel, cc::kLevelButton, cc::kRs485Panel}) {
    EXPECT_TRUE(shown(name)) << name;
  }
  for (const char* name : {cc::kIn2Panel, cc::kIn3Panel, cc::kIn4Panel, cc::kAnalog2Panel, cc::kIbLed, cc::kLedInvert,
                           cc::kIbLedCaption, cc::kProbeType, cc::kExpanderBox, cc::kCanPanel, cc::kVehicle,
                           cc::kCan2Panel, cc::kCarDirectionPanel, cc::kEcoOnButton}) {
    EXPECT_FALSE(shown(name)) << name;
  }
  // The current image is all zeros, so the ignition event flags lack bit 0 and the write adds
  // DSZA=1 and DPZA=1 among its first items.
  ConfigRecord current;
  const ConfigWriteItems w = write(current);
  EXPECT_EQ(w.errorCount, 0);
  const auto keys = keysOf(w.items);
  for (const char* key :
       {"TSW2", "TSW3", "TSW4", "IIW2", "IFW3", "IDW4", "OAW2", "OPW3", "R4CF", "LICF", "CARI", "CNFF", "TSYE"}) {
    EXPECT_FALSE(has(keys, key)) << key;
  }
  for (const char* key : {"TSW1", "TSUZ", "AUCF", "CNRM", "GAFR", "A1CF", "A2CF", "BTGP"}) {
    EXPECT_TRUE(has(keys, key)) << key;
  }
  // Every selection at 0 and no event flags yet: the write begins in the fixed order.
  std::vector<std::string> first;
  for (const Item& i : splitItems(w.items)) {
    // Only the head of the write is compared, since the later items depend on the rest of the
    // board.
    if (first.size() == 10) break;
    first.push_back(i.key + "=" + i.value);
  }
  EXPECT_EQ(first, (std::vector<std::string>{"TSW1=0", "TSUZ=0", "DSZA=1", "DPZA=1", "IIW1=0", "IIUZ=0", "IFW1=0",
                                             "IFUZ=0", "IFZA=0", "IDW1=0"}));
}

// For each model letter, which segments the write carries once a CAN vehicle is chosen; an empty
// absent list checks presence only.
TEST_F(ConfigFormTest, SegmentsFollowTheModelLetter) {
  struct Case {
    char letter;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {'A', {"AUCF", "R4CF", "LICF", "CARI", "CNRM", "GAFR"}, {}},
      {'E', {"AUCF", "R4CF", "LICF", "CARI", "CNRM", "GAFR"}, {}},
      {'B', {"AUCF", "R4CF", "CNCF", "LICF", "CNRM", "GAFR"}, {"CARI", "CNFF"}},
      {'C', {"AUCF", "LICF", "CNRM", "GAFR"}, {"R4CF", "CARI", "CNCF"}},
      {'G', {"AUCF", "LICF", "CARI", "CNRM", "GAFR"}, {"R4CF"}},
      {'T', {"AUCF", "CNRM", "GAFR"}, {"R4CF", "LICF", "CARI"}},
      {'K', {"GAFR", "TSW4"}, {"AUCF", "R4CF", "LICF", "CARI", "CNRM"}},
      {'Z', {"GAFR"}, {"AUCF", "CNRM"}},
  };
  for (const Case& c : cases) {
    show(c.letter);
    // Unlike the fixture's choose, this sets the selection without calling ControlChanged, so no
    // window rule runs on it.
    SelectListText(b(), b().handle(cc::kVehicle), kVanto.name);
    ConfigRecord current;
    const auto keys = keysOf(write(current).items);
    for (const char* key : c.present) EXPECT_TRUE(has(keys, key)) << c.letter << " " << key;
    for (const char* key : c.absent) EXPECT_FALSE(has(keys, key)) << c.letter << " " << key;
    // BTGP closes the write for every letter in the table.
    EXPECT_EQ(keys.back(), "BTGP") << c.letter;
  }
}

// Letter '0' with firmware 0x210 writes neither GAFR nor AUCF, and its items end with the two
// analog inputs and BTGP.
TEST_F(ConfigFormTest, OlderUnitWritesInputsAnalogItemsAndOutputSettingsOnly) {
  show('0', 0x210);
  ConfigRecord current;
  // Bit 0 is already set in both ignition flag bytes, so the write has nothing to add there.
  current.setValue("DSZA", 1);
  current.setValue("DPZA", 1);
  const ConfigWriteItems w = write(current);
  const auto keys = keysOf(w.items);
  EXPECT_FALSE(has(keys, "GAFR"));
  EXPECT_FALSE(has(keys, "AUCF"));
  EXPECT_FALSE(has(keys, "DSZA"));  // bit 0 already set in both bytes
  // Guards the five-item tail slice below against a shorter write.
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
            (std::vector<std::string>{"A1CF", "A1DL", "A2CF", "A2DL", "BTGP"}));
  EXPECT_EQ(keys.front(), "TSW1");
}

// G keeps the vehicle list and MobileEye but hides the tachograph, probe type and expander; B
// shows the CAN panel with its Zezedo box instead of the vehicle and fuel controls.
TEST_F(ConfigFormTest, ModelGShowsNoRS485AndModelBTheZezedoVariant) {
  show('G');
  EXPECT_TRUE(shown(cc::kVehicle));
  EXPECT_TRUE(shown(cc::kFuelMax));
  EXPECT_TRUE(shown(cc::kMobileEye));
  EXPECT_FALSE(shown(cc::kTachograph));
  EXPECT_FALSE(shown(cc::kProbeType));
  EXPECT_FALSE(shown(cc::kExpanderBox));
  EXPECT_TRUE(shown(cc::kAuthMode));
  EXPECT_TRUE(shown(cc::kIbLed));

  show('B');
  EXPECT_TRUE(shown(cc::kCanPanel));
  EXPECT_TRUE(shown(cc::kZezedoCan));
  EXPECT_FALSE(shown(cc::kVehicle));
  EXPECT_FALSE(shown(cc::kFuelMax));
  EXPECT_FALSE(shown(cc::kFuelMaxCaption));
  EXPECT_FALSE(shown(cc::kFuelFilterCaption));
  EXPECT_TRUE(shown(cc::kProbeType));
  // Ticking runs the window's rule; the CNCF read as 0x40 is written as "1000001" (0x41), with bit
  // 0 added and bit 6 kept.
  tick(cc::kZezedoCan, true);
  ConfigRecord current;
  current.setValue("CNCF", 0x40);
  EXPECT_EQ(itemMap(write(current).items).at("CNCF"), "1000001");
  // The write updates the current image in place, so bit 1 of GTFR's first byte can be checked
  // here.
  EXPECT_EQ(current.field("GTFR")[0] & 2, 2);
}

// Model F shows the direction panel with its eco controls, while A hides them.
TEST_F(ConfigFormTest, EcoModelsShowTheDirectionControls) {
  show('F');
  for (const char* name : {cc::kCarDirectionPanel, cc::kEcoOnButton, cc::kEcoCaption, cc::kEcoState, cc::kAccPanel,
                           cc::kProbeType, cc::kVehicle}) {
    EXPECT_TRUE(shown(name)) << name;
  }
  show('A');
  EXPECT_FALSE(shown(cc::kCarDirectionPanel));
  EXPECT_FALSE(shown(cc::kEcoOnButton));
}

// A letter the window has no layout for leaves the panels as the previous show left them, which
// for S means IN-2 hidden.
TEST_F(ConfigFormTest, UnknownModelKeepsThePanelsOfTheLastShowing) {
  show('S');
  show('K');
  EXPECT_FALSE(shown(cc::kIn2Panel));
  EXPECT_TRUE(shown(cc::kIn1Panel));
  EXPECT_FALSE(shown(cc::kUzbrSource));
  EXPECT_FALSE(shown(cc::kIgnSource));
  EXPECT_FALSE(shown(cc::kAuthMode));
  EXPECT_FALSE(shown(cc::kAccPanel));
  // A fresh window shows every input panel to such a unit.
  form = std::make_unique<ConfigForm>(database);
  show('K');
  for (const char* name : {cc::kIn1Panel, cc::kIn2Panel, cc::kIn3Panel, cc::kIn4Panel, cc::kAnalog2Panel}) {
    EXPECT_TRUE(shown(name)) << name;
  }
}

// Bit 0 is added to the DS and DP flags of each active input, and only where it is missing.
TEST_F(ConfigFormTest, ActiveInputsGetTheirEventFlagsOnce) {
  show('A');
  ConfigRecord r;
  r.setValue("TSW1", 2);
  r.setValue("TSW3", 1);
  r.setValue("DSW3", 0x81);
  r.setValue("DPW3", 0x01);  // already set: no pair
  r.setValue("DSW1", 0x10);  // bit 0 missing
  r.setValue("DSUZ", 0);     // UZBR inactive: not considered
  // Zero means every read value found a place on the board.
  ASSERT_EQ(populate(r), 0);
  // The write compares against the image that was read, so only the missing bits turn into items.
  ConfigRecord current = r;
  const ConfigWriteItems w = write(current);
  const auto keys = keysOf(w.items);
  const auto items = itemMap(w.items);
  // DSW1 0x10 gains bit 0 and becomes 0x11, written as "10001"; DPW1 was 0, so it becomes "1".
  EXPECT_EQ(items.at("DSW1"), "10001");
  EXPECT_EQ(items.at("DPW1"), "1");
  EXPECT_EQ(items.at("DSZA"), "1");
  EXPECT_FALSE(has(keys, "DSW3"));
  EXPECT_FALSE(has(keys, "DSUZ"));
  // ZA first, then the inputs in their order.
  const auto at = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
  EXPECT_LT(at("TSUZ"), at("DSZA"));
  EXPECT_LT(at("DPZA"), at("DSW1"));
  EXPECT_LT(at("DPW1"), at("IIW1"));
  EXPECT_FALSE(has(keys, "TSZA"));
  EXPECT_FALSE(has(keys, "IIZA"));
}

}  // namespace
}  // namespace vistrel::testing
