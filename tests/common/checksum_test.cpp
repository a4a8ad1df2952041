/*
 * Checks the CRC-16/MODBUS function, the LineChecksum running sum and TextFile. The sum adds
 * 16-bit line CRCs and prints as eight hex digits. TextFile writes text as cp1250, puts a CR
 * before each line feed, and returns the CRC of the line it was given. The worked example writes a
 * header, two data lines and a closing sum line, then compares the file's exact bytes.
 */
#include <gtest/gtest.h>

#include "common/crc16.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

TEST(Crc16Modbus, StandardCheckValue) {
  EXPECT_EQ(crc16Modbus(std::string_view("123456789")), 0x4B37);
  // The empty input gives the CRC's initial value unchanged.
  EXPECT_EQ(crc16Modbus(std::string_view("")), 0xFFFF);
}

TEST(LineChecksum, WorkedCalibrationExampleThroughTheTextModeWriter) {
  test::TempDir dir;
  const std::string path = dir.file("x.kalib.txt");
  TextFile file;
  ASSERT_TRUE(file.open(path, TextFile::Mode::Truncate));
  LineChecksum sum;
  file.write(";POMIARY: INDEKS,PALIWO,NAPIECIE1,NAPIECIE2,RS485[1],RS485[2]\n");  // header: not counted
  const uint16_t crc1 = file.write("01,0,1.00, , , \n");
  const uint16_t crc2 = file.write("02,10,2.00, , , \n");
  EXPECT_EQ(crc1, 0x9F42);
  EXPECT_EQ(crc2, 0x21D6);
  // Only the two data lines are summed; the header's CRC is dropped.
  sum.add(crc1);
  sum.add(crc2);
  // 0x9F42 + 0x21D6 = 0xC118, shown zero-padded to eight upper-case hex digits.
  EXPECT_EQ(sum.text(), "0000C118");
  file.write(";>Suma kontrolna =" + sum.text() + "\n");
  file.close();
  EXPECT_TRUE(file.ok());
  EXPECT_EQ(test::readFileBytes(path),
            ";POMIARY: INDEKS,PALIWO,NAPIECIE1,NAPIECIE2,RS485[1],RS485[2]\r\n"
            "01,0,1.00, , , \r\n02,10,2.00, , , \r\n;>Suma kontrolna =0000C118\r\n");
}

TEST(LineChecksum, SumWrapsModulo65536) {
  LineChecksum sum;
  sum.add(0xFFFF);
  sum.add(0x0002);
  // 0xFFFF + 0x0002 = 0x10001, and only the low 16 bits are kept.
  EXPECT_EQ(sum.sum(), 0x0001);
  EXPECT_EQ(sum.text(), "00000001");
}

TEST(TextFile, WritesCp1250AndAppends) {
  test::TempDir dir;
  const std::string path = dir.file("log.txt");
  {
    TextFile f;
    ASSERT_TRUE(f.open(path, TextFile::Mode::Truncate));
    // The CRC covers the cp1250 bytes in memory, line feed included, added CR excluded.
    EXPECT_EQ(f.write("Zapłon\n\r"), crc16Modbus(std::string_view("Zap\xB3on\n\r")));
  }
  {
    TextFile f;
    ASSERT_TRUE(f.open(path, TextFile::Mode::Append));
    f.write("b\n");
  }
  // A CR goes in only before a line feed, so "\n\r" becomes "\r\n\r". Append mode kept the first
  // write.
  EXPECT_EQ(test::readFileBytes(path), "Zap\xB3on\r\n\rb\r\n");
  TextFile f;
  ASSERT_TRUE(f.open(path, TextFile::Mode::Truncate));
  // Opening in Truncate mode empties the file even when nothing is written.
  f.close();
  EXPECT_EQ(test::readFileBytes(path), "");
}

TEST(TextFile, OpenFailureIsReported) {
  TextFile f;
  EXPECT_FALSE(f.open("/nonexistent-dir/x/y.txt", TextFile::Mode::Append));
  EXPECT_FALSE(f.isOpen());
  // A write to a file that failed to open still returns the text's CRC.
  EXPECT_EQ(f.write("a\n"), crc16Modbus(std::string_view("a\n")));
}

}  // namespace
}  // namespace vistrel
