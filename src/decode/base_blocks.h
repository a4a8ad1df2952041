// The block decoders of the status frame's own blocks: the GSM cell block 'O' (location area, cell
// and operator code), the transfer statistics block 'S' (bytes of the GPRS session and trace, TCP
// connection attempts, days of operation) and the system block that every frame carries (CPU
// supply, 3D sensor angles, and the flags that announce the closing bytes of the chain).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

struct DecodeContext;

inline constexpr size_t kGsmCellBlockSize = 8;
inline constexpr size_t kTransferBlockSize = 15;

// 'O': 8 bytes, or 0 when absent. The texts are shown only for firmware 1.91 or later, which
// empties them otherwise.
size_t DecodeGsmCellBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// 'S': 15 bytes, or 0 when absent (the four texts are then emptied).
size_t DecodeTransferBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);
// The system block: 2, 4 or 6 bytes. A block cut short by the end of the payload counts as absent:
// its texts are emptied and no flags announce further bytes.
size_t SystemBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// Operator code text from three bytes of nibbles: 0-9 digits, 15 a blank, 10-14 '?'.
std::string operatorCodeText(uint8_t c4, uint8_t c5, uint8_t c6);

}  // namespace vistrel
