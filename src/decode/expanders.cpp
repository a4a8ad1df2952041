/*
 * Decodes the status frame's 'P' block: a marker, a length byte and flag byte G, followed by up to
 * two expander records. Each record holds input and output bits, an optional 7-byte key, and
 * groups of 2-byte temperature or 3-byte humidity values. DecodeExpanderBlock checks that the
 * block fits the payload, hands the remaining block bytes to DecodeExpanderRecord for each
 * expander whose G bit 2+e is set, and advances by the bytes that record used. The results go to
 * the three labels, with expanderHint turning a record's detail into a multi-line hint.
 */
#include "decode/expanders.h"

#include "common/board.h"
#include "common/byte_reader.h"
#include "common/format.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"

namespace vistrel {

namespace {

constexpr uint8_t kKeyFollows = 0x80;  // N bit 7
constexpr size_t kKeySize = 7;
constexpr unsigned kTemperatureGroup = 1;
constexpr unsigned kHumidityGroup = 2;

// Any value 0x800x, whatever sensor number sits in the low nibble, marks a failed sensor.
bool isSensorError(uint16_t t) { return (t & 0xFFF0) == 0x8000; }
// The high byte is taken as signed: 0xFE80 gives -2.
int wholeDegrees(uint16_t t) { return static_cast<int16_t>(t) >> 8; }
// Only bits 5 and 6 carry the fraction, so tenths are 0, 2, 5 or 7: 0x60 gives 960 / 128 = 7.
int tenths(uint16_t t) { return ((t & 0x60) * 10) / 128; }

size_t malformed(std::string& shortText, std::string& detail) {
  shortText = "????";
  detail = "dataerror";
  return 0;
}

}  // namespace

size_t DecodeExpanderRecord(std::span<const uint8_t> record, std::string& shortText, std::string& detail) {
  shortText.clear();
  detail.clear();
  if (record.size() < 2) return malformed(shortText, detail);
  const uint8_t h = record[0];
  const uint8_t n = record[1];
  // Bits 0-4 of n count values across all groups, not groups.
  const int valueCount = n & 0x1F;
  size_t at = 2;

  std::string key;
  if ((n & kKeyFollows) != 0) {
    if (record.size() < at + kKeySize) return malformed(shortText, detail);
    key = "IB:";
    for (size_t i = 0; i < kKeySize; ++i) key += strPrintf("%02X", record[at + i]);
    at += kKeySize;
  }
  detail = strPrintf("\rWejscia: %c%c%c\rWyjscie: %c\r%s\r", (h & 1) != 0 ? '+' : '0', (h & 2) != 0 ? '+' : '0',
                     (h & 4) != 0 ? '+' : '0', (h & 0x80) != 0 ? '0' : '-', key.empty() ? " " : key.c_str());

  int read = 0, good = 0;
  while (read < valueCount) {
    if (at >= record.size()) return malformed(shortText, detail);
    const uint8_t header = record[at++];
    const unsigned kind = header >> 4;
    // The low nibble holds the count minus one, so a group has 1 to 16 values.
    const int count = (header & 0x0F) + 1;
    if (kind == kTemperatureGroup) {
      detail += strPrintf("\rTEMPERATURA(%d):", count);
    } else if (kind == kHumidityGroup) {
      detail += strPrintf("\r\rWILGOTNOŚĆ(%d)%s:", count, (h & 0x40) != 0 ? " korekcja" : "");
    } else {
      return malformed(shortText, detail);
    }
    const size_t valueSize = kind == kTemperatureGroup ? 2 : 3;
    for (int i = 0; i < count; ++i) {
      // The subtraction cannot wrap, because at never exceeds record.size() at this point.
      if (record.size() - at < valueSize) return malformed(shortText, detail);
      const uint16_t t = readU16le(record, at);
      ++read;
      if (kind == kTemperatureGroup) {
        // A temperature value's sensor number is its low nibble plus one; a humidity value's comes
        // from its low two bits.
        const int sensor = (t & 0x0F) + 1;
        if (isSensorError(t)) {
          detail += strPrintf("\r%2d: Błąd !! ", sensor);
        } else {
          detail += strPrintf("\r%2d: %+4d.%1d°C", sensor, wholeDegrees(t), tenths(t));
          ++good;
        }
      } else {
        // The third byte holds twice the relative humidity: 131 shows 65%.
        const uint8_t r = record[at + 2];
        const int sensor = (t & 3) + 1;
        if (isSensorError(t)) {
          detail += strPrintf("\r%2d: Błąd !!", sensor);
        } else {
          detail += strPrintf("\r%2d%c %c%d%% / %+4d.%1d°C", sensor, (t & 8) != 0 ? '?' : ':', (t & 4) != 0 ? '~' : '=',
                              r / 2, wholeDegrees(t), tenths(t));
          ++good;
        }
      }
      at += valueSize;
    }
  }
  shortText =
      key.empty() ? strPrintf(" TEMP:%2d/%-2d", good, read) : strPrintf(" TEMP:%2d/%-2d, %s", good, read, key.c_str());
  // The count includes the two header bytes and any key, so the caller can step to the next
  // record.
  return at;
}

std::string expanderHint(std::string_view title, std::string_view detail) {
  std::string hint(title);
  for (char c : detail) {
    // A lone "\r" in the detail becomes a CR LF pair in the hint.
    if (c == '\r')
      hint += "\r\n";
    else
      hint += c;
  }
  return hint;
}

size_t DecodeExpanderBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);

  const auto absent = [&]() -> size_t {
    ShowValue(board, h.label233, " ");
    ShowValue(board, h.label236, " ");
    ShowValue(board, h.label237, " ");
    board.setHint(h.label236, "");
    board.setHint(h.label237, "");
    return 0;
  };
  if (pos >= payload.size() || payload[pos] != 'P' || payload.size() - pos < 2) return absent();
  const size_t length = static_cast<size_t>(payload[pos + 1]) + 2;
  if (payload.size() - pos < length) return absent();
  // The records lie inside the block: none may be read beyond its declared length.
  const auto block = payload.subspan(pos, length);
  // A block holding only 'P' and its length has no flag byte, so G is 0 and both expanders show
  // "-".
  const uint8_t g = length > 2 ? block[2] : 0;

  int good = 0, silent = 0;
  size_t at = 3;
  const Board::Handle labels[2] = {h.label236, h.label237};
  for (int e = 0; e < 2; ++e) {
    std::string text, hint;
    // Example: G = 0x88 marks expander 2 silent (bit 7) and also gives it a record (bit 3); the
    // record's short text replaces the no-answer text, but silent still counts it.
    if ((g >> (6 + e) & 1) != 0) {
      ++silent;
      text = "! TEMP: Brak odpowiedzi!!";
      hint = "Brak odpowiedzi z expandera temperatury!";
    } else {
      text = "-";
      hint = "Wylączone";
    }
    if ((g >> (2 + e) & 1) != 0) {
      std::string detail;
      // If no bytes remain for a flagged record, the block is treated as malformed.
      const size_t used = at < block.size() ? DecodeExpanderRecord(block.subspan(at), text, detail) : 0;
      if (used == 0) {
        ShowValue(board, h.label233, "???");
        for (Board::Handle label : labels) {
          board.setHint(label, "error");
          ShowValue(board, label, "???");
        }
        // Nothing is consumed here, even though the block length was known.
        return 0;
      }
      hint = expanderHint(e == 0 ? "EXPANDER 1" : "EXPANDER 2", detail);
      ++good;
      at += used;
    }
    board.setHint(labels[e], hint);
    ShowValue(board, labels[e], text);
  }
  ShowValue(board, h.label233, strPrintf("%d/%d", good, silent));
  // The whole declared block is consumed, even when the records used fewer bytes.
  return length;
}

}  // namespace vistrel
