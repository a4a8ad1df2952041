// CRC-16/MODBUS and the line checksum of the calibration file and the installation report: the
// CRC of every counted line (its line feed included) summed modulo 65536, shown as "%08X".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vistrel {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
// Check value: "123456789" gives 0x4B37.
uint16_t crc16Modbus(std::span<const uint8_t> bytes, uint16_t crc = 0xFFFF);
uint16_t crc16Modbus(std::string_view bytes, uint16_t crc = 0xFFFF);

// Running sum of line CRCs, modulo 65536.
class LineChecksum {
 public:
  void add(uint16_t crc) { sum_ = static_cast<uint16_t>(sum_ + crc); }
  uint16_t sum() const { return sum_; }
  // The sum as printed in the closing line: "%08X" of the zero-extended 16-bit value.
  std::string text() const;
  void reset() { sum_ = 0; }

 private:
  uint16_t sum_ = 0;
};

}  // namespace vistrel
