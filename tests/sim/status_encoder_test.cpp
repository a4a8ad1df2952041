// The simulator's status payloads, checked byte by byte against the unit's documented layout
// (not through the program's decoders, so that the two cannot share a mistake).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/unit_time.h"
#include "sim/status_encoder.h"

namespace vistrel::sim {
namespace {

uint32_t u16(const std::vector<uint8_t>& b, size_t o) { return b[o] | b[o + 1] << 8; }
uint32_t u24(const std::vector<uint8_t>& b, size_t o) {
  return b[o] | b[o + 1] << 8 | static_cast<uint32_t>(b[o + 2]) << 16;
}
uint32_t u32(const std::vector<uint8_t>& b, size_t o) { return u24(b, o) | static_cast<uint32_t>(b[o + 3]) << 24; }

UnitProfile profileWith(uint32_t accessories, char model = 'A') {
  UnitProfile p;
  p.model = model;
  p.accessories = accessories;
  return p;
}

UnitState drivingState() {
  UnitState s;
  s.ignition = true;
  s.armed = false;
  s.speed = 87;
  s.course = 300;    // course bit 8 set
  s.altitude = 112;  // 112 + 511 = 623 = 0x26F
  s.satellites = 9;  // satellites bit 3 set
  s.hdop = 7;
  s.latitude = 52.2297;
  s.longitude = 21.0122;
  s.supply = 13.75;   // 13 V and 12 sixteenths
  s.battery = 4.125;  // 4 V and 2 sixteenths
  s.ain1 = 397;
  s.ain2 = 730;
  s.temperature = -3;
  s.csq = 21;
  s.modemState = 8;
  s.outputActive = true;
  return s;
}

TEST(SimStatusEncoder, RouteRecordLaysOutGroupA) {
  const UnitProfile p = profileWith(0);
  const UnitState s = drivingState();
  const StatusInputs in{p, s, 500000000, 499990000, 0, 0, 0};
  const auto b = encodeStatusPayload(in, {'!', 0x72, 0, {}});

  EXPECT_EQ(b[0], 0x72);
  EXPECT_EQ(b[1], 0x01);         // ignition line high
  EXPECT_EQ(b[2] & 0x01, 0);     // output active
  EXPECT_EQ(b[2] & 0x90, 0x90);  // ignition on, engine running
  // Supply 13.75 V: 13 volts, fraction 12/16 (even: no CAN, so the low bit stays clear).
  EXPECT_EQ(b[3] >> 3, 13);
  EXPECT_EQ((b[3] & 7) << 1 | (b[25] >> 3 & 1), 12);
  EXPECT_EQ((b[4] >> 3) & 15, 4);
  EXPECT_EQ((b[4] & 7) << 1 | (b[25] >> 4 & 1), 2);
  EXPECT_EQ((b[5] << 2) | (b[7] >> 6), 397);
  EXPECT_EQ((b[6] << 2) | ((b[7] >> 4) & 3), 730);
  // Position block at 8.
  EXPECT_EQ(u24(b, 8), 0x000100u);  // age 0
  EXPECT_EQ(b[12], 87);             // speed
  EXPECT_EQ(static_cast<int32_t>(u32(b, 12) & 0xFFFFFF00u), std::lround(52.2297e7) & ~0xFF);
  EXPECT_EQ(static_cast<int32_t>(u32(b, 16) & 0xFFFFFF00u), std::lround(21.0122e7) & ~0xFF);
  EXPECT_EQ(b[16] >> 7, 1);      // course bit 8
  EXPECT_EQ(b[16] >> 6 & 1, 1);  // satellites bit 3
  EXPECT_EQ((b[16] & 0x3F) << 8 | b[11], 623);
  EXPECT_EQ(b[20] & 7, 1);      // satellites bits 2-0 (9 = 0b1001)
  EXPECT_EQ(b[20] >> 3, 7);     // HDOP
  EXPECT_EQ(b[21], 300 - 256);  // course bits 7-0
  // Status bytes at 22, temperature at 26.
  EXPECT_EQ(b[22] & 15, 9);
  EXPECT_EQ(b[23] & 31, 21);
  EXPECT_EQ(b[23] & 0x80, 0x80);  // GPRS available
  EXPECT_EQ(b[24] & 15, 8);       // modem in GPRS
  EXPECT_EQ(b[24] & 0xC0, 0xC0);  // GPS powered, fix
  EXPECT_EQ(b[25] & 0x0C, 0);     // CAN off
  EXPECT_EQ(static_cast<int8_t>(b[26]), -3);
  // Status block.
  EXPECT_EQ(u32(b, 44), 500000000u);
  EXPECT_EQ(u32(b, 48), s.uptime);
  EXPECT_EQ(u32(b, 60), 499990000u);
  EXPECT_EQ(u32(b, 32) >> 27 & 1, 1u);  // no tachograph state
  // Extension.
  EXPECT_EQ(b[84], '1');
  EXPECT_EQ(u24(b, 86), static_cast<uint32_t>(s.gpsDistanceKm));
  EXPECT_EQ(b[89], 0x04);
}

TEST(SimStatusEncoder, StatusMessageLaysOutGroupB) {
  const UnitProfile p = profileWith(kAccCan);
  const UnitState s = drivingState();
  const StatusInputs in{p, s, 1000, 0, 0, 0, 0};
  const auto b = encodeStatusPayload(in, {'#', 'M', '4', {}});
  EXPECT_EQ(b[0], 'M');
  EXPECT_EQ(b[13], '4');
  EXPECT_EQ(b[8] & 15, 9);  // status bytes at 8
  EXPECT_EQ(b[10] & 15, 8);
  EXPECT_EQ(b[11] & 0x0C, 0x08);              // CAN data received
  EXPECT_EQ(b[11] >> 3 & 1, 1);               // ...which is also the supply's low fraction bit
  EXPECT_EQ(static_cast<int8_t>(b[12]), -3);  // temperature at 12
  EXPECT_EQ(u24(b, 14), 0x000100u);           // position block at 14
  EXPECT_EQ(b[18], 87);
  EXPECT_EQ(b[27], 300 - 256);
  EXPECT_EQ(u16(b, 37), 0x0123u);  // CAN bus index valid
}

TEST(SimStatusEncoder, ServerMessageIsZeroTerminatedAtEight) {
  const UnitProfile p = profileWith(0);
  const UnitState s = drivingState();
  const auto b = encodeStatusPayload({p, s, 0, 0, 0, 0, 0}, {'$', '=', 0, "acceA"});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 8)), "acceA");
}

