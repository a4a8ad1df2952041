/*
 * Writes and reads capture files. A file is a text header (the capture magic, "name: value" lines
 * and an empty line) followed by chunks. Each chunk is an 8-byte head, holding the little-endian
 * time in milliseconds and the byte count, followed by the bytes. CaptureReader pulls bytes
 * through a CaptureSource function, built over a file or memory by the two factories at the end,
 * and it reads the header before any chunk.
 */
#include "link/capture_file.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace vistrel {
namespace {

// Header values stay on one line: control characters become spaces.
std::string oneLine(std::string_view text) {
  // The value is cut to 512 characters, and each control character or DEL becomes a space. This
  // way a value cannot break its line or end the header early with an empty line.
  std::string out(text.substr(0, 512));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

void putLe32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t getLe32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

std::string captureStartTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

bool looksLikeCapture(std::span<const uint8_t> firstBytes) {
  return firstBytes.size() >= kCaptureMagicSize &&
         std::memcmp(firstBytes.data(), kCaptureMagic, kCaptureMagicSize) == 0;
}

bool CaptureWriter::open(const std::string& path, const CaptureHeader& header, std::string& error) {
  close();
  failed_ = false;
  lastTime_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write the capture file " + path;
    return false;
  }
  std::string head = kCaptureMagic;
  head += "unit: " + oneLine(header.unit) + "\n";
  head += "program: " + oneLine(header.program) + "\n";
  head += "start: " + oneLine(header.start) + "\n\n";
  if (std::fwrite(head.data(), 1, head.size(), file_) != head.size() || std::fflush(file_) != 0) {
    error = "cannot write the capture file " + path;
    close();
    return false;
  }
  return true;
}

void CaptureWriter::write(uint32_t timeMs, std::span<const uint8_t> bytes) {
  if (!file_) return;
  // Times never go backwards in the file: after a chunk at 1500 ms, a call with 1400 is written as
  // 1500, which keeps the reader's time check passing.
  timeMs = std::max(timeMs, lastTime_);
  lastTime_ = timeMs;
  while (!bytes.empty()) {
    // Longer input is split into chunks of at most kMaxChunkBytes that share one time. An empty
    // span writes no chunk, so no chunk has size 0.
    const size_t n = std::min<size_t>(bytes.size(), kMaxChunkBytes);
    uint8_t head[8];
    putLe32(head, timeMs);
    putLe32(head + 4, static_cast<uint32_t>(n));
    // A failed write only marks failed_; the loop goes on, and the failure shows up in the result
    // of close.
    if (std::fwrite(head, 1, sizeof head, file_) != sizeof head || std::fwrite(bytes.data(), 1, n, file_) != n)
      failed_ = true;
    bytes = bytes.subspan(n);
  }
  // Flushed at once, so a capture cut short by a crash or a pulled cable keeps what came before.
  if (std::fflush(file_) != 0) failed_ = true;
}

bool CaptureWriter::close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

// Keeps asking the source until size bytes have come or it returns 0. A reply larger than asked is
// clamped, and offset_ counts the bytes taken, for the byte positions in error texts.
size_t CaptureReader::readUpTo(uint8_t* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    const size_t n = source_(out + got, size - got);
    if (n == 0) break;
    got += std::min(n, size - got);
  }
  offset_ += got;
  return got;
}

CaptureReader::Next CaptureReader::fail(std::string text) {
  error_ = std::move(text);
  return Next::Error;
}

