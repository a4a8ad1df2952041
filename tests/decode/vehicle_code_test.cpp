// The CAN vehicle code: "  --" for code 0, the vehicle's name and description from the vehicle
// list (with the code and bus speed in service mode), "nieznany" for a code the list lacks (looked
// up again with every frame), and the texts without a code per interface type.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/vehicle_code.h"
#include "vehicles/vehicle_database_builder.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// Checks DecodeVehicleCode against the test vehicle list or the built-in one. decodeCode sets the
// snapshot's SystemFlags and runs the decoder on a code byte, a variant byte and one more byte;
// with the code flag set it consumes 2 bytes, without it 0. The decoder writes Label125's text,
// hint and tag, the Simple_CanCar text, the snapshot's canVehicleCode and the accessory state's
// lastVehicleCode. The tests check which of these change when a code repeats, changes, is unknown,
// is absent or is cut short by the payload end.
constexpr uint8_t kVehicleCodeFlag = 0x04;

// Each record has a name, a four-byte key, a description whose '|' parts become separate hint
// lines, and a number; the two Kestrel records share code 0x2A and differ only in the third key
// byte, which the variant matches.
VehicleDatabaseContents listWithKestrel() {
  VehicleDatabaseContents c;
  c.title = "Test";
  c.version = 12;
  c.vehicles = {
      {" ---   brak -----", {0, 0, 0, 0}, "", 0},
      {"--- nieznany----", {0xFF, 0, 0xFF, 0}, "", 0},
      {"Kestrel Vanto 2.0 TDI", {0x2A, 0x00, 0x03, 0x00}, "Licznik z CAN|Poziom paliwa", 7},
      {"Kestrel Vanto 1.6", {0x2A, 0x00, 0x04, 0x00}, "", 6},
      {"Orvik Tessa", {0x55, 0x00, 0x01, 0x00}, "", 5},
  };
  return c;
}

size_t decodeCode(AccessoryUnit& unit, uint8_t code, uint8_t variant, uint8_t flags = kVehicleCodeFlag) {
  unit.ctx.snapshot.SystemFlags = flags;
  return unit.run(DecodeVehicleCode, {code, variant, 'M'}, 4);
}

TEST(VehicleCode, TextsInBothViews) {
  struct Case {
    const char* scenario;
    uint8_t code;
    uint8_t variant;
    bool serviceMode;
    const char* text;
    const char* hint;
    const char* simple;
  };
  const Case cases[] = {
      {"code 0", 0, 0, false, "  --", "", ""},
      {"known code and variant", 0x2A, 0x03, false, "Kestrel Vanto 2.0 TDI",
       "Kestrel Vanto 2.0 TDI\r\nLicznik z CAN\r\nPoziom paliwa", "(Kestrel Vanto 2.0 TDI)"},
      {"the variant picks the record", 0x2A, 0x04, false, "Kestrel Vanto 1.6", "Kestrel Vanto 1.6\r\n",
       "(Kestrel Vanto 1.6)"},
      {"service mode adds code and bus speed", 0x2A, 0x03, true, "Kestrel Vanto 2.0 TDI",
       "Kestrel Vanto 2.0 TDI\r\nLicznik z CAN\r\nPoziom paliwa (2A000300) 500kbit", "(Kestrel Vanto 2.0 TDI)"},
      {"unknown code", 0x77, 0x01, false, "nieznany", "nieznany", "(nieznany)"},
      {"known code, unknown variant", 0x2A, 0x09, false, "nieznany", "nieznany", "(nieznany)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    ASSERT_TRUE(unit.vehicles.installList(buildVehiclePayload(listWithKestrel())));
    unit.ctx.ServiceMode = c.serviceMode;
    // The 'previous' hint shows that every case replaces it, with an empty hint for code 0.
    unit.board.setHint(unit.board.handle("Label125"), "previous");
    // Two bytes are consumed in every case, code 0 and unknown codes included, because the flag
    // marks the code as present.
    EXPECT_EQ(decodeCode(unit, c.code, c.variant), 2u);
    EXPECT_EQ(unit.text("Label125"), c.text);
    EXPECT_EQ(unit.hint("Label125"), c.hint);
    EXPECT_EQ(unit.text("Simple_CanCar"), c.simple);
    EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, c.code);
  }
}

