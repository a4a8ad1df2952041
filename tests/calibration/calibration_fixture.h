// A calibration core over a temporary working directory, a fixed clock (2016-07-05 14:30:12),
// recorded message boxes and counted beeps; frames are handed in as the decoders would.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration_controls.h"
#include "calibration/calibration_core.h"
#include "common/clock.h"
#include "common/messages.h"
#include "support/temp_dir.h"

namespace vistrel::test {

namespace cc = calibration_controls;

// An identification line with the serial number at offset 25.
inline std::string identityWithSerial(const std::string& serial) {
  return "RE-600:3.45:+48600100200:" + serial + ":Ciezarowka 7:QT-600-HW-1234567A";
}

class CalibrationFixture {
 public:
  // The dependencies are lambdas capturing this, so workDir and unitSerial are read on each call;
  // changing unitSerial after construction affects later frames and saves.
  CalibrationFixture() {
    clock.unix = 1467729012;  // 2016-07-05 14:30:12
    CalibrationDeps deps;
    deps.clock = &clock;
    deps.messages = &messages;
    deps.workDir = [this] { return dir.path(); };
    deps.unitSerial = [this] { return unitSerial; };
    deps.beep = [this] { ++beeps; };
    // By the time the constructor body runs, dir, clock and messages already exist, so the core
    // never sees them half-built.
    core = std::make_unique<CalibrationCore>(std::move(deps));
  }

  // One forwarded status frame.
  void frame(uint16_t ain1, uint16_t ain2 = 0, int16_t probe1 = kNoProbeReading, int16_t probe2 = kNoProbeReading,
             int supplyCode = 1205) {
    // The identity line is rebuilt from the current unitSerial on every frame, so a serial changed
    // between frames shows up in the next one.
    identityLine = identityWithSerial(unitSerial);
    CalibrationReadings r;
    r.ain1Raw = ain1;
    r.ain2Raw = ain2;
    r.probe1 = probe1;
    r.probe2 = probe2;
    r.identityText = identityLine;
    r.supplyCode = supplyCode;
    core->UpdateReadings(r);
  }
  // Each tick is one Timer1Timer call, as the window's timer would fire.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) core->Timer1Timer();
  }
  // Records one measurement at `litres` with the fuel field.
  void record(int litres) {
    // The fuel field must be set before Button2Click, which records the current reading at that
    // fuel.
    core->setFuel(litres);
    core->Button2Click();
  }
  void select(Source source, bool on) {
    // Ticks the checkbox on the board and then fires RadioGroup1Click, the order in which the
    // window would deliver them.
    board().setChecked(board().handle(sourceBox(source)), on);
    core->RadioGroup1Click();
  }
  static const char* sourceBox(Source s) {
    switch (s) {
      case Source::Ain1: return cc::kAin1Box;
      case Source::Ain2: return cc::kAin2Box;
      case Source::Probe1: return cc::kProbe1Box;
      case Source::Probe2: return cc::kProbe2Box;
    }
    // Reached only for a value outside the four enumerators.
    return cc::kAin1Box;
  }

  Board& board() { return core->board(); }
  const Control& control(const char* name) { return board().get(name); }
  std::string unitDir() const { return dir.path() + "/GPS_" + unitSerial; }
  std::vector<std::string> logLines() const {
    // getline splits on '\n' only, so each line keeps the trailing '\r' written to the log.
    std::istringstream in(readFileBytes(unitDir() + "/Kalibracje.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> out;
    for (const MessageRequest& r : messages.requests) out.push_back(r.text);
    return out;
  }

  TempDir dir;
  FakeClock clock;
  RecordingMessageSink messages;
  std::string unitSerial = "123456";
  std::string identityLine;
  int beeps = 0;
  // Declared last, so the core is destroyed first, before the directory, clock and message sink it
  // points to.
  std::unique_ptr<CalibrationCore> core;
};

}  // namespace vistrel::test
