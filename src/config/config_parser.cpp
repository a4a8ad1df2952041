/*
 * Parses the unit's "ODC OK:" answers into a ConfigRecord and turns record fields back into the
 * same value texts. A Cursor walks the answer once, and readKey matches each key of the stage's
 * key list exactly at the cursor, then hands the value to the reader for the key's syntax, which
 * writes bytes at the key's offset. stage3Shape picks the stage-3 shape for a unit, and
 * readRequest and stageKeys give that shape's request and key list. parseConfigAnswer ties these
 * together, and configValueText and bin8Text are the reverse direction used when profiles are
 * written and compared.
 */
#include "config/config_parser.h"

#include <array>

#include "common/format.h"

namespace vistrel {
namespace {

// Used only in the constexpr initialisers below, so each name is looked up in the table at compile
// time.
constexpr ConfigKeyDef keyDef(std::string_view name) { return *findConfigKey(name); }

// Stage 3 of older units: five keys that are not neighbours in the image.
constexpr std::array<ConfigKeyDef, 5> kStage3ShortKeys = {keyDef("BTGP"), keyDef("A1CF"), keyDef("A1DL"),
                                                          keyDef("A2CF"), keyDef("A2DL")};
// Stages 1 to 3 are consecutive slices of kConfigKeys: entries 0-17, 18-47 and 48-87, each
// starting where the one before ends (18 = 0 + 18, 48 = 18 + 30).
constexpr size_t kStage1First = 0, kStage1Count = 18;
constexpr size_t kStage2First = 18, kStage2Count = 30;
constexpr size_t kStage3First = 48, kStage3Count = 40;  // AUCF ... AULD
constexpr ConfigKeyDef kLirp = keyDef("LIRP");

// 48 + 40 + 1 = 89 entries, so LIRP is the last entry and lies outside every stage slice; it is
// read separately after stage 3.
static_assert(std::size(kConfigKeys) == kStage3First + kStage3Count + 1, "the key table ends with LIRP");

// A cursor over the answer text that never reads past its end.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  // Returning '\0' at the end lets every reader stop on a non-matching character instead of
  // indexing past the view.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void next() { ++pos_; }
  size_t pos() const { return pos_; }
  bool take(std::string_view literal) {
    if (text_.substr(pos_, literal.size()) != literal) return false;
    pos_ += literal.size();
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// dec8/dec16: digits up to ',', ' ' or the end; the separator is left for the caller.
bool readDecimal(Cursor& c, uint32_t max, uint32_t& value) {
  if (!isDigit(c.peek())) return false;
  uint32_t v = 0;
  while (isDigit(c.peek())) {
    v = v * 10 + static_cast<uint32_t>(c.peek() - '0');
    // The range is checked after each digit, so v never exceeds max * 10 + 9 and cannot wrap; with
    // max 255, "256" fails on its third digit, while leading zeros such as "007" read as 7.
    if (v > max) return false;
    c.next();
  }
  // A value followed by any other character, as in "12A", is refused rather than cut short.
  if (!c.atEnd() && c.peek() != ',' && c.peek() != ' ') return false;
  value = v;
  return true;
}

// bin8: up to eight '0'/'1' digits, ending at ',', CR, the end of the text or after the eighth.
bool readBin8(Cursor& c, uint32_t& value) {
  uint32_t v = 0;
  int digits = 0;
  while (digits < 8 && (c.peek() == '0' || c.peek() == '1')) {
    v = v << 1 | static_cast<uint32_t>(c.peek() - '0');
    c.next();
    ++digits;
  }
  if (digits == 0) return false;
  // After the eighth digit no separator is checked, so "101010101" reads 10101010 and leaves the
  // last '1' for the next key match to refuse.
  if (digits < 8 && !c.atEnd() && c.peek() != ',' && c.peek() != '\r') return false;
  value = v;
  return true;
}

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool readHex(Cursor& c, std::span<uint8_t> out) {
  if (!c.take("'")) return false;
  for (uint8_t& byte : out) {
    const int high = hexDigit(c.peek());
    if (high < 0) return false;
    c.next();
    const int low = hexDigit(c.peek());
    if (low < 0) return false;
    c.next();
    byte = static_cast<uint8_t>(high << 4 | low);
  }
  return c.take("'");
}

// KEY=value and the optional comma after it.
bool readKey(Cursor& c, const ConfigKeyDef& key, ConfigRecord& work) {
  if (!c.take(key.name) || !c.take("=")) return false;
  uint32_t v = 0;
  switch (key.syntax) {
    case KeySyntax::Dec8:
      if (!readDecimal(c, 0xFF, v)) return false;
      work.bytes[key.offset] = static_cast<uint8_t>(v);
      break;
    case KeySyntax::Dec16:
      if (!readDecimal(c, 0xFFFF, v)) return false;
      // Little-endian: 300 is stored as 0x2C, 0x01.
      work.bytes[key.offset] = static_cast<uint8_t>(v);
      work.bytes[key.offset + 1] = static_cast<uint8_t>(v >> 8);
      break;
    case KeySyntax::Bin8:
      if (!readBin8(c, v)) return false;
      work.bytes[key.offset] = static_cast<uint8_t>(v);
      break;
    case KeySyntax::Hex:
      if (!readHex(c, std::span<uint8_t>(work.bytes).subspan(key.offset, key.size))) return false;
      break;
  }
  // The result is ignored because the comma is optional, so the last key of an answer needs none.
  c.take(",");
  return true;
}

}  // namespace

ReadAnswerShape stage3Shape(char modelLetter, uint16_t firmwareCode) {
  // Cast so letters above 0x7F are not negative; a model letter of 0 gives the short request.
  if (static_cast<unsigned char>(modelLetter) < 'A') return ReadAnswerShape::Stage3Short;
  // 0x331 (3.31) gives Stage3, 0x332 and 0x355 give Stage3WithRpm.
  return firmwareCode >= kFirmwareRpmDivider ? ReadAnswerShape::Stage3WithRpm : ReadAnswerShape::Stage3;
}

const char* readRequest(ReadAnswerShape shape) {
  switch (shape) {
    case ReadAnswerShape::Stage1: return kReadRequest1;
    case ReadAnswerShape::Stage2: return kReadRequest2;
    case ReadAnswerShape::Stage3Short: return kReadRequest3Short;
    case ReadAnswerShape::Stage3: return kReadRequest3;
    case ReadAnswerShape::Stage3WithRpm: return kReadRequest3WithRpm;
  }
  return kReadRequest1;
}

std::span<const ConfigKeyDef> stageKeys(ReadAnswerShape shape) {
  const std::span<const ConfigKeyDef> all(kConfigKeys);
  switch (shape) {
    case ReadAnswerShape::Stage1: return all.subspan(kStage1First, kStage1Count);
    case ReadAnswerShape::Stage2: return all.subspan(kStage2First, kStage2Count);
    // These five keys are not adjacent in the table, so they come from their own array instead of
    // a slice.
    case ReadAnswerShape::Stage3Short: return kStage3ShortKeys;
    case ReadAnswerShape::Stage3:
    case ReadAnswerShape::Stage3WithRpm: return all.subspan(kStage3First, kStage3Count);
  }
  return {};
}

ConfigParseResult parseConfigAnswer(std::string_view answer, ReadAnswerShape shape, ConfigRecord& work) {
  ConfigParseResult r;
  Cursor c(answer);
  // A missing prefix leaves failedKey empty and position 0.
  if (!c.take(kReadAnswerPrefix)) return r;
  for (const ConfigKeyDef& key : stageKeys(shape)) {
    if (!readKey(c, key, work)) {
      r.failedKey = key.name;
      // Keys before the failing one are already written to work, and position may point inside the
      // unreadable value.
      r.position = c.pos();
      return r;
    }
  }
  if (shape == ReadAnswerShape::Stage3WithRpm) {
    // The divider is optional: unknown unless the answer reports it readably.
    work.bytes[kLirp.offset] = 0;
    work.bytes[kLirp.offset + 1] = 0;
    // A copy, so a partial "LIRP=" or "LIRP?" leaves c after AULD and the reported position at the
    // end of the keys.
    Cursor lirp = c;
    if (lirp.take(kLirp.name) && lirp.take("=")) {
      uint32_t v = 0;
      if (readDecimal(lirp, 0xFFFF, v)) {
        work.bytes[kLirp.offset] = static_cast<uint8_t>(v);
        work.bytes[kLirp.offset + 1] = static_cast<uint8_t>(v >> 8);
        r.rpmDivider = static_cast<int32_t>(v);
        c = lirp;
      }
    }
  }
  r.ok = true;
  r.position = c.pos();
  return r;
}

std::string bin8Text(uint8_t value) {
  // Without this the loop would return an empty string; other values lose their leading zeros, so
  // 5 gives "101".
  if (value == 0) return "0";
  std::string t;
  for (int bit = 7; bit >= 0; --bit) {
    const bool set = (value >> bit & 1) != 0;
    if (set || !t.empty()) t += set ? '1' : '0';
  }
  return t;
}

std::string configValueText(const ConfigKeyDef& key, const ConfigRecord& record) {
  const auto field = std::span<const uint8_t>(record.bytes).subspan(key.offset, key.size);
  switch (key.syntax) {
    case KeySyntax::Dec8: return strPrintf("%d", field[0]);
    // Reassembles the little-endian pair, so 0x2C, 0x01 gives "300".
    case KeySyntax::Dec16: return strPrintf("%d", field[0] | field[1] << 8);
    case KeySyntax::Bin8: return bin8Text(field[0]);
    case KeySyntax::Hex: {
      std::string t = "'";
      for (uint8_t b : field) t += strPrintf("%02X", b);
      return t + "'";
    }
  }
  return {};
}

}  // namespace vistrel
