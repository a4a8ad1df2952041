// Text files in the form the unit family's tools exchange: cp1250 bytes, and every "\n" of the
// text becomes CR LF on disk (the Windows text mode). Used by the logs, the calibration file and
// log, the installation report set and the driver key list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vistrel {

class TextFile {
 public:
  enum class Mode { Truncate, Append };

  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;

  // Opens (creating when missing). Returns false when the file cannot be opened.
  bool open(const std::string& path, Mode mode);
  bool isOpen() const { return file_ != nullptr; }
  void close();

  // Writes UTF-8 text as cp1250, each "\n" as CR LF. Returns the CRC-16/MODBUS of the cp1250
  // bytes exactly as handed in (line feeds included, the added CRs excluded). Writing to a
  // closed file writes nothing but still returns the CRC.
  uint16_t write(std::string_view utf8Text);
  // Flushes buffered bytes to the operating system; false on a write error.
  bool flush();
  // False once any write failed.
  bool ok() const { return ok_; }

 private:
  std::FILE* file_ = nullptr;
  bool ok_ = true;
};

// Text-mode conversion alone: each "\n" becomes "\r\n".
std::string toTextMode(std::string_view bytes);

}  // namespace vistrel