bool CaptureReader::readHeader() {
  std::string head;
  uint8_t c = 0;
  // The header ends with an empty line; it is read a byte at a time so nothing past it is taken.
  while (head.size() < kMaxCaptureHeader) {
    if (readUpTo(&c, 1) != 1) break;
    head += static_cast<char>(c);
    if (head.size() <= kCaptureMagicSize && head.back() != kCaptureMagic[head.size() - 1]) {
      error_ = "not a capture file (no capture header)";
      return false;
    }
    // The empty-line test starts only after the magic. The header ends at the first two newlines
    // in a row past it, or when kMaxCaptureHeader bytes or the input run out.
    if (head.size() > kCaptureMagicSize && head.ends_with("\n\n")) break;
  }
  if (head.size() < kCaptureMagicSize) {
    error_ = "not a capture file (no capture header)";
    return false;
  }
  // Either the size cap or the end of input stopped the loop without an empty line; which of the
  // two it was decides the message.
  if (!head.ends_with("\n\n") || head.size() <= kCaptureMagicSize) {
    error_ = head.size() >= kMaxCaptureHeader ? "damaged capture file: the header is too long"
                                              : "truncated capture file: the header does not end";
    return false;
  }
  header_ = {};
  bool haveProgram = false, haveStart = false;
  size_t pos = kCaptureMagicSize;
  // Each line up to the empty one needs the form "name: value" and no control characters. "unit"
  // is optional, "program" and "start" must both appear, and a repeated name keeps its last value.
  while (pos < head.size()) {
    const size_t nl = head.find('\n', pos);
    const std::string_view line(head.data() + pos, nl - pos);
    pos = nl + 1;
    if (line.empty()) break;
    for (char ch : line) {
      if (static_cast<unsigned char>(ch) < 0x20) {
        error_ = "damaged capture file: control characters in the header";
        return false;
      }
    }
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos) {
      error_ = "damaged capture file: header line without a name";
      return false;
    }
    const std::string_view key = line.substr(0, colon), value = line.substr(colon + 2);
    if (key == "unit") {
      header_.unit = value;
    } else if (key == "program") {
      header_.program = value;
      haveProgram = true;
    } else if (key == "start") {
      header_.start = value;
      haveStart = true;
    }
    // Other names are left for later versions of the format.
  }
  if (!haveProgram || !haveStart) {
    error_ = "damaged capture file: the header lacks the program or the start time";
    return false;
  }
  return true;
}

CaptureReader::Next CaptureReader::next(CaptureChunk& chunk) {
  uint8_t head[8];
  const uint64_t at = offset_;
  // A clean end happens only at a chunk boundary. No bytes at all gives End, and some bytes but
  // fewer than eight give a truncation error. at keeps the chunk's start offset for the messages.
  const size_t got = readUpTo(head, sizeof head);
  if (got == 0) return Next::End;
  if (got < sizeof head)
    return fail("truncated capture file: chunk " + std::to_string(chunks_ + 1) + " at byte " + std::to_string(at) +
                " is cut short");
  const uint32_t time = getLe32(head), size = getLe32(head + 4);
  if (size == 0 || size > kMaxChunkBytes)
    return fail("damaged capture file: chunk " + std::to_string(chunks_ + 1) + " at byte " + std::to_string(at) +
                " claims " + std::to_string(size) + " bytes (1.." + std::to_string(kMaxChunkBytes) + " allowed)");
  if (time < lastTime_)
    return fail("damaged capture file: chunk " + std::to_string(chunks_ + 1) + " at byte " + std::to_string(at) +
                " goes back in time");
  chunk.bytes.resize(size);
  if (readUpTo(chunk.bytes.data(), size) != size) {
    chunk.bytes.clear();
    return fail("truncated capture file: chunk " + std::to_string(chunks_ + 1) + " at byte " + std::to_string(at) +
                " is cut short");
  }
  chunk.timeMs = time;
  lastTime_ = time;
  ++chunks_;
  return Next::Chunk;
}

CaptureSource fileCaptureSource(std::FILE* file, std::vector<uint8_t> prefix) {
  // The prefix bytes are served first, so bytes taken from the file beforehand are replayed ahead
  // of what fread continues with.
  return [file, prefix = std::move(prefix), used = size_t{0}](uint8_t* out, size_t max) mutable -> size_t {
    if (used < prefix.size()) {
      const size_t n = std::min(max, prefix.size() - used);
      std::memcpy(out, prefix.data() + used, n);
      used += n;
      return n;
    }
    return std::fread(out, 1, max, file);
  };
}

CaptureSource memoryCaptureSource(std::span<const uint8_t> bytes) {
  return [bytes, used = size_t{0}](uint8_t* out, size_t max) mutable -> size_t {
    // Returns 0 once the span is used up, which readUpTo takes as the end of input.
    const size_t n = std::min(max, bytes.size() - used);
    if (n) std::memcpy(out, bytes.data() + used, n);
    used += n;
    return n;
  };
}

}  // namespace vistrel
