// Capture files: the bytes a unit sent during a session, kept so the session can be replayed later
// (by "vistrel-cli decode" or into the main window) exactly as the technician saw it.
//
// A capture starts with a short text header, readable with any pager:
//   VISTREL-CAPTURE 1
//   unit: <what the unit was known as when recording started: identification text or port>
//   program: <program version>
//   start: <UTC start time, YYYY-MM-DDTHH:MM:SSZ>
//   <empty line>
// followed by chunks of received bytes, each an 8-byte little-endian head (milliseconds since the
// start, byte count) and the bytes. Chunk times never go back and a chunk holds 1..kMaxChunkBytes
// bytes, so a reader needs only one chunk of memory whatever the file's length, and a damaged
// count cannot make it allocate or read without bound.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

inline constexpr char kCaptureMagic[] = "VISTREL-CAPTURE 1\n";
inline constexpr size_t kCaptureMagicSize = sizeof(kCaptureMagic) - 1;
inline constexpr uint32_t kMaxChunkBytes = 64 * 1024;
inline constexpr size_t kMaxCaptureHeader = 4096;
// The version written into capture headers.
inline constexpr char kProgramVersion[] = "5.46";

struct CaptureHeader {
  std::string unit;
  std::string program;
  std::string start;
};

struct CaptureChunk {
  uint32_t timeMs = 0;
  std::vector<uint8_t> bytes;
};

// The current UTC time as a capture header's start time.
std::string captureStartTimeNow();

// True when the first bytes of a file are a capture header's first line.
bool looksLikeCapture(std::span<const uint8_t> firstBytes);

// Writes a capture file. Writes larger than kMaxChunkBytes are split into several chunks.
class CaptureWriter {
 public:
  CaptureWriter() = default;
  CaptureWriter(const CaptureWriter&) = delete;
  CaptureWriter& operator=(const CaptureWriter&) = delete;
  ~CaptureWriter() { close(); }

  // Creates the file and writes the header; on failure returns false and sets error.
  bool open(const std::string& path, const CaptureHeader& header, std::string& error);
  // Appends received bytes stamped with the time since the start; a time earlier than the last
  // chunk's is written as the last chunk's time.
  void write(uint32_t timeMs, std::span<const uint8_t> bytes);
  // Flushes and closes; false when any write failed.
  bool close();
  bool isOpen() const { return file_ != nullptr; }
  bool failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  uint32_t lastTime_ = 0;
  bool failed_ = false;
};

// Reads a capture from any byte source (a file, standard input, memory). The source fills up to
// `max` bytes and returns how many; 0 means the end.
using CaptureSource = std::function<size_t(uint8_t* out, size_t max)>;

class CaptureReader {
 public:
  explicit CaptureReader(CaptureSource source) : source_(std::move(source)) {}

  // Reads and checks the header; false with error() set when it is not a sound capture header.
  bool readHeader();
  const CaptureHeader& header() const { return header_; }

  enum class Next { Chunk, End, Error };
  // Reads the next chunk into `chunk` (its buffer is reused). End at a clean end of file; Error
  // with error() set for a truncated or damaged chunk.
  Next next(CaptureChunk& chunk);
  const std::string& error() const { return error_; }
  uint64_t chunksRead() const { return chunks_; }

 private:
  size_t readUpTo(uint8_t* out, size_t size);
  Next fail(std::string text);

  CaptureSource source_;
  CaptureHeader header_;
  std::string error_;
  uint32_t lastTime_ = 0;
  uint64_t chunks_ = 0;
  uint64_t offset_ = 0;
};

// A source over a std::FILE*, handing out `prefix` first (bytes already read to recognise the file).
CaptureSource fileCaptureSource(std::FILE* file, std::vector<uint8_t> prefix = {});
// A source over bytes in memory (tests, fuzzing); the bytes must outlive the reader.
CaptureSource memoryCaptureSource(std::span<const uint8_t> bytes);

}  // namespace vistrel
