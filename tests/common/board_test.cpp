/*
 * Exercises the control board and the display helpers that write to it. The helpers use each
 * control's tag as state: 255 marks a fresh red highlight that FadeStep lowers towards black, and
 * a lamp's tag stores its mask. The board records which handles changed, notifies its listener
 * once until takeChanged empties that list, and dumps all controls as JSON. A board built from a
 * catalogue is strict: it holds exactly the listed controls with their start-up state and refuses
 * names outside the list or listed twice.
 */
#include "common/board.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vistrel {
namespace {

using namespace colours;

TEST(ShowValue, EqualTextIsANoOpAndAChangeHighlights) {
  Board b;
  const auto h = b.handle("Label12");
  // ShowValue returns true on a new text, turns the font red and sets the tag to 255.
  EXPECT_TRUE(ShowValue(b, h, "12.6V"));
  EXPECT_EQ(b.get(h).font, kRed);
  EXPECT_EQ(b.get(h).tag, 255);
  // One fade step of 8 leaves tag 247, and takeChanged empties the change list so hasChanges below
  // sees only the repeated ShowValue.
  FadeStep(b, std::span(&h, 1), 8);
  b.takeChanged();
  EXPECT_FALSE(ShowValue(b, h, "12.6V"));
  EXPECT_EQ(b.get(h).tag, 247);  // not re-highlighted
  EXPECT_FALSE(b.hasChanges());
  EXPECT_TRUE(ShowValue(b, h, "12.7V"));
  EXPECT_EQ(b.get(h).tag, 255);
}

TEST(SameText, EveryByteOfEveryLengthCounts) {
  // Short texts are compared word by word from both ends: a difference at any position of any
  // length, or a length that differs, must show, and equal texts must compare equal.
  for (size_t n = 0; n <= 40; ++n) {
    std::string shown;
    for (size_t i = 0; i < n; ++i) shown += static_cast<char>('A' + i % 26);
    SCOPED_TRACE(n);
    EXPECT_TRUE(SameText(shown, std::string(shown)));
    EXPECT_FALSE(SameText(shown, shown + "x"));
    if (n > 0) {
      // A text one shorter and shifted by one must also differ.
      EXPECT_FALSE(SameText(shown, std::string_view(shown).substr(1)));
    }
    for (size_t i = 0; i < n; ++i) {
      std::string other = shown;
      // XOR with 0x20 flips the case bit of a letter, so exactly one byte differs.
      other[i] = static_cast<char>(other[i] ^ 0x20);
      EXPECT_FALSE(SameText(shown, other)) << "byte " << i;
    }
  }
}

TEST(FadeStep, RedFadesToBlackInThirtyTwoSteps) {
  Board b;
  const Board::Handle h = b.handle("Label13");
  ShowValue(b, h, "4.1V");
  for (int step = 1; step <= 32; ++step) {
    FadeStep(b, std::span(&h, 1), 8);
    // The tag falls by 8 per step: 255, 247, …, 7 at step 31, and 255 - 256 clamps to 0 at step
    // 32. The font is always Colour::fromValue of the tag.
    const int64_t expected = 255 - 8 * step > 0 ? 255 - 8 * step : 0;
    EXPECT_EQ(b.get(h).tag, expected) << step;
    EXPECT_EQ(b.get(h).font, Colour::fromValue(static_cast<uint32_t>(expected)));
  }
  EXPECT_EQ(b.get(h).tag, 0);
  EXPECT_EQ(b.get(h).font, kBlack);
}

TEST(FadeStep, LargestAmountClearsAtOnceAndListedTwiceFadesTwice) {
  Board b;
  const Board::Handle a = b.handle("Label2"), c = b.handle("Label12");
  ShowValue(b, a, "x");
  ShowValue(b, c, "y");
  const Board::Handle twice[] = {a, c, a};
  FadeStep(b, twice, 8);
  // Handle a is listed twice, so it fades twice: 255 - 16 = 239.
  EXPECT_EQ(b.get(a).tag, 239);
  EXPECT_EQ(b.get(c).tag, 247);
  // The largest amount clamps to 0 instead of wrapping around.
  FadeStep(b, twice, std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(b.get(a).tag, 0);
  EXPECT_EQ(b.get(c).tag, 0);
  EXPECT_EQ(b.get(a).font, kBlack);
}

TEST(ShowLamp, ColoursByMask) {
  struct Case {
    uint32_t mask;
    Colour colour;
  } cases[] = {{0x0801, kLightBlue}, {0x0800, kBlue}, {0x0001, kWhite}, {0, kBlack}};
  for (const auto& c : cases) {
    Board b;
    const auto lamp = b.handle("Shape1"), cap = b.handle("Label2");
    // An old tag differing from every mask makes each case redraw the lamp.
    b.edit(lamp).tag = 0xFFFF;  // something else shown before
    ShowLamp(b, lamp, cap, c.mask);
    EXPECT_EQ(b.get(lamp).background, c.colour) << c.mask;
    EXPECT_EQ(b.get(lamp).tag, c.mask);
    EXPECT_EQ(b.get(cap).tag, 255);
    EXPECT_EQ(b.get(cap).font, kRed);
  }
}

TEST(ShowLamp, SameMaskDoesNothing) {
  Board b;
  const auto lamp = b.handle("Shape1"), cap = b.handle("Label2");
  ShowLamp(b, lamp, cap, 0x0801);
  // The caption's tag is reset, so any new highlight would show.
  b.edit(cap).tag = 0;
  b.takeChanged();
  // The lamp's tag already equals the mask, so neither the lamp nor the caption is touched.
  ShowLamp(b, lamp, cap, 0x0801);
  EXPECT_EQ(b.get(cap).tag, 0);
  EXPECT_FALSE(b.hasChanges());
}

TEST(ShowFlag, BackgroundAndFontByFirstCharacter) {
  struct Case {
    const char* text;
    int64_t tag;
    Colour font, background;
  } cases[] = {
      {" hamulec", 0, Colour::rgb(170, 170, 170), Colour::window()},
      {"+hamulec", 255, kRed, Colour::rgb(166, 166, 166)},
      {"hamulec", 255, kRed, Colour::window()},
  };
  for (const auto& c : cases) {
    Board b;
    EXPECT_TRUE(ShowFlag(b, "Label200", c.text));
    const Control& ctl = b.get("Label200");
    EXPECT_EQ(ctl.tag, c.tag) << c.text;
    EXPECT_EQ(ctl.font, c.font) << c.text;
    EXPECT_EQ(ctl.background, c.background) << c.text;
  }
  Board b;
  ShowFlag(b, "Label200", "+x");
  b.edit("Label200").background = kYellow;
  EXPECT_FALSE(ShowFlag(b, "Label200", "+x"));  // same text: untouched
  EXPECT_EQ(b.get("Label200").background, kYellow);
}

TEST(ShowSimple, NoHighlightAndColourOnlyWhenTagDiffers) {
  Board b;
  const auto h = b.handle("Simple_Gps");
  ShowSimple(b, h, "OK Fix", kGreen);
  EXPECT_EQ(b.get(h).font, kGreen);
  EXPECT_EQ(b.get(h).tag, static_cast<int64_t>(kGreen.value()));
  // ShowSimple stores the colour's value as the tag and sets the font only when the tag differs,
  // so this colour survives a new text in green.
  b.edit(h).font = kPurple;  // a colour set elsewhere stays while the tag matches
  ShowSimple(b, h, "OK Fix 2", kGreen);
  EXPECT_EQ(b.get(h).text, "OK Fix 2");
  EXPECT_EQ(b.get(h).font, kPurple);
  ShowSimple(b, h, "Brak", kRed);
  EXPECT_EQ(b.get(h).font, kRed);
  EXPECT_EQ(b.get(h).tag, 255);
}

TEST(Captions, GreyAndBlackOnlyFromTheOtherState) {
  Board b;
  const auto h = b.handle("Label210");
  // GreyCaption sets tag 1, and BlackCaption sets tag 0. Each acts only when the tag shows the
  // other state, whatever the font.
  GreyCaption(b, h);
  EXPECT_EQ(b.get(h).font, kGrey);
  EXPECT_EQ(b.get(h).tag, 1);
  b.edit(h).font = kRed;
  b.takeChanged();
  GreyCaption(b, h);  // already greyed by tag: nothing
  EXPECT_EQ(b.get(h).font, kRed);
  EXPECT_FALSE(b.hasChanges());
  BlackCaption(b, h);
  EXPECT_EQ(b.get(h).font, kBlack);
  EXPECT_EQ(b.get(h).tag, 0);
}

TEST(Board, ChangeNotificationOncePerBurst) {
  Board b;
  int notified = 0;
  b.setChangeListener([&] { ++notified; });
  const auto x = b.handle("A"), y = b.handle("B");
  b.setText(x, "1");
  b.setText(y, "2");
  b.setText(x, "3");
  // Three edits give one notification, because the listener fires only on the first change after
  // takeChanged.
  EXPECT_EQ(notified, 1);
  const auto changed = b.takeChanged();
  // Each handle appears once, in order of its first change, though x was set twice.
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0], x);
  b.setText(x, "3");  // unchanged value: no notification
  EXPECT_EQ(notified, 1);
  b.setText(x, "4");
  EXPECT_EQ(notified, 2);
}

