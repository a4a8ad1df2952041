// Fuzz target: capture files as they may arrive from a technician's disk, damaged or cut short.
// The header and every chunk are read from a buffer of exactly the input's size; chunk sizes must
// stay within bounds and the reader must end (chunk or error) without reading past the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/capture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vistrel::CaptureReader reader(vistrel::memoryCaptureSource(std::span<const uint8_t>(data, size)));
  if (!reader.readHeader()) return 0;
  vistrel::CaptureChunk chunk;
  size_t total = 0;
  while (reader.next(chunk) == vistrel::CaptureReader::Next::Chunk) {
    if (chunk.bytes.empty() || chunk.bytes.size() > vistrel::kMaxChunkBytes) __builtin_trap();
    total += chunk.bytes.size();
    if (total > size) __builtin_trap();
  }
  return 0;
}
