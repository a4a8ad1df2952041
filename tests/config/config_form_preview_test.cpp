// Compare before writing: the changes a write would make, named by the window's captions.
#include "config/config_controls.h"
#include "config/config_preview.h"
#include "config_form_fixture.h"

namespace vistrel::testing {
namespace {

namespace cc = config_controls;

// Decimal, binary and quoted hex values are stored: "101" gives 5, and '0A80' fills XS01 with 0x0A
// and 0x80.
TEST(ApplyWriteItems, StoresEachSyntaxAndRefusesBrokenItems) {
  ConfigRecord r;
  EXPECT_TRUE(ApplyWriteItems(r, "TSW1=2,LICF=5132,DSZA=101,XS01='0A80',TSYE=2,DSYE=1"));
  EXPECT_EQ(r.value("TSW1"), 2u);
  EXPECT_EQ(r.value("LICF"), 5132u);
  EXPECT_EQ(r.value("DSZA"), 5u);
  EXPECT_EQ(r.field("XS01")[0], 0x0A);
  EXPECT_EQ(r.field("XS01")[1], 0x80);
  // Each string is applied to a fresh image, so a refusal comes from that string alone.
  for (const char* broken : {"TSW1=256", "TSW1", "TSW1=", "A1CF=2", "A1CF=111111111", "XS01='0G00'", "XS01='0A8'",
                             "XS01=0A80", "LICF=65536", "TOOLONG=1"}) {
    ConfigRecord image;
    EXPECT_FALSE(ApplyWriteItems(image, broken)) << broken;
  }
}

// keyCaption names a key by its control's caption, with the subject's prefix where one exists.
TEST(KeyCaption, NamesTheWindowsControls) {
  EXPECT_EQ(keyCaption("TSW1"), "IN-1: tryb");
  EXPECT_EQ(keyCaption("IDZA"), "ZAPŁON: Filtr 125ms x (POWROT)");
  EXPECT_EQ(keyCaption("OAUZ"), "UZBR: ALARM->");
  EXPECT_EQ(keyCaption("AULD"), "Sygnalizacja IB-LED");
  EXPECT_EQ(keyCaption("AUCF"), "Identyfikacja i autoryzacja");
  EXPECT_EQ(keyCaption("A2DL"), "ANALOG-2");
  EXPECT_EQ(keyCaption("ACLV"), "Akcelerometr 3D");
  EXPECT_EQ(keyCaption("CNFF"), "Pojemność baku [l]:");
}

TEST_F(ConfigFormTest, PreviewListsExactlyWhatTheUserChanged) {
  show('A', 0x355, true);
  ConfigRecord read;
  read.setValue("DSZA", 1);
  read.setValue("DPZA", 1);
  read.setValue("BTGP", 1);
  read.setValue("CNCF", 0x10);  // 32 s fuel averaging, no vehicle
  ASSERT_EQ(populate(read), 0);
  // A freshly populated window matches what was read, so nothing is pending.
  EXPECT_TRUE(PreviewWrite(*form, read, unit).changes.empty());

  // Two user changes give two value items plus the two flag items that IN-1's new mode brings, in
  // write order.
  choose(cc::kIn1Mode, 2);
  setNumber(cc::kIn3AlarmFilter, 6);
  const ConfigRecord before = read;
  const WritePreview p = PreviewWrite(*form, read, unit);
  EXPECT_EQ(p.errorCount, 0);
  // The formatted list becomes the failure message when the count differs.
  ASSERT_EQ(p.changes.size(), 4u) << formatPendingChanges(p.changes);
  EXPECT_EQ(p.changes[0].key, "TSW1");
  EXPECT_EQ(p.changes[0].caption, "IN-1: tryb");
  EXPECT_EQ(p.changes[0].before, "0");
  EXPECT_EQ(p.changes[0].after, "2");
  EXPECT_EQ(p.changes[1].key, "IFW3");
  // IN-1 is active now: its event flags get bit 0.
  EXPECT_EQ(p.changes[2].key, "DSW1");
  EXPECT_EQ(p.changes[3].key, "DPW1");
  // The preview works on its own copy and leaves the read image untouched.
  EXPECT_EQ(read, before);
  // Each change is formatted as "caption (key): before -> after" on its own line.
  EXPECT_EQ(formatPendingChanges({p.changes[0]}), "IN-1: tryb (TSW1): 0 -> 2\n");
}

TEST_F(ConfigFormTest, PreviewLeavesTheWindowAsItIs) {
  show('A');
  // type puts free text on the board and clears the position without running any rule.
  type(cc::kVehicle, "Nieznany pojazd");
  tick(cc::kExpanderBox, false);
  b().edit(cc::kExpander1Address).value = 3;
  ConfigRecord current;
  PreviewWrite(*form, current, unit);
  EXPECT_EQ(text(cc::kVehicle), "Nieznany pojazd");
  EXPECT_EQ(num(cc::kExpander1Address), 3);
  // A list without a selection: the write would stop.
  SelectListPosition(b(), b().handle(cc::kIn4AlarmOutput), -1);
  EXPECT_GT(PreviewWrite(*form, current, unit).errorCount, 0);
}

}  // namespace
}  // namespace vistrel::testing