TEST(Board, JsonDumpShape) {
  Board b;
  ShowValue(b, "Label135", "90km/h");
  b.edit("Panel10").visible = false;
  b.edit("Label2").text = "Zapłon \"1\"\n";
  b.edit("Shape1").background = Colour::window();
  const std::string json = b.toJson();
  // Every field of a control is written. Colours are hex, and an unset background is "default".
  EXPECT_NE(json.find("\"Label135\": {\"text\": \"90km/h\", \"hint\": \"\", \"font\": \"#FF0000\", "
                      "\"background\": \"default\", \"tag\": 255, \"visible\": true, \"enabled\": true, "
                      "\"bold\": false, \"checked\": false, \"position\": -1, \"value\": 0}"),
            std::string::npos)
      << json;
  // Quotes and newlines in text are escaped, and non-ASCII characters pass through unchanged.
  EXPECT_NE(json.find("\"Zapłon \\\"1\\\"\\n\""), std::string::npos);
  EXPECT_NE(json.find("\"Panel10\": {\"text\": \"\", \"hint\": \"\", \"font\": \"#000000\", "
                      "\"background\": \"default\", \"tag\": 0, \"visible\": false"),
            std::string::npos);
  EXPECT_NE(json.find("\"background\": \"window\""), std::string::npos);
}

}  // namespace
}  // namespace vistrel

