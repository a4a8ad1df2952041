/*
 * Checks the cp1250 conversions. Each of the 256 bytes is compared with glibc iconv and must
 * survive a UTF-8 round trip. Mixed texts must decode exactly as their bytes do one at a time.
 * Product texts must encode with no replacement. UTF-8 with no cp1250 counterpart, or a broken
 * sequence, must become '?'.
 */
#include "common/cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace vistrel {
namespace {

// Converts through iconv as the reference, returning "<undefined>" when iconv rejects the input.
std::string iconvToUtf8(const std::string& in) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Gives at least four output bytes per input byte, the most UTF-8 can need for one character,
  // plus slack.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "<undefined>";
  // Keeps only the bytes iconv wrote, which is the buffer size less what is left.
  out.resize(out.size() - dstLeft);
  return out;
}

TEST(Cp1250, EveryDefinedByteMatchesGlibcIconv) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = iconvToUtf8(byte);
    if (expected == "<undefined>") {
      // The five undefined bytes decode to the C1 control of the same value.
      EXPECT_TRUE(b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) << b;
      // For bytes iconv cannot map, the library's own code point is checked instead of its text.
      EXPECT_EQ(cp1250CodePoint(static_cast<uint8_t>(b)), static_cast<char32_t>(b));
    } else {
      EXPECT_EQ(cp1250ToUtf8(byte), expected) << "byte " << b;
    }
    // Every byte, undefined ones included, must encode back to itself from its own UTF-8.
    EXPECT_EQ(utf8ToCp1250(cp1250ToUtf8(byte)), byte) << "byte " << b;
  }
}

// Texts mixing ASCII runs with other characters (copied in runs) give exactly the characters
// decoded one by one.
TEST(Cp1250, MixedTextsDecodeAsTheirBytesOneByOne) {
  const std::string texts[] = {"",
                               "plain ASCII line\r",
                               "\xB3\xB9\xE6",
                               "Zmiana poziomu paliwa: \xB3"
                               "ad\xEA",
                               "\x8C" + std::string(40, 'a') + "\x9F",
                               std::string("a\0b\x80", 4)};
  for (const std::string& text : texts) {
    std::string oneByOne;
    // The reference is built from single-byte decodes, so the run-copying path must give the same
    // bytes.
    for (char c : text) oneByOne += cp1250ToUtf8(std::string(1, c));
    EXPECT_EQ(cp1250ToUtf8(text), oneByOne) << text;
  }
}

TEST(Cp1250, ProductTextsRoundTrip) {
  const char* texts[] = {"-- wyłączona --",
                         "----- wyłączone  -----------",
                         "-wylączony-",
                         "Autoryzacja i brak sterowania wyjściem",
                         "Autoryzacja i rozwarcie wyjścia",
                         "Autoryzacja i zwarcie wyjścia",
                         "Bład!!!",
                         "Błąd portu COM!",
                         "J1708-błędne dane",
                         "J1708-wyłączony",
                         "K=%d.%d°",
                         "POBIERANE Z WEJSCIA ZAPŁONU",
                         "POBIERANE Z WEJŚCIA",
                         "POBIERANY Z WEJŚCIA ",
                         "Połacz",
                         "Połacz (F1)",
                         "UZBRAJANIE WYŁĄCZONE",
                         "ZAWSZE WŁĄCZONE",
                         "czułość 1 (najmniejsza)",
                         "czułość 2",
                         "czułość 3  ",
                         "czułość 4 ",
                         "czułość 5 ",
                         "czułość 6 (typowo)",
                         "czułość 7",
                         "czułość 8",
                         "czułość 9 (najwieksza)",
                         "najwieksza filtracja zakłóceń",
                         "zwarcie na stałe",
                         "Bląd otwarcia pliku z bazą pojazdów",
                         "Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ"};
  for (const char* t : texts) {
    const std::string bytes = utf8ToCp1250(t);
    // None of these texts contains '?', so any '?' in the output marks a character that failed to
    // encode.
    EXPECT_EQ(bytes.find('?'), std::string::npos) << t;
    EXPECT_EQ(cp1250ToUtf8(bytes), t);
  }
  EXPECT_EQ(utf8ToCp1250("ł"), "\xB3");
  // The degree sign lies outside Polish letters but still has a cp1250 byte.
  EXPECT_EQ(utf8ToCp1250("°"), "\xB0");
}

TEST(Cp1250, UnencodableAndMalformedBecomeQuestionMarks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\xE2\x82\xACz", "a\x80z"},  // euro sign is encodable
      {"x\xE4\xB8\xADy", "x?y"},     // CJK character
      {"\xF0\x9F\x98\x80", "?"},     // emoji (4-byte sequence)
      {"a\xC3", "a?"},               // truncated sequence at the end
      {"\xC3(", "?("},               // bad continuation byte
      {"\x80", "?"},                 // stray continuation byte
  };
  // The output must substitute exactly one '?' per bad character or sequence, and leave the
  // neighbouring ASCII untouched.
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp1250(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vistrel
