// Plays a capture file back into a byte sink (the link's receiver) at the pace it was recorded,
// ten times faster, as fast as possible or not at all (paused). Driven by the caller's tick with
// the wall time that passed, so a replay runs on the window's refresh timer and tests drive it
// without waiting. Only one chunk of the file is held at a time, whatever its length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "link/capture_file.h"

namespace vistrel {

enum class ReplaySpeed { Paused, Normal, Ten, Fastest };

class CaptureReplay {
 public:
  using Sink = std::function<void(std::span<const uint8_t>)>;
  // At "as fast as possible" no more than this is fed per tick, so the window stays responsive.
  static constexpr uint64_t kFastestBytesPerTick = 4 * 1024 * 1024;

  explicit CaptureReplay(Sink sink) : sink_(std::move(sink)) {}
  ~CaptureReplay();
  CaptureReplay(const CaptureReplay&) = delete;
  CaptureReplay& operator=(const CaptureReplay&) = delete;

  // Opens a capture file and reads its header; false with `error` set when the file cannot be read
  // or is not a capture.
  bool open(const std::string& path, std::string& error);
  // The same over any byte source (the source must outlive the replay).
  bool open(CaptureSource source, std::string& error);
  void close();
  bool isOpen() const { return reader_ != nullptr; }
  const CaptureHeader& header() const { return header_; }

  void setSpeed(ReplaySpeed speed) { speed_ = speed; }
  ReplaySpeed speed() const { return speed_; }

  // `elapsedMs` of wall time passed: feeds every chunk that became due.
  void tick(uint32_t elapsedMs);

  // The whole capture was fed, or it broke off at damage (failed(), error()).
  bool finished() const { return finished_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The capture time reached, in milliseconds since the recording started.
  uint64_t positionMs() const { return positionMs_; }
  uint64_t bytesFed() const { return bytesFed_; }

 private:
  bool readPending();

  Sink sink_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<CaptureReader> reader_;
  CaptureHeader header_;
  CaptureChunk pending_;
  bool havePending_ = false;
  bool finished_ = false;
  std::string error_;
  ReplaySpeed speed_ = ReplaySpeed::Normal;
  uint64_t positionMs_ = 0;
  uint64_t bytesFed_ = 0;
};

}  // namespace vistrel
