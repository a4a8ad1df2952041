// The calibration file, the calibration log, the CSV export and the autosave, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calibration/calibration_files.h"
#include "calibration/calibration_fixture.h"
#include "common/crc16.h"

namespace vistrel {
namespace {

using test::CalibrationFixture;
using test::readFileBytes;

// A table of two rows, only AIN1: 0 L at 1.00 V and 10 L at 2.00 V (the worked example).
void recordWorkedExample(CalibrationFixture& f) {
  // The first frame carries raw AIN1 32, which the expected file shows as 1.00 V, and Button5Click
  // then starts the table, so that reading becomes row 01 at 0 L.
  f.frame(32);
  f.core->Button5Click();
  // The second frame must arrive before record(10), so the 10 L row takes raw 64 (2.00 V) and not
  // the first reading again.
  f.frame(64);
  f.record(10);
}

// The directory comes from unitDir(), and the name is "GPS", the serial shown in the window and
// the fixed clock's stamp; two saves in the same second land on the same file.
std::string savedFile(const CalibrationFixture& f) { return f.unitDir() + "/GPS123456_20160705_143012.kalib.txt"; }

// Checks every byte: the CRLF line endings, the header built from the identity line, the remarks
// in cp1250 and the closing sum over the two row lines.
TEST(CalibrationFile, WorkedChecksumExampleThroughTheSavePathByteForByte) {
  CalibrationFixture f;
  recordWorkedExample(f);
  f.board().setText(f.board().handle(test::cc::kRemarks), "Zbiornik główny");
  // Clears earlier message requests so that exactly one message, the one from this save, can be
  // counted below.
  f.messages.requests.clear();
  ASSERT_TRUE(f.core->SaveCalibrationFile());
  const std::string expected =
      ";-------------------------------------------\r\n"
      "; Plik kalibracji dla urzadzenia RE-600:3.45:+48600100200:123456:Ciezarowka 7:QT-600-HW-1234567A\r\n"
      "; Data: 20160705_143012\r\n"
      ";SN=123456\r\n"
      ";IN=1,0,0,0\r\n"
      "; Zasilanie=12.5V\r\n"
      "; Calkowita ilosc paliwa = 10L\r\n"
      "; Ilosc pomiarow = 2\r\n"
      "; Uwagi: Zbiornik g\xB3\xF3wny\r\n"  // cp1250
      ";POMIARY: INDEKS,PALIWO,NAPIECIE1,NAPIECIE2,RS485[1],RS485[2]\r\n"
      "01,0,1.00, , , \r\n"
      "02,10,2.00, , , \r\n"
      ";>Suma kontrolna =0000C118\r\n";
  // measurementLine ends its rows in "\n", yet the file holds "\r\n", so line endings are
  // converted on writing.
  EXPECT_EQ(readFileBytes(savedFile(f)), expected);
  ASSERT_EQ(f.messages.requests.size(), 1u);
  EXPECT_EQ(f.messages.requests[0].text, "Plik kalibracyjny zapisany");
  EXPECT_EQ(f.messages.requests[0].caption, "Zapis Ok");
  EXPECT_EQ(f.messages.requests[0].icon, MessageIcon::Information);
}

// Pressing F10 with only the first row recorded leaves no file and shows no message.
TEST(CalibrationFile, NotSavedWithOneRowOrWithoutAUnit) {
  CalibrationFixture f;
  f.frame(32);
  f.core->Button5Click();
  f.core->FormKeyDown(CalibrationKey::F10);
  EXPECT_FALSE(std::filesystem::exists(savedFile(f)));
  EXPECT_TRUE(f.messages.requests.empty());

  // Readings from a unit that sent no identification: two rows, still no file and no message.
  CalibrationFixture g;
  // Readings are handed in directly, without identityText, so the core never learns which unit it
  // is talking to.
  CalibrationReadings r;
  r.ain1Raw = 32;
  g.core->UpdateReadings(r);
  g.core->Button5Click();
  r.ain1Raw = 64;
  g.core->UpdateReadings(r);
  g.record(10);
  // Two rows exist, so the refusal below comes from the missing identification and not from the
  // row count.
  ASSERT_EQ(g.core->rows().size(), 2u);
  g.messages.requests.clear();
  EXPECT_FALSE(g.core->SaveCalibrationFile());
  EXPECT_TRUE(g.messages.requests.empty());
  // Makes sure no directory was created for a unit with no serial.
  EXPECT_FALSE(std::filesystem::exists(g.dir.path() + "/GPS_"));
}

// Builds the two-row table with a chosen last fuel and remarks, saves it, and returns everything
// after the last '=', which is the checksum digits with their CRLF.
TEST(CalibrationFile, ChecksumCountsOnlyMeasurementLines) {
  auto checksumOf = [](const std::string& remarks, int lastFuel) {
    CalibrationFixture f;
    f.frame(32);
    f.core->Button5Click();
    f.frame(64);
    f.record(lastFuel);
    f.board().setText(f.board().handle(test::cc::kRemarks), remarks);
    EXPECT_TRUE(f.core->SaveCalibrationFile());
    const std::string text = readFileBytes(savedFile(f));
    // rfind finds the checksum line because it is written last; header lines that contain '=' come
    // before it and do not matter.
    return text.substr(text.rfind('=') + 1);
  };
  EXPECT_EQ(checksumOf("", 10), "0000C118\r\n");
  // Different remarks leave the sum unchanged, while a different fuel in a row (11 instead of 10)
  // changes it.
  EXPECT_EQ(checksumOf("inne uwagi", 10), "0000C118\r\n");
  EXPECT_NE(checksumOf("", 11), "0000C118\r\n");
}

TEST(CalibrationFile, RowsBeyond99AreNumberedWithThreeDigits) {
  std::vector<CalibrationRow> rows(101);
  for (int i = 0; i < 101; ++i) rows[static_cast<size_t>(i)].fuel = i;
  // The index is zero-based and printed plus one with at least two digits: 0 gives "01", 98 gives
  // "99" and 99 gives "100". Each of the four sources without a reading is a single space.
  EXPECT_EQ(measurementLine(0, rows[0]), "01,0, , , , \n");
  EXPECT_EQ(measurementLine(98, rows[98]), "99,98, , , , \n");
  EXPECT_EQ(measurementLine(99, rows[99]), "100,99, , , , \n");
  test::TempDir dir;
  // Calls the writer directly with base name GPS_1, no header information and a civil time. The
  // result reports whether the file was written, its path and the sum.
  const CalibrationFileResult result =
      writeCalibrationFile(dir.path() + "/GPS_1", {}, rows, CivilTime{2016, 7, 5, 14, 30, 12});
  ASSERT_TRUE(result.written);
  const std::string text = readFileBytes(result.path);
  EXPECT_NE(text.find("\r\n100,99, , , , \r\n101,100, , , , \r\n;>Suma"), std::string::npos);
  // The closing sum is that of the row lines alone.
  LineChecksum sum;
  // The sum is built from CRC-16/Modbus over each row line as measurementLine returns it, ending
  // in "\n" and not the "\r\n" written to the file.
  for (size_t i = 0; i < rows.size(); ++i) sum.add(crc16Modbus(measurementLine(i, rows[i])));
  EXPECT_EQ(result.checksum, sum.sum());
}

TEST(CalibrationFile, SameSecondOverwritesAndAFailedWriteIsReported) {
  CalibrationFixture f;
  recordWorkedExample(f);
  ASSERT_TRUE(f.core->SaveCalibrationFile());
  // A third frame (raw 96) and a 20 L row are added before saving again within the same clock
  // second.
  f.frame(96);
  f.record(20);
  ASSERT_TRUE(f.core->SaveCalibrationFile());
  EXPECT_NE(readFileBytes(savedFile(f)).find("; Ilosc pomiarow = 3\r\n"), std::string::npos);

  // The unit's directory cannot be made (a file stands in its place).
  CalibrationFixture g;
  g.unitSerial = "777777";
  // A plain file named GPS_777777 takes the place of the unit directory, so the directory cannot
  // be created.
  std::ofstream(g.dir.path() + "/GPS_777777") << "x";
  recordWorkedExample(g);
  g.messages.requests.clear();
  EXPECT_FALSE(g.core->SaveCalibrationFile());
  ASSERT_EQ(g.messages.requests.size(), 1u);
  EXPECT_EQ(g.messages.requests[0].caption, "BLAD");
  // A failed save keeps both rows in the table.
  EXPECT_EQ(g.core->rows().size(), 2u);
}

TEST(CalibrationFile, DirectoryFromTheLinkUnitNameFromTheWindowsSerial) {
  CalibrationFixture f;
  recordWorkedExample(f);
  // deps.unitSerial is read again at save time, so the directory follows the new serial while the
  // name keeps the serial from the identity line.
  f.unitSerial = "999999";  // the link now names another unit; the window still holds 123456
  ASSERT_TRUE(f.core->SaveCalibrationFile());
  EXPECT_TRUE(std::filesystem::exists(f.dir.path() + "/GPS_999999/GPS123456_20160705_143012.kalib.txt"));
}

TEST(CalibrationFile, SerialWithPathCharactersStaysInsideTheWorkingDirectory) {
  // '/' and '.' each become '_', so "12/../" turns into "12____".
  EXPECT_EQ(pathSafeSerial("12/../"), "12____");
  // "../x" becomes "___x" and is joined after "GPS_". A '/' is added only when workDir is
  // non-empty and lacks one, so "" gives a relative path and "/w/" gives no double slash.
  EXPECT_EQ(unitDirectory("/w", "../x"), "/w/GPS____x");
  EXPECT_EQ(unitDirectory("", "123456"), "GPS_123456");
  EXPECT_EQ(unitDirectory("/w/", "123456"), "/w/GPS_123456");
}

TEST(CalibrationLog, LineFormatAndAppending) {
  EXPECT_EQ(calibrationLogLine("Usuniety ostatni pomiar", CivilTime{2016, 7, 5, 14, 30, 12}),
            "* 2016-07-05 14:30:12 *  Usuniety ostatni pomiar\n");
  test::TempDir dir;
  const std::string unit = dir.path() + "/GPS_123456";
  // The unit directory does not exist yet, and the first append still succeeds.
  ASSERT_TRUE(appendCalibrationLog(unit, "Usuniety ostatni pomiar", CivilTime{2016, 7, 5, 14, 30, 12}));
  ASSERT_TRUE(appendCalibrationLog(unit, "Usunięcie", CivilTime{2016, 7, 5, 14, 30, 13}));
  // Each line is stored with CRLF, and non-ASCII text is converted to the same single-byte code
  // page as the calibration file.
  EXPECT_EQ(readFileBytes(unit + "/Kalibracje.log"),
            "* 2016-07-05 14:30:12 *  Usuniety ostatni pomiar\r\n* 2016-07-05 14:30:13 *  Usuni\xEA"
            "cie\r\n");
  // A log that cannot be opened loses the line, nothing else.
  EXPECT_FALSE(appendCalibrationLog(dir.path() + "/missing/deeper", "x", CivilTime{}));
}

TEST(CalibrationCsv, ValuesAndLitresWithEmptyCellsForSourcesNotTaken) {
  CalibrationFixture f;
  // Selecting Probe1 adds the RS485(1) column, filled from the probe1 value of each frame (1500
  // and then 1800).
  f.select(Source::Probe1, true);
  f.frame(32, 0, 1500);
  f.core->Button5Click();
  f.frame(64, 0, 1800);
  f.record(10);
  const std::string path = f.core->proposedCsvPath();
  // The CSV path uses the calibration file's stem with ".kalib.csv" in place of ".kalib.txt".
  EXPECT_EQ(path, f.unitDir() + "/GPS123456_20160705_143012.kalib.csv");
  ASSERT_TRUE(f.core->ExportCsv(path));
  EXPECT_EQ(readFileBytes(path),
            "Nr,Litry,AIN1 [V],AIN2 [V],RS485(1),RS485(2)\r\n1,0,1.00,,1500,\r\n2,10,2.00,,1800,\r\n");
  EXPECT_EQ(f.messages.requests.back().caption, "Zapis Ok");
  EXPECT_FALSE(f.core->ExportCsv(f.dir.path() + "/no/such/dir/x.csv"));
  EXPECT_EQ(f.messages.requests.back().caption, "BLAD");
}

TEST(CalibrationAutosave, TextRoundTrips) {
  CalibrationAutosave s;
  s.serial = "123456";
  s.time = "2016-07-05 14:30:12";
  s.sources = {true, false, true, false};
  s.fuel = 40;
  s.topUp = 10;
  s.remarks = "bak\tgłówny";
  // Each row is the fuel, four cells with " " for a source without a reading, and the packed raw
  // value.
  s.rows = {CalibrationRow{0, {"1.00", " ", "1500", " "}, 32}, CalibrationRow{10, {"2.00", " ", "1800", " "}, 64}};
  const std::optional<CalibrationAutosave> back = parseAutosave(autosaveText(s));
  ASSERT_TRUE(back.has_value());
  // The autosave text is tab-separated, so the tab in the remarks comes back as a space.
  s.remarks = "bak główny";  // a tab cannot live in one field
  EXPECT_EQ(*back, s);
}

TEST(CalibrationAutosave, MalformedTextsAreRefused) {
  CalibrationAutosave s;
  s.serial = "123456";
  s.rows = {CalibrationRow{0, {"1.00", " ", " ", " "}, 32}};
  const std::string good = autosaveText(s);
  ASSERT_TRUE(parseAutosave(good).has_value());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    // Replaces only the first occurrence. Each "from" below occurs in the good text, so find never
    // returns npos here.
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Each case breaks one rule: the header, the END line, the fuel range (2001 and -1 refused),
  // 32-bit packed values, four non-empty cells, known keys, nothing after END, flags of 0 or 1,
  // STEP in range (101 refused) and a required serial.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"wrong header", replaced("AUTOSAVE 1", "AUTOSAVE 2")},
      {"cut before END", good.substr(0, good.size() - 4)},
      {"fuel out of range", replaced("ROW\t0", "ROW\t2001")},
      {"negative fuel", replaced("ROW\t0", "ROW\t-1")},
      {"fuel not a number", replaced("ROW\t0", "ROW\tzero")},
      {"packed too large", replaced("\t32\n", "\t4294967296\n")},
      {"missing cell", replaced("\t1.00\t", "\t")},
      {"empty cell", replaced("\t1.00\t", "\t\t")},
      {"unknown key", replaced("END", "XYZ\t1\nEND")},
      {"text after END", good + "ROW\t5\t1\t1\t1\t1\t1\n"},
      {"source flag 2", replaced("IN\t1", "IN\t2")},
      {"step out of range", replaced("STEP\t5", "STEP\t101")},
      {"no serial", replaced("SN\t123456\n", "")},
  };
  for (const auto& [name, text] : cases) EXPECT_FALSE(parseAutosave(text).has_value()) << name;
}

TEST(CalibrationAutosave, ReadingAMissingOrHugeFileGivesNothing) {
  test::TempDir dir;
  EXPECT_FALSE(readAutosave(dir.file("none")).has_value());
  // 5u << 20 is 5,242,880 bytes, which readAutosave refuses without parsing.
  std::ofstream(dir.file("huge")) << std::string(5u << 20, 'x');
  EXPECT_FALSE(readAutosave(dir.file("huge")).has_value());
}

}  // namespace
}  // namespace vistrel
