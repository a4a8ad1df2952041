// Verifying the checksum of reports and calibration files from their bytes: every report the
// writer produces splits back into exactly its entries; an edit shows as a mismatch; a changed
// layout is named; calibration files sum their measurement lines only.
#include <gtest/gtest.h>

#include "calibration/calibration_files.h"
#include "common/cp1250.h"
#include "common/text_file.h"
#include "report/report_file.h"
#include "report/report_fixture.h"
#include "report/report_verify.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::TempDir;

// One report configuration: which panels are visible, the model letter, whether the CAN place is
// shown, and the summary and CAN place texts, whose CRLF breaks, blank lines and trailing breaks
// exercise the splitter's edge cases.
struct Variant {
  const char* name;
  char letter;
  bool tacho, mobileEye, canShown;
  const char* summary;
  const char* canPlace;
};

// Builds the board's report entries first and appends the vehicle entries after them, so the
// vehicle lines always come last, in the order the writer puts them in the file.
ReportEntries build(const Variant& v) {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  board.edit("TachoPanel").visible = v.tacho;
  board.edit("MobileEyePanel").visible = v.mobileEye;
  ReportContext ctx = test::sampleContext();
  ctx.modelLetter = v.letter;
  ctx.configSummary = v.summary;
  ReportEntries e = BuildReportEntries(board, ctx);
  VehicleDetails d = test::sampleVehicle();
  d.canPlaceShown = v.canShown;
  d.canPlace = v.canPlace;
  for (std::string& x : BuildVehicleEntries(d)) e.push_back(std::move(x));
  return e;
}

// Returns the bytes the real writer put on disk. It uses EXPECT rather than ASSERT because gtest's
// ASSERT macros only work in functions returning void.
std::string fileOf(const ReportEntries& entries) {
  TempDir dir;
  EXPECT_EQ(WriteReportFile(dir.file("r.txt"), entries), kReportWritten);
  return test::readFileBytes(dir.file("r.txt"));
}

// The first variant has every panel and a CAN place containing "pin 6", which the edit test below
// relies on.
const Variant kVariants[] = {
    {"every panel, CAN place with a blank line", 'G', true, true, true, " *  IN1: a\r\n\r\n *  b", "OBD\r\n\r\npin 6"},
    {"no accessories, no CAN place, no summary", 'A', false, false, false, "", ""},
    {"summary ending in a line break, one-line CAN place", 'R', true, false, true, " *  a\r\n *  b\r\n", "OBD"},
    {"CAN place ending in a line break", 'B', false, true, true, " *  a", "OBD\r\n"},
    {"summary with blank lines at both ends", 'Q', false, false, false, "\r\n *  a\r\n\r\n", ""},
};

TEST(ReportVerify, EveryReportSplitsBackIntoItsEntriesAndMatches) {
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    const ReportEntries entries = build(v);
    const std::string file = fileOf(entries);
    // fromTextMode turns each CRLF into LF and leaves a lone CR alone, so the blank lines inside
    // entries keep their shape for the splitter.
    std::string body = fromTextMode(file);
    // Cuts from the last ">Suma" to the end, dropping the closing sum line so only the entries are
    // split; rfind keeps an earlier ">Suma" inside an entry from cutting too soon.
    body.erase(body.rfind(">Suma"));
    std::string why;
    const auto split = splitReportEntries(body, &why);
    ASSERT_TRUE(split) << why;
    ReportEntries expected;
    // The file holds CP1250 bytes, so the split entries are compared with the UTF-8 originals
    // converted to CP1250.
    for (const std::string& e : entries) expected.push_back(utf8ToCp1250(e));
    EXPECT_EQ(*split, expected);
    const ChecksumVerdict verdict = verifyChecksumFile(file);
    EXPECT_EQ(verdict.status, ChecksumVerdict::Status::Match);
    EXPECT_EQ(verdict.kind, ChecksumFileKind::Report);
    // The sum recomputed from the file's bytes must equal the writer's sum over the UTF-8 entries.
    EXPECT_EQ(verdict.computed, reportChecksum(entries));
  }
}

