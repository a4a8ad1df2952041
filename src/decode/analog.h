// The unit's two analog inputs AIN1 and AIN2 in the detailed view ("AIN1:" Label103, "AIN2:"
// Label104): as a voltage, or, with the temperature box (ShowAsTempIn1/2) ticked, as the reading of
// an analog temperature sensor. The caption's server-value mode (the caption's tag) and the box
// also ask the unit, through the status poll's flag byte, for the averaged value it sends to its
// server.
#pragma once

#include <cstdint>
#include <string>

#include "common/board.h"

namespace vistrel {

struct DecodeContext;

// "%d.%02dV" of raw / 32 and the remainder in hundredths.
std::string analogVoltageText(uint16_t raw);
// t = raw x 39 - 27300 hundredths of a degree: "ERR stC" below -4000 or above 10000, else degrees
// with one decimal and "stC".
std::string analogTemperatureText(uint16_t raw);

// Shows one input (1 or 2) as its box says.
void ShowAnalog(DecodeContext& ctx, int input, uint16_t raw);
// Status decoding's display of both inputs from the snapshot.
void ShowAnalogInputs(DecodeContext& ctx);

// Whether the input's value is asked for as the server value: its server-value mode is on or its
// temperature box is ticked.
bool analogServerValue(const Board& board, int input);
// The status poll's flag bits for the analog inputs: 0x10 for AIN1, 0x20 for AIN2.
uint8_t AnalogPollFlags(const Board& board);

// A click on "AIN1:"/"AIN2:" (toggleServerMode) or on the temperature box (not toggling): the
// caption shows the mode ("ain1:" in violet or "AIN1:" in black), the value shows "--.-V" until
// the next frame, the simple view's caption names the mode, and a status poll is sent at once.
void SetAnalogMode(DecodeContext& ctx, int input, bool toggleServerMode);
// A click on the simple view's analog caption or value: flips the temperature box, then as above.
void ToggleAnalogTemperature(DecodeContext& ctx, int input);

}  // namespace vistrel
