// The installation report's screenshot as a JPEG file: a 24-bit RGB image of the main window
// encoded with libjpeg as a colour JPEG of quality 50, and the decoder that reads one back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel {

// A 24-bit RGB image: rows top to bottom, three bytes per pixel, `stride` bytes per row.
struct RgbImage {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<uint8_t> pixels;

  bool valid() const {
    return width > 0 && height > 0 && stride >= width * 3 &&
           pixels.size() >= static_cast<size_t>(stride) * static_cast<size_t>(height);
  }
};

inline constexpr int kReportJpegQuality = 50;

// The image as JPEG bytes; empty when the image is not valid or encoding fails.
std::vector<uint8_t> encodeJpeg(const RgbImage& image, int quality = kReportJpegQuality);
// Writes the JPEG of the image to a file (created or truncated). False on any failure; a failed
// write leaves no file behind.
bool writeJpegFile(const std::string& path, const RgbImage& image, int quality = kReportJpegQuality);
// Decodes JPEG bytes to RGB; an invalid image when the bytes are not a readable JPEG.
RgbImage decodeJpeg(const std::vector<uint8_t>& bytes);

}  // namespace vistrel
