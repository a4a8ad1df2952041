// Identification texts, their derived values, the identity line, new-unit detection and the
// demonstration models.
#include "link/identification.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "link/demo_mode.h"
#include "link/device_identity.h"

namespace vistrel {
namespace {

// An identification text as a unit of model `letter` sends it, with the given firmware, serial
// number and model name; `tail` follows the hardware code.
std::string identText(std::string_view model = "RE-600", std::string_view firmware = "3.44",
                      std::string_view serial = "123456", char letter = 'A', std::string_view tail = ":4:029344:0") {
  // The first six fields, joined by colons, are model, firmware, phone, serial number, company and
  // a number.
  std::string t = std::string(model) + ":" + std::string(firmware) + ":+48601234567:" + std::string(serial) +
                  ":Firma Transportowa Kowalski:4470102050101000";
  // Padding to 57 characters puts the 17 digits at 57 to 73, so the model letter always sits at
  // index 74 and the tail starts at 75.
  t.resize(57, ' ');
  t += "44701020501010000";
  t += letter;
  t += tail;
  return t;
}

TEST(DeviceIdentity, FieldsAtTheirPositions) {
  DeviceIdentity id;
  // The hardware code read back is the 17 digits followed by the model letter.
  SetIdentityText(id, identText("QT-625", "3.55", "100042", 'Q'));
  EXPECT_EQ(id.modelName(), "QT-625");
  EXPECT_EQ(id.firmwareText(), "3.55");
  EXPECT_EQ(id.phoneNumber(), "+48601234567");
  EXPECT_EQ(id.serial(), "100042");
  EXPECT_EQ(id.modelLetter, 'Q');
  EXPECT_EQ(id.canType, '5');
  // Firmware "3.55" gives 0x355: each of its three digits becomes one hex digit.
  EXPECT_EQ(id.firmwareCode, 0x355);
  EXPECT_EQ(id.hardwareCode(), "44701020501010000Q");
}

TEST(DeviceIdentity, TextIsCutAt199CharactersAndAtAZeroByte) {
  DeviceIdentity id;
  const std::string long300 = identText() + std::string(300 - identText().size(), 'x');
  ASSERT_EQ(long300.size(), 300u);
  SetIdentityText(id, long300);
  // Only the first 199 characters of the 300 are stored.
  EXPECT_EQ(id.text, long300.substr(0, 199));

  // The view runs past the zero, but the stored text ends at it. With 11 characters there is no
  // index 74, so no model letter and no canType.
  SetIdentityText(id, std::string_view("RE-600:3.00\0garbage", 19));
  EXPECT_EQ(id.text, "RE-600:3.00");
  EXPECT_EQ(id.modelLetter, 0) << "a short text has no model letter";
  EXPECT_EQ(id.canType, 0);
}

TEST(DeviceIdentity, FirmwareCodeAndNumber) {
  struct Case {
    std::string_view firmware;
    uint16_t code;
    uint32_t number;
  };
  // firmwareCode is the first digit × 256 + the second × 16 + the third, so "3.31" gives 768 + 48
  // + 1 = 817. firmwareNumber puts the digits in separate bytes instead: 3 << 16 | 3 << 8 | 1 =
  // 0x30301.
  for (const Case& c : {Case{"3.31", 817, 0x30301}, Case{"8.17", 2071, 0x80107}, Case{"3.44", 836, 0x30404},
                        Case{"1.91", 0x191, 0x10901}, Case{"0.00", 0, 0}}) {
    DeviceIdentity id;
    SetIdentityText(id, identText("RE-600", c.firmware));
    EXPECT_EQ(id.firmwareCode, c.code) << c.firmware;
    EXPECT_EQ(id.firmwareNumber, c.number) << c.firmware;
  }
  // "RE-600:3" has only the first digit, so the code is 3 × 256 = 768.
  EXPECT_EQ(FirmwareCode("RE-600:3"), 3 * 256 + 0 * 16 + 0) << "missing digits count as 0";
}

TEST(DeviceIdentity, ExtensionCode) {
  struct Case {
    const char* what;
    char letter;
    std::string tail;
    int64_t previous;
    int64_t expected;
  };
  // After ":A" the next two characters are skipped and up to eight hex digits are read. So
  // ":A0000B5A6" skips "00" and reads "00B5A6", which is 0xB5A6. Letter B gives -1 whatever the
  // previous value. When no digit is readable, the previous value stays only if a colon sits ten
  // places after the colon of ":A".
  const std::vector<Case> cases = {
      {"':A' then 0000B5A6: the first two digits are skipped", 'A', ":4:029344:A0000B5A6:rest", -1, 0xB5A6},
      {"model B carries no extension code", 'B', ":4:029344:A0000B5A6:rest", 0x35, -1},
      {"every listed model letter reads it", 'R', ":4:029344:A00000035:", -1, 0x35},
      {"no ':A' at all", 'A', ":4:029344:0000B5A6:", 0x77, -1},
      {"eight hex digits are read at most", 'G', ":A00123456789:", -1, 0x12345678},
      {"nothing readable, a colon ten places on: the previous value stays", 'H', ":A00zzzzzz:", 0x1234, 0x1234},
      {"nothing readable, no colon there: -1", 'H', ":A00zzzzzzz", 0x1234, -1},
      {"the text ends right after ':A'", 'A', ":A", 0x99, -1},
  };
  for (const Case& c : cases) {
    DeviceIdentity id;
    // A previous value is preset so that cases which keep it can be told apart from cases which
    // set -1.
    id.extensionCode = c.previous;
    SetIdentityText(id, identText("RE-600", "3.00", "100000", c.letter, c.tail));
    EXPECT_EQ(id.extensionCode, c.expected) << c.what;
  }
  // A ":A" before position 74 does not count.
  std::string early = identText("RE-600", "3.00", "100000", 'A', ":4:029344:0");
  // Writes ":A0000B5A6:" over positions 40 to 50, before the model letter at 74, where it is not
  // read.
  early.replace(40, 11, ":A0000B5A6:");
  EXPECT_EQ(ExtensionCode(early, 'A', 5), -1);
}

TEST(DemoMode, EveryRowGivesItsCannedText) {
  struct Row {
    std::string_view port;
    char code;
    std::string_view model;
    std::string_view field;
    bool panel;
  };
  // Fourteen port names map to twelve codes: VO-660 and DA-606 share H, and QT-650 and VO-605
  // share F. Some ports, such as QT-625, carry a different model name in their canned text.
  const std::vector<Row> rows = {
      {"RE-600", 'A', "RE-600", "029344", true},  {"VO-610", 'B', "VO-610", "029344", true},
      {"VO-660", 'H', "DA-606", "027000", true},  {"DA-606", 'H', "DA-606", "027000", true},
      {"VE-300", 'C', "VE-300", "029344", false}, {"QT-650", 'F', "VO-605", "029344", true},
      {"VO-605", 'F', "VO-605", "029344", true},  {"ZE-607", 'I', "ZE-607", "027000", true},
      {"ZO-620", 'G', "ZO-620", "029344", true},  {"DU-626", 'P', "DU-626", "027000", true},
      {"RE-627", 'R', "RE-627", "027000", true},  {"QT-625", 'Q', "RE-622", "027000", true},
      {"DA-200", 'S', "DA-200", "027000", false}, {"VU-400", 'T', "VU-400", "027000", false},
  };
  EXPECT_EQ(DemoModels().size(), rows.size());
  std::set<char> codes;
  for (const Row& r : rows) {
    const DemoModel* m = FindDemoModel(r.port);
    ASSERT_NE(m, nullptr) << r.port;
    EXPECT_EQ(m->code, r.code) << r.port;
    EXPECT_EQ(m->statusPanelShown, r.panel) << r.port;
    codes.insert(m->code);
    const std::string text = DemoIdentityText(*m);
    // Each canned text is 150 characters, with the model name at the start, the code at 74 and a
    // six-character field at 78. Parsed back, it gives that code as model letter, firmware 0x300
    // and serial number 100000.
    ASSERT_EQ(text.size(), 150u) << r.port;
    EXPECT_EQ(text.substr(0, 6), r.model) << r.port;
    EXPECT_EQ(text[74], r.code) << r.port;
    EXPECT_EQ(text.substr(78, 6), r.field) << r.port;
    DeviceIdentity id;
    SetIdentityText(id, text);
    EXPECT_EQ(id.modelLetter, r.code);
    EXPECT_EQ(id.firmwareCode, 0x300);
    EXPECT_EQ(id.serial(), "100000");
  }
  EXPECT_EQ(codes.size(), 12u) << "twelve models";
  EXPECT_EQ(DemoIdentityText(*FindDemoModel("RE-600")),
            "RE-600:3.00:+48600000000:100000:DEMO MODE!! DEMO MODE!!!:44701020501010000A:4:029344:0000B5A6:"
            "123456789012345:O02m26001:S1234567890123456789F:K0367S@:");
  // Lookup needs the exact port name: a different case, a trailing space or a name not in the
  // table gives nullptr.
  for (std::string_view notDemo : {"re-600", "RE-600 ", "QT-100", "", "/dev/ttyUSB0"})
    EXPECT_EQ(FindDemoModel(notDemo), nullptr) << notDemo;
  EXPECT_EQ(DemoWarningText("QT-625"), "DEMO QT-625");
}

class IdentificationHandler : public ::testing::Test {
 protected:
  IdentificationHandler() : ident(board) {
    // Records the incoming serial number beside what Label110 still shows, then clears the
    // per-unit state. The identified hook records only the model letter.
    ident.addNewUnitHook([this](const DeviceIdentity& id) {
      // The hook runs before the new serial number is shown: per-unit state still belongs to
      // the unit on the label.
      events.push_back("new:" + std::string(id.serial()) + " shown:" + board.get("Label110").text);
      perUnitState = 0;
    });
    ident.addIdentifiedHook(
        [this](const DeviceIdentity& id) { events.push_back(std::string("adapt:") + id.modelLetter); });
  }
  Board board;
  Identification ident;
  std::vector<std::string> events;
  // Starts at 7 so that a reset to 0 by the new-unit hook can be seen.
  int perUnitState = 7;
};

TEST_F(IdentificationHandler, ShowsTheIdentityLine) {
  ident.HandleIdentification(identText("RE-600", "3.44", "123456", 'A'));
  EXPECT_EQ(board.get("Label120").text, "RE-600");
  EXPECT_EQ(board.get("Label122").text, "3.44");
  EXPECT_EQ(board.get("Label112").text, "+48601234567");
  EXPECT_EQ(board.get("Label110").text, "123456");
  // Label123 shows a space followed by the identification text from index 32 on.
  EXPECT_EQ(board.get("Label123").text, " " + identText().substr(32));
  EXPECT_EQ(board.get("Label4").text, "Sabotaz zew.");
  EXPECT_EQ(ident.identity().firmwareCode, 836);

  ident.HandleIdentification(identText("QT-625", "3.44", "123456", 'Q'));
  // Label4 depends on the model name. Going back to an RE- unit restores the other text, so the
  // label is rewritten on every identification.
  EXPECT_EQ(board.get("Label4").text, "Czujnik ruchu") << "the QT- family has a motion sensor there";
  ident.HandleIdentification(identText("RE-600", "3.44", "123456", 'A'));
  EXPECT_EQ(board.get("Label4").text, "Sabotaz zew.");
}

TEST_F(IdentificationHandler, SameSerialKeepsPerUnitStateANewOneResetsIt) {
  ident.HandleIdentification(identText("RE-600", "3.44", "123456"));
  // The first identification always counts as a new unit. Label110 is still empty when the hook
  // runs, and the identified hook follows it.
  EXPECT_EQ(events, (std::vector<std::string>{"new:123456 shown:", "adapt:A"}));
  events.clear();
  perUnitState = 7;

  // Only the firmware differs, so the serial number matches. Only the identified hook runs, and
  // the per-unit state stays at 7.
  ident.HandleIdentification(identText("RE-600", "3.45", "123456"));
  EXPECT_EQ(perUnitState, 7);
  EXPECT_EQ(events, (std::vector<std::string>{"adapt:A"}));
  events.clear();

  ident.HandleIdentification(identText("VO-610", "3.45", "654321", 'B'));
  EXPECT_EQ(perUnitState, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"new:654321 shown:123456", "adapt:B"}));
  EXPECT_EQ(board.get("Label110").text, "654321");
}

