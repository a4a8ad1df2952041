// The J1708 truck bus state of the main window's J1708 lamp (J1708_Led) and the simple view's J1708
// line, from bits 26-24 of the AccessoryWord.
#pragma once

#include <cstdint>

#include "common/board.h"

namespace vistrel {

struct DecodeContext;

struct J1708StateView {
  bool changes;  // false for states 0 and 7: the display stays as it is
  Colour lamp;
  const char* hint;        // the lamp's hint, also shown by J1708_Label
  const char* simpleText;  // Simple_J1708
  Colour simpleColour;
};

// The display of one J1708 state (0-7).
const J1708StateView& j1708StateView(unsigned state);

// Status decoding runs it for every frame: only for firmware 1.91 or later, model letters 'G',
// 'P', 'Q', 'R', and only when the state differs from the one last seen (kept as the lamp's tag).
void ShowJ1708State(DecodeContext& ctx);

}  // namespace vistrel
