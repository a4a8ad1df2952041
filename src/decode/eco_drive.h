// The eco-driving state of the unit's accelerometer (the eco group of block 'L'): the state text
// of the eco panel (EcoStatus, simple view Simply_EcoDrive) and, in the configuration window, the
// three acceleration bars with their values and the direction panel.
#pragma once

#include <cstdint>
#include <string>

#include "common/board.h"

namespace vistrel {

struct DecodeContext;

// One axis bar: drawn 0 to 28 pixels long, ending at 32 for a negative value and starting at 33
// for a positive one; red above the axis's limit (9 steps front-back, 7 the others), else green;
// the value in g with one decimal ("%d.%d", steps of 64 thousandths of g).
struct EcoBar {
  int start = 33;
  int length = 0;
  Colour colour = colours::kGreen;
  std::string text;
};
EcoBar ecoBar(int8_t value, int limit);
inline constexpr int kFrontBackLimit = 9;
inline constexpr int kSideLimit = 7;

// State text by bits 3-0 of the state byte: "--", "Wypoziomuj!", "Ustal kierunek!", "OK (%dst)"
// with the AccessoryWord modulo 360, "Analiza..", or "error!".
struct EcoStateText {
  std::string text;
  Colour colour;
};
EcoStateText ecoStateText(uint8_t state, uint32_t accessoryWord);

// The eco group (state byte and three signed axis values): shows the eco controls when hidden and
// updates the state text and the bars.
void ShowEcoDrive(DecodeContext& ctx, const uint8_t group[4]);
// No eco group in the frame: hides the eco controls when shown.
void HideEcoDrive(DecodeContext& ctx);

}  // namespace vistrel
