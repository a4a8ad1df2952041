// What every decoder of the unit's event and status data works on: the main window's board (with
// its resolved detailed-view handles), the status snapshot, the event results, the identification
// of the connected unit, the start-up mode flags, and the outputs to other windows. The session
// owns one context for the program run and wires the hooks; tests build one over a bare board.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/board.h"
#include "decode/block_chain.h"
#include "decode/detailed_view.h"
#include "decode/event_record.h"
#include "decode/status_snapshot.h"
#include "link/device_identity.h"

namespace vistrel {

// State kept by the accessory decoders (CAN, tachograph, MobileEye, probes, driver key, counter);
// defined by them. The context only carries a pointer to it.
struct AccessoryState;

// What the calibration window receives after every decoded status frame.
struct CalibrationReadings {
  uint16_t ain1Raw = 0;
  uint16_t ain2Raw = 0;
  int16_t probe1 = kNoProbeReading;
  int16_t probe2 = kNoProbeReading;
  std::string_view identityText;
  int supplyCode = 0;
};

// Outputs to the other windows. A "shown" predicate that is not set counts as hidden, and an output
// is only called while its window is shown.
struct WindowOutputs {
  std::function<bool()> calibrationShown;
  std::function<void(const CalibrationReadings&)> updateReadings;

  std::function<bool()> configShown;
  // The configuration window's activity indicator turns green (every status frame's system block).
  std::function<void()> configActivity;
  // Its 3D angle display: the angle text, green when the angle is 0, red otherwise.
  std::function<void(std::string_view text, Colour colour)> configAngle;
  // Its counter display: the main window's counter text.
  std::function<void(std::string_view text)> configCounter;

  std::function<bool()> pulseDialogShown;
  // The pulse calibration dialog: the measured pulse rate.
  std::function<void(uint16_t rate)> pulseRate;

  bool isCalibrationShown() const { return calibrationShown && calibrationShown(); }
  bool isConfigShown() const { return configShown && configShown(); }
  bool isPulseDialogShown() const { return pulseDialogShown && pulseDialogShown(); }
};

struct DecodeContext {
  DecodeContext(Board& mainBoard, const DeviceIdentity& unit) : board(mainBoard), identity(unit), view(mainBoard) {}
  DecodeContext(const DecodeContext&) = delete;
  DecodeContext& operator=(const DecodeContext&) = delete;

  Board& board;                        // the main window's board
  const DeviceIdentity& identity;      // the connected unit (firmware number, model letter, CAN type)
  StatusSnapshot snapshot;
  EventState events;

  bool ServiceMode = false;            // start-up switch: service functions shown
  bool Accel3DMode = false;            // start-up switch: 3D accelerometer readings instead of hours

  // Sends a status poll at once (the unit reported a command received by SMS to be executed).
  std::function<void()> requestStatusPoll;
  WindowOutputs windows;

  const BlockChain* chain = &defaultBlockChain();
  AccessoryState* accessories = nullptr;

  DetailedView view;                   // resolved handles of the detailed view on `board`

  uint32_t firmwareNumber() const { return identity.firmwareNumber; }
};

}  // namespace vistrel
