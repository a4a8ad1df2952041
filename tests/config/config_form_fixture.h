// A configuration window's rules over a small vehicle database, with shorthands to read the board
// and a reader of write items of our own (independent of the protocol's parser) that applies them
// to a configuration image the way a unit stores them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config_form.h"
#include "vehicles/vehicle_database.h"
#include "vehicles/vehicle_database_builder.h"

namespace vistrel::testing {

// Vehicles of the test database: the two role records, a vehicle with a two-line description,
// one whose code asks for the fuel counter reset, one without description.
inline const VehicleRecord kNoVehicle{" ---   brak -----", {0, 0, 0, 0}, "", 0};
inline const VehicleRecord kOtherVehicle{"--- nieznany----", {0xFF, 0x00, 0xFF, 0x00}, "", 0};
inline const VehicleRecord kVanto{"Kestrel Vanto 2.0", {0x2A, 0x00, 0x03, 0x00}, "Licznik z CAN|Poziom paliwa w %", 7};
inline const VehicleRecord kFuelReset{"Aurora Truck 12", {0x35, 0x00, 0x01, 0x00}, "Zuzycie paliwa z CAN", 6};
inline const VehicleRecord kPlain{"Boreal Van", {0x10, 0x00, 0x02, 0x00}, "", 5};

inline std::vector<uint8_t> testVehiclePayload() {
  VehicleDatabaseContents contents;
  contents.title = "test";
  contents.version = 7;
  contents.vehicles = {kNoVehicle, kOtherVehicle, kVanto, kFuelReset, kPlain};
  return buildVehiclePayload(contents);
}

// One item of a write command.
struct Item {
  std::string key;
  std::string value;
};

inline std::vector<Item> splitItems(std::string_view items) {
  std::vector<Item> out;
  while (!items.empty()) {
    const size_t comma = items.find(',');
    const std::string_view one = items.substr(0, comma);
    const size_t eq = one.find('=');
    out.push_back(
        {std::string(one.substr(0, eq)), eq == std::string_view::npos ? "" : std::string(one.substr(eq + 1))});
    if (comma == std::string_view::npos) break;
    items.remove_prefix(comma + 1);
  }
  return out;
}

inline std::map<std::string, std::string> itemMap(std::string_view items) {
  std::map<std::string, std::string> out;
  for (const Item& i : splitItems(items)) out[i.key] = i.value;
  return out;
}

// Applies items to an image the way the unit stores them; keys the image has no place for are
// returned (TSYE, DSYE). Fails the test on a value that breaks its key's syntax or a repeated key.
inline std::vector<std::string> applyItems(ConfigRecord& image, std::string_view items) {
  std::vector<std::string> unplaced, seen;
  for (const Item& item : splitItems(items)) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), item.key), 0) << "repeated " << item.key;
    seen.push_back(item.key);
    const ConfigKeyDef* def = findConfigKey(item.key);
    if (!def) {
      unplaced.push_back(item.key);
      continue;
    }
    const std::string& v = item.value;
    switch (def->syntax) {
      case KeySyntax::Dec8:
      case KeySyntax::Dec16: {
        EXPECT_FALSE(v.empty()) << item.key;
        EXPECT_EQ(v.find_first_not_of("0123456789"), std::string::npos) << item.key << "=" << v;
        const unsigned long n = std::stoul(v);
        EXPECT_LE(n, def->syntax == KeySyntax::Dec8 ? 255u : 65535u) << item.key;
        image.setValue(item.key, static_cast<uint32_t>(n));
        break;
      }
      case KeySyntax::Bin8: {
        EXPECT_TRUE(!v.empty() && v.size() <= 8) << item.key << "=" << v;
        EXPECT_TRUE(v == "0" || v[0] == '1') << "leading zero in " << item.key << "=" << v;
        EXPECT_EQ(v.find_first_not_of("01"), std::string::npos) << item.key << "=" << v;
        image.setValue(item.key, static_cast<uint32_t>(std::stoul(v, nullptr, 2)));
        break;
      }
      case KeySyntax::Hex: {
        EXPECT_EQ(v.size(), 2u * def->size + 2) << item.key << "=" << v;
        EXPECT_EQ(v.front(), '\'');
        EXPECT_EQ(v.back(), '\'');
        EXPECT_EQ(v.find_first_not_of("0123456789ABCDEF", 1), v.size() - 1) << item.key << "=" << v;
        auto field = image.field(item.key);
        for (size_t n = 0; n < def->size && 2 * n + 2 < v.size(); ++n) {
          field[n] = static_cast<uint8_t>(std::stoul(v.substr(1 + 2 * n, 2), nullptr, 16));
        }
        break;
      }
    }
  }
  return unplaced;
}

class ConfigFormTest : public ::testing::Test {
 protected:
  ConfigFormTest() {
    database.installList(testVehiclePayload());
    form = std::make_unique<ConfigForm>(database);
  }

  void show(char letter, uint16_t firmware = 0x355, bool service = false) {
    unit = ConfigUnit{letter, firmware, service};
    form->Show(unit);
  }
  // Populates the three groups; returns the values without a place.
  int populate(const ConfigRecord& r) {
    int errors = 0;
    for (int group = 1; group <= 3; ++group) errors += form->PopulateGroup(group, r, unit);
    return errors;
  }
  ConfigWriteItems write(ConfigRecord& current) { return form->AssembleWrite(current, unit); }
  // Shows, populates and writes back; returns the items.
  ConfigWriteItems roundTrip(const ConfigRecord& read, ConfigRecord* current = nullptr) {
    EXPECT_EQ(populate(read), 0);
    ConfigRecord work = read;
    ConfigWriteItems w = write(work);
    if (current) *current = work;
    return w;
  }

  Board& b() { return form->board(); }
  const Control& ctl(std::string_view name) { return b().get(name); }
  int pos(std::string_view name) { return ctl(name).position; }
  std::string text(std::string_view name) { return ctl(name).text; }
  bool ticked(std::string_view name) { return ctl(name).checked; }
  bool shown(std::string_view name) { return ctl(name).visible; }
  double num(std::string_view name) { return ctl(name).value; }
  // A user change: the new state goes on the board, then the window's rule runs.
  void choose(std::string_view name, int position) {
    SelectListPosition(b(), b().handle(name), position);
    form->ControlChanged(b().handle(name));
  }
  void tick(std::string_view name, bool on) {
    b().setChecked(b().handle(name), on);
    form->ControlChanged(b().handle(name));
  }
  void setNumber(std::string_view name, double v) {
    b().edit(name).value = v;
    form->ControlChanged(b().handle(name));
  }
  void type(std::string_view name, std::string_view t) {
    b().edit(name).text = std::string(t);
    b().edit(name).position = -1;
  }

  VehicleDatabase database;
  std::unique_ptr<ConfigForm> form;
  ConfigUnit unit{'A', 0x355, false};
};

}  // namespace vistrel::testing
