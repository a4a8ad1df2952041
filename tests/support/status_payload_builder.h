// Builds status frame payloads the way a unit lays them out, so that decoder tests read as
// "a unit that reports X" instead of walls of hex: the event part in its subkind's group layout,
// the status block, the extension and the accessory blocks. Also wraps a payload into a complete
// unit frame for tests that feed the receiver.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vistrel::test {

class StatusPayloadBuilder {
 public:
  // 84 bytes of an event of the given subkind: no position, modem off, GPS receiver off.
  explicit StatusPayloadBuilder(char subkind = ' ') : subkind_(subkind), p_(84, 0) {
    ageCode(0xFFFF00);
    statusByte(0, 0xFF);  // satellites and HDOP class: no data
  }

  char subkind() const { return subkind_; }
  bool groupA() const { return subkind_ == ' ' || subkind_ == '!'; }

  // --- Event part ---
  StatusPayloadBuilder& eventCode(uint8_t code) { return set(0, code); }
  StatusPayloadBuilder& parameter(uint8_t p) { return set(13, p); }
  StatusPayloadBuilder& inputLines(uint8_t v) { return set(1, v); }
  StatusPayloadBuilder& stateFlags(uint8_t v) { return set(2, v); }
  StatusPayloadBuilder& supplyByte(uint8_t v) { return set(3, v); }
  StatusPayloadBuilder& batteryByte(uint8_t v) { return set(4, v); }
  // 10-bit analog values.
  StatusPayloadBuilder& analog(uint16_t ain1, uint16_t ain2) {
    set(5, static_cast<uint8_t>(ain1 >> 2));
    set(6, static_cast<uint8_t>(ain2 >> 2));
    return set(7, static_cast<uint8_t>((ain1 & 3) << 6 | (ain2 & 3) << 4));
  }
  StatusPayloadBuilder& temperature(int8_t t) { return set(groupA() ? 26 : 12, static_cast<uint8_t>(t)); }
  StatusPayloadBuilder& statusByte(int i, uint8_t v) { return set((groupA() ? 22 : 8) + i, v); }
  uint8_t statusByteValue(int i) const { return p_[(groupA() ? 22 : 8) + i]; }
  StatusPayloadBuilder& satellitesNow(uint8_t sats, uint8_t hdopClass) {
    return statusByte(0, static_cast<uint8_t>(hdopClass << 4 | (sats & 0x0F)));
  }
  StatusPayloadBuilder& gsm(uint8_t csq, uint8_t context, bool gprs) {
    return statusByte(1, static_cast<uint8_t>((gprs ? 0x80 : 0) | (context & 3) << 5 | (csq & 0x1F)));
  }
  StatusPayloadBuilder& modem(uint8_t state, bool roaming = false, bool gpsPowered = false, bool gpsFix = false) {
    return statusByte(
        2, static_cast<uint8_t>((gpsFix ? 0x80 : 0) | (gpsPowered ? 0x40 : 0) | (roaming ? 0x10 : 0) | (state & 0x0F)));
  }
  StatusPayloadBuilder& gps(bool powered, bool fix) {
    const uint8_t b = static_cast<uint8_t>((statusByteValue(2) & 0x3F) | (powered ? 0x40 : 0) | (fix ? 0x80 : 0));
    return statusByte(2, b);
  }
  // Byte 3 of the status bytes: operator class, CAN state, fraction bits, USB, FR, charging failed.
  StatusPayloadBuilder& statusByte3(uint8_t v) { return statusByte(3, v); }

  // --- Position block ---
  size_t positionAt() const { return groupA() ? 8 : 14; }
  StatusPayloadBuilder& positionByte(int i, uint8_t v) { return set(positionAt() + i, v); }
  StatusPayloadBuilder& ageCode(uint32_t code) {
    positionByte(0, static_cast<uint8_t>(code));
    positionByte(1, static_cast<uint8_t>(code >> 8));
    return positionByte(2, static_cast<uint8_t>(code >> 16));
  }
  // Latitude and longitude in 10^-7 degree (their lowest byte is replaced by speed and flags).
  StatusPayloadBuilder& latitude(int32_t v) { return put32(positionAt() + 4, static_cast<uint32_t>(v)); }
  StatusPayloadBuilder& longitude(int32_t v) { return put32(positionAt() + 8, static_cast<uint32_t>(v)); }
  StatusPayloadBuilder& speed(uint8_t kmh) { return positionByte(4, kmh); }

