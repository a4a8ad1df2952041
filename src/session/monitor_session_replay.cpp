// Recording the bytes a unit sends into a capture file, and replaying a capture into the window as
// if the unit were connected, so that an office sees exactly what the technician saw.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>

#include "common/cp1250.h"
#include "session/monitor_session.h"

namespace vistrel {
namespace {

// What the link bar shows while a replay, not a unit, is connected.
constexpr char kReplayCaption[] = "Odtwarzanie";
constexpr char kReplayEndedLine[] = "Koniec odtwarzania zapisu: ";
constexpr char kReplayDamagedLine[] = "Zapis uszkodzony, odtwarzanie przerwane: ";
constexpr char kReplayBusy[] = "trwa odtwarzanie zapisu";
constexpr const char* kReplaySpeedNames[] = {"1x", "10x", "Najszybciej", "Pauza"};
static_assert(std::size(kReplaySpeedNames) == std::size(MonitorSession::kReplaySpeeds));

}  // namespace

const std::vector<std::pair<bool, const char*>>& MonitorSession::replayLockedControls() {
  // first: the control is on the link bar's board, else on the main window's.
  static const std::vector<std::pair<bool, const char*>> controls{
      {true, link_controls::kConnectButton},
      {true, link_controls::kPortBox},
      {true, link_controls::kAuto},
      {true, link_controls::kUsbPower},
      {true, link_controls::kKonfiguracja},
      {false, main_controls::kBatteryCutButton},
      {false, main_controls::kFirmwareUpdateButton},
      {false, main_controls::kCalibrationButton},
      {false, main_controls::kConfigurationButton},
      {false, main_controls::kReportButton},
      {false, main_controls::kServiceCountersButton},
      {false, main_controls::kServiceModemButton},
      {false, main_controls::kServiceGpsButton},
      {false, main_controls::kServiceNoneButton},
      {false, main_controls::kDbButton},
      {false, main_controls::kModemResetButton},
      {false, main_controls::kTcpEndButton},
      {false, main_controls::kSleepButton},
      {false, main_controls::kFreeCommandBox},
      {false, main_controls::kFreeCommandButton},
      {false, main_controls::kSimpleConfigurationButton},
      {false, main_controls::kSimpleCalibrationButton},
      {false, main_controls::kLogistic1Button},
      {false, main_controls::kLogistic2Button},
      {false, main_controls::kSimpleBatteryCutButton},
      {false, main_controls::kSimpleFirmwareUpdateButton},
      {false, main_controls::kTestEventButton},
      {false, main_controls::kTachoDataButton},
      {false, main_controls::kRecordButton},
  };
  return controls;
}

// Returns true only when a new capture file is open and the tap is installed. On false, error
// holds the reason, or is left empty when no path was chosen.
bool MonitorSession::startRecording(const std::string& path, std::string& error) {
  // The record button shows whether a recording runs, whatever happens here.
  const Board::Handle button = main_.handle(main_controls::kRecordButton);
  // Syncing the record button to recording() before any early return means a failed toggle leaves
  // the button showing the real state.
  main_.setChecked(button, recording());
  if (path.empty()) {
    error.clear();  // no file chosen: nothing to report
    return false;
  }
  if (replaying()) {
    error = kReplayBusy;
    return false;
  }
  // A running recording is closed first, so each successful call starts a fresh file. The close
  // result is not checked here.
  if (recording()) stopRecording();
  CaptureHeader header;
  const std::string unit = cp1250ToUtf8(identity().text);
  // The header names the unit by its identity text, converted from CP1250 to UTF-8. Before the
  // unit has identified itself that text is empty, and the port box text is used instead.
  header.unit = !unit.empty() ? unit : link_->board().get(link_controls::kPortBox).text;
  header.program = kProgramVersion;
  header.start = captureStartTimeNow();
  auto writer = std::make_unique<CaptureWriter>();
  // On failure recorder_ and the tap stay unset, because any earlier recording was already stopped
  // above.
  if (!writer->open(path, header, error)) return false;
  recorder_ = std::move(writer);
  main_.setChecked(main_.handle(main_controls::kRecordButton), true);
  // A replay would only show what is being recorded.
  main_.setEnabled(main_.handle(main_controls::kReplayButton), false);
  // Each chunk the link passes to recordingTap is written with its offset in milliseconds since
  // recording started. The offset is measured on the steady clock, so wall-clock changes do not
  // affect it. The lambda holds a raw writer pointer, which stays valid because stopRecording
  // clears the tap before resetting recorder_.
  link_->recordingTap = [writer = recorder_.get(),
                         started = std::chrono::steady_clock::now()](std::span<const uint8_t> bytes) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Clamping to 0..UINT32_MAX keeps the cast from wrapping. After about 49.7 days (4294967296
    // ms) every offset saturates at 4294967295.
    writer->write(static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, UINT32_MAX)), bytes);
  };
  return true;
}

