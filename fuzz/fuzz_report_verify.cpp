// Fuzz target: arbitrary bytes as a report or calibration file handed to the checksum verifier (a
// file received by e-mail may hold anything). Whatever the bytes, the verifier gives a verdict;
// when a report splits into entries, those entries put back together are exactly its body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/report_verify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vistrel::ChecksumVerdict verdict = vistrel::verifyChecksumFile(bytes);
  if (verdict.status == vistrel::ChecksumVerdict::Status::Match && verdict.stored != verdict.computed) __builtin_trap();

  const std::string body = vistrel::fromTextMode(bytes);
  if (const auto entries = vistrel::splitReportEntries(body)) {
    std::string joined;
    for (const std::string& e : *entries) joined += e;
    if (joined != body) __builtin_trap();
  }
  return 0;
}