TEST(SimStatusEncoder, ServerValueOfAnalogInputCarriesTheMultiplier) {
  const UnitProfile p = profileWith(0);
  UnitState s = drivingState();
  s.ain1 = 100;
  // Poll flag 0x10 asks for AIN1's server value; A1CF multiplier bits 4-6 = 2 mean x 3.
  const auto b = encodeStatusPayload({p, s, 0, 0, 0x10, 0x20, 0}, {' ', 0, 0, {}});
  EXPECT_EQ((b[5] << 2) | (b[7] >> 6), 300);
}

// Walks the block chain by the documented block lengths; returns the letters met, or "" when a
// block does not fit.
std::string walkChain(const std::vector<uint8_t>& b, const UnitProfile& p) {
  std::string letters;
  size_t pos = 90;
  auto at = [&](size_t o) { return o < b.size() ? b[o] : 0; };
  if (at(pos) == 'C') letters += 'C', pos += 32;
  if (at(pos) == 'O') letters += 'O', pos += 8;
  if (at(pos) == 'S') letters += 'S', pos += 15;
  const uint8_t flags = at(pos);
  letters += '#';
  pos += 2 + ((flags & 1) ? 2 : 0) + ((flags & 3) == 3 ? 2 : 0);
  if (at(pos) == 'W') {
    letters += 'W';
    const uint8_t kb = at(pos + 2);
    pos += (kb & 1) ? 9 : 3 + 2 * (kb >> 4);
  }
  if (at(pos) == 'R') {
    const uint8_t f = at(pos + 1);
    letters += 'R';
    pos += 2 + 2 * ((f & 1) + (f >> 1 & 1));
  }
  if (at(pos) == 'P') letters += 'P', pos += at(pos + 1) + 2u;
  if (at(pos) == 'L') {
    const uint8_t f = at(pos + 1);
    letters += 'L';
    pos += 2 + ((f & 1) ? 4 : 0) + ((f & 2) ? 4 : 0) + ((f & 4) ? 4 : 0) + ((f & 8) ? 3 : 0) + ((f & 16) ? 2 : 0) +
           ((f & 64) ? 2 : 0);
  }
  if (flags & 4) {
    letters += 'V';
    if (at(pos) != p.vehicleCode[0] || at(pos + 1) != p.vehicleCode[2]) return "";
    pos += 2;
  }
  for (int bit = 3; bit <= 6; ++bit) pos += (flags >> bit) & 1;
  if (at(pos) == 'M') letters += 'M', pos += 3;
  return pos == b.size() ? letters : "";
}

