// Test helper: what the program wrote to the unit's end of a serial line, cut into the command
// frames' texts, the status polls and the raw service commands (each with its zero byte).
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "support/pty_pair.h"

namespace vistrel::test {

struct SentToUnit {
  std::vector<std::string> commands;  // texts of the command frames, in order
  std::vector<std::string> raws;      // raw service commands, from "vbrk" to the zero byte
  int polls = 0;
  std::string junk;  // bytes that belong to none of these
};

inline SentToUnit cutSentBytes(const std::vector<uint8_t>& b) {
  SentToUnit out;
  size_t i = 0;
  while (i < b.size()) {
    if (b[i] == 0x04 && i + 12 <= b.size()) {
      const uint16_t code = static_cast<uint16_t>(b[i + 4] | b[i + 5] << 8);
      const size_t length = static_cast<uint16_t>(~code) >> 4;
      if (length >= 14 && i + length <= b.size() && b[i + length - 1] == 0x03) {
        if (b[i + 6] == 'X' && length >= 46) {
          out.commands.emplace_back(b.begin() + static_cast<long>(i + 44),
                                    b.begin() + static_cast<long>(i + length - 2));
        } else if (b[i + 6] == 'S' && b[i + 7] == 'N') {
          ++out.polls;
        }
        i += length;
        continue;
      }
    }
    if (b.size() - i >= 4 &&
        std::string(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + 4)) == "vbrk") {
      size_t end = i;
      while (end < b.size() && b[end] != 0) ++end;
      if (end < b.size()) {
        out.raws.emplace_back(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(end + 1));
        i = end + 1;
        continue;
      }
    }
    out.junk.push_back(static_cast<char>(b[i++]));
  }
  return out;
}

// Everything waiting on the master side of the pair now (after letting queued writes go out).
inline SentToUnit drainSent(PtyPair& pty) {
  std::vector<uint8_t> bytes;
  for (int quiet = 0; quiet < 2;) {
    spinEvents(2);
    uint8_t buf[4096];
    const ssize_t n = ::read(pty.master(), buf, sizeof buf);
    if (n > 0) {
      bytes.insert(bytes.end(), buf, buf + n);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return cutSentBytes(bytes);
}

}  // namespace vistrel::test
