// What every decoder of the unit's event and status data works on: the main window's board (with
// its resolved detailed-view handles), the status snapshot, the event results, the identification
// of the connected unit, the start-up mode flags, and the outputs to other windows. The session
// owns one context for the program run and wires the outputs; tests build one over a bare board.
//
// The context is data: it names the chain, the detailed view, the event state and the accessory
// state by forward declaration only, so decoders include it without pulling in one another.
// Includes run one way: decoders -> this context -> the status snapshot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/board.h"
#include "decode/status_snapshot.h"
#include "link/device_identity.h"

namespace vistrel {

struct AccessoryState;  // accessory_state.h: what the accessory decoders keep between frames
struct BlockChain;      // block_chain.h
class DetailedView;     // detailed_view.h
struct EventState;      // event_record.h

// What the calibration window receives after every decoded status frame.
struct CalibrationReadings {
  uint16_t ain1Raw = 0;
  uint16_t ain2Raw = 0;
  int16_t probe1 = kNoProbeReading;
  int16_t probe2 = kNoProbeReading;
  std::string_view identityText;
  int supplyCode = 0;
};

// The calibration window's core as the decoders see it: readings go to it after every status
// frame while its window is shown. The core implements this, so the decoders need no include of
// the calibration module.
struct CalibrationReadingsSink {
  virtual bool shown() const = 0;
  virtual void UpdateReadings(const CalibrationReadings& readings) = 0;

 protected:
  ~CalibrationReadingsSink() = default;
};

// The other windows the decoders write to. The session owns these for the whole run, so the
// decoders write them whether their window is shown or not.
struct WindowOutputs {
  // The calibration core; no readings go anywhere while it is not set.
  CalibrationReadingsSink* calibration = nullptr;
  // The configuration window's board: its 3D angle display, activity square, counter display and
  // eco-driving controls. Null when there is none (a bare context of a test or a fuzz run).
  Board* config = nullptr;

  bool isCalibrationShown() const { return calibration && calibration->shown(); }
};

// The configuration window's controls the decoders write for every status frame.
enum class ConfigControl : uint8_t {
  AccLabel,
  Activity,
  CounterLiveValue,
  EcoState,
  CarDirectionPanel,
  EcoCaption,
  FrontBackBar,
  LeftRightBar,
  TopBottomBar,
  FrontBackValue,
  LeftRightValue,
  TopBottomValue,
  CanStateLabel,
  RpmCalibrateButton,
};
inline constexpr size_t kConfigControlCount = 14;

struct DecodeContext {
  DecodeContext(Board& mainBoard, const DeviceIdentity& unit);
  ~DecodeContext();
  DecodeContext(const DecodeContext&) = delete;
  DecodeContext& operator=(const DecodeContext&) = delete;

  Board& board;                    // the main window's board
  const DeviceIdentity& identity;  // the connected unit (firmware number, model letter, CAN type)
  StatusSnapshot snapshot;

 private:
  std::unique_ptr<EventState> ownEvents_;
  std::unique_ptr<DetailedView> ownView_;
  std::unique_ptr<AccessoryState> ownAccessories_;
  friend AccessoryState& accessoryState(DecodeContext& ctx);

 public:
  EventState& events;  // the event decoders' results and flags

  bool ServiceMode = false;  // start-up switch: service functions shown
  bool Accel3DMode = false;  // start-up switch: 3D accelerometer readings instead of hours

  // Sends a status poll at once (the unit reported a command received by SMS to be executed).
  std::function<void()> requestStatusPoll;
  WindowOutputs windows;

  const BlockChain* chain = nullptr;  // the program's chain (defaultBlockChain()) when null
  // The accessory decoders' state: the session's, or one of this context's own (made on first use
  // by accessoryState()), never one shared between contexts.
  AccessoryState* accessories = nullptr;

  DetailedView& view;  // resolved handles of the detailed view on `board`

  uint32_t firmwareNumber() const { return identity.firmwareNumber; }

  // The handle of a control of the configuration window's board `config` (windows.config), looked
  // up by name only the first time on that board, not for every frame.
  Board::Handle configHandle(Board& config, ConfigControl control) {
    if (configSerial_ != config.serial()) {
      configSerial_ = config.serial();
      configHandles_.fill(Board::kNone);
    }
    Board::Handle& h = configHandles_[static_cast<size_t>(control)];
    if (h == Board::kNone) h = config.handle(configControlName(control));
    return h;
  }
  static const char* configControlName(ConfigControl control);

 private:
  uint64_t configSerial_ = 0;  // Board::serial() of the board configHandles_ belong to
  std::array<Board::Handle, kConfigControlCount> configHandles_{};
};

}  // namespace vistrel
