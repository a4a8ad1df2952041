/*
 * Computes CRC-16/MODBUS one byte per step with a 256-entry table built at compile time, and
 * prints the running line checksum as text.
 */
#include "common/crc16.h"

#include <array>

#include "common/format.h"

namespace vistrel {
namespace {

// Entry i is the register after byte i has been shifted through eight rounds of the reflected
// polynomial.
constexpr std::array<uint16_t, 256> makeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    table[i] = crc;
  }
  return table;
}

constexpr auto kTable = makeTable();

}  // namespace

uint16_t crc16Modbus(std::span<const uint8_t> bytes, uint16_t crc) {
  // With no final XOR, passing an earlier result as crc continues the CRC over further bytes.
  for (uint8_t b : bytes) crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ b) & 0xFF]);
  return crc;
}

uint16_t crc16Modbus(std::string_view bytes, uint16_t crc) {
  return crc16Modbus(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), crc);
}

// The sum has 16 bits, so the first four digits are always 0000; for example, 0x4B37 prints as
// 00004B37.
std::string LineChecksum::text() const { return strPrintf("%08X", static_cast<unsigned>(sum_)); }

}  // namespace vistrel
