#include "decode/base_blocks.h"

#include "common/byte_reader.h"
#include "config/config_controls.h"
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
  if (ctx.firmwareNumber() < kFirmware191) return kGsmCellBlockSize;
  if (!ctx.snapshot.registered) {
    ctx.view.showCell("", "");
    return kGsmCellBlockSize;
  }
  uint8_t c[7];
  for (uint8_t& b : c) b = r.u8();
  const ShortText lacCid = textf("%02X%02X,%02X%02X", c[0], c[1], c[2], c[3]);
  ctx.view.showCell(lacCid, operatorCodeText(c[4], c[5], c[6]));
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

size_t SystemBlock(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  ByteReader r(p, pos);
  const uint8_t flags = r.at(pos);
  const size_t length = 2 + ((flags & 0x01) ? 2 : 0) + ((flags & 0x03) == 0x03 ? 2 : 0);
  if (!r.has(length)) {
    ctx.snapshot.SystemFlags = 0;
    ctx.view.showSystem("", "");
    return 0;
  }
  r.skip(1);
  const uint8_t cpu = r.u8();
  const ShortText supply = textf("%c.%02dV", (cpu & 0x80) ? '3' : '2', (cpu & 0x7F) * 100 / 128);

  ShortText sensor;
  if (!(flags & 0x01)) {
    sensor = textf("-  ");
  } else {
    const uint8_t angle = r.u8();
    const uint8_t f = r.u8();
    ShortText anglePart;
    if (angle == 255)
      anglePart = textf("%s", (f & 0x01) ? "!!! " : "??? ");
    else
      anglePart = textf("%c %d.%d° ", (f & 0x08) ? '!' : ' ', angle, (f & 0x07) * 2);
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
    sensor.append(anglePart).append(second).append(letters);
    if (Board* config = ctx.windows.config) {
      const Board::Handle accLabel = config->handle(config_controls::kAccLabel);
      config->setText(accLabel, anglePart);
      config->setFont(accLabel, angle == 0 ? kAngleLevel : kAngleTilted);
    }
  }
  ctx.view.showSystem(supply, sensor);
  ctx.snapshot.SystemFlags = flags & 0xFC;
  if (Board* config = ctx.windows.config)
    config->setBackground(config->handle(config_controls::kActivity), colours::kLime);
  return length;
}

}  // namespace vistrel
