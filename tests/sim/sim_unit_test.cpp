// The simulated unit's behaviour, driven without a transport or a clock: polls and commands go in
// as the program's frames, answers come out through the program's own frame receiver.
#include <gtest/gtest.h>

#include <string>

#include "sim/frame_writer.h"
#include "sim/sim_unit.h"
#include "sim_capture.h"

namespace vistrel::sim {
namespace {

using test::ReceiverCapture;

// Builds a model 'H' unit with a fixed start time and sends every byte it emits through the
// program's receiver, counting answer and unsolicited bytes apart; tests drive it only through
// feed and advance.
struct Fixture {
  explicit Fixture(UnitOptions options = {}, uint32_t accessories = kAccCan | kAccKey | kAccTacho) {
    UnitProfile p;
    p.model = 'H';
    p.accessories = accessories;
    // The fixed start time makes the status timestamps deterministic; the status subkind test
    // checks the value derived from it.
    options.unixStart = 1457186829;  // 2016-03-05 14:07:09 UTC
    // The callback holds this, so a Fixture must stay where it was built; moving it would leave
    // the unit writing into the old object.
    unit = std::make_unique<SimUnit>(p, options, [this](std::vector<uint8_t> b, Traffic t) {
      (t == Traffic::Answer ? answers : unsolicited) += b.size();
      rx.feed(b);
    });
  }
  void poll(uint16_t id, uint8_t flags = 0) { unit->feed(buildStatusPoll(id, flags)); }
  // Returns the answer text only when the command produced exactly one new frame; otherwise the
  // placeholder makes the caller's comparison fail with a readable value. Each answer must also be
  // kind 'X' and echo the command's identifier.
  std::string command(uint16_t id, const std::string& text, char* subkind = nullptr) {
    const size_t before = rx.frames.size();
    unit->feed(buildCommandFrame(id, text));
    if (rx.frames.size() != before + 1) return "<no single answer>";
    const auto& f = rx.frames.back();
    EXPECT_EQ(f.kind, 'X');
    EXPECT_EQ(f.requestId, id);
    if (subkind) *subkind = f.subkind;
    return ReceiverCapture::text(f);
  }
  ReceiverCapture rx;
  size_t answers = 0;
  size_t unsolicited = 0;
  std::unique_ptr<SimUnit> unit;
};

TEST(SimUnit, AnswersPollsWithIdentificationFirstAndStatusAfter) {
  Fixture f;
  f.poll(0x1111);
  ASSERT_EQ(f.rx.frames.size(), 2u);
  EXPECT_EQ(f.rx.frames[0].subkind, 'K');
  EXPECT_EQ(f.rx.frames[0].requestId, 0x1111);
  const std::string ident = ReceiverCapture::text(f.rx.frames[0]);
  EXPECT_EQ(ident.substr(0, 6), "DA-606");
  EXPECT_EQ(ident.back(), '\0');  // sent with its terminator
  EXPECT_EQ(f.rx.frames[1].kind, 'S');
  EXPECT_EQ(f.rx.frames[1].requestId, 0x1111);
  EXPECT_GE(f.rx.frames[1].payload.size(), 84u);

  // Polls 2 to 5 get status only; the sixth gets the identification again.
  for (uint16_t id = 2; id <= 6; ++id) f.poll(id);
  // Of polls 1 to 6 only the first and sixth bring a 'K' frame, so the identification repeats
  // every fifth poll.
  EXPECT_EQ(f.rx.of('S', 'K').size(), 2u);
  EXPECT_EQ(f.rx.of('S', 'K').back().requestId, 6);
  EXPECT_EQ(f.unit->pollsAnswered(), 6u);

  // A new connection starts with the identification.
  f.unit->connectionReset();
  f.poll(7);
  // The identification comes just before the status frame, which is last.
  EXPECT_EQ(f.rx.frames[f.rx.frames.size() - 2].subkind, 'K');
}

// Sixty polls are enough to see every status subkind; the six non-'K' subkinds are the consecutive
// characters from space to '%'.
TEST(SimUnit, StatusFramesCycleThroughAllSixSubkindsWithTheUnitTime) {
  Fixture f;
  std::string seen;
  for (uint16_t id = 1; id <= 60; ++id) f.poll(id);
  for (const auto& fr : f.rx.of('S')) {
    if (fr.subkind != 'K' && seen.find(fr.subkind) == std::string::npos) seen += fr.subkind;
    if (fr.subkind != 'K') {
      // The timestamp is a little-endian 32-bit value at payload offset 44; the top byte is
      // widened before its shift so it cannot run into int's sign bit. It stays constant because
      // time is never advanced.
      const uint32_t t =
          fr.payload[44] | fr.payload[45] << 8 | fr.payload[46] << 16 | static_cast<uint32_t>(fr.payload[47]) << 24;
      EXPECT_EQ(t, 510502029u);  // 2016-03-05 14:07:09 as a unit timestamp
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, " !\"#$%");
}

// "ZAP ER" for an out-of-range value leaves TSW1 at 4, as the next read shows; success answers
// carry subkind 'K' and errors 'E'.
TEST(SimUnit, AnswersCommandsWithTheCommandsIdentifier) {
  Fixture f;
  char sub = 0;
  EXPECT_EQ(f.command(301, "GPS?ODC:TSW1,LIRP", &sub), "ODC OK:TSW1=1,LIRP=0");
  EXPECT_EQ(sub, 'K');
  EXPECT_EQ(f.command(302, "GPS?ZAP:TSW1=4"), "ZAP OK");
  EXPECT_EQ(f.command(303, "GPS?ODC:TSW1"), "ODC OK:TSW1=4");
  EXPECT_EQ(f.command(304, "GPS?ZAP:TSW1=400"), "ZAP ER");
  EXPECT_EQ(f.command(305, "GPS?ODC:TSW1"), "ODC OK:TSW1=4");
  EXPECT_EQ(f.command(306, "GPS:LOGISTIC").substr(0, 3), "DRV");
  EXPECT_EQ(f.command(307, "GPS:OLOGISTIC").substr(0, 3), "TOT");
  EXPECT_EQ(f.command(308, "GPS:SLEEP", &sub), "OK SLEEP");
  EXPECT_EQ(sub, 'K');
  EXPECT_EQ(f.command(309, "GPS:TCPNOW:update.example,3009"), "OK TCPNOW");
  EXPECT_EQ(f.command(310, "GPS?TOTALFUEL=x", &sub).substr(0, 5), "ERROR");
  EXPECT_EQ(sub, 'E');
}

TEST(SimUnit, CountersAndOutputFollowTheCommands) {
  Fixture f;
  f.poll(1);
  EXPECT_EQ(f.command(2, "GPS?TOTALFUEL=1234"), "OK TOTALFUEL=1234");
  EXPECT_EQ(f.command(3, "GPS?TOTALDIST=777"), "OK TOTALDIST=777");
  EXPECT_EQ(f.command(4, "GPS:TREL1=ON"), "OK TREL1=ON");
  f.poll(5);
  const auto& p = f.rx.frames.back().payload;
  // Bit 0 of payload byte 2 is clear while the output is on and set again after TREL1=OFF.
  EXPECT_EQ(p[2] & 0x01, 0);  // output active
  EXPECT_EQ(p[86] | p[87] << 8 | p[88] << 16, 777);
  // The 'C' block follows the extension: total fuel at its offset 14, in 1/512 litre.
  ASSERT_EQ(p[90], 'C');
  // Fuel is a 32-bit little-endian value whose top two bits read 1 and whose low 30 bits hold the
  // litres times 512: 1234 litres is 631808.
  const uint32_t fuel = p[104] | p[105] << 8 | p[106] << 16 | static_cast<uint32_t>(p[107]) << 24;
  EXPECT_EQ(fuel >> 30, 1u);
  EXPECT_EQ((fuel & 0x3FFFFFFF) / 512, 1234u);
  EXPECT_EQ(f.command(6, "GPS?TOTALFUEL"), "OK TOTALFUEL=0");
  EXPECT_EQ(f.command(7, "GPS:TREL1=OFF"), "OK TREL1=OFF");
  f.poll(8);
  EXPECT_EQ(f.rx.frames.back().payload[2] & 0x01, 1);
}

// Refused commands answer with subkind 'C', whether they read or write.
TEST(SimUnit, RefusesEveryCommandWhenToldTo) {
  UnitOptions o;
  o.refuse = true;
  Fixture f(o);
  char sub = 0;
  f.command(9, "GPS?ODC:TSW1", &sub);
  EXPECT_EQ(sub, 'C');
  f.command(10, "GPS:TREL1=ON", &sub);
  EXPECT_EQ(sub, 'C');
}

TEST(SimUnit, StaleIdentifiersNeverMatchTheRequest) {
  UnitOptions o;
  o.staleIds = true;
  Fixture f(o);
  // Identifier 500 is sent twice and 1 is included, so answers must differ from the request even
  // on a repeat.
  for (uint16_t id : {500, 500, 501, 1}) {
    const size_t before = f.rx.frames.size();
    f.poll(id);
    for (size_t i = before; i < f.rx.frames.size(); ++i) EXPECT_NE(f.rx.frames[i].requestId, id);
  }
  f.unit->feed(buildCommandFrame(900, "GPS?ODC:TSW1"));
  EXPECT_NE(f.rx.frames.back().requestId, 900);
}

TEST(SimUnit, SendsTachographDataAfterTheRequest) {
  Fixture f;
  EXPECT_EQ(f.command(40, "GPS:TCO=I"), "OK TCO=I");
  // One short step brings no tachograph frame; by the second step a single 'T','q' frame with a
  // 180-byte payload must have arrived.
  f.unit->advance(0.1);
  EXPECT_TRUE(f.rx.of('T').empty());  // the tachograph takes a moment
  f.unit->advance(1.0);
  ASSERT_EQ(f.rx.of('T', 'q').size(), 1u);
  EXPECT_EQ(f.rx.of('T', 'q')[0].payload.size(), 180u);

  // Without the tachograph accessory the request gets a text answer and no 'T' frame follows.
  Fixture without({}, kAccCan);
  EXPECT_EQ(without.command(41, "GPS:TCO=I"), "TCO: brak tachografu");
  without.unit->advance(2.0);
  EXPECT_TRUE(without.rx.of('T').empty());
}

TEST(SimUnit, EmitsTextLinesNowAndThen) {
  Fixture f;
  // advance gets rising values from 0.1 to 30.0 in 0.1 steps; 5 to 12 text lines of printable
  // characters must come out, with no frames.
  for (int i = 1; i <= 300; ++i) f.unit->advance(i * 0.1);  // 30 seconds
  EXPECT_GE(f.rx.lines.size(), 5u);
  EXPECT_LE(f.rx.lines.size(), 12u);
  for (const auto& l : f.rx.lines) {
    EXPECT_FALSE(l.empty());
    for (char c : l) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
  }
  EXPECT_TRUE(f.rx.frames.empty());  // no frames without polls and without a rate
}

TEST(SimUnit, RateSendsUnsolicitedStatusFramesUpToTheLinesCapacity) {
  UnitOptions o;
  o.rate = 20;
  Fixture f(o);
  f.poll(77);
  const size_t afterPoll = f.rx.frames.size();
  // At 20 frames per second over 10 seconds about 200 rate frames come out; 190 to 201 allows for
  // where the count starts and ends.
  for (int i = 1; i <= 500; ++i) f.unit->advance(i * 0.02);  // 10 seconds
  const size_t rateFrames = f.rx.frames.size() - afterPoll;
  EXPECT_GE(rateFrames, 190u);
  EXPECT_LE(rateFrames, 201u);
  EXPECT_EQ(f.rx.frames.back().requestId, 77);  // they carry the latest poll's identifier

  o.rate = 1000;  // more than 115200 baud carry
  Fixture fast(o);
  for (int i = 1; i <= 500; ++i) fast.unit->advance(i * 0.02);
  // At 1000 per second the unsolicited bytes over 10 seconds stay between 80% and 110% of what the
  // line carries in that time.
  EXPECT_LE(fast.unsolicited, static_cast<size_t>(10 * SimUnit::kLineBytesPerSecond * 1.1));
  EXPECT_GE(fast.unsolicited, static_cast<size_t>(10 * SimUnit::kLineBytesPerSecond * 0.8));
}

}  // namespace
}  // namespace vistrel::sim
