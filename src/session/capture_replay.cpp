/*
 * Owns the capture file and the reader opened on it, and keeps one chunk read ahead in pending_.
 * On each tick it feeds the sink every chunk whose capture time the advanced position has reached,
 * reading the next chunk after each one. Reaching the end, or an error, marks the replay finished;
 * an error message also stays in error_.
 */
#include "session/capture_replay.h"

#include <algorithm>

namespace vistrel {

CaptureReplay::~CaptureReplay() { close(); }

// The reader is released before the file it reads from.
void CaptureReplay::close() {
  reader_.reset();
  if (file_) std::fclose(file_);
  file_ = nullptr;
  havePending_ = false;
}

bool CaptureReplay::open(const std::string& path, std::string& error) {
  close();
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    error = "cannot read " + path + ": no such file or no access";
    return false;
  }
  // The path is added in front of the reader's message, and close releases the file the failed
  // reader used.
  if (!open(fileCaptureSource(file_), error)) {
    error = path + ": " + error;
    close();
    return false;
  }
  return true;
}

bool CaptureReplay::open(CaptureSource source, std::string& error) {
  reader_ = std::make_unique<CaptureReader>(std::move(source));
  header_ = {};
  finished_ = false;
  error_.clear();
  positionMs_ = 0;
  bytesFed_ = 0;
  havePending_ = false;
  if (!reader_->readHeader()) {
    error = reader_->error();
    reader_.reset();
    return false;
  }
  header_ = reader_->header();
  // Reads the first chunk at once, so an empty or damaged capture is already finished before the
  // first tick.
  readPending();
  return true;
}

bool CaptureReplay::readPending() {
  if (!reader_ || finished_) return false;
  switch (reader_->next(pending_)) {
    case CaptureReader::Next::Chunk: havePending_ = true; return true;
    case CaptureReader::Next::Error: error_ = reader_->error(); break;
    case CaptureReader::Next::End: break;
  }
  havePending_ = false;
  finished_ = true;
  return false;
}

void CaptureReplay::tick(uint32_t elapsedMs) {
  if (!reader_ || finished_ || speed_ == ReplaySpeed::Paused) return;
  if (speed_ == ReplaySpeed::Fastest) {
    uint64_t budget = 0;
    // The budget is checked before each chunk, so one large chunk can carry a tick past it. The
    // position jumps to each fed chunk's time.
    while (havePending_ && budget < kFastestBytesPerTick) {
      positionMs_ = std::max<uint64_t>(positionMs_, pending_.timeMs);
      budget += pending_.bytes.size();
      bytesFed_ += pending_.bytes.size();
      sink_(pending_.bytes);
      readPending();
    }
    return;
  }
  // At ten times speed, 50 ms of wall time advance the position by 500 ms.
  positionMs_ += static_cast<uint64_t>(elapsedMs) * (speed_ == ReplaySpeed::Ten ? 10 : 1);
  while (havePending_ && pending_.timeMs <= positionMs_) {
    bytesFed_ += pending_.bytes.size();
    sink_(pending_.bytes);
    readPending();
  }
}

}  // namespace vistrel
