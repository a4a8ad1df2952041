// The simulator's configuration answers against the program's answer parser: for every model
// letter group and firmware around 3.32, the three read requests are answered in a syntax the
// program accepts, and what it parses is the simulator's own image byte for byte. A write changes
// the image and the --config-dump text follows it.
#include <gtest/gtest.h>

#include <string>

#include "config/config_parser.h"
#include "sim/frame_writer.h"
#include "sim/sim_unit.h"
#include "sim_capture.h"

namespace vistrel::sim {
namespace {

using test::ReceiverCapture;

struct Unit {
  Unit(char model, const std::string& firmware, bool refuse = false) {
    UnitProfile p;
    p.model = model;
    p.firmware = firmware;
    p.accessories = defaultAccessories(model);
    UnitOptions o;
    o.refuse = refuse;
    o.unixStart = 1457186829;
    unit = std::make_unique<SimUnit>(p, o, [this](std::vector<uint8_t> b, Traffic) { rx.feed(b); });
    unit->configChanged = [this](const ConfigImage&) { ++changes; };
  }
  std::string command(const std::string& text, char* subkind = nullptr) {
    const size_t before = rx.frames.size();
    unit->feed(buildCommandFrame(++id, text));
    if (rx.frames.size() != before + 1) return "<no single answer>";
    if (subkind) *subkind = rx.frames.back().subkind;
    return ReceiverCapture::text(rx.frames.back());
  }
  ReceiverCapture rx;
  std::unique_ptr<SimUnit> unit;
  uint16_t id = 100;
  int changes = 0;
};

TEST(SimConfigAnswers, TheProgramParsesEveryStageAsTheImageHoldsIt) {
  struct Case {
    char model;
    const char* firmware;
  };
  for (const Case& c : {Case{'A', "3.55"}, Case{'B', "3.40"}, Case{'C', "3.31"}, Case{'G', "3.32"}, Case{'H', "3.56"},
                        Case{'S', "3.55"}, Case{'T', "3.20"}, Case{'K', "3.55"}, Case{'0', "3.55"}}) {
    Unit u(c.model, c.firmware);
    const uint16_t fw = u.unit->profile().firmwareCode();
    const ReadAnswerShape shapes[3] = {ReadAnswerShape::Stage1, ReadAnswerShape::Stage2, stage3Shape(c.model, fw)};
    ConfigRecord work;
    int32_t rpm = -2;
    for (ReadAnswerShape shape : shapes) {
      char subkind = 0;
      const std::string answer = u.command(readRequest(shape), &subkind);
      EXPECT_EQ(subkind, 'K');
      const ConfigParseResult parsed = parseConfigAnswer(answer, shape, work);
      ASSERT_TRUE(parsed.ok) << c.model << " " << c.firmware << ": " << answer << " at " << parsed.failedKey;
      if (shape == shapes[2]) rpm = parsed.rpmDivider;
    }
    const auto& image = u.unit->config().bytes();
    for (const ConfigKeyDef& k : kConfigKeys) {
      bool read = false;
      for (ReadAnswerShape shape : shapes) {
        for (const ConfigKeyDef& s : stageKeys(shape)) read |= s.name == k.name;
      }
      if (k.name == "LIRP") read = shapes[2] == ReadAnswerShape::Stage3WithRpm;
      for (size_t i = 0; i < k.size; ++i) {
        EXPECT_EQ(work.bytes[k.offset + i], read ? image[k.offset + i] : 0) << c.model << " " << k.name;
      }
    }
    EXPECT_EQ(rpm,
              shapes[2] == ReadAnswerShape::Stage3WithRpm ? static_cast<int32_t>(u.unit->config().value("LIRP")) : -1);
  }
}

TEST(SimConfigAnswers, RefusalWriteAndDump) {
  Unit refusing('A', "3.55", /*refuse=*/true);
  char subkind = 0;
  refusing.command(kReadRequest1, &subkind);
  EXPECT_EQ(subkind, 'C');

  Unit u('A', "3.55");
  const std::string before = u.unit->config().dumpText();
  EXPECT_NE(before.find("TSW1=1\nTSW2="), std::string::npos);
  EXPECT_NE(before.find("\nCARI='"), std::string::npos);
  EXPECT_EQ(before.find("TSYE"), std::string::npos);  // write-only keys are not dumped
  // An item the unit does not know refuses the whole write; the image stays.
  EXPECT_EQ(u.command("GPS?ZAP:TSW1=3,XXXX=1"), "ZAP ER");
  EXPECT_EQ(u.unit->config().dumpText(), before);
  EXPECT_EQ(u.changes, 0);
  EXPECT_EQ(u.command("GPS?ZAP:TSW1=3,BTGP=101,CARI='0A0B0C0D'"), "ZAP OK");
  EXPECT_EQ(u.changes, 1);
  const std::string after = u.unit->config().dumpText();
  EXPECT_NE(after.find("TSW1=3\n"), std::string::npos);
  EXPECT_NE(after.find("BTGP=101\n"), std::string::npos);
  EXPECT_NE(after.find("CARI='0A0B0C0D'\n"), std::string::npos);
}

}  // namespace
}  // namespace vistrel::sim
