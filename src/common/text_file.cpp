/*
 * Wraps a C FILE opened in binary mode. write encodes the UTF-8 text to cp1250, takes its CRC,
 * then adds CR before each line feed itself before calling fwrite. ok_ turns false after a failed
 * write, flush or close, and only open sets it again.
 */
#include "common/text_file.h"

#include <utility>

#include "common/cp1250.h"
#include "common/crc16.h"

namespace vistrel {

TextFile::~TextFile() { close(); }

// The moved-from object keeps its ok_ but no longer owns the FILE, so its destructor closes
// nothing.
TextFile::TextFile(TextFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)), ok_(other.ok_) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    // Closing first keeps the old FILE from staying open; a failed close clears ok_, but that
    // value is then replaced by other's.
    close();
    file_ = std::exchange(other.file_, nullptr);
    ok_ = other.ok_;
  }
  return *this;
}

bool TextFile::open(const std::string& path, Mode mode) {
  close();
  // Binary modes stop the C library from translating line ends; toTextMode is the only place CRs
  // are added.
  file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
  ok_ = file_ != nullptr;
  return ok_;
}

void TextFile::close() {
  if (file_) {
    if (std::fclose(file_) != 0) ok_ = false;
    file_ = nullptr;
  }
}

std::string toTextMode(std::string_view bytes) {
  std::string out;
  // The extra 8 bytes let a few line feeds be added before the string has to grow.
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

uint16_t TextFile::write(std::string_view utf8Text) {
  const std::string bytes = utf8ToCp1250(utf8Text);
  const uint16_t crc = crc16Modbus(bytes);
  if (file_) {
    const std::string disk = toTextMode(bytes);
    // A short write clears ok_, but the CRC is still returned.
    if (std::fwrite(disk.data(), 1, disk.size(), file_) != disk.size()) ok_ = false;
  }
  return crc;
}

bool TextFile::flush() {
  // Returns the stored flag, so an earlier failed write gives false even when this fflush
  // succeeds.
  if (file_ && std::fflush(file_) != 0) ok_ = false;
  return ok_;
}

}  // namespace vistrel
