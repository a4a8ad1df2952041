/*
 * Converts between RgbImage and JPEG bytes in memory with libjpeg, and writes the encoded bytes to
 * a file. Both codecs install an ErrorManager whose error_exit longjmps back to a setjmp point in
 * the calling function. At that point the libjpeg object is destroyed and an empty result is
 * returned, while warnings and messages are silenced. writeJpegFile touches the disk only after
 * encoding has produced bytes.
 */
#include "report/report_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace vistrel {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back instead.
struct ErrorManager {
  // pub must stay the first member: onError casts the library's jpeg_error_mgr pointer back to the
  // whole ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Never returns to libjpeg; control resumes at the setjmp in encodeJpeg or decodeJpeg, which then
// sees 1.
void onError(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(err->jump, 1);
}

void quiet(j_common_ptr, int) {}
void quietOutput(j_common_ptr) {}

// Must run before jpeg_create_compress or jpeg_create_decompress, which expect info->err to be set
// already.
void installErrors(ErrorManager& err, j_common_ptr info) {
  info->err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = quiet;
  err.pub.output_message = quietOutput;
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const RgbImage& image, int quality) {
  if (!image.valid()) return {};
  jpeg_compress_struct info{};
  ErrorManager err{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  installErrors(err, reinterpret_cast<j_common_ptr>(&info));
  // setjmp returns 0 on the first pass; a non-zero return means libjpeg hit a fatal error, so the
  // compressor and any buffer jpeg_mem_dest allocated are released.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  // libjpeg allocates buffer and grows size as data is written; the caller frees it with
  // std::free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Each row starts at next_scanline times stride, e.g. stride 304 puts row 2 at byte 608; only
  // the first width times 3 bytes are read, so padding is ignored.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() +
                                        static_cast<size_t>(info.next_scanline) * static_cast<size_t>(image.stride));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Copied before destroying the compressor, while buffer and size still hold the final output.
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

bool writeJpegFile(const std::string& path, const RgbImage& image, int quality) {
  const std::vector<uint8_t> bytes = encodeJpeg(image, quality);
  if (bytes.empty()) return false;
  {
    // The inner scope closes the stream before remove runs on the same path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checking after close also catches a failed final flush; falling out of the scope means the
    // file was opened but not fully written.
    if (out) return true;
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return false;
}

RgbImage decodeJpeg(const std::vector<uint8_t>& bytes) {
  RgbImage image;
  if (bytes.empty()) return image;
  jpeg_decompress_struct info{};
  ErrorManager err{};
  installErrors(err, reinterpret_cast<j_common_ptr>(&info));
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return RgbImage{};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // Anything other than JPEG_HEADER_OK, such as a tables-only stream, gives the empty image.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return image;
  }
  // Set between reading the header and starting decompression, so greyscale or YCbCr input still
  // arrives as exactly three bytes per pixel, matching stride = width * 3.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // output_width and output_height are only final after jpeg_start_decompress.
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.stride = image.width * 3;
  image.pixels.resize(static_cast<size_t>(image.stride) * static_cast<size_t>(image.height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(image.stride);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

}  // namespace vistrel