// Can be called when no recording runs: it still resets both buttons and returns true. Otherwise
// it returns the writer's close() result.
bool MonitorSession::stopRecording() {
  // The tap is cleared first, so no chunk can reach the writer once recorder_ is destroyed below.
  link_->recordingTap = nullptr;
  main_.setChecked(main_.handle(main_controls::kRecordButton), false);
  main_.setEnabled(main_.handle(main_controls::kReplayButton), true);
  if (!recorder_) return true;
  const bool ok = recorder_->close();
  recorder_.reset();
  return ok;
}

// Each chunk the capture yields is fed to the link's receiver as if a unit had sent it. The file
// name without its directory becomes the name shown in the port box.
bool MonitorSession::startReplay(const std::string& path, std::string& error) {
  main_.setChecked(main_.handle(main_controls::kReplayButton), replaying());
  if (path.empty()) {
    error.clear();  // no file chosen: nothing to report
    return false;
  }
  auto replay =
      std::make_unique<CaptureReplay>([this](std::span<const uint8_t> bytes) { link_->receiver().feed(bytes); });
  // If open fails, error is set by open and the session is not changed at all.
  if (!replay->open(path, error)) return false;
  return beginReplay(std::move(replay), std::filesystem::path(path).filename().string(), error);
}

// Works like the path overload, but takes the capture from a source, and the caller supplies the
// displayed name. There is no empty-name check.
bool MonitorSession::startReplay(CaptureSource source, const std::string& name, std::string& error) {
  main_.setChecked(main_.handle(main_controls::kReplayButton), replaying());
  auto replay =
      std::make_unique<CaptureReplay>([this](std::span<const uint8_t> bytes) { link_->receiver().feed(bytes); });
  if (!replay->open(std::move(source), error)) return false;
  return beginReplay(std::move(replay), name, error);
}

bool MonitorSession::beginReplay(std::unique_ptr<CaptureReplay> replay, const std::string& name, std::string& error) {
  if (recording()) {
    // Recording a replay would only copy the file being played.
    error = "trwa nagrywanie";
    return false;
  }
  // A running replay is stopped first, so its captions and enabled states are restored before new
  // ones are saved below. Without this, the saved captions would be kReplayCaption instead of the
  // connected state's.
  if (replaying()) stopReplay();
  // The unit goes away first: nothing it sends may mix with the recorded bytes.
  disconnect();
  replay_ = std::move(replay);
  // replaySpeed_ carries the chosen speed over from one replay to the next.
  replay_->setSpeed(replaySpeed_);
  // The capture's frames answer requests this session never sent.
  link_->dispatcher().setAcceptAnyRequestId(true);
  // Each locked control's enabled state is saved before it is disabled; stopReplay puts them back.
  lockForReplay();
  main_.setChecked(main_.handle(main_controls::kReplayButton), true);
  Board& bar = link_->board();
  // These captions are saved so stopReplay can restore the port box and connect button exactly.
  portTextBeforeReplay_ = bar.get(link_controls::kPortBox).text;
  connectCaptionBeforeReplay_ = bar.get(link_controls::kConnectButton).text;
  bar.setText(bar.handle(link_controls::kConnectButton), kReplayCaption);
  bar.setText(bar.handle(link_controls::kPortBox), name);
  consoles().ConsoleOut(
      std::string(kReplayCaption) + ": " + name + " (" + replay_->header().unit + ", " + replay_->header().start + ")",
      kConsoleSystem);
  return true;
}