  // --- Status block ---
  StatusPayloadBuilder& smsSent(uint32_t v) { return put32(28, v); }
  StatusPayloadBuilder& accessoryWord(uint32_t v) { return put32(32, v); }
  StatusPayloadBuilder& pdpActivations(uint32_t v) { return put32(40, v); }
  StatusPayloadBuilder& recordTime(uint32_t t) { return put32(44, t); }
  StatusPayloadBuilder& secondsSinceReset(uint32_t v) { return put32(48, v); }
  StatusPayloadBuilder& loggerIndexes(uint32_t a, uint32_t b) { return put32(52, a).put32(56, b); }
  StatusPayloadBuilder& startTime(uint32_t t) { return put32(60, t); }
  StatusPayloadBuilder& resetCounter(uint16_t v) {
    return set(64, static_cast<uint8_t>(v)).set(65, static_cast<uint8_t>(v >> 8));
  }
  StatusPayloadBuilder& cpuLoad(uint8_t v) { return set(66, v); }
  StatusPayloadBuilder& alarmLevels(uint8_t v) { return set(67, v); }
  StatusPayloadBuilder& alarmCounter(uint32_t v) { return put32(68, v); }
  StatusPayloadBuilder& trackPoints(uint32_t v) { return put32(72, v); }
  StatusPayloadBuilder& systemEvents(uint32_t v) { return put32(76, v); }
  StatusPayloadBuilder& secondsToTest(uint32_t v) { return put32(80, v); }

  // '$' frames: the server message text from offset 8, zero-terminated.
  StatusPayloadBuilder& serverMessage(std::string_view text) {
    for (size_t i = 0; i < text.size() && 8 + i < 44; ++i) p_[8 + i] = static_cast<uint8_t>(text[i]);
    if (8 + text.size() < 44) p_[8 + text.size()] = 0;
    return *this;
  }

  // --- Extension and blocks (appended in call order) ---
  StatusPayloadBuilder& extension(uint8_t redirection, uint32_t distanceKm, uint8_t jamming) {
    return append({'1', redirection, static_cast<uint8_t>(distanceKm), static_cast<uint8_t>(distanceKm >> 8),
                   static_cast<uint8_t>(distanceKm >> 16), jamming});
  }
  StatusPayloadBuilder& gsmCell(std::initializer_list<uint8_t> c0to6) {
    p_.push_back('O');
    p_.insert(p_.end(), c0to6);
    return *this;
  }
  StatusPayloadBuilder& transferStats(uint32_t session, uint32_t trace, uint32_t tries, uint16_t hours) {
    p_.push_back('S');
    for (uint32_t v : {session, trace, tries}) append32(v);
    return append({static_cast<uint8_t>(hours), static_cast<uint8_t>(hours >> 8)});
  }
  // The system block: flags, CPU supply and the 3D sensor bytes the flags announce.
  StatusPayloadBuilder& systemBlock(uint8_t flags, uint8_t cpu, std::initializer_list<uint8_t> sensor = {}) {
    p_.push_back(flags);
    p_.push_back(cpu);
    p_.insert(p_.end(), sensor);
    return *this;
  }
  StatusPayloadBuilder& append(std::initializer_list<uint8_t> bytes) {
    p_.insert(p_.end(), bytes);
    return *this;
  }
  StatusPayloadBuilder& append32(uint32_t v) {
    return append({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                   static_cast<uint8_t>(v >> 24)});
  }

  StatusPayloadBuilder& set(size_t offset, uint8_t v) {
    if (offset >= p_.size()) p_.resize(offset + 1, 0);
    p_[offset] = v;
    return *this;
  }
  StatusPayloadBuilder& put32(size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) set(offset + i, static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }

  const std::vector<uint8_t>& bytes() const { return p_; }
  std::vector<uint8_t> build() const { return p_; }

 private:
  char subkind_;
  std::vector<uint8_t> p_;
};

// A complete frame from the unit around a payload: start 0x05, marker, length code, kind,
// subkind, nonce, RequestId, payload, check byte (byte sum zero), end 0x03.
inline std::vector<uint8_t> unitFrame(char kind, char subkind, uint16_t requestId,
                                      const std::vector<uint8_t>& payload) {
  const size_t length = payload.size() + 14;
  const uint16_t code = static_cast<uint16_t>(~(static_cast<uint32_t>(length) << 4));
  std::vector<uint8_t> f = {0x05,
                            0xAF,
                            0x50,
                            0x29,
                            static_cast<uint8_t>(code),
                            static_cast<uint8_t>(code >> 8),
                            static_cast<uint8_t>(kind),
                            static_cast<uint8_t>(subkind),
                            0x34,
                            0x12,
                            static_cast<uint8_t>(requestId),
                            static_cast<uint8_t>(requestId >> 8)};
  f.insert(f.end(), payload.begin(), payload.end());
  uint8_t sum = 0;
  for (uint8_t b : f) sum = static_cast<uint8_t>(sum + b);
  f.push_back(static_cast<uint8_t>(0 - sum - 3));
  f.push_back(0x03);
  return f;
}

}  // namespace vistrel::test
