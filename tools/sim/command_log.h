// The simulator's record of what the PC asked of the unit: one line per received command, so a
// test or a technician can see exactly which bytes arrived. Framed commands are logged by their
// text ("CMD GPS:TESTZ"); raw service commands, which travel outside frames as the service prefix,
// CR, "switch uart to", a suffix and a zero byte, are picked out of the byte stream and logged
// whole ("RAW vbrk<0D>switch uart toD4<00>"). Bytes outside 0x20-0x7E, and '<' itself, are
// written as "<%02X>" so that every line is plain ASCII and reads back unambiguously.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::sim {

class CommandLog {
 public:
  using Writer = std::function<void(const std::string& line)>;
  explicit CommandLog(Writer writer) : writer_(std::move(writer)) {}

  // A command frame's text.
  void command(std::string_view text);
  // Bytes as they came from the PC (frames included): raw service commands are picked out.
  void feed(std::span<const uint8_t> bytes);
  // A new connection: a raw command cut short is dropped.
  void reset();

  // The escaped form used in the log lines.
  static std::string escape(std::span<const uint8_t> bytes);
  static std::string escape(std::string_view text);

  // The start of every raw service command, and the most bytes one may have before its zero byte.
  static constexpr std::string_view kRawStart = "vbrk\r";
  static constexpr size_t kMaxRaw = 512;

 private:
  Writer writer_;
  size_t matched_ = 0;  // bytes of kRawStart seen in a row
  bool collecting_ = false;
  std::vector<uint8_t> raw_;
};

}  // namespace vistrel::sim