TEST(SimStatusEncoder, BlockChainFollowsTheAccessories) {
  struct Case {
    uint32_t accessories;
    const char* chain;
  } cases[] = {
      {0, "OS#"},
      {kAccKey, "OS#W"},
      {kAccCan, "COS#V"},
      {kAccProbes | kAccExpanders, "OS#RP"},
      {kAccCounter, "OS#L"},
      {kAccEco, "OS#L"},
      {kAccCan | kAccMobileEye, "COS#VM"},
      {kAccCan | kAccJ1708 | kAccTacho | kAccMobileEye | kAccProbes | kAccExpanders | kAccKey | kAccCounter | kAccEco,
       "COS#WRPLVM"},
  };
  for (const auto& c : cases) {
    for (bool ignition : {true, false}) {  // the key block changes shape when parked
      const UnitProfile p = profileWith(c.accessories);
      UnitState s = drivingState();
      s.ignition = ignition;
      const auto b = encodeStatusPayload({p, s, 0, 0, 0, 0, 0}, {' ', 0, 0, {}});
      EXPECT_EQ(walkChain(b, p), c.chain) << "accessories " << c.accessories << " ignition " << ignition;
      EXPECT_LT(b.size(), 256u);  // the program judges the length modulo 256
    }
  }
}

TEST(SimStatusEncoder, AccessoryWordCarriesTheAccessoryStates) {
  UnitState s = drivingState();
  EXPECT_EQ(accessoryWord(profileWith(0), s), 1u << 27);
  const uint32_t tacho = accessoryWord(profileWith(kAccTacho | kAccMobileEye), s);
  EXPECT_EQ(tacho >> 27 & 1, 0u);  // the tachograph state is carried
  EXPECT_EQ(tacho >> 28, 0x3u);    // data, connected
  const uint32_t eye = accessoryWord(profileWith(kAccMobileEye), s);
  EXPECT_EQ(eye >> 27, 0x0Fu);  // no tachograph state, camera state 7
  EXPECT_EQ(accessoryWord(profileWith(kAccJ1708), s) >> 24 & 7, 6u);
}

TEST(SimStatusEncoder, TachographPayloadHasTheDocumentedFields) {
  const UnitState s = drivingState();
  const uint32_t t = civilToUnitTime({2016, 3, 5, 12, 30, 5});
  const auto b = encodeTachographPayload(s, t);
  ASSERT_EQ(b.size(), 180u);
  EXPECT_EQ(u32(b, 0), t);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 4)), std::string(kTachoRegistration));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 24)), std::string(kTachoVin));
  const std::vector<uint8_t> clock(b.begin() + 44, b.begin() + 50);
  EXPECT_EQ(clock, (std::vector<uint8_t>{0x14, 0x1E, 0x0C, 0x03, 0x10, 0x1F}));
  EXPECT_NE(b[52], 0);  // driver 1 card
  EXPECT_EQ(b[53], 3);  // driving
  EXPECT_NE(b[56], 0);  // valid
  EXPECT_NE(b[120], 0);
}

TEST(SimUnitProfile, IdentificationFieldsSitAtTheirPositions) {
  UnitProfile p;
  p.model = 'R';
  p.firmware = "3.31";
  p.serial = "654321";
  p.accessories = kAccCan;
  const std::string t = p.identificationText();
  EXPECT_EQ(t.substr(0, 6), "RE-627");
  EXPECT_EQ(t.substr(7, 4), "3.31");
  EXPECT_EQ(t.substr(12, 12), p.phone);
  EXPECT_EQ(t.substr(25, 6), "654321");
  for (size_t colon : {6u, 11u, 24u, 31u}) EXPECT_EQ(t[colon], ':') << colon;
  EXPECT_EQ(t[65], '5');
  EXPECT_EQ(t[74], 'R');
  EXPECT_EQ(t[85], '0');
  EXPECT_EQ(t.find(":A", 74), std::string::npos);  // no extension code
  EXPECT_EQ(p.firmwareCode(), 817);
  p.accessories = 0;
  EXPECT_EQ(p.identificationText()[65], '0');
}

}  // namespace
}  // namespace vistrel::sim
