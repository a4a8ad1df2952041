// The screenshot's JPEG: encoded with libjpeg at quality 50 and decoded back to the same size and
// close colours; bad input gives no image instead of a crash.
#include <gtest/gtest.h>

#include <cstdlib>

#include "report/report_jpeg.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

// Red rises with x, green with y, and blue is fixed at 128; any padding bytes at a row's end stay
// 0, which tests that the stride is honoured.
RgbImage gradient(int w, int h, int padding = 0) {
  RgbImage img;
  img.width = w;
  img.height = h;
  img.stride = w * 3 + padding;
  img.pixels.assign(static_cast<size_t>(img.stride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[static_cast<size_t>(y) * img.stride + x * 3];
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = 128;
    }
  return img;
}

TEST(ReportJpeg, EncodesAndDecodesBackToTheSameSizeAndColours) {
  // Padding 1 gives an odd stride of 952 bytes (317*3+1) for the encoder to step over.
  for (int padding : {0, 1}) {
    const RgbImage img = gradient(317, 213, padding);
    const std::vector<uint8_t> jpeg = encodeJpeg(img);
    ASSERT_GT(jpeg.size(), 100u);
    // Every JPEG starts with the FF D8 start-of-image marker.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const RgbImage back = decodeJpeg(jpeg);
    ASSERT_EQ(back.width, 317);
    ASSERT_EQ(back.height, 213);
    // The pixel at x=200, y=100 has red 200*255/317 = 160 and green 100*255/213 = 119; lossy
    // coding may shift each channel by up to 16.
    const uint8_t* a = &img.pixels[static_cast<size_t>(100) * img.stride + 200 * 3];
    const uint8_t* b = &back.pixels[static_cast<size_t>(100) * back.stride + 200 * 3];
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(a[c] - b[c]), 16) << c;
  }
}

TEST(ReportJpeg, HigherQualityGivesALargerFile) {
  const RgbImage img = gradient(200, 100);
  // encodeJpeg's default quality is 50 here; raising it to 95 must grow the output.
  EXPECT_LT(encodeJpeg(img, 50).size(), encodeJpeg(img, 95).size());
}

TEST(ReportJpeg, BadInputGivesNothing) {
  EXPECT_TRUE(encodeJpeg(RgbImage{}).empty());
  RgbImage shortPixels = gradient(10, 10);
  // 20 bytes are far fewer than the 10 rows of 30 bytes the size calls for, so encoding must
  // refuse.
  shortPixels.pixels.resize(20);
  EXPECT_TRUE(encodeJpeg(shortPixels).empty());
  EXPECT_FALSE(decodeJpeg({}).valid());
  // These bytes start a JPEG header and then stop, so decoding must not yield an image.
  EXPECT_FALSE(decodeJpeg({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}).valid());
  std::vector<uint8_t> cut = encodeJpeg(gradient(64, 64));
  cut.resize(cut.size() / 3);
  const RgbImage partial = decodeJpeg(cut);  // a cut file decodes partly (libjpeg fills the rest) or not at all
  if (partial.valid()) {
    EXPECT_EQ(partial.width, 64);
  }
}

TEST(ReportJpeg, WriteFileFailsCleanly) {
  test::TempDir dir;
  EXPECT_TRUE(writeJpegFile(dir.file("a.jpg"), gradient(8, 8)));
  // The missing subdirectory is not created, so the write fails.
  EXPECT_FALSE(writeJpegFile(dir.file("missing/a.jpg"), gradient(8, 8)));
  EXPECT_FALSE(writeJpegFile(dir.file("b.jpg"), RgbImage{}));
}

}  // namespace
}  // namespace vistrel
