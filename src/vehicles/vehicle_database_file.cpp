// Unscrambling and scrambling of the vehicle database file. See vehicle_database_file.h for the
// layout; the byte chain below is the one the distributed CarBase.vdb2 files use.
#include "vehicles/vehicle_database_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>

#include "common/byte_reader.h"

namespace vistrel {
namespace {

// The chain starts from the low byte of (file size - 12) XOR 0x3D.
uint8_t chainSeed(uint64_t fileSize) { return static_cast<uint8_t>((fileSize - 12) & 0xFF) ^ 0x3D; }

uint8_t rotateRight1(uint8_t v) { return static_cast<uint8_t>((v >> 1) | (v << 7)); }
uint8_t rotateLeft1(uint8_t v) { return static_cast<uint8_t>((v << 1) | (v >> 7)); }

uint32_t byteSum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  return sum;
}

uint32_t byteSumOfWord(uint32_t w) { return (w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF) + (w >> 24); }

void putU32le(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// A well-mixed 32-bit value from a seed, so that neighbouring seeds give unrelated keys.
uint32_t mixKey(uint32_t x) {
  x += 0x9E3779B9u;
  x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
  x = (x ^ (x >> 13)) * 0xC2B2AE35u;
  return x ^ (x >> 16);
}

}  // namespace

const char* unscrambleCodeText(int code) {
  switch (code) {
    case kUnscrambleFreed: return "no file";
    case kUnscrambleShortHeader: return "header shorter than 20 bytes";
    case kUnscrambleWrongMagic: return "wrong magic number";
    case kUnscrambleHeaderSum: return "header sum not zero";
    case kUnscrambleSizeMismatch: return "size word does not match the file size";
    case kUnscrambleTooShort: return "file shorter than 25 bytes";
    case kUnscrambleNoMemory: return "file too large";
    case kUnscrambleReadFailed: return "read failed";
    case kUnscrambleByteSum: return "byte-sum check failed";
    default: return code > 0 ? "ok" : "unknown error";
  }
}

bool StdioDatabaseFile::size(uint64_t& out) {
  if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file_);
  if (end < 0) return false;
  out = static_cast<uint64_t>(end);
  return true;
}

size_t StdioDatabaseFile::readAt(uint64_t offset, std::span<uint8_t> out) {
  if (!file_ || offset > static_cast<uint64_t>(LONG_MAX)) return 0;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  return std::fread(out.data(), 1, out.size(), file_);
}

size_t MemoryDatabaseFile::readAt(uint64_t offset, std::span<uint8_t> out) {
  if (offset >= bytes_.size()) return 0;
  const size_t n = std::min<uint64_t>(out.size(), bytes_.size() - offset);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
  return n;
}

int UnscrambleDatabaseFile(uint32_t magic, DatabaseFile* file, UnscrambledDatabase& kept) {
  if (file == nullptr) {
    std::vector<uint8_t>().swap(kept.buffer);
    return kUnscrambleFreed;
  }

  std::array<uint8_t, kVehicleDatabaseHeaderSize> header{};
  if (file->readAt(0, header) < header.size()) return kUnscrambleShortHeader;
  ByteReader h(header);
  const uint32_t w0 = h.u32le();
  const uint32_t w1 = h.u32le();
  const uint32_t w2 = h.u32le();
  const uint32_t w3 = h.u32le();
  const uint32_t w4 = h.u32le();
  if (w0 != magic) return kUnscrambleWrongMagic;
  if (static_cast<uint32_t>(kVehicleDatabaseHeaderBias + w0 + w1 + w2 + w3 + w4) != 0) return kUnscrambleHeaderSum;
  uint64_t fileSize = 0;
  if (!file->size(fileSize)) return kUnscrambleReadFailed;
  if (fileSize != static_cast<uint64_t>(w1 ^ magic)) return kUnscrambleSizeMismatch;
  if (fileSize < kVehicleDatabaseMinFileSize) return kUnscrambleTooShort;
  if (fileSize > kVehicleDatabaseMaxFileSize) return kUnscrambleNoMemory;

  std::vector<uint8_t> buffer;
  try {
    buffer.resize(fileSize - 12);
  } catch (const std::bad_alloc&) {
    return kUnscrambleNoMemory;
  }
  if (file->readAt(12, buffer) != buffer.size()) return kUnscrambleReadFailed;

  // Each byte from file offset 16 on: rotate right by one, XOR with the previous stored byte and
  // with the low byte of its 1-based position.
  uint8_t prev = chainSeed(fileSize);
  const std::span<uint8_t> chained = std::span<uint8_t>(buffer).subspan(4);
  for (size_t i = 0; i < chained.size(); ++i) {
    const uint8_t stored = chained[i];
    chained[i] = rotateRight1(stored) ^ prev ^ static_cast<uint8_t>(i + 1);
    prev = stored;
  }

  const uint32_t u4 = readU32le(chained, 0);
  if ((u4 ^ w3) != byteSum(chained)) return kUnscrambleByteSum;

  kept.buffer = std::move(buffer);
  return static_cast<int>(fileSize - kVehicleDatabaseHeaderSize);
}

std::vector<uint8_t> ScrambleDatabaseFile(uint32_t magic, std::span<const uint8_t> payload, uint32_t keySeed) {
  const uint64_t fileSize = kVehicleDatabaseHeaderSize + static_cast<uint64_t>(payload.size());
  if (fileSize < kVehicleDatabaseMinFileSize || fileSize > kVehicleDatabaseMaxFileSize) return {};

  // Pick the check key W3, then the check word U4 whose own bytes complete the byte sum:
  // U4 XOR W3 == bytesum(U4) + bytesum(payload). bytesum(U4) is at most 1020, so each candidate
  // sum is tried; a key without a solution is replaced by the next one.
  const uint32_t payloadSum = byteSum(payload);
  uint32_t w3 = 0;
  uint32_t u4 = 0;
  bool found = false;
  for (uint32_t attempt = 0; !found; ++attempt) {
    w3 = mixKey(keySeed + attempt);
    for (uint32_t s = 0; s <= 1020 && !found; ++s) {
      const uint32_t candidate = (payloadSum + s) ^ w3;
      if (byteSumOfWord(candidate) == s) {
        u4 = candidate;
        found = true;
      }
    }
  }

  std::vector<uint8_t> file(fileSize);
  putU32le(&file[0], magic);
  putU32le(&file[4], magic ^ static_cast<uint32_t>(fileSize));
  putU32le(&file[12], w3);
  putU32le(&file[16], u4);
  std::copy(payload.begin(), payload.end(), file.begin() + kVehicleDatabaseHeaderSize);

  uint8_t prev = chainSeed(fileSize);
  for (size_t i = 16; i < file.size(); ++i) {
    const uint8_t stored = rotateLeft1(file[i] ^ prev ^ static_cast<uint8_t>(i - 16 + 1));
    file[i] = stored;
    prev = stored;
  }

  const uint32_t w4 = readU32le(file, 16);
  putU32le(&file[8], 0u - (kVehicleDatabaseHeaderBias + magic + (magic ^ static_cast<uint32_t>(fileSize)) + w3 + w4));
  return file;
}

}  // namespace vistrel