void MonitorSession::stopReplay() {
  if (!replay_) return;
  replay_.reset();
  link_->dispatcher().setAcceptAnyRequestId(false);
  Board& bar = link_->board();
  bar.setText(bar.handle(link_controls::kConnectButton), connectCaptionBeforeReplay_);
  bar.setText(bar.handle(link_controls::kPortBox), portTextBeforeReplay_);
  unlockAfterReplay();
  main_.setChecked(main_.handle(main_controls::kReplayButton), false);
}

// The box position is the index of replaySpeed_ in kReplaySpeeds, and the names share that order.
// For example, if replaySpeed_ is the third speed, position is 2 and the text is "Najszybciej".
void MonitorSession::fillReplaySpeeds() {
  Control& box = main_.edit(main_controls::kReplaySpeedBox);
  box.items.assign(std::begin(kReplaySpeedNames), std::end(kReplaySpeedNames));
  const auto at = std::find(std::begin(kReplaySpeeds), std::end(kReplaySpeeds), replaySpeed_);
  box.position = static_cast<int>(at - std::begin(kReplaySpeeds));
  box.text = box.items[static_cast<size_t>(box.position)];
}

void MonitorSession::replaySpeedChosen() {
  const int position = main_.get(main_controls::kReplaySpeedBox).position;
  // A position outside the list, such as -1 when nothing is selected, is ignored.
  if (position < 0 || position >= static_cast<int>(std::size(kReplaySpeeds))) return;
  setReplaySpeed(kReplaySpeeds[position]);
}

// The speed is stored so a later replay starts at it, and it is applied at once to a running
// replay.
void MonitorSession::setReplaySpeed(ReplaySpeed speed) {
  replaySpeed_ = speed;
  if (replay_) replay_->setSpeed(speed);
}

void MonitorSession::lockForReplay() {
  const auto& controls = replayLockedControls();
  // replayLockSaved_[i] belongs to replayLockedControls()[i]; every lock function relies on that
  // shared indexing.
  replayLockSaved_.assign(controls.size(), false);
  for (size_t i = 0; i < controls.size(); ++i) {
    Board& b = controls[i].first ? link_->board() : main_;
    const Board::Handle h = b.handle(controls[i].second);
    replayLockSaved_[i] = b.get(h).enabled;
    b.setEnabled(h, false);
  }
}

void MonitorSession::keepReplayLock() {
  // The decoders enable some of these as the recorded unit identifies itself; that is the state
  // they get back when the replay ends, and they stay disabled meanwhile.
  const auto& controls = replayLockedControls();
  for (size_t i = 0; i < controls.size(); ++i) {
    Board& b = controls[i].first ? link_->board() : main_;
    const Board::Handle h = b.handle(controls[i].second);
    if (!b.get(h).enabled) continue;
    // A control found enabled was switched on by the decoders during the replay. Marking it true
    // means it comes back enabled when the replay ends.
    replayLockSaved_[i] = true;
    b.setEnabled(h, false);
  }
}

void MonitorSession::unlockAfterReplay() {
  const auto& controls = replayLockedControls();
  // Bounding by both sizes makes a call without an earlier lockForReplay, when the saved list is
  // empty, do nothing.
  for (size_t i = 0; i < controls.size() && i < replayLockSaved_.size(); ++i) {
    Board& b = controls[i].first ? link_->board() : main_;
    b.setEnabled(b.handle(controls[i].second), replayLockSaved_[i]);
  }
  replayLockSaved_.clear();
}

// Runs on each timer tick. It advances the replay by kTickIntervalMs, re-disables anything the
// decoders just enabled, and reports and stops once the capture is finished.
void MonitorSession::tickReplay() {
  if (!replay_) return;
  replay_->tick(kTickIntervalMs);
  keepReplayLock();
  if (!replay_->finished()) return;
  // The port box still shows the capture's name here, because stopReplay only restores the saved
  // text afterwards.
  const std::string name = link_->board().get(link_controls::kPortBox).text;
  if (replay_->failed())
    consoles().ConsoleOut(kReplayDamagedLine + name + ": " + replay_->error(), kConsoleSystem);
  else
    consoles().ConsoleOut(kReplayEndedLine + name, kConsoleSystem);
  stopReplay();
}

}  // namespace vistrel
