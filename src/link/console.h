// The two consoles of the main window and their log files. The system console (Memo1) shows
// decoded events, frame errors and service output and is mirrored into "gps_system.log"; the text
// console (Memo2) shows the unit's own text lines and the link messages and is mirrored into
// "gps_texts.log". The consoles are line lists (ConsoleModel) that the GUI shows; the log files
// are open while a link is open and "Do pliku" was ticked when it opened.
//
// Texts are UTF-8; the log files hold cp1250 in the Windows text form: each logged line is the
// line followed by "\n\r", so it ends in the bytes 0x0D 0x0A 0x0D on disk.
#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"

namespace vistrel {

// Targets of ConsoleOut, a bit set.
enum ConsoleTarget : uint8_t {
  kConsoleSystem = 1,  // system console and gps_system.log
  kConsoleTexts = 2,   // text console and gps_texts.log
  kConsoleBoth = 255,
};

inline constexpr char kSystemLogName[] = "gps_system.log";
inline constexpr char kTextLogName[] = "gps_texts.log";
inline constexpr char kDirSeparator = '/';
// The console limit: above kConsoleMaxLines lines a console loses its first kConsoleTrimLines.
inline constexpr size_t kConsoleMaxLines = 6000;
inline constexpr size_t kConsoleTrimLines = 200;

// One console: a list of lines with change notifications for the view showing it.
class ConsoleModel : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  const std::deque<std::string>& lines() const { return lines_; }
  size_t lineCount() const { return lines_.size(); }
  // Appends a text as console lines: a text holding line breaks ("\r\n" or "\n") becomes several
  // lines, as in a memo. A console never holds more than 6000 lines: when the new lines would
  // exceed them, the oldest go first, 200 at a time (removedFront, then appended).
  void append(std::string_view text);
  // Empties the console (the user double-clicked it).
  void clear();
  // The console limit: more than 6000 lines lose the first 200. True when lines were removed.
  bool trim();
  // The whole text: the lines joined by "\n".
  std::string text() const;

 signals:
  // Lines [first, first + count) were appended.
  void appended(int first, int count);
  // The first `count` lines were removed (the limit).
  void removedFront(int count);
  void cleared();

 private:
  // Line buffers up to this capacity are reused after the limit drops their lines.
  static constexpr size_t kRecycledLineCapacity = 256;

  // Drops the oldest lines in steps of 200 so that `excess` lines go (all, when fewer are held).
  void dropFront(size_t excess);
  // Removes the first `count` lines, keeping their buffers for later lines.
  void recycleFront(size_t count);
  void pushLine(std::string_view line);

  std::deque<std::string> lines_;
  std::vector<std::string> spare_;  // emptied buffers of dropped lines, at most 200
};

class Consoles {
 public:
  Consoles() = default;
  Consoles(const Consoles&) = delete;
  Consoles& operator=(const Consoles&) = delete;

  ConsoleModel& system() { return system_; }
  ConsoleModel& texts() { return texts_; }
  const ConsoleModel& system() const { return system_; }
  const ConsoleModel& texts() const { return texts_; }

  // One line to the consoles named by `targets` and to their open log files ("%s\n\r").
  void ConsoleOut(std::string_view line, uint8_t targets);
  // A line to the text console only, never to a file ("błąd ramki", the log messages).
  void textConsoleOnly(std::string_view line);

  // Opens the log files in workDir (a '/' is appended when missing; empty means the current
  // directory) when toFile ("Do pliku") is set; reports each opening in the text console.
  // Closes any open log first.
  void OpenLogs(const std::string& workDir, bool toFile);
  void CloseLogs();
  bool systemLogOpen() const { return systemLog_.isOpen(); }
  bool textLogOpen() const { return textLog_.isOpen(); }

  // The console limit on both consoles, each on its own.
  void TrimConsoles();

  // Writes the whole text of the system console to systemFile and that of the text console to
  // textFile, each created or truncated, the text followed by "\n\r". A file that cannot be
  // created ends the saving (the second is not tried after a failed first). Returns the number of
  // files written.
  int SaveConsoles(const std::string& systemFile, const std::string& textFile) const;

 private:
  ConsoleModel system_;
  ConsoleModel texts_;
  TextFile systemLog_;
  TextFile textLog_;
};

// Bytes as text. Mode 0: bytes 0x20..0x7E as they are, others as "<%02X>"; mode 1: every byte as
// "<%02X>"; any other mode: empty. At most 255 bytes are rendered (a negative count renders none).
std::string FormatBytes(const uint8_t* bytes, int count, int mode);

}  // namespace vistrel
