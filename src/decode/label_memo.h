// Skips formatting a label's text when the raw value it comes from is that of the last frame.
// Most fields of consecutive status frames do not change, and formatting is the cost of a replay.
// The skip is exact: the memo keeps the raw key and the text it gave; while the key is the same,
// that text is shown again without formatting it, which changes nothing when the label still
// shows it (text, highlight and tag stay) and restores it as a new text when something else wrote
// the label meanwhile.
// The text functions are pure functions of the key, and the key names the call site, so one
// label written from several places (another block kind, another mode) never takes a wrong text.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "common/board.h"
#include "common/format.h"

namespace vistrel {

struct LabelMemo {
  uint64_t board = 0;  // Board::serial() of the board the text was shown on
  uint64_t key = 0;
  bool known = false;
  uint8_t size = 0;
  char text[46];
};

// The memos of one thread, by label handle (a handle is a small index into its board). A memo
// serves only the board it was made on: another board's handle of the same index may be another
// label.
inline LabelMemo& labelMemo(Board::Handle label) {
  thread_local std::vector<LabelMemo> memos;
  if (label >= memos.size()) memos.resize(static_cast<size_t>(label) + 16);
  return memos[label];
}

// ShowValue(board, label, format()), with the text of the last call when the key is that call's.
// Returns ShowValue's answer: whether the label took a new text.
template <typename Format>
bool showMemoized(Board& board, Board::Handle label, uint64_t key, Format&& format) {
  if (label == Board::kNone) return false;  // no such control: nothing shows the text
  LabelMemo& memo = labelMemo(label);
  // The same key gives the same text: it is shown from the memo, also after something else was
  // shown meanwhile (a frame without the field), so only a new key costs the formatting.
  if (memo.known && memo.key == key && memo.board == board.serial())
    return ShowValue(board, label, std::string_view(memo.text, memo.size));
  const auto text = format();
  const std::string_view view(text);
  const bool changed = ShowValue(board, label, view);
  memo.board = board.serial();
  memo.key = key;
  memo.known = view.size() <= sizeof memo.text;
  if (memo.known) {
    std::memcpy(memo.text, view.data(), view.size());
    memo.size = static_cast<uint8_t>(view.size());
  }
  return changed;
}

// The key of an optional 32-bit raw value shown from one place in the code (its source line).
inline uint64_t memoKey(std::optional<uint32_t> v, uint32_t line) {
  return (static_cast<uint64_t>(line) << 33) | (v ? (uint64_t{1} << 32) | *v : 0);
}

}  // namespace vistrel
