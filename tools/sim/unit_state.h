// The live values of the simulated unit: a vehicle that drives a while, parks with the ignition
// off, and drives again. Position, speed, course, satellites, GSM signal, supply and battery,
// analog inputs, CAN values, probes, expanders, driver key and counters all change slowly and
// plausibly as time advances.
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace vistrel::sim {

struct UnitState {
  // Drive cycle: kDrivePhase seconds driving, then kParkPhase seconds parked.
  static constexpr double kDrivePhase = 90.0;
  static constexpr double kParkPhase = 20.0;

  double phaseTime = 0;
  double secondFraction = 0;  // time not yet counted in the whole-second counters
  bool ignition = true;
  bool armed = false;
  bool in1 = false;           // IN-1, toggled now and then (a door contact)
  bool outputActive = false;  // switched by "GPS:TREL1=ON/OFF"

  // GPS
  double latitude = 52.2297;  // degrees
  double longitude = 21.0122;
  double speed = 0;  // km/h
  double targetSpeed = 50;
  double course = 75;     // degrees 0-359
  double altitude = 112;  // metres
  int satellites = 9;
  int hdop = 9;       // 0-31
  int hdopClass = 1;  // 0-13
  bool fix = true;

  // GSM modem
  int csq = 21;
  int modemState = 8;  // GPRS
  int gprsContext = 1;
  int operatorClass = 3;  // home network

  // Power, in volts
  double supply = 14.1;
  double battery = 4.12;
  bool charging = false;

  // Analog inputs, raw 10-bit values in 1/32 V
  double ain1 = 396;
  double ain2 = 731;
  double temperature = 31;  // unit temperature, degrees Celsius

  // Counters and times
  uint32_t uptime = 3 * 3600 + 127;  // seconds since the unit's last reset
  uint16_t resetCount = 17;
  uint32_t smsSent = 42;
  uint32_t pdpActivations = 311;
  uint32_t loggerIndex1 = 120400;
  uint32_t loggerIndex2 = 120380;
  uint32_t alarmCounter = 3;
  uint32_t trackPoints = 8811;
  uint32_t systemEvents = 2290;
  uint32_t secondsToTest = 7200;
  uint8_t cpuLoad = 14;
  double gpsDistanceKm = 48211.4;
  uint32_t sessionBytes = 18200;
  uint32_t traceBytes = 1208331;
  uint32_t tcpAttempts = 12;
  uint16_t hoursOn = 5 * 24 + 7;

  // CAN
  double canDistanceKm = 128467.2;
  double totalFuelLitres = 10234.5;
  double engineHours = 2511.3;
  double fuelLevel = 180;  // 250 = full
  double rpm = 0;
  double fuelRate = 0;     // l/h
  double coolant = 84;     // degrees Celsius
  double accelerator = 0;  // 250 = 100 %
  uint8_t canFlags = 0;

  // RS-485 probes (raw levels) and expander temperatures (tenths of a degree)
  double probe1 = 2410;
  double probe2 = 1875;
  std::array<double, 3> expanderTemps{-182, 41, 223};
  double humidity = 61;  // percent

  // Driver key and counter
  std::array<uint8_t, 6> driverKey{0x4D, 0x3C, 0x2B, 0x1A, 0x00, 0x01};  // least significant byte first
  uint32_t pulseCounter = 1204455;
  std::array<int8_t, 3> ecoAxes{0, 0, 0};

  uint16_t mobileEyeWord = 0x0020;  // view OK, day

  // Advances the vehicle by dt seconds.
  void advance(double dt, std::mt19937& rng);
  bool engine() const { return ignition; }
};

}  // namespace vistrel::sim