TEST(VehicleCode, FoundCodeIsTaggedAndNotLookedUpAgain) {
  AccessoryUnit unit;
  ASSERT_TRUE(unit.vehicles.installList(buildVehiclePayload(listWithKestrel())));
  decodeCode(unit, 0x2A, 0x03);
  // The tag packs the found key: code 0x2A in the low byte and variant 0x03 in the third byte give
  // 0x0003002A.
  EXPECT_EQ(unit.control("Label125").tag, 0x0003002A);
  EXPECT_EQ(unit.acc.lastVehicleCode, 0x2A);
  // The same code and variant again: the texts stay as they are.
  unit.board.setText(unit.board.handle("Label125"), "kept");
  decodeCode(unit, 0x2A, 0x03);
  EXPECT_EQ(unit.text("Label125"), "kept");
  // Another variant of the same code is another vehicle.
  decodeCode(unit, 0x2A, 0x04);
  EXPECT_EQ(unit.text("Label125"), "Kestrel Vanto 1.6");
  EXPECT_EQ(unit.text("Simple_CanCar"), "(Kestrel Vanto 1.6)");
}

// Whatever comes between, no code or an unknown one, the same vehicle returning must be named and
// tagged again, so the decoder must drop the vehicle it found first.
TEST(VehicleCode, VehicleComingBackAfterNoCodeOrAnUnknownOneIsNamedAgain) {
  struct Case {
    const char* scenario;
    uint8_t code;
    uint8_t variant;
    const char* between;
  };
  const Case cases[] = {
      {"code 0 between", 0, 0, "  --"},
      {"unknown code between", 0x77, 0x01, "nieznany"},
      {"known code, unknown variant between", 0x2A, 0x09, "nieznany"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    ASSERT_TRUE(unit.vehicles.installList(buildVehiclePayload(listWithKestrel())));
    decodeCode(unit, 0x2A, 0x03);
    decodeCode(unit, c.code, c.variant);
    EXPECT_EQ(unit.text("Label125"), c.between);
    decodeCode(unit, 0x2A, 0x03);
    EXPECT_EQ(unit.text("Label125"), "Kestrel Vanto 2.0 TDI");
    EXPECT_EQ(unit.text("Simple_CanCar"), "(Kestrel Vanto 2.0 TDI)");
    EXPECT_EQ(unit.control("Label125").tag, 0x0003002A);
  }
}

// The unknown code leaves lastVehicleCode at 0, so the very next frame with 0x55 is looked up
// again and finds the name in the newly installed list.
TEST(VehicleCode, UnknownCodeIsLookedUpWithEveryFrame) {
  AccessoryUnit unit;  // the built-in list
  decodeCode(unit, 0x55, 0x01);
  EXPECT_EQ(unit.text("Label125"), "nieznany");
  EXPECT_EQ(unit.acc.lastVehicleCode, 0);
  ASSERT_TRUE(unit.vehicles.installList(buildVehiclePayload(listWithKestrel())));
  decodeCode(unit, 0x55, 0x01);
  EXPECT_EQ(unit.text("Label125"), "Orvik Tessa");
}

// The built-in list answers code 0x01 with variant 0xFF by a test record, shown bare in the label
// and bracketed in the simple view.
TEST(VehicleCode, BuiltInTestRecords) {
  AccessoryUnit unit;
  decodeCode(unit, 0x01, 0xFF);
  EXPECT_EQ(unit.text("Label125"), "[ Test   83]");
  EXPECT_EQ(unit.text("Simple_CanCar"), "([ Test   83])");
}

// With the code flag clear nothing is consumed and both stored codes go to 0; interface type '5'
// empties Label125, type '2' leaves its text.
TEST(VehicleCode, WithoutCodeTheTextsAreEmptiedExceptForModuleQuasar) {
  struct Case {
    char canType;
    const char* text;
  };
  for (const Case& c : {Case{'5', ""}, Case{'2', "     Program 1A"}}) {
    SCOPED_TRACE(c.canType);
    AccessoryUnit unit('H', c.canType);
    unit.board.setText(unit.board.handle("Label125"), "     Program 1A");
    unit.board.setText(unit.board.handle("Simple_CanCar"), "(x)");
    unit.acc.lastVehicleCode = 0x2A;
    unit.ctx.snapshot.canVehicleCode = 0x2A;
    EXPECT_EQ(decodeCode(unit, 0x2A, 0x03, 0), 0u);
    EXPECT_EQ(unit.text("Label125"), c.text);
    EXPECT_EQ(unit.acc.lastVehicleCode, 0);
    EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, 0);
  }
}

// One byte or none holds no whole code, so nothing is consumed even with the flag set.
TEST(VehicleCode, CodeCutShortByThePayloadEndIsAbsent) {
  AccessoryUnit unit;
  unit.ctx.snapshot.SystemFlags = kVehicleCodeFlag;
  EXPECT_EQ(unit.run(DecodeVehicleCode, {0x2A}, 2), 0u);
  EXPECT_EQ(unit.run(DecodeVehicleCode, {}, 2), 0u);
}

}  // namespace
}  // namespace vistrel
