// Diagnostic tools of the main window's consoles, kept apart from the log files: the arrival time
// of every console line (shown on request, never written to the logs, whose format is fixed), a
// console of the raw received bytes in hex for a unit that talks nonsense, notes in the system
// console about frames the program ignored and why, and saving both consoles at any time.
#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>

#include "link/console.h"
#include "link/frame_receiver.h"

namespace vistrel {

class FrameDispatcher;
class LinkManager;
struct FrameView;

// Milliseconds since local midnight, the time base of the console stamps.
int64_t localMsOfDay();
// "HH:MM:SS.mmm"; a negative time (a line older than the stamps) gives twelve spaces.
std::string formatConsoleStamp(int64_t msOfDay);

// The arrival time of each line of one console, kept in step with the console's limit and
// clearing, so that a line and its stamp never part.
class ConsoleStamps : public QObject {
  Q_OBJECT

 public:
  // Lines already in the console when the stamps start have no time (shown blank).
  ConsoleStamps(ConsoleModel& console, std::function<int64_t()> now, QObject* parent = nullptr);

  const std::deque<int64_t>& stamps() const { return stamps_; }
  // Line i of the console with its time in front: "HH:MM:SS.mmm line".
  std::string stampedLine(size_t i) const;

 private:
  ConsoleModel& console_;
  std::function<int64_t()> now_;
  std::deque<int64_t> stamps_;
};

// The raw received bytes in hex: each chunk as read from the link becomes lines of up to 16 bytes,
// "HH:MM:SS.mmm  05 A1 ... |.A..|", the printable bytes repeated on the right. The console has
// the same line limit as the others; nothing of it goes to a file unless saved.
class RawBytesConsole {
 public:
  static constexpr size_t kBytesPerLine = 16;

  explicit RawBytesConsole(std::function<int64_t()> now) : now_(std::move(now)) {}
  ConsoleModel& console() { return console_; }
  const ConsoleModel& console() const { return console_; }
  // While off, received bytes are not kept (the view is hidden and costs nothing).
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void received(std::span<const uint8_t> bytes);

  // One line of the dump: stamp, up to 16 bytes in hex, the bytes as characters.
  static std::string hexLine(int64_t msOfDay, std::span<const uint8_t> bytes);

 private:
  std::function<int64_t()> now_;
  ConsoleModel console_;
  bool enabled_ = false;
};

// The system console's note for a frame the receiver dropped.
std::string droppedFrameNote(FrameDrop reason, size_t length);
// The note for a frame with an old RequestId.
std::string staleFrameNote(char kind, char subkind, uint16_t requestId, uint16_t expectedId);

// Writes the notes about ignored frames into the system console (not into its log file: the log
// keeps the product's lines only). A run of notes of one kind is cut after kRepeatLimit lines with
// one line saying so: a unit sending garbage must not flood the console. Any other console line
// (an accepted frame's event, for one) or a note of another kind starts a new run.
class IgnoredFrameNotes : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRepeatLimit = 5;

  explicit IgnoredFrameNotes(ConsoleModel& systemConsole, QObject* parent = nullptr);
  // Hooks the receiver's and the dispatcher's diagnostic slots of the link.
  void attach(LinkManager& link);
  void attach(FrameReceiver& receiver, FrameDispatcher& dispatcher);
  // kind: what the note is about (one value per reason), text: the line.
  void note(int kind, const std::string& text);
  uint64_t notesWritten() const { return written_; }
  uint64_t notesHeld() const { return held_; }

 private:
  ConsoleModel& console_;
  int lastKind_ = -1;
  int repeats_ = 0;
  bool writing_ = false;
  uint64_t written_ = 0;
  uint64_t held_ = 0;
};

// The file names "Zapisz konsole..." writes for a chosen base path: base + ".SystLog.log" and
// base + ".TextLog.log" (a base already ending in one of them is cut back first).
std::pair<std::string, std::string> consoleFileNames(std::string base);

}  // namespace vistrel
