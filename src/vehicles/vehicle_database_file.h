// The scrambled vehicle database file "CarBase.vdb2": its 20-byte header, the chained byte
// unscrambling with its checks, and the exact inverse used by the database builder.
//
// File layout (little-endian 32-bit words):
//   0  W0  magic number 0x5C3E9A71
//   4  W1  W0 XOR the file size in bytes
//   8  W2  balance word: (0x6D0F2E85 + W0 + W1 + W2 + W3 + W4) mod 2^32 == 0 (W4 as stored)
//   12 W3  check key, stored plain
//   16 W4  check word, scrambled with the payload
//   20 ..  payload, scrambled
// After unscrambling, the unscrambled W4 (U4) XOR W3 equals the 32-bit sum of every unscrambled
// byte from offset 16 to the end. A file is at least 25 bytes long.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

inline constexpr uint32_t kVehicleDatabaseMagic = 0x5C3E9A71;
inline constexpr uint32_t kVehicleDatabaseHeaderBias = 0x6D0F2E85;
inline constexpr size_t kVehicleDatabaseHeaderSize = 20;
inline constexpr size_t kVehicleDatabaseMinFileSize = 25;
// Real databases are a few hundred kilobytes; anything beyond this bound is refused before any
// allocation (reported as "no memory").
inline constexpr uint64_t kVehicleDatabaseMaxFileSize = 16u * 1024u * 1024u;

// Result codes of UnscrambleDatabaseFile (a positive value is the payload length in bytes).
enum UnscrambleCode : int {
  kUnscrambleFreed = -1,         // called without a file: the kept buffer was freed
  kUnscrambleShortHeader = -2,   // fewer than 20 bytes could be read
  kUnscrambleWrongMagic = -3,    // W0 is not the expected magic number
  kUnscrambleHeaderSum = -4,     // the header sum is not zero
  kUnscrambleSizeMismatch = -5,  // W1 XOR magic is not the file size
  kUnscrambleTooShort = -6,      // the file is shorter than 25 bytes
  kUnscrambleNoMemory = -7,      // the buffer could not be allocated (or the file is too large)
  kUnscrambleReadFailed = -8,    // reading the file size or the payload failed
  kUnscrambleByteSum = -9,       // U4 XOR W3 differs from the byte sum
};

// A short English description of a result code, for the command line tool and logs.
const char* unscrambleCodeText(int code);

// The open file UnscrambleDatabaseFile reads from.
class DatabaseFile {
 public:
  virtual ~DatabaseFile() = default;
  // Total size in bytes; false when it cannot be determined.
  virtual bool size(uint64_t& out) = 0;
  // Reads up to out.size() bytes at offset; returns the number of bytes read.
  virtual size_t readAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

// A stdio stream opened for reading in binary mode (not owned, not closed).
class StdioDatabaseFile : public DatabaseFile {
 public:
  explicit StdioDatabaseFile(std::FILE* file) : file_(file) {}
  bool size(uint64_t& out) override;
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override;

 private:
  std::FILE* file_;
};

// File bytes already in memory (not copied: they must outlive the object).
class MemoryDatabaseFile : public DatabaseFile {
 public:
  explicit MemoryDatabaseFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool size(uint64_t& out) override {
    out = bytes_.size();
    return true;
  }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override;

 private:
  std::span<const uint8_t> bytes_;
};

// The buffer the unscrambler keeps: the file from offset 12 to its end, unscrambled from offset
// 16 on (W3, U4, payload). It lives until the next successful unscrambling or an explicit free.
struct UnscrambledDatabase {
  std::vector<uint8_t> buffer;
  // The unscrambled payload (file offset 20 onward); empty when nothing is kept.
  std::span<const uint8_t> payload() const {
    return buffer.size() > 8 ? std::span<const uint8_t>(buffer).subspan(8) : std::span<const uint8_t>();
  }
};

// Checks the header (magic, header sum, size, minimum size, in that order), reads and unscrambles
// the rest and checks the byte sum. On success the previously kept buffer in `kept` is replaced and
// the payload length is returned; on failure a negative UnscrambleCode is returned and `kept` is left
// as it was. With file == nullptr the kept buffer is freed and -1 is returned.
int UnscrambleDatabaseFile(uint32_t magic, DatabaseFile* file, UnscrambledDatabase& kept);

// The builder's side: scrambles a payload into complete file bytes that UnscrambleDatabaseFile
// accepts. The check key W3 is derived from `keySeed`; when no check word satisfies the byte-sum
// rule for that key, the next key is tried, so the result is deterministic for equal inputs.
std::vector<uint8_t> ScrambleDatabaseFile(uint32_t magic, std::span<const uint8_t> payload, uint32_t keySeed);

}  // namespace vistrel
