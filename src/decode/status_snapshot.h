// The decoded live values of the last status frame of the unit. One instance lives for the whole
// program run; every accepted status frame overwrites it. Event decoding copies the raw bytes of
// the event part (input lines, flags, voltages, analog inputs, modem/GPS status bytes, temperature,
// position block) for the frame's layout group; status decoding derives the values from them and
// from the status block; the accessory block decoders add their own values. Fields a frame does
// not carry keep their previous value unless noted otherwise.
#pragma once

#include <array>
#include <cstdint>

namespace vistrel {

// Event queue length when the frame does not carry it.
inline constexpr uint16_t kQueueLengthAbsent = 0xFFFF;
// A fuel probe reading that is not available.
inline constexpr int16_t kNoProbeReading = static_cast<int16_t>(0x8000);
// Age codes of the position block with a special meaning.
inline constexpr uint32_t kAgeNoPosition = 0xFFFF00;
inline constexpr uint32_t kAgeNoTime = 0xFFFF01;
// Firmware number from which the unit reports operator class, accessories and the GSM cell.
inline constexpr uint32_t kFirmware191 = 0x10901;

// The bytes of the event part as the unit sent them, gathered from their group's offsets.
struct RawEventPart {
  uint8_t inputLines = 0;
  uint8_t stateFlags = 0;
  uint8_t supply = 0;               // bits 7-3 volts, bits 2-0 upper fraction bits
  uint8_t battery = 0;              // bits 6-3 volts, bits 2-0 upper fraction bits
  std::array<uint8_t, 3> analog{};  // payload bytes 5, 6, 7
  std::array<uint8_t, 4> statusBytes{};
  int8_t temperature = 0;
  std::array<uint8_t, 16> position{};  // the position block
};

struct StatusSnapshot {
  RawEventPart raw;

  // Event part.
  char subkind = 0;
  uint8_t eventCode = 0;
  uint8_t InputLines = 0;   // bit 0 ignition, 1 arming, 2 int. sabotage, 3 ext. sabotage, 4-7 IN1-IN4
  uint8_t StateFlags = 0;   // bit 0 output (0 = active), 1 charging, 2 battery protection,
                            // 3 operator accepted, 4 ignition, 5 armed, 6 low power, 7 engine
  uint8_t alarmLevels = 0;  // per input line, the level at which it is in alarm
  uint8_t redirection = 0;  // extension byte 85; 0 without extension
  uint16_t inputMask = 0;   // InputLines | redirection << 8

  // Supply voltages: whole volts, tenths, and the supply code volts x 100 + tenths.
  int supplyVolts = 0;
  int supplyTenths = 0;
  int supplyCode = 0;
  int batteryVolts = 0;
  int batteryTenths = 0;

  // Analog inputs, 10-bit raw values in units of 1/32 V.
  uint16_t analog1 = 0;
  uint16_t analog2 = 0;

  int temperature = 0;  // unit temperature, whole degrees Celsius

  // Position.
  uint32_t fixTime = 0;       // UnitTimestamp; 0 no position, 1 position without time
  bool ageKnown = false;      // false for the two special age codes
  int32_t age = 0;            // seconds; negative when the fix lies after the record time
  int32_t latitude = 0;       // 10^-7 degree
  int32_t longitude = 0;      // 10^-7 degree
  uint8_t speed = 0;          // km/h
  uint16_t course = 0;        // 0-511 degrees as sent
  uint8_t fixSatellites = 0;  // 0-15
  uint8_t fixHdop = 0;        // 0-31
  int16_t altitude = 0;       // metres

  // GPS receiver and GSM modem now.
  uint8_t satellitesNow = 15;  // 0-13; 14 more than 13; 15 no data
  uint8_t hdopNow = 15;        // same coding
  uint8_t csq = 0;             // 0-31
  int signalPercent = 0;       // csq x 100 / 32, at most 100
  uint8_t gprsContext = 0;     // 0-3
  bool gprsAvailable = false;
  uint8_t modemState = 0;   // 0-15, names in modemStateName()
  bool registered = false;  // modem state above 5
  bool roaming = false;
  bool gpsPowered = false;
  bool gpsFix = false;
  uint8_t FixState = 0;       // 3 fix; 2 no fix; 1 no data; 0 receiver off
  uint8_t operatorClass = 0;  // 1 foreign, 2 on the list, 3 home, 0 unknown
  uint8_t canState = 0;       // 0 off; 1 no CAN data; 2 or 3 CAN data received
  bool usbPower = false;
  bool frFlag = false;
  bool chargingFailed = false;

  // Status block.
  uint32_t smsSent = 0;
  uint32_t AccessoryWord = 0;   // bits 7-0 CAN fps; 26-24 J1708; 27 no tachograph; 31-28 accessory
  uint8_t canBusIndex = 0;      // CAN receive details, byte 36
  uint16_t canDetailsMark = 0;  // bytes 37-38; 0x0123 when the bus index is valid
  uint32_t pdpActivations = 0;
  uint32_t recordTime = 0;  // UnitTimestamp of the record
  uint32_t secondsSinceReset = 0;
  uint32_t loggerIndex1 = 0;
  uint32_t loggerIndex2 = 0;
  uint32_t startTime = 0;  // UnitTimestamp; 0 unknown
  uint16_t resetCounter = 0;
  uint8_t cpuLoad = 0;  // 100 minus the CPU sleep share
  uint32_t alarmCounter = 0;
  uint32_t trackPointCounter = 0;
  uint32_t systemEventCounter = 0;
  uint32_t secondsToTest = 0;

  // Extension.
  bool extension = false;
  uint32_t gpsDistanceKm = 0;  // extension only
  uint8_t jamming = 0;         // extension only: bit 2 valid, bits 1-0 kind

  uint16_t eventQueueLength = kQueueLengthAbsent;

  // Block chain.
  bool canData = false;     // a CAN data block was present in this frame
  uint8_t SystemFlags = 0;  // SystemBlock flags AND 0xFC, for the closing decoder
  uint16_t pulseRate = 0;   // measured pulse rate of the counter block; 0 when absent
  std::array<int16_t, 2> probeReading{kNoProbeReading, kNoProbeReading};  // fuel probes 1 and 2
  uint16_t canVehicleCode = 0;  // CAN vehicle code byte of the closing decoder; 0 none
};

}  // namespace vistrel
