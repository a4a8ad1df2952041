// The CAN lamp of the main window's CAN header (CanLed), its hints and the configuration window's
// CAN line, from the CAN state bits of the status frame and the unit's CAN interface type. The
// simple view judges CAN by the lamp's colour.
#pragma once

namespace vistrel {

struct DecodeContext;

// Status decoding runs it for every frame before the block chain. Below firmware 1.91 the lamp
// shows the window colour with the hint "Niedostepny"; otherwise: state 0 white "CAN wylaczony";
// data received navy (interface type '2') or green "dane odbierane"; no data red "Brak danych CAN"
// with the ignition on or interface type '1', else yellow "Oczekiwanie na dane CAN". The caption's
// hint and the state text below the header follow the lamp's hint.
void ShowCanState(DecodeContext& ctx);

}  // namespace vistrel
