/*
 * Turns what the PC sends into log lines passed to the writer. command() logs a frame's text, and
 * feed() runs a byte-by-byte matcher for kRawStart, then collects bytes up to a zero byte and logs
 * the whole raw command. reset() drops a partial match or collection. An empty writer suppresses
 * the lines, but feed() still keeps its matcher state.
 */
#include "sim/command_log.h"

#include <cstdio>

namespace vistrel::sim {

std::string CommandLog::escape(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (uint8_t b : bytes) {
    if (b >= 0x20 && b <= 0x7E && b != '<') {
      out.push_back(static_cast<char>(b));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", b);
      out += buf;
    }
  }
  return out;
}

std::string CommandLog::escape(std::string_view text) {
  return escape(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void CommandLog::command(std::string_view text) {
  if (writer_) writer_("CMD " + escape(text));
}

void CommandLog::reset() {
  matched_ = 0;
  collecting_ = false;
  raw_.clear();
}

void CommandLog::feed(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) {
    if (collecting_) {
      raw_.push_back(b);
      if (b == 0) {
        if (writer_) writer_("RAW " + escape(raw_));
        reset();
      } else if (raw_.size() >= kMaxRaw) {
        // No terminator in sight: not a service command after all.
        reset();
      }
      continue;
    }
    if (b == static_cast<uint8_t>(kRawStart[matched_])) {
      if (++matched_ == kRawStart.size()) {
        collecting_ = true;
        raw_.assign(kRawStart.begin(), kRawStart.end());
        matched_ = 0;
      }
    } else {
      // On a mismatch the match restarts at 1 when this byte can begin kRawStart, so "vvbrk\r" is
      // still found. One byte of fallback is enough because 'v' appears only at the start of the
      // prefix.
      matched_ = b == static_cast<uint8_t>(kRawStart[0]) ? 1 : 0;
    }
  }
}

}  // namespace vistrel::sim
