// Skips formatting a label's text when the raw value it comes from is that of the last frame.
// Most fields of consecutive status frames do not change, and formatting is the cost of a replay.
// The skip is exact: the memo keeps the raw key and the text it gave; only while the key is the
// same and the label still shows that text (nothing else wrote it meanwhile) is the formatting
// left out, since showing the same text again would change nothing (text, highlight and tag stay).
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
  uint64_t key = 0;
  bool known = false;
  uint8_t size = 0;
  char text[46];
};

// The memos of one thread, by label handle (a handle is a small index into its board). A memo
// only ever skips work that would change nothing, so memos shared by several boards stay exact.
inline LabelMemo& labelMemo(Board::Handle label) {
  thread_local std::vector<LabelMemo> memos;
  if (label >= memos.size()) memos.resize(static_cast<size_t>(label) + 16);
  return memos[label];
}

// ShowValue(board, label, format()) unless the key and the label's text are those of the last call.
// Returns ShowValue's answer: whether the label took a new text (never when the formatting was
// skipped, as the label already showed the text).
template <typename Format>
bool showMemoized(Board& board, Board::Handle label, uint64_t key, Format&& format) {
  if (label == Board::kNone) return false;  // no such control: nothing shows the text
  LabelMemo& memo = labelMemo(label);
  if (memo.known && memo.key == key && SameText(board.get(label).text, std::string_view(memo.text, memo.size)))
    return false;
  const auto text = format();
  const std::string_view view(text);
  const bool changed = ShowValue(board, label, view);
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