TEST(ReportVerify, EditedReportIsAMismatchAndAChangedLayoutIsNamed) {
  const std::string file = fileOf(build(kVariants[0]));
  struct Case {
    const char* from;
    const char* to;
    ChecksumVerdict::Status status;
  };
  // Edits to values keep the layout and give Mismatch. Renaming a field label or changing its
  // separator stops the body from splitting into entries. Changing the sum line's own text leaves
  // no sum line to find.
  for (const Case& c : {Case{"; Przebieg: 187000", "; Przebieg: 137000", ChecksumVerdict::Status::Mismatch},
                        Case{"Csq=23", "Csq=31", ChecksumVerdict::Status::Mismatch},
                        Case{"pin 6", "pin 7", ChecksumVerdict::Status::Mismatch},
                        Case{"; VIN: ", "; NIV: ", ChecksumVerdict::Status::Unsplittable},
                        Case{"LICZNIK=", "LICZNIK:", ChecksumVerdict::Status::Unsplittable},
                        Case{">Suma kontrolna =", ">Suma kontrolna: ", ChecksumVerdict::Status::NoSumLine}}) {
    std::string edited = file;
    const size_t at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    // Only the first occurrence is replaced; the ASSERT above stops the case if the text is
    // absent.
    edited.replace(at, std::string_view(c.from).size(), c.to);
    EXPECT_EQ(verifyChecksumFile(edited).status, c.status) << c.from;
  }
  // The closing line's sum itself changed.
  std::string edited = file;
  // Points at the first digit after the four leading zeros of the stored sum. Swapping it between
  // '0' and '1' keeps the line a valid hex sum while changing the stored value.
  const size_t sum = edited.rfind("=0000") + 5;
  edited[sum] = edited[sum] == '0' ? '1' : '0';
  const ChecksumVerdict v = verifyChecksumFile(edited);
  EXPECT_EQ(v.status, ChecksumVerdict::Status::Mismatch);
  EXPECT_NE(v.stored, v.computed);
}

// The calibration file's worked example: two measurement lines whose CRCs are 0x9F42 and 0x21D6.
std::string calibrationFile(const std::string& remarks, const std::string& row2) {
  // Header and remark lines start with ';'. Only the two measurement lines "01,..." and "02,..."
  // feed the sum: 0x9F42 + 0x21D6 = 0xC118, the stored value.
  std::string text =
      ";-------------------------------------------\n"
      "; Plik kalibracji dla urzadzenia QT-600:3.55\n"
      "; Data: 20160705_143012\n"
      ";SN=123456\n"
      ";IN=1,0,0,0\n"
      "; Zasilanie=12.5V\n"
      "; Calkowita ilosc paliwa = 10L\n"
      "; Ilosc pomiarow = 2\n"
      "; Uwagi: " +
      remarks +
      "\n"
      ";POMIARY: INDEKS,PALIWO,NAPIECIE1,NAPIECIE2,RS485[1],RS485[2]\n"
      "01,0,1.00, , , \n" +
      row2 + ";>Suma kontrolna =0000C118\n";
  return toTextMode(text);
}

TEST(ReportVerify, CalibrationFilesSumTheirMeasurementLinesOnly) {
  ChecksumVerdict v = verifyChecksumFile(calibrationFile("", "02,10,2.00, , , \n"));
  EXPECT_EQ(v.kind, ChecksumFileKind::Calibration);
  EXPECT_EQ(v.status, ChecksumVerdict::Status::Match);
  EXPECT_EQ(v.computed, 0xC118);
  // Changing the remarks line still matches, because header lines are outside the sum.
  EXPECT_EQ(verifyChecksumFile(calibrationFile("zmienione", "02,10,2.00, , , \n")).status,
            ChecksumVerdict::Status::Match);
  // Row 2's fuel goes from 10 to 11, so the computed sum differs while the stored one stays
  // 0xC118.
  v = verifyChecksumFile(calibrationFile("", "02,11,2.00, , , \n"));
  EXPECT_EQ(v.status, ChecksumVerdict::Status::Mismatch);
  EXPECT_EQ(v.stored, 0xC118u);
}

// The calibration window's own writer and the verifier agree.
TEST(ReportVerify, CalibrationFileAsTheCalibrationWindowWritesItMatches) {
  TempDir dir;
  // Row 0 keeps its default fuel and row 1 gets fuel 10, giving the same two measurement lines as
  // the hand-made file. The header's remarks differ from it, which the sum ignores.
  std::vector<CalibrationRow> rows(2);
  rows[0].readings[0] = "1.00";
  rows[1].fuel = 10;
  rows[1].readings[0] = "2.00";
  CalibrationFileHeader header{"QT-600:3.55", "123456", {true, false, false, false}, "Zasilanie=12.5V", "10", "uwagi"};
  const CalibrationFileResult written =
      writeCalibrationFile(dir.path(), header, rows, CivilTime{2016, 7, 5, 14, 30, 12});
  ASSERT_TRUE(written.written);
  const ChecksumVerdict v = verifyChecksumFile(test::readFileBytes(written.path));
  EXPECT_EQ(v.status, ChecksumVerdict::Status::Match);
  EXPECT_EQ(v.computed, 0xC118);
}

TEST(ReportVerify, FilesWithoutASumLineAreNotOurs) {
  // An empty file, a blank line, plain text, a sum with non-hex digits and a sum one digit too
  // long are all treated as having no sum line.
  for (const char* bytes :
       {"", "\r\n", "hello\r\n", ">Suma kontrolna =0000XYZ1\r\n", ">Suma kontrolna =000000011\r\n"}) {
    EXPECT_EQ(verifyChecksumFile(bytes).status, ChecksumVerdict::Status::NoSumLine) << bytes;
  }
  // "\r\r\n" keeps its first CR and becomes "\r\n", and a lone CR is kept.
  EXPECT_EQ(fromTextMode("a\r\r\nb\rc\r\n"), "a\r\nb\rc\n");
}

}  // namespace
}  // namespace vistrel
