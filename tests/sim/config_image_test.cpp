// The simulator's configuration: answers to the program's three read requests in the key
// syntaxes, and writes applied or refused as a whole.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sim/config_image.h"

namespace vistrel::sim {
namespace {

const char* const kStage1 = "TSW1,TSW2,TSW3,TSW4,TSUZ,TSZA,IIW1,IIW2,IIW3,IIW4,IIUZ,IIZA,IFW1,IFW2,IFW3,IFW4,IFUZ,IFZA";
const char* const kStage2 =
    "IDW1,IDW2,IDW3,IDW4,IDUZ,IDZA,OAW1,OAW2,OAW3,OAW4,OAUZ,OAZA,OPW1,OPW2,OPW3,OPW4,OPUZ,OPZA,DSZA,DPZA,DSUZ,DPUZ,"
    "DSW1,DPW1,DSW2,DPW2,DSW3,DPW3,DSW4,DPW4";
const char* const kStage3 =
    "AUCF,BTGP,TSAU,DSAU,DPAU,OAAU,OPAU,R4CF,XS01,XS02,CARI,CNCF,GAFR,GTFR,RCSM,ACCF,CNRM,LICF,XS03,XS04,TSNA,DSNA,"
    "A1CF,A1DL,A2CF,A2DL,CNFF,UZBR,ACLV,ACTM,ACMO,ACPL,ACDL,TSSH,DSSH,TSPL,DSPL,TSDI,DSDI,AULD,LIRP";

// The value pattern of a key's syntax.
std::string pattern(const KeyDef& k) {
  switch (k.syntax) {
    case KeySyntax::Dec8:
    case KeySyntax::Dec16: return "(0|[1-9][0-9]*)";
    case KeySyntax::Bin8: return "(0|1[01]{0,7})";
    case KeySyntax::Hex: return "'[0-9A-F]{" + std::to_string(2 * k.size) + "}'";
  }
  return "";
}

// Checks "ODC OK:" followed by every requested key, in order, in its syntax.
void expectAnswer(const std::string& answer, const std::string& keys) {
  ASSERT_EQ(answer.substr(0, 7), "ODC OK:");
  std::string rx;
  size_t pos = 0;
  while (pos < keys.size()) {
    const std::string key = keys.substr(pos, 4);
    const KeyDef* k = ConfigImage::find(key);
    ASSERT_NE(k, nullptr) << key;
    rx += (rx.empty() ? "" : ",") + key + "=" + pattern(*k);
    pos += 5;
  }
  EXPECT_TRUE(std::regex_match(answer.substr(7), std::regex(rx))) << answer;
}

TEST(SimConfigImage, AnswersTheThreeReadStagesInTheKeySyntaxes) {
  UnitProfile p;
  p.model = 'R';
  p.accessories = kAccCan | kAccKey | kAccProbes | kAccExpanders | kAccCounter | kAccTacho;
  const ConfigImage c = ConfigImage::defaultsFor(p);
  expectAnswer(c.answerRead(kStage1, 0x355), kStage1);
  expectAnswer(c.answerRead(kStage2, 0x355), kStage2);
  expectAnswer(c.answerRead(kStage3, 0x332), kStage3);
  EXPECT_NE(c.answerRead(kStage3, 0x355).find("CARI='0100FF00'"), std::string::npos);
  EXPECT_NE(c.answerRead(kStage3, 0x355).find("LIRP=256"), std::string::npos);
  EXPECT_NE(c.answerRead("XS03", 0x355).find("XS03='0181'"), std::string::npos);
}

TEST(SimConfigImage, OlderFirmwareAndUnknownKeysAreAnsweredWithAQuestionMark) {
  const ConfigImage c = ConfigImage::defaultsFor(UnitProfile{});
  EXPECT_EQ(c.answerRead("AULD,LIRP", 0x331), "ODC OK:AULD=0,LIRP?");
  EXPECT_EQ(c.answerRead("TSW1,ABCD,TSYE", 0x355), "ODC OK:TSW1=1,ABCD?,TSYE?");
  EXPECT_EQ(c.answerRead("", 0x355), "ODC OK:");
}

TEST(SimConfigImage, Bin8IsWrittenWithoutLeadingZeros) {
  EXPECT_EQ(bin8Text(0), "0");
  EXPECT_EQ(bin8Text(5), "101");
  EXPECT_EQ(bin8Text(0x80), "10000000");
  EXPECT_EQ(bin8Text(0xFF), "11111111");
}

TEST(SimConfigImage, WriteAppliesEveryItem) {
  ConfigImage c = ConfigImage::defaultsFor(UnitProfile{});
  ASSERT_TRUE(c.applyWrite("TSW1=9,DSZA=1,DPZA=11,CARI='C4B3A201',LICF=40960,ACCF='5A',BTGP=1011,TSYE=2,DSYE=1"));
  EXPECT_EQ(c.value("TSW1"), 9u);
  EXPECT_EQ(c.value("DPZA"), 3u);
  EXPECT_EQ(c.valueText("CARI"), "'C4B3A201'");
  EXPECT_EQ(c.bytes()[60], 0xC4);
  EXPECT_EQ(c.value("LICF"), 40960u);
  EXPECT_EQ(c.bytes()[79], 0x00);  // dec16 little-endian in the image
  EXPECT_EQ(c.bytes()[80], 0xA0);
  EXPECT_EQ(c.value("ACCF"), 0x5Au);
  EXPECT_EQ(c.value("BTGP"), 11u);
  // Single bits, by digit and by mask letter.
  ASSERT_TRUE(c.applyWrite("CNCF.7=1,GAFR.H=1,GTFR.G=1,TSEU=2,DSEU=00000001,TRMX=60"));
  EXPECT_EQ(c.value("CNCF") & 0x80, 0x80u);
  EXPECT_EQ(c.value("GAFR") & 0x80, 0x80u);
  EXPECT_EQ(c.value("GTFR") & 0x40, 0x40u);
  ASSERT_TRUE(c.applyWrite("CNCF.7=0"));
  EXPECT_EQ(c.value("CNCF") & 0x80, 0u);
}

TEST(SimConfigImage, AMalformedItemRefusesTheWholeWrite) {
  const char* bad[] = {
      "",            // nothing to write
      "TSW1=1,",     // empty item
      "TSW1",        // no value
      "ABCD=1",      // unknown key
      "TSW1=256",    // dec8 out of range
      "LICF=65536",  // dec16 out of range
      "TSW1=-1",
      "TSW1=1 ",
      "DSZA=2",          // bin8 digit
      "DSZA=111111111",  // nine bin8 digits
      "CARI='0100FF'",   // too few hex digits
      "CARI=0100FF00",   // no quotes
      "CARI='0100FG00'",
      "CNCF.8=1",  // no bit 8 in one byte
      "CNCF.7=2",
  };
  for (const char* items : bad) {
    ConfigImage c = ConfigImage::defaultsFor(UnitProfile{});
    const auto before = c.bytes();
    EXPECT_FALSE(c.applyWrite(items)) << items;
    EXPECT_FALSE(c.applyWrite(std::string("TSW2=7,") + items)) << items;
    EXPECT_EQ(c.bytes(), before) << items;  // the valid first item was not applied either
  }
}

}  // namespace
}  // namespace vistrel::sim
