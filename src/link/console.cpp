// Console line lists, ConsoleOut, the log files and FormatBytes.
#include "link/console.h"

#include <algorithm>
#include <cstring>

namespace vistrel {

namespace {
constexpr char kLogLineEnd[] = "\n\r";
constexpr char kLog1Opened[] = "Log1 otwarty ";
constexpr char kLog2Opened[] = "Log2 otwarty ";
constexpr char kLog1Failed[] = "Blad otwarcia pliku log1";
constexpr char kLog2Failed[] = "Blad otwarcia pliku log2";
constexpr int kMaxFormattedBytes = 255;
constexpr char kHexDigits[] = "0123456789ABCDEF";

void writeLogLine(TextFile& file, std::string_view line) {
  if (!file.isOpen()) return;
  std::string text(line);
  text += kLogLineEnd;
  file.write(text);
  // Each line reaches the disk at once: a log is read while the link is still open, and it
  // should hold everything up to a crash. Write errors are ignored.
  file.flush();
}

// Opens one log file for appending and reports the outcome in the text console.
void openLog(TextFile& file, const std::string& path, const char* opened, const char* failed, ConsoleModel& texts) {
  if (file.open(path, TextFile::Mode::Append)) {
    file.write(kLogLineEnd);
    file.flush();
    texts.append(std::string(opened) + path);
  } else {
    texts.append(failed);
  }
}
}  // namespace

void ConsoleModel::append(std::string_view text) {
  // Most texts are one line: they skip the line splitting.
  if (text.empty() || std::memchr(text.data(), '\n', text.size()) == nullptr) {
    if (lines_.size() + 1 > kConsoleMaxLines) dropFront(lines_.size() + 1 - kConsoleMaxLines);
    const int first = static_cast<int>(lines_.size());
    pushLine(text);
    emit appended(first, 1);
    return;
  }
  // The console limit holds at every append, not only on the trimming tick, so a source faster
  // than the tick's 200 lines cannot grow a console without bound: room is made in steps of 200
  // from the oldest lines before the new ones go in.
  const size_t incoming = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  if (lines_.size() + incoming > kConsoleMaxLines) dropFront(lines_.size() + incoming - kConsoleMaxLines);
  // A single text of more lines than a console holds keeps its last ones.
  size_t skip = incoming > kConsoleMaxLines ? incoming - kConsoleMaxLines : 0;
  const int first = static_cast<int>(lines_.size());
  size_t start = 0;
  while (true) {
    const size_t lf = text.find('\n', start);
    std::string_view piece = text.substr(start, lf == std::string_view::npos ? lf : lf - start);
    if (lf != std::string_view::npos && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (skip > 0)
      --skip;
    else
      pushLine(piece);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  emit appended(first, static_cast<int>(lines_.size()) - first);
}

void ConsoleModel::dropFront(size_t excess) {
  if (lines_.empty()) return;
  const size_t steps = (excess + kConsoleTrimLines - 1) / kConsoleTrimLines;
  const size_t drop = std::min(lines_.size(), steps * kConsoleTrimLines);
  recycleFront(drop);
  emit removedFront(static_cast<int>(drop));
}

void ConsoleModel::recycleFront(size_t count) {
  // The dropped lines' buffers serve the next lines: a console at its limit appends without
  // allocating. Only ordinary line lengths are kept, at most one trimming step of them.
  for (size_t i = 0; i < count && spare_.size() < kConsoleTrimLines; ++i) {
    if (lines_[i].capacity() <= kRecycledLineCapacity) spare_.push_back(std::move(lines_[i]));
  }
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count));
}

void ConsoleModel::pushLine(std::string_view line) {
  if (spare_.empty()) {
    lines_.emplace_back(line);
    return;
  }
  lines_.push_back(std::move(spare_.back()));
  spare_.pop_back();
  lines_.back().assign(line);
}

void ConsoleModel::clear() {
  lines_.clear();
  spare_.clear();
  spare_.shrink_to_fit();
  emit cleared();
}

bool ConsoleModel::trim() {
  if (lines_.size() <= kConsoleMaxLines) return false;
  recycleFront(kConsoleTrimLines);
  emit removedFront(static_cast<int>(kConsoleTrimLines));
  return true;
}

std::string ConsoleModel::text() const {
  std::string all;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) all += '\n';
    all += lines_[i];
  }
  return all;
}

void Consoles::ConsoleOut(std::string_view line, uint8_t targets) {
  if (targets & kConsoleSystem) {
    system_.append(line);
    writeLogLine(systemLog_, line);
  }
  if (targets & kConsoleTexts) {
    texts_.append(line);
    writeLogLine(textLog_, line);
  }
}

void Consoles::textConsoleOnly(std::string_view line) { texts_.append(line); }

void Consoles::OpenLogs(const std::string& workDir, bool toFile) {
  CloseLogs();
  if (!toFile) return;
  std::string dir = workDir;
  if (!dir.empty() && dir.back() != kDirSeparator) dir += kDirSeparator;
  openLog(systemLog_, dir + kSystemLogName, kLog1Opened, kLog1Failed, texts_);
  openLog(textLog_, dir + kTextLogName, kLog2Opened, kLog2Failed, texts_);
}

void Consoles::CloseLogs() {
  systemLog_.close();
  textLog_.close();
}

void Consoles::TrimConsoles() {
  system_.trim();
  texts_.trim();
}

int Consoles::SaveConsoles(const std::string& systemFile, const std::string& textFile) const {
  int written = 0;
  for (const auto& [path, console] : {std::pair{&systemFile, &system_}, {&textFile, &texts_}}) {
    TextFile file;
    if (!file.open(*path, TextFile::Mode::Truncate)) break;
    file.write(console->text() + kLogLineEnd);
    file.close();
    ++written;
  }
  return written;
}

std::string FormatBytes(const uint8_t* bytes, int count, int mode) {
  std::string out;
  if ((mode != 0 && mode != 1) || bytes == nullptr || count <= 0) return out;
  if (count > kMaxFormattedBytes) count = kMaxFormattedBytes;
  out.reserve(static_cast<size_t>(count) * 4);
  for (int i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (mode == 0 && b >= 0x20 && b <= 0x7E) {
      out += static_cast<char>(b);
    } else {
      // "<%02X>"
      out += '<';
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0x0F];
      out += '>';
    }
  }
  return out;
}

}  // namespace vistrel