namespace {
constexpr vistrel::ControlSpec kTinyControls[] = {
    {"Label1", vistrel::ControlKind::Label, "Napięcie:", "zasilanie"},
    {"SpinEdit1", vistrel::ControlKind::Spin, {}, {}, true, false, 3, 1, 255},
    {"Panel2", vistrel::ControlKind::Panel, {}, {}, false},
};
constexpr vistrel::Catalogue kTiny{"TinyForm", kTinyControls};
}  // namespace

TEST(StrictBoard, HoldsTheCatalogueWithItsStartUpState) {
  vistrel::Board board(kTiny);
  EXPECT_TRUE(board.strict());
  EXPECT_EQ(board.size(), 3u);
  EXPECT_EQ(board.get("Label1").text, "Napięcie:");
  EXPECT_EQ(board.get("Label1").hint, "zasilanie");
  const auto& spin = board.get("SpinEdit1");
  EXPECT_FALSE(spin.enabled);
  EXPECT_EQ(spin.tag, 3);
  EXPECT_EQ(spin.minimum, 1);
  EXPECT_EQ(spin.maximum, 255);
  EXPECT_EQ(spin.value, 1);
  EXPECT_FALSE(board.get("Panel2").visible);
}

#ifndef NDEBUG
// Runs only when NDEBUG is not defined. The unknown name throws UnknownControl with both the name
// and the catalogue's name, and adds no control.
TEST(StrictBoard, AMistypedNameFailsNamingTheControlAndTheWindow) {
  vistrel::Board board(kTiny);
  try {
    board.edit("Labe11").text = "x";
    FAIL() << "a name outside the catalogue was accepted";
  } catch (const vistrel::UnknownControl& e) {
    EXPECT_NE(std::string(e.what()).find("Labe11"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("TinyForm"), std::string::npos);
  }
  EXPECT_EQ(board.size(), 3u);
  EXPECT_EQ(board.find("Labe11"), vistrel::Board::kNone);
}
#endif

TEST(StrictBoard, ANameListedTwiceIsRefused) {
  static constexpr vistrel::ControlSpec twice[] = {{"Label1", vistrel::ControlKind::Label},
                                                   {"Label1", vistrel::ControlKind::Label}};
  // A duplicate name is refused when the board is built, with the same exception type as an
  // unknown name.
  EXPECT_THROW(vistrel::Board(vistrel::Catalogue{"Twice", twice}), vistrel::UnknownControl);
}
