/*
 * Decodes the status frame's GSM cell, transfer statistics and system blocks into texts for the
 * detailed view, and for the system block also the configuration window. Each decoder reads from
 * pos through a ByteReader and returns the bytes it consumed, or 0 when the block is absent. The
 * cell and system decoders keep their last texts in thread_local storage keyed by the raw bytes,
 * so a repeated block skips formatting. SystemBlock stores its flags in the snapshot, where later
 * chain decoders read which closing bytes follow.
 */
#include "decode/base_blocks.h"

#include "common/byte_reader.h"
#include "decode/decode_context.h"
#include "decode/detailed_view.h"
#include "decode/formatters.h"

namespace vistrel {
namespace {

char nibbleChar(uint8_t nibble) {
  if (nibble <= 9) return static_cast<char>('0' + nibble);
  return nibble == 15 ? ' ' : '?';
}

constexpr Colour kAngleLevel = colours::kGreen;
constexpr Colour kAngleTilted = colours::kRed;

}  // namespace

// Example: bytes 0x26, 0x01, 0xFF give "2601" followed by two blanks.
std::string operatorCodeText(uint8_t c4, uint8_t c5, uint8_t c6) {
  std::string out;
  for (uint8_t c : {c4, c5, c6}) {
    out.push_back(nibbleChar(c >> 4));
    out.push_back(nibbleChar(c & 0x0F));
  }
  return out;
}

size_t DecodeGsmCellBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  ByteReader r(p, pos);
  if (!r.has(kGsmCellBlockSize) || r.u8() != 'O') return 0;
  // Older firmware still consumes the block's 8 bytes but shows nothing from it.
  if (ctx.firmwareNumber() < kFirmware191) return kGsmCellBlockSize;
  if (!ctx.snapshot.registered) {
    ctx.view.showCell("", "");
    return kGsmCellBlockSize;
  }
  uint8_t c[7];
  for (uint8_t& b : c) b = r.u8();
  // The cell changes seldom: its texts are formatted only when its bytes differ from the last.
  thread_local ShortText lacCid, operatorCode;
  // The constant 1 in the low byte keeps every key nonzero, so the first block never matches the
  // initial 0; the seven bytes fill bits 8-63.
  thread_local uint64_t lastKey = 0;  // 1 in the low byte, then the bytes; 0: none yet
  uint64_t key = 1;
  for (int i = 0; i < 7; ++i) key |= static_cast<uint64_t>(c[i]) << (8 * (i + 1));
  if (key != lastKey) {
    // Example: bytes 0x12, 0x34, 0x00, 0x0A give "1234,000A".
    lacCid = textf("%02X%02X,%02X%02X", c[0], c[1], c[2], c[3]);
    operatorCode = ShortText();
    operatorCode.append(operatorCodeText(c[4], c[5], c[6]));
    lastKey = key;
  }
  ctx.view.showCell(lacCid, operatorCode);
  return kGsmCellBlockSize;
}

size_t DecodeTransferBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  ByteReader r(p, pos);
  if (!r.has(kTransferBlockSize) || r.u8() != 'S') {
    ctx.view.showTransfer("", "", "", "");
    return 0;
  }
  const uint32_t session = r.u32le();
  const uint32_t trace = r.u32le();
  const uint32_t tries = r.u32le();
  const uint16_t hours = r.u16le();
  ctx.view.showTransferCounts(session, trace, tries, hours);
  return kTransferBlockSize;
}

namespace {

// The texts of a system block: the CPU supply, the 3D sensor line and its angle part.
struct SystemTexts {
  ShortText supply, sensor, anglePart;
};

SystemTexts formatSystemTexts(std::span<const uint8_t> block) {
  ByteReader r(block, 0);
  const uint8_t flags = r.u8();
  const uint8_t cpu = r.u8();
  SystemTexts t;
  // Bit 7 picks the whole volts, the low seven bits are 128ths: cpu 0xC0 gives "3.50V".
  t.supply = textf("%c.%02dV", (cpu & 0x80) ? '3' : '2', (cpu & 0x7F) * 100 / 128);
  if (!(flags & 0x01)) {
    t.sensor = textf("-  ");
    return t;
  }
  const uint8_t angle = r.u8();
  const uint8_t f = r.u8();
  if (angle == 255)
    t.anglePart = textf("%s", (f & 0x01) ? "!!! " : "??? ");
  else
    t.anglePart = textf("%c %d.%d° ", (f & 0x08) ? '!' : ' ', angle, (f & 0x07) * 2);
  ShortText letters;
  if (f & 0x10) letters.append("P");
  if (f & 0x40) letters.append("H");
  if (f & 0x20) letters.append("C");
  ShortText second;
  if (flags & 0x02) {
    const uint8_t v = r.u8();
    const uint8_t g = r.u8();
    if (v == 255)
      second = textf(" (?\?) ");
    else
      second = textf("(%d.%d%s) ", v, g & 0x0F, (f & 0x80) ? "^" : "°");
  }
  t.sensor.append(t.anglePart).append(second).append(letters);
  return t;
}

// The texts of the block's bytes (2 to 6), formatted only when they differ from the last block's:
// a unit sends the same system block in frame after frame.
const SystemTexts& systemTexts(std::span<const uint8_t> block) {
  thread_local SystemTexts last;
  thread_local uint64_t lastKey = 0;  // the length in the low byte, then the bytes; 0: none yet
  uint64_t key = block.size();
  // The length (2, 4 or 6) in the low byte keeps keys nonzero and separates blocks that share
  // leading bytes; six bytes fit in bits 8-55.
  for (size_t i = 0; i < block.size(); ++i) key |= static_cast<uint64_t>(block[i]) << (8 * (i + 1));
  if (key != lastKey) {
    last = formatSystemTexts(block);
    lastKey = key;
  }
  return last;
}

}  // namespace

size_t SystemBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  ByteReader r(p, pos);
  const uint8_t flags = r.at(pos);
  // Example: flags 0x03 gives 6 bytes, 0x01 gives 4, and 0x02 gives 2, since bit 1 adds its bytes
  // only together with bit 0.
  const size_t length = 2u + ((flags & 0x01) ? 2u : 0u) + ((flags & 0x03) == 0x03 ? 2u : 0u);
  if (!r.has(length)) {
    // Zero flags make the later flag-driven slots read nothing.
    ctx.snapshot.SystemFlags = 0;
    ctx.view.showSystem("", "");
    return 0;
  }
  const SystemTexts& texts = systemTexts(p.subspan(pos, length));
  if (flags & 0x01) {
    if (Board* config = ctx.windows.config) {
      // The same angle byte that formatSystemTexts reads third; 0 shows green, any other value
      // red.
      const uint8_t angle = p[pos + 2];
      const Board::Handle accLabel = ctx.configHandle(*config, ConfigControl::AccLabel);
      config->setText(accLabel, texts.anglePart);
      config->setFont(accLabel, angle == 0 ? kAngleLevel : kAngleTilted);
    }
  }
  ctx.view.showSystem(texts.supply, texts.sensor);
  // Bits 0-1 only give this block's length; the rest stay for the decoders that follow.
  ctx.snapshot.SystemFlags = flags & 0xFC;
  if (Board* config = ctx.windows.config)
    config->setBackground(ctx.configHandle(*config, ConfigControl::Activity), colours::kLime);
  return length;
}

}  // namespace vistrel
