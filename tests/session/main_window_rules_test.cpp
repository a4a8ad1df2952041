// The main window's rules on its board: adaptation to the identified unit, view switching, the side
// memo, the width button and the output click.
#include "session/main_window_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "link/link_board.h"
#include "session/main_controls.h"

namespace vistrel {
namespace {

// An identification with the derived values set as the identification handler derives them.
DeviceIdentity unit(char model, uint16_t firmwareCode, char canType = '5', int64_t extension = -1,
                    char indexDigit = '0') {
  // Only position 85 of the 86-character text is filled; the index-warning test passes '8' and '7'
  // there to switch the warning on and off, and every other test leaves it at '0'.
  DeviceIdentity id;
  id.text = std::string(86, ' ');
  id.text[85] = indexDigit;
  id.modelLetter = model;
  id.firmwareCode = firmwareCode;
  id.canType = canType;
  // An extension of -1 is the default for tests where it plays no part; the J1708 test shows that
  // 0x35 and 0x10035 show the J1708 panel while 0xB5A6 hides it.
  id.extensionCode = extension;
  return id;
}

class MainWindowRulesTest : public ::testing::Test {
 protected:
  // The comma expression runs InstallMainControls on the board before the board itself is handed
  // to the rules, so the rules start from a populated board; this depends on board and link being
  // declared before rules, since members are built in declaration order.
  MainWindowRulesTest() : rules((InstallMainControls(board), board), &link) {}
  // Looks the name up on the link board first and falls back to the main board, so a test can ask
  // about a control from either catalogue by name alone.
  bool visible(const char* name) { return (link.contains(name) ? link : board).get(name).visible; }
  // Strict boards: a rule resolving a name outside the window's catalogues fails the test.
  Board board{mainCatalogue()};
  Board link{linkCatalogue()};
  MainWindowRules rules;
};

TEST_F(MainWindowRulesTest, ModelSHidesInputs2To4AndTheCounterAndModelAShowsThemAgain) {
  // The same list is checked again after model 'A', so adapting must undo what model 'S' hid
  // instead of only hiding more.
  const char* hiddenForS[] = {"Shape6",   "Shape7",        "Shape8",   "Label7",     "Label8",    "Label9",
                              "Label77",  "Label78",       "Label79",  "Simple_A1",  "Simple_A2", "Label102",
                              "Label104", "ShowAsTempIn2", "Label193", "Simple_Cnt", "SCapCnt",   "Shape2",
                              "Label73",  "Label3",        "We2Shape", "We3Shape",   "We4Shape",  "Simple_Sabot"};
  rules.AdaptToUnit(unit('S', 0x300));
  for (const char* name : hiddenForS) EXPECT_FALSE(visible(name)) << name;
  // Besides hiding controls, model 'S' marks Label208 and SCapSabot with tag 1 and greys Label209;
  // model 'A' puts back tag 0 and black.
  EXPECT_EQ(board.get("Label208").tag, 1);
  EXPECT_EQ(board.get("Label209").font, colours::kGrey);
  EXPECT_EQ(board.get("SCapSabot").tag, 1);
  EXPECT_TRUE(visible("Shape5"));

  rules.AdaptToUnit(unit('A', 0x300));
  for (const char* name : hiddenForS) EXPECT_TRUE(visible(name)) << name;
  EXPECT_EQ(board.get("Label208").tag, 0);
  EXPECT_EQ(board.get("Label209").font, colours::kBlack);
  EXPECT_EQ(board.get("SCapSabot").tag, 0);

  // Model 'T' loses only the sabotage input and the simple view's inputs 2-4.
  rules.AdaptToUnit(unit('T', 0x300));
  // We3Shape and Shape2 are on the 'S' list and are hidden for 'T' too, while Shape7 and Label193
  // from the same list stay visible.
  EXPECT_FALSE(visible("We3Shape"));
  EXPECT_FALSE(visible("Shape2"));
  EXPECT_TRUE(visible("Shape7"));
  EXPECT_TRUE(visible("Label193"));
}

TEST_F(MainWindowRulesTest, AccessoryPanelsFollowModelAndFirmware) {
  struct Case {
    char model;
    uint16_t firmware;
    bool mobileEye, tacho;
  };
  // Cases come in pairs around a firmware threshold: 'A' shows MobileEye from 0x345 but not at
  // 0x344, 'F' from 0x355 but not at 0x354; G and Q get MobileEye alone, H, I, P and R get both
  // panels, and B gets neither despite its high firmware code.
  const Case cases[] = {{'A', 0x344, false, false}, {'A', 0x345, true, false}, {'F', 0x354, false, false},
                        {'F', 0x355, true, false},  {'G', 0x100, true, false}, {'H', 0x100, true, true},
                        {'I', 0x100, true, true},   {'P', 0x100, true, true},  {'Q', 0x100, true, false},
                        {'R', 0x100, true, true},   {'B', 0x999, false, false}};
  // One rules object adapts to every case in turn, so each case also checks that panels shown for
  // the previous unit are hidden again.
  for (const Case& k : cases) {
    rules.AdaptToUnit(unit(k.model, k.firmware));
    EXPECT_EQ(visible("MobileEyePanel"), k.mobileEye) << k.model << std::hex << k.firmware;
    EXPECT_EQ(visible("MobileEyePanel2"), k.mobileEye) << k.model;
    EXPECT_EQ(visible("TachoPanel"), k.tacho) << k.model;
    EXPECT_EQ(visible("TachoPanel2"), k.tacho) << k.model;
  }
}

TEST_F(MainWindowRulesTest, J1708ControlsForExtension35OrTruckModels) {
  rules.AdaptToUnit(unit('A', 0x345, '5', 0x35));
  for (const char* name : {"J1708_Panel", "Simple_J1708", "J1708_Bevel", "J1708_Text"})
    EXPECT_TRUE(visible(name)) << name;
  // The LED and the simple-view text are set as if data had arrived, so the next adaptation can be
  // checked for resetting them to tag 0, white and "-".
  board.edit("J1708_Led").tag = 6;
  board.edit("J1708_Led").background = colours::kLime;
  board.edit("Simple_J1708").text = "J1708-Dane Ok";

  rules.AdaptToUnit(unit('A', 0x345, '5', 0xB5A6));
  EXPECT_FALSE(visible("J1708_Panel"));
  EXPECT_EQ(board.get("J1708_Led").tag, 0);
  EXPECT_EQ(board.get("J1708_Led").background, colours::kWhite);
  EXPECT_EQ(board.get("Simple_J1708").text, "-");

  rules.AdaptToUnit(unit('G', 0x100, '5', -1));
  EXPECT_TRUE(visible("J1708_Panel"));
  rules.AdaptToUnit(unit('A', 0x100, '5', 0x10035));
  EXPECT_TRUE(visible("J1708_Panel"));
}

TEST_F(MainWindowRulesTest, CanCaptionIsRenewedWhenTheInterfaceTypeChanges) {
  struct Case {
    char type;
    const char* caption;
  };
  // Types '1' and '0' both give the placeholder caption; only '2', '3' and '5' name an interface.
  for (const Case& k : {Case{'2', "CAN QUASAR:"}, Case{'3', "CAN FORMULA:"}, Case{'5', "CAN BUILT-IN:"},
                        Case{'1', "CAN: ---"}, Case{'0', "CAN: ---"}}) {
    rules.AdaptToUnit(unit('A', 0x300, k.type));
    EXPECT_EQ(board.get("Label36").text, k.caption);
  }
  // Same type again: the caption is left alone.
  board.edit("Label36").text = "changed";
  rules.AdaptToUnit(unit('A', 0x300, '0'));
  EXPECT_EQ(board.get("Label36").text, "changed");
}

TEST_F(MainWindowRulesTest, LoggerIndexWarningFromIndexDigit8) {
  // Digit '8' turns all three index captions red with white text and the warning hint; digit '7'
  // returns them to the window colour, black text and an empty hint.
  rules.AdaptToUnit(unit('A', 0x300, '5', -1, '8'));
  for (const char* name : {"CapIndex", "Label115", "Label116"}) {
    EXPECT_EQ(board.get(name).background, colours::kRed) << name;
    EXPECT_EQ(board.get(name).font, colours::kWhite) << name;
    EXPECT_EQ(board.get(name).hint, kIndexWarningHint) << name;
  }
  rules.AdaptToUnit(unit('A', 0x300, '5', -1, '7'));
  for (const char* name : {"CapIndex", "Label115", "Label116"}) {
    EXPECT_EQ(board.get(name).background, Colour::window()) << name;
    EXPECT_EQ(board.get(name).font, colours::kBlack) << name;
    EXPECT_EQ(board.get(name).hint, "") << name;
  }
}

TEST_F(MainWindowRulesTest, SideMemoTakesAnswersOnlyInTheSimpleView) {
  // Before the simple view is shown, showSideMemo returns false and leaves Memo3 hidden and empty.
  EXPECT_FALSE(rules.showSideMemo("DRV 1234"));
  EXPECT_FALSE(visible("Memo3"));
  EXPECT_EQ(board.get("Memo3").text, "");

  rules.showSimpleView();
  EXPECT_TRUE(rules.showSideMemo("DRV 1234"));
  EXPECT_TRUE(visible("Memo3"));
  EXPECT_EQ(board.get("Memo3").text, "\n\nDRV 1234");
  rules.showSideMemo("TOT 5");
  // The second answer is added after a line break and two blank lines, giving "\n\nDRV
  // 1234\n\n\nTOT 5".
  EXPECT_EQ(board.get("Memo3").text, "\n\nDRV 1234\n\n\nTOT 5");

  rules.clearSideMemo();
  EXPECT_FALSE(visible("Memo3"));
  EXPECT_EQ(board.get("Memo3").text, "");
}

TEST_F(MainWindowRulesTest, ViewSwitchingHidesAndRestoresTheServiceControls) {
  rules.applyServiceMode(false);
  EXPECT_TRUE(visible("DbButton"));
  EXPECT_TRUE(visible("Button4"));
  rules.showSimpleView();
  EXPECT_TRUE(visible("Panel13"));
  EXPECT_TRUE(visible("EventsView"));
  for (std::string_view name : kServiceControls) EXPECT_FALSE(board.get(name).visible) << name;
  // DirectoryEdit1 and CheckBox1 are link-board controls, found through the visible helper.
  EXPECT_FALSE(visible("DirectoryEdit1"));
  EXPECT_FALSE(visible("CheckBox1"));

  // The argument decides whether the service controls return: true brings back every one of
  // kServiceControls and CmButton but not ComboCmdButton, while the plain rules below pass false
  // and keep them hidden.
  rules.showDetailedView(true);
  EXPECT_FALSE(visible("Panel13"));
  EXPECT_FALSE(visible("EventsView"));
  for (std::string_view name : kServiceControls) EXPECT_TRUE(board.get(name).visible) << name;
  EXPECT_TRUE(visible("CmButton"));
  EXPECT_FALSE(visible("ComboCmdButton"));
  EXPECT_TRUE(visible("DirectoryEdit1"));

  // Outside service mode the service controls stay hidden.
  Board plain{mainCatalogue()};
  Board plainLink{linkCatalogue()};
  InstallMainControls(plain);
  MainWindowRules plainRules(plain, &plainLink);
  plainRules.showSimpleView();
  plainRules.showDetailedView(false);
  for (std::string_view name : kServiceControls) EXPECT_FALSE(plain.get(name).visible) << name;
  EXPECT_FALSE(plain.get("CmButton").visible);
}

TEST_F(MainWindowRulesTest, WidthButtonAndOutputClick) {
  // The argument is the current window width: 1200 gives the narrow width and ">>", 740 the wide
  // width and "<<"; 900 and 901 show that widths up to 900 widen and wider ones narrow.
  EXPECT_EQ(rules.widthButtonClicked(1200), kNarrowWidth);
  EXPECT_EQ(board.get("SpeedButton1").text, ">>");
  EXPECT_EQ(rules.widthButtonClicked(740), kWideWidth);
  EXPECT_EQ(board.get("SpeedButton1").text, "<<");
  EXPECT_EQ(rules.widthButtonClicked(900), kWideWidth);
  EXPECT_EQ(rules.widthButtonClicked(901), kNarrowWidth);

  EXPECT_EQ(MainWindowRules::windowSizeLine(735, 1200), "Height=735 Width=1200");

  // Shape9's background picks the command: black sends OFF, while white and any other colour, here
  // blue, send ON.
  board.edit("Shape9").background = colours::kBlack;
  EXPECT_EQ(rules.outputCommand(), "GPS:TREL1=OFF");
  board.edit("Shape9").background = colours::kWhite;
  EXPECT_EQ(rules.outputCommand(), "GPS:TREL1=ON");
  board.edit("Shape9").background = colours::kBlue;
  EXPECT_EQ(rules.outputCommand(), "GPS:TREL1=ON");

  // The simple view's output control goes by its tag instead: 0 gives no command, 1 OFF and 2 ON.
  EXPECT_EQ(rules.simpleOutputCommand(), "");
  board.edit("Simple_Output").tag = 1;
  EXPECT_EQ(rules.simpleOutputCommand(), "GPS:TREL1=OFF");
  board.edit("Simple_Output").tag = 2;
  EXPECT_EQ(rules.simpleOutputCommand(), "GPS:TREL1=ON");
}

}  // namespace
}  // namespace vistrel
