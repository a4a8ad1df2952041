/*
 * Tools around the console models: time-of-day stamps for console lines, a hex dump of received
 * bytes, notes for frames the link ignored, and the file names a console save writes to.
 * ConsoleStamps follows a console's appended, removedFront and cleared signals to keep one stamp
 * per line, with -1 for lines it never saw arrive. IgnoredFrameNotes takes over the receiver's
 * drop sink and the dispatcher's stale-frame handler and writes a note for each. Within a run of
 * one kind, only the first kRepeatLimit notes are written, followed by a single line saying
 * further ones are omitted; any other console line starts a new run.
 */
#include "session/console_tools.h"

#include <QDateTime>
#include <QTime>

#include <cstdio>

#include "link/frame_dispatcher.h"
#include "link/link_manager.h"

namespace vistrel {
namespace {

constexpr int64_t kMsPerDay = 24LL * 3600 * 1000;
// Twelve spaces, the width of HH:MM:SS.mmm, so unstamped lines stay aligned with stamped ones.
constexpr char kNoStamp[] = "            ";
constexpr char kSystemLogSuffix[] = ".SystLog.log";
constexpr char kTextLogSuffix[] = ".TextLog.log";
// Kinds of notes, for cutting runs.
constexpr int kNoteStale = 0;
constexpr int kNoteLength = 1;
constexpr int kNoteSum = 2;
constexpr int kNoteEnd = 3;

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int64_t localMsOfDay() { return QTime::currentTime().msecsSinceStartOfDay(); }

std::string formatConsoleStamp(int64_t msOfDay) {
  // A negative time means no stamp is known.
  if (msOfDay < 0) return kNoStamp;
  // Wraps past midnight: 90000000 ms becomes 3600000, printed as 01:00:00.000.
  msOfDay %= kMsPerDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(msOfDay / 3600000),
                static_cast<int>(msOfDay / 60000 % 60), static_cast<int>(msOfDay / 1000 % 60),
                static_cast<int>(msOfDay % 1000));
  return text;
}

// --- ConsoleStamps ---------------------------------------------------------------------------------

ConsoleStamps::ConsoleStamps(ConsoleModel& console, std::function<int64_t()> now, QObject* parent)
    : QObject(parent), console_(console), now_(std::move(now)), stamps_(console.lineCount(), -1) {
  connect(&console, &ConsoleModel::appended, this, [this](int first, int count) {
    // Lines appended while the stamps were not listening have no time.
    while (stamps_.size() < static_cast<size_t>(first)) stamps_.push_back(-1);
    const int64_t t = now_();
    for (int i = 0; i < count; ++i) stamps_.push_back(t);
  });
  connect(&console, &ConsoleModel::removedFront, this, [this](int count) {
    // Clamped, so removing more lines than there are stamps empties the vector instead of going
    // past its end.
    stamps_.erase(stamps_.begin(), stamps_.begin() + std::min<size_t>(static_cast<size_t>(count), stamps_.size()));
  });
  connect(&console, &ConsoleModel::cleared, this, [this] { stamps_.clear(); });
}

std::string ConsoleStamps::stampedLine(size_t i) const {
  const auto& lines = console_.lines();
  if (i >= lines.size()) return {};
  // Lines past the known stamps get the blank stamp.
  return formatConsoleStamp(i < stamps_.size() ? stamps_[i] : -1) + " " + lines[i];
}

// --- RawBytesConsole -------------------------------------------------------------------------------

std::string RawBytesConsole::hexLine(int64_t msOfDay, std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (bytes.size() > kBytesPerLine) bytes = bytes.first(kBytesPerLine);
  std::string line = formatConsoleStamp(msOfDay);
  line += ' ';
  // Missing bytes are padded with spaces, so the character column of a short last line starts
  // where the full lines' does.
  for (size_t i = 0; i < kBytesPerLine; ++i) {
    line += ' ';
    if (i < bytes.size()) {
      line += kHex[bytes[i] >> 4];
      line += kHex[bytes[i] & 0x0F];
    } else {
      line += "  ";
    }
  }
  line += "  |";
  // Printable ASCII is shown as itself, and every other byte as '.'.
  for (uint8_t b : bytes) line += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '.';
  line += '|';
  return line;
}

void RawBytesConsole::received(std::span<const uint8_t> bytes) {
  if (!enabled_ || bytes.empty()) return;
  const int64_t t = now_();
  std::string lines;
  // All lines of one chunk share a single receive time and are appended in one call, joined with
  // LF.
  for (size_t at = 0; at < bytes.size(); at += kBytesPerLine) {
    if (!lines.empty()) lines += '\n';
    lines += hexLine(t, bytes.subspan(at, std::min(kBytesPerLine, bytes.size() - at)));
  }
  console_.append(lines);
}

// --- Ignored frames --------------------------------------------------------------------------------

std::string droppedFrameNote(FrameDrop reason, size_t length) {
  char text[128];
  switch (reason) {
    case FrameDrop::Length: return "Pominięta ramka: błędna długość (poza 14..1100)";
    case FrameDrop::Sum:
      std::snprintf(text, sizeof text, "Pominięta ramka (%zu B): błędna suma kontrolna", length);
      return text;
    case FrameDrop::EndByte:
      std::snprintf(text, sizeof text, "Pominięta ramka (%zu B): brak bajtu końca 0x03", length);
      return text;
  }
  // Reached only for a reason value outside the three cases.
  return {};
}

std::string staleFrameNote(char kind, char subkind, uint16_t requestId, uint16_t expectedId) {
  // Kind bytes outside printable ASCII are shown as '?'.
  const auto printable = [](char c) { return c >= 0x20 && c <= 0x7E ? c : '?'; };
  char text[160];
  std::snprintf(text, sizeof text, "Pominięta ramka %c%c: stary identyfikator zapytania %u (oczekiwany %u)",
                printable(kind), printable(subkind), requestId, expectedId);
  return text;
}

IgnoredFrameNotes::IgnoredFrameNotes(ConsoleModel& systemConsole, QObject* parent)
    : QObject(parent), console_(systemConsole) {
  // A line of anyone else ends the run.
  connect(&systemConsole, &ConsoleModel::appended, this, [this] {
    // writing_ lets the class's own appends through without ending the run.
    if (writing_) return;
    lastKind_ = -1;
    repeats_ = 0;
  });
  connect(&systemConsole, &ConsoleModel::cleared, this, [this] {
    lastKind_ = -1;
    repeats_ = 0;
  });
}

void IgnoredFrameNotes::attach(LinkManager& link) { attach(link.receiver(), link.dispatcher()); }

void IgnoredFrameNotes::attach(FrameReceiver& receiver, FrameDispatcher& dispatcher) {
  receiver.setDropSink([this](FrameDrop reason, size_t length) {
    // Each drop reason gets its own kind, so a length failure and a sum failure in turn start a
    // new run each time.
    const int kind = reason == FrameDrop::Length ? kNoteLength : reason == FrameDrop::Sum ? kNoteSum : kNoteEnd;
    note(kind, droppedFrameNote(reason, length));
  });
  dispatcher.handlers().staleFrame = [this](const FrameView& view, uint16_t expected) {
    note(kNoteStale, staleFrameNote(view.kind, view.subkind, view.requestId, expected));
  };
}

void IgnoredFrameNotes::note(int kind, const std::string& text) {
  if (kind == lastKind_) {
    ++repeats_;
  } else {
    lastKind_ = kind;
    repeats_ = 1;
  }
  // The first kRepeatLimit notes of a run are written, note kRepeatLimit + 1 is replaced by the
  // omission line, and later ones are only counted in held_.
  if (repeats_ > kRepeatLimit + 1) {
    ++held_;
    return;
  }
  writing_ = true;
  if (repeats_ == kRepeatLimit + 1) {
    ++held_;
    console_.append("(kolejne takie ramki są pomijane bez opisu)");
  } else {
    ++written_;
    console_.append(text);
  }
  writing_ = false;
}

// --- Saving ----------------------------------------------------------------------------------------

std::pair<std::string, std::string> consoleFileNames(std::string base) {
  // Either log suffix is stripped first, so passing a previous log's name gives the same pair
  // instead of a doubled suffix: base.SystLog.log yields base.SystLog.log and base.TextLog.log.
  for (std::string_view suffix : {std::string_view(kSystemLogSuffix), std::string_view(kTextLogSuffix)}) {
    if (endsWith(base, suffix)) base.resize(base.size() - suffix.size());
  }
  return {base + kSystemLogSuffix, base + kTextLogSuffix};
}

}  // namespace vistrel
