/*
 * Decodes the driver identification block of a status frame and keeps the shared accessory state
 * in step with it. DecodeDriverIdBlock reads the block at pos and returns how many payload bytes
 * it used, 0 when there is no block. It fills Label189 with the authorization state and Label188
 * with either the key or a temperature reading. It also updates the state's authorization,
 * keyText, externalTemperature and keyCounter. DriverKeyCaptionTick runs later, on the timer, and
 * compares keyCounter with the value it last saw, so Label42's bold style is set only after a
 * decode has changed the count.
 */
#include "decode/driver_key.h"

#include "common/board.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/formatters.h"
#include "decode/label_memo.h"

namespace vistrel {

namespace {
// Indexed by the two top bits of the authorization byte, so every state from 0 to 3 has a name.
constexpr const char* kAuthorization[4] = {"-", "CZAS", "ALARM", "OK"};
// Indexed by three bits, so any type from 0 to 7 has an entry.
constexpr const char* kKeyTypes[8] = {" ", "TEMP", "(C)", "", "", "", "", ""};
// A key block holds 'W', the authorization byte, the key byte and six key bytes.
constexpr size_t kKeyBlockLength = 9;
// The key text is twelve hex digits followed by a blank and the type name.
constexpr size_t kKeyDigits = 12;
}  // namespace

// The mask keeps the index inside the four-entry table for any argument.
const char* authorizationName(unsigned state) { return kAuthorization[state & 3]; }
const char* keyTypeName(unsigned type) { return kKeyTypes[type & 7]; }

// Returns the block length so the caller can step past it; 0 leaves pos where it was.
size_t DecodeDriverIdBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  Board& board = ctx.board;
  AccessoryHandles& h = st.on(board);
  // Both texts are cleared first, so only the path that runs this call sets them again.
  st.externalTemperature.clear();
  st.keyText.clear();

  size_t length = 0;
  if (pos < payload.size() && payload[pos] == 'W' && payload.size() - pos >= 3) {
    const uint8_t keyByte = payload[pos + 2];
    // Bit 0 set marks a key block of 9 bytes; otherwise the length is 3 plus 2 per value in the
    // high nibble. For example, 0x50 gives 3 + 10 = 13 and 0x00 gives 3.
    length = (keyByte & 1) != 0 ? kKeyBlockLength : 3 + 2 * static_cast<size_t>(keyByte >> 4);
    if (payload.size() - pos < length) length = 0;
  }
  if (length == 0) {
    st.authorization = 0;
    ShowValue(board, h.label188, " ");
    ShowValue(board, h.label189, " ");
    if (st.keyCounter < 0) st.keyCounter = 0;
    return 0;
  }

  const uint8_t authByte = payload[pos + 1];
  const unsigned state = authByte >> 6;
  st.authorization = static_cast<uint8_t>(0x80 | state);
  if (state == 3) {
    // Only the OK state shows the low six bits. For example, an authorization byte of 0xC5 gives
    // state 3, authorization 0x83 and the text "OK (5)".
    showMemoized(board, h.label189, memoKey(authByte, __LINE__),
                 [&] { return textf("%s (%d)", authorizationName(state), authByte & 0x3F); });
  } else {
    ShowValue(board, h.label189, authorizationName(state));
  }

  const uint8_t keyByte = payload[pos + 2];
  const uint8_t* b = payload.data() + pos;
  if ((keyByte & 1) != 0) {
    // The same key is read in frame after frame: its text is formatted only when the key's bytes
    // or its type changed, or something else was shown meanwhile.
    uint64_t key = static_cast<uint64_t>(keyByte >> 1 & 7) << 48 | static_cast<uint64_t>(__LINE__) << 51;
    // The six key bytes fill bits 0-47 and the type fills bits 48-50. The line number sits above
    // bit 51, so this memo key cannot equal a key another call writes to the same label.
    for (int k = 3; k <= 8; ++k) key |= static_cast<uint64_t>(b[k]) << (8 * (k - 3));
    const bool changed = showMemoized(board, h.label188, key, [&] {
      // The key bytes are printed from last to first, b[8] first.
      return textf("%02X%02X%02X%02X%02X%02X %s", b[8], b[7], b[6], b[5], b[4], b[3], keyTypeName(keyByte >> 1 & 7));
    });
    st.keyText = board.get(h.label188).text;  // the key's text, just shown or shown already
    if (changed) {
      // A new key: counted, never landing on 0 (which means "no key read yet").
      ++st.keyCounter;
      if (st.keyCounter == 0) ++st.keyCounter;
      // Only the first twelve characters go to the list: the hex digits without the type name.
      if (st.out.appendKeyToList) st.out.appendKeyToList(std::string_view(st.keyText).substr(0, kKeyDigits));
    }
    if (st.keyCounter < 0) st.keyCounter = 0;
    return length;
  }
  // The high nibble counts the values, but only b[4] is shown, read as signed. For example, 0xFB
  // shows -5°C.
  const int values = keyByte >> 4;
  if (values != 0) {
    const ShortText text = textf("Temp : %d°C (%d)", static_cast<int8_t>(b[4]), values);
    ShowValue(board, h.label188, text);
    st.externalTemperature = "/ EXT-";
    st.externalTemperature += text.view();
  } else {
    ShowValue(board, h.label188, " ");
  }
  return length;
}

void DriverKeyCaptionTick(DecodeContext& ctx) {
  AccessoryState& st = accessoryState(ctx);
  // Returns early when the counter is unchanged, so the font is touched only after a decode
  // changed the count.
  if (st.keyCounter == st.keyCounterSeenByTimer) return;
  st.keyCounterSeenByTimer = st.keyCounter;
  Board& board = ctx.board;
  board.setBold(st.on(board).label42, st.keyCounter > 0);
}

}  // namespace vistrel
