#include "sim/status_encoder.h"

#include <algorithm>
#include <cmath>

#include "common/unit_time.h"

namespace vistrel::sim {
namespace {

constexpr size_t kRecordSize = 84;

void put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
  b[off] = static_cast<uint8_t>(v);
  b[off + 1] = static_cast<uint8_t>(v >> 8);
}
void put24(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  for (size_t i = 0; i < 3; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
void add8(std::vector<uint8_t>& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
void add16(std::vector<uint8_t>& b, uint32_t v) {
  add8(b, v);
  add8(b, v >> 8);
}
void add32(std::vector<uint8_t>& b, uint32_t v) {
  add16(b, v);
  add16(b, v >> 16);
}

uint32_t clampU(double v, uint32_t max) {
  if (!(v > 0)) return 0;
  return v >= max ? max : static_cast<uint32_t>(std::lround(v));
}

// Volts as whole volts and sixteenths.
uint32_t sixteenths(double volts, uint32_t max) { return clampU(volts * 16, max); }

// The 14 interpreted bytes of a position block.
void putPosition(std::vector<uint8_t>& b, size_t off, const UnitState& s) {
  const uint32_t age = s.fix ? 256 : 0xFFFF00;  // a position taken this second, or none
  put24(b, off, age);
  const uint32_t alt = clampU(s.altitude + 511, 0x3FFF);
  const uint32_t speed = clampU(s.speed, 255);
  const uint32_t course = clampU(s.course, 359);
  const uint32_t sats = static_cast<uint32_t>(std::clamp(s.satellites, 0, 15));
  b[off + 3] = static_cast<uint8_t>(alt);
  // Latitude and longitude share their lowest byte with the speed and with the course/altitude
  // bits; the receiver takes that byte as 0 in the coordinate.
  const auto lat = static_cast<uint32_t>(static_cast<int32_t>(std::lround(s.latitude * 1e7)));
  const auto lon = static_cast<uint32_t>(static_cast<int32_t>(std::lround(s.longitude * 1e7)));
  const uint32_t b8 = ((course >> 8) & 1) << 7 | ((sats >> 3) & 1) << 6 | ((alt >> 8) & 0x3F);
  put32(b, off + 4, (lat & 0xFFFFFF00u) | speed);
  put32(b, off + 8, (lon & 0xFFFFFF00u) | b8);
  b[off + 12] = static_cast<uint8_t>((sats & 7) | (static_cast<uint32_t>(s.hdop) & 31) << 3);
  b[off + 13] = static_cast<uint8_t>(course);
}

void putStatusBytes(std::vector<uint8_t>& b, size_t off, const UnitProfile& p, const UnitState& s,
                    uint32_t batteryLowBit) {
  b[off] = static_cast<uint8_t>(std::min(s.satellites, 14) | (s.hdopClass & 15) << 4);
  b[off + 1] = static_cast<uint8_t>((s.csq & 31) | (s.gprsContext & 3) << 5 | (s.modemState == 8 ? 0x80 : 0));
  b[off + 2] = static_cast<uint8_t>((s.modemState & 15) | 0x40 | (s.fix ? 0x80 : 0));
  // Bit 3 is both "CAN data received" and the lowest fraction bit of the supply (kept in step
  // when the supply is encoded); bit 5: powered from the USB cable.
  b[off + 3] = static_cast<uint8_t>((s.operatorClass & 3) | (p.has(kAccCan) ? 0x08 : 0) | batteryLowBit << 4 | 0x20);
}

uint16_t analogValue(double raw, bool serverValue, uint8_t cf) {
  double v = raw;
  if (serverValue) v *= ((cf >> 4) & 7) + 1;  // the averaged value with its multiplier
  return static_cast<uint16_t>(clampU(v, 1023));
}

uint8_t tachoDriverByte(const UnitProfile& p, const UnitState& s, int driver) {
  if (!p.has(kAccTacho)) return 0x07;  // no tachograph: empty label
  if (driver == 1)
    return static_cast<uint8_t>(0x08 | (s.speed > 1 ? 3 : (s.ignition ? 2 : 0)) | (s.ignition ? 0x10 : 0));
  return 0x01;  // second driver: available, no card
}

void appendCanBlock(std::vector<uint8_t>& b, const UnitProfile& p, const UnitState& s) {
  const bool truck = p.has(kAccJ1708);
  add8(b, 'C');
  add8(b, 0);
  add8(b, clampU(s.speed, 254));
  add8(b, s.canFlags);
  add32(b, clampU(s.canDistanceKm * 200, 0xFFFFFFFE));
  add8(b, clampU(s.fuelLevel, 250));
  add8(b, clampU(s.accelerator, 250));
  add16(b, clampU(s.rpm * 8, 0xFFFE));
  add16(b, clampU(s.fuelRate * 20, 0xFFFE));
  add32(b, 0x40000000u | (clampU(s.totalFuelLitres * 512, 0x3FFFFFFF)));  // in 1/512 litre
  add32(b, clampU(s.engineHours * 20, 0xFFFFFFFE));
  add8(b, clampU(s.coolant + 40, 254));
  add8(b, tachoDriverByte(p, s, 1));
  add8(b, tachoDriverByte(p, s, 2));
  add16(b, truck ? 2 * 7150 : 0xFFFF);   // axle 1 in 0.5 kg
  add16(b, truck ? 11200 / 2 : 0xFFFF);  // axle 2 in 2 kg
  add16(b, truck ? 8400 / 2 : 0xFFFF);   // axle 3 in 2 kg
  add8(b, 0x21);                         // program of an external CAN module
}

void appendCellBlock(std::vector<uint8_t>& b, const UnitState& s) {
  const auto cell = static_cast<uint32_t>(0x3C40 + static_cast<uint32_t>(s.canDistanceKm) % 16);
  add8(b, 'O');
  add8(b, 0x1A);
  add8(b, 0x2B);
  add8(b, cell >> 8);
  add8(b, cell);
  add8(b, 0x26);  // operator 260 01
  add8(b, 0x00);
  add8(b, 0x1F);
}

void appendTransferBlock(std::vector<uint8_t>& b, const UnitState& s) {
  add8(b, 'S');
  add32(b, s.sessionBytes);
  add32(b, s.traceBytes);
  add32(b, s.tcpAttempts);
  add16(b, s.hoursOn);
}

// SystemFlags: bit 0 3D sensor angle, bit 1 its second value, bit 2 CAN vehicle code follows.
uint8_t systemFlags(const UnitProfile& p) {
  return static_cast<uint8_t>((p.has(kAccEco) ? 0x03 : 0) | (p.has(kAccCan) ? 0x04 : 0));
}

void appendSystemBlock(std::vector<uint8_t>& b, const UnitProfile& p) {
  const uint8_t flags = systemFlags(p);
  add8(b, flags);
  add8(b, 0x80 | 42);  // CPU supply 3.32 V
  if (flags & 0x01) {
    add8(b, 2);  // angle 2.2 degrees
    add8(b, 0x01);
    if (flags & 0x02) {
      add8(b, 1);  // second value 1.3 degrees
      add8(b, 0x03);
    }
  }
}

void appendKeyBlock(std::vector<uint8_t>& b, const UnitState& s) {
  add8(b, 'W');
  if (s.ignition) {
    add8(b, 3 << 6 | 1);  // authorized, key number 1
    add8(b, 0x01);        // key present, type 0
    for (uint8_t k : s.driverKey) add8(b, k);
  } else {
    add8(b, 0);     // no authorization; the reader reports its temperature sensor
    add8(b, 0x10);  // one temperature value
    add8(b, 0x00);
    add8(b, static_cast<uint8_t>(static_cast<int8_t>(std::lround(s.temperature) - 4)));
  }
}

void appendProbeBlock(std::vector<uint8_t>& b, const UnitState& s) {
  add8(b, 'R');
  add8(b, 0x03);  // both probes answer
  add16(b, clampU(s.probe1, 0x7FFF));
  add16(b, clampU(s.probe2, 0x7FFF));
}

// A temperature as the expanders send it: whole degrees in the high byte, the sensor number in
// bits 3-0 and a coarse fraction in bits 6-5 (shown as .0, .2, .5 or .7).
uint16_t expanderTemperature(double tenths, unsigned sensor) {
  const double t = tenths / 10;
  const int whole = static_cast<int>(t);
  const double frac = std::fabs(t - whole);
  const unsigned bits = frac < 0.125 ? 0 : frac < 0.375 ? 0x20 : frac < 0.625 ? 0x40 : 0x60;
  return static_cast<uint16_t>(static_cast<uint16_t>(whole * 256) | bits | (sensor & 0x0F));
}

void appendExpanderBlock(std::vector<uint8_t>& b, const UnitState& s) {
  std::vector<uint8_t> record;
  add8(record, 0x01);            // expander input 1 high, output off
  add8(record, 4);               // four sensor values, no key
  add8(record, 0x10 | (3 - 1));  // temperature group of three
  for (unsigned i = 0; i < 3; ++i) add16(record, expanderTemperature(s.expanderTemps[i], i));
  add8(record, 0x20 | (1 - 1));  // humidity group of one
  add16(record, expanderTemperature(s.expanderTemps[1], 0) & 0xFFF0u);
  add8(record, clampU(s.humidity * 2, 200));
  add8(b, 'P');
  add8(b, 1 + record.size());  // flags byte and the record
  add8(b, 0x04);               // expander 1 record present; expander 2 not configured
  b.insert(b.end(), record.begin(), record.end());
}

void appendCounterBlock(std::vector<uint8_t>& b, const UnitProfile& p, const UnitState& s) {
  const bool counter = p.has(kAccCounter);
  const bool eco = p.has(kAccEco);
  uint8_t flags = 0;
  if (counter) flags |= 0x01 | 0x40;
  if (eco) flags |= 0x04;
  add8(b, 'L');
  add8(b, flags);
  if (counter) add32(b, s.pulseCounter);
  if (eco) {
    add8(b, 7);  // calibrated, vertical axis reported
    for (int8_t a : s.ecoAxes) add8(b, static_cast<uint8_t>(a));
  }
  if (counter) add16(b, clampU(s.rpm, 0xFFFE));
}

}  // namespace

uint32_t accessoryWord(const UnitProfile& p, const UnitState& s) {
  uint32_t w = p.has(kAccCan) ? 38u + static_cast<uint32_t>(s.rpm) % 7 : 0;  // CAN frames per second
  if (p.has(kAccJ1708)) w |= (s.ignition ? 6u : 5u) << 24;
  if (p.has(kAccTacho)) {
    w |= (s.ignition ? 0x3u : 0x4u) << 28;  // connected while driving, asleep when parked
  } else {
    w |= 1u << 27;                              // no tachograph state carried
    if (p.has(kAccMobileEye)) w |= 0x7u << 28;  // camera connected
  }
  return w;
}

std::vector<uint8_t> encodeStatusPayload(const StatusInputs& in, const EventSpec& event) {
  const UnitProfile& p = in.profile;
  const UnitState& s = in.state;
  std::vector<uint8_t> b(kRecordSize, 0);
  const bool groupA = event.subkind == ' ' || event.subkind == '!';

  b[0] = event.code;
  b[1] = static_cast<uint8_t>((s.ignition ? 0x01 : 0) | (s.armed ? 0x02 : 0) | (s.in1 ? 0x10 : 0));
  b[2] = static_cast<uint8_t>((s.outputActive ? 0 : 0x01) | (s.charging ? 0x02 : 0) | 0x08 | (s.ignition ? 0x10 : 0) |
                              (s.armed ? 0x20 : 0) | (s.engine() ? 0x80 : 0));
  uint32_t supply = sixteenths(s.supply, 31 * 16 + 15);
  supply = p.has(kAccCan) ? (supply | 1) : (supply & ~1u);  // the low bit doubles as the CAN data bit
  b[3] = static_cast<uint8_t>((supply >> 4) << 3 | (supply & 15) >> 1);
  const uint32_t battery = sixteenths(s.battery, 15 * 16 + 15);
  b[4] = static_cast<uint8_t>((battery >> 4) << 3 | (battery & 15) >> 1);
  const uint16_t a1 = analogValue(s.ain1, in.pollFlags & 0x10, in.a1cf);
  const uint16_t a2 = analogValue(s.ain2, in.pollFlags & 0x20, in.a2cf);
  b[5] = static_cast<uint8_t>(a1 >> 2);
  b[6] = static_cast<uint8_t>(a2 >> 2);
  b[7] = static_cast<uint8_t>((a1 & 3) << 6 | (a2 & 3) << 4);
  const auto temperature = static_cast<uint8_t>(static_cast<int8_t>(std::lround(s.temperature)));
  if (groupA) {
    putPosition(b, 8, s);
    putStatusBytes(b, 22, p, s, battery & 1);
    b[26] = temperature;
  } else {
    putStatusBytes(b, 8, p, s, battery & 1);
    b[12] = temperature;
    b[13] = event.param;
    putPosition(b, 14, s);
  }

  put32(b, 28, s.smsSent);
  put32(b, 32, accessoryWord(p, s));
  if (p.has(kAccCan)) {
    b[36] = 2;             // CAN bus index
    put16(b, 37, 0x0123);  // the index is valid
  }
  put32(b, 40, s.pdpActivations);
  put32(b, 44, in.unitTime);
  put32(b, 48, s.uptime);
  put32(b, 52, s.loggerIndex1);
  put32(b, 56, s.loggerIndex2);
  put32(b, 60, in.startTime);
  put16(b, 64, s.resetCount);
  b[66] = s.cpuLoad;
  b[67] = 0x10;  // IN-1 is in alarm when high
  put32(b, 68, s.alarmCounter);
  put32(b, 72, s.trackPoints);
  put32(b, 76, s.systemEvents);
  put32(b, 80, s.secondsToTest);

  if (event.subkind == '$') {
    // The server link message, zero-terminated, in place of the status bytes and position.
    std::fill(b.begin() + 8, b.begin() + 28, 0);
    const size_t n = std::min<size_t>(event.message.size(), 19);
    std::copy_n(event.message.begin(), n, b.begin() + 8);
  }

  // Extension: GPS distance and jamming information.
  b.push_back('1');
  b.push_back(0);
  b.resize(b.size() + 3);
  put24(b, 86, clampU(s.gpsDistanceKm, 0xFFFFFF));
  b.push_back(0x04);  // jamming information valid, none detected

  if (p.has(kAccCan)) appendCanBlock(b, p, s);
  appendCellBlock(b, s);
  appendTransferBlock(b, s);
  appendSystemBlock(b, p);
  if (p.has(kAccKey)) appendKeyBlock(b, s);
  if (p.has(kAccProbes)) appendProbeBlock(b, s);
  if (p.has(kAccExpanders)) appendExpanderBlock(b, s);
  if (p.has(kAccCounter) || p.has(kAccEco)) appendCounterBlock(b, p, s);
  if (systemFlags(p) & 0x04) {
    add8(b, p.vehicleCode[0]);  // code byte
    add8(b, p.vehicleCode[2]);  // variant byte
  }
  if (p.has(kAccMobileEye)) {
    add8(b, 'M');
    add16(b, s.mobileEyeWord);
  }
  return b;
}

std::vector<uint8_t> encodeTachographPayload(const UnitState& s, uint32_t unitTime) {
  std::vector<uint8_t> b(180, 0);
  put32(b, 0, unitTime);
  std::copy(kTachoRegistration.begin(), kTachoRegistration.end(), b.begin() + 4);
  std::copy(kTachoVin.begin(), kTachoVin.end(), b.begin() + 24);
  const CivilTime t = unitTimeToCivil(unitTime);
  b[44] = static_cast<uint8_t>(t.second * 4);
  b[45] = static_cast<uint8_t>(t.minute);
  b[46] = static_cast<uint8_t>(t.hour);
  b[47] = static_cast<uint8_t>(t.month);
  b[48] = static_cast<uint8_t>((t.day - 1) * 4);
  b[49] = static_cast<uint8_t>(t.year - 1985);
  b[52] = 1;                                       // driver 1: card inserted
  b[53] = s.speed > 1 ? 3 : (s.ignition ? 2 : 0);  // driving, work or rest
  b[54] = 1;                                       // 15 minutes before 4.5 h
  b[56] = 1;                                       // block valid
  b[116] = 0;                                      // driver 2: no card
  b[117] = 1;                                      // availability
  b[120] = 1;
  return b;
}

}  // namespace vistrel::sim
