// What the simulated unit is: model letter, firmware, serial number, the accessories wired to it
// and its identification text. Fixed for the simulator's run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vistrel::sim {

enum Accessory : uint32_t {
  kAccCan = 1u << 0,        // vehicle CAN interface ('C' block, CAN state, vehicle code)
  kAccJ1708 = 1u << 1,      // J1708 bus of trucks (state in the accessory word)
  kAccTacho = 1u << 2,      // digital tachograph (state in the accessory word, 'T','q' frames)
  kAccMobileEye = 1u << 3,  // MobileEye camera (state in the accessory word, 'M' block)
  kAccProbes = 1u << 4,     // two RS-485 fuel probes ('R' block)
  kAccExpanders = 1u << 5,  // RS-485 temperature/humidity expanders ('P' block)
  kAccKey = 1u << 6,        // driver key reader ('W' block)
  kAccCounter = 1u << 7,    // pulse counter on IN-2 ('L' block)
  kAccEco = 1u << 8,        // eco-driving accelerometer ('L' eco group, 3D sensor)
};

struct AccessoryName {
  std::string_view name;
  Accessory bit;
};
inline constexpr AccessoryName kAccessoryNames[] = {
    {"can", kAccCan},       {"j1708", kAccJ1708},         {"tacho", kAccTacho}, {"mobileye", kAccMobileEye},
    {"probes", kAccProbes}, {"expanders", kAccExpanders}, {"key", kAccKey},     {"counter", kAccCounter},
    {"eco", kAccEco},
};

struct UnitProfile {
  char model = 'A';
  std::string firmware = "3.55";  // "X.YZ"
  std::string serial = "100123";  // six digits
  std::string phone = "+48600123456";
  uint32_t accessories = 0;
  // The CAN vehicle code: the four code bytes of a vehicle database record, in record order.
  std::array<uint8_t, 4> vehicleCode{0x01, 0x00, 0xFF, 0x00};

  bool has(Accessory a) const { return (accessories & a) != 0; }
  // 256 x major + 16 x first minor digit + second minor digit (3.32 -> 0x332).
  uint16_t firmwareCode() const;
  // The six-character model name shown for the model letter (e.g. "RE-600" for 'A').
  std::string modelName() const;
  // The identification text the unit sends in its 'S','K' frame, fields at fixed positions.
  std::string identificationText() const;
};

// The accessories a unit of that model letter usually carries.
uint32_t defaultAccessories(char model);

// Parsers for the command line. Each returns an empty string on success, else the reason.
std::string parseModel(std::string_view text, UnitProfile& profile);
std::string parseFirmware(std::string_view text, UnitProfile& profile);
std::string parseSerial(std::string_view text, UnitProfile& profile);
// "can,key,vehicle=0100FF00" or "none": replaces the accessory set. vehicle=CODE (eight hex
// digits, the code bytes in record order) sets the vehicle code and implies can.
std::string parseAccessories(std::string_view text, UnitProfile& profile);

}  // namespace vistrel::sim