TEST_F(IdentificationHandler, ResetDisplayMakesTheNextIdentificationANewUnit) {
  ident.HandleIdentification(identText("RE-600", "3.44", "123456"));
  events.clear();
  ident.ResetIdentityDisplay();
  for (const char* name : {"Label120", "Label122", "Label112", "Label110", "Label123"})
    EXPECT_EQ(board.get(name).text, "????") << name;
  EXPECT_TRUE(ident.identity().known()) << "the identification itself is kept";
  ident.HandleIdentification(identText("RE-600", "3.44", "123456"));
  EXPECT_EQ(events.front(), "new:123456 shown:????");
}

TEST_F(IdentificationHandler, FramePayloadLosesItsLastCharacter) {
  std::string payload = identText("RE-600", "3.44", "123456");
  payload.push_back('\0');
  // The payload's last byte, here the appended zero, is dropped, so the stored text equals the
  // identification text.
  ident.HandleIdentificationPayload(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
  EXPECT_EQ(ident.identity().text, identText("RE-600", "3.44", "123456"));

  // An empty payload leaves no identification: known() turns false and Label110 is emptied.
  ident.HandleIdentificationPayload({});
  EXPECT_FALSE(ident.identity().known());
  EXPECT_EQ(board.get("Label110").text, "");
}

}  // namespace
}  // namespace vistrel
