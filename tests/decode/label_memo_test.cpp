// Labels whose text is formatted only when its raw value changed: the text shown must always be
// the one the value gives, also when something else was shown between two frames of the same value.
#include "decode/label_memo.h"

#include <gtest/gtest.h>

#include <string>

#include "common/board.h"
#include "decode/decode_context.h"
#include "decode/event_record.h"
#include "decode/status_decoder.h"
#include "support/catalogue_check.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::StatusPayloadBuilder;

TEST(LabelMemo, SameKeyShowsTheSameTextWithoutFormattingAgain) {
  Board board;
  const Board::Handle label = board.handle("Label12");
  int formatted = 0;
  const auto show = [&](Board& b, Board::Handle h, uint64_t key, std::string text) {
    return showMemoized(b, h, key, [&] {
      ++formatted;
      return text;
    });
  };
  EXPECT_TRUE(show(board, label, 1, "12.6V"));
  EXPECT_FALSE(show(board, label, 1, "12.6V"));
  EXPECT_EQ(formatted, 1);

  // A frame without the field showed another text and the highlight faded: the same value again
  // brings its text back as a new text, highlighted, still without formatting it.
  ShowValue(board, label, " ");
  FadeStep(board, std::span(&label, 1), 255);
  EXPECT_TRUE(show(board, label, 1, "12.6V"));
  EXPECT_EQ(board.get(label).text, "12.6V");
  EXPECT_EQ(board.get(label).tag, 255);
  EXPECT_EQ(board.get(label).font, colours::kRed);
  EXPECT_EQ(formatted, 1);

  EXPECT_TRUE(show(board, label, 2, "12.7V"));
  EXPECT_EQ(formatted, 2);

  // Another board's label with the same handle takes its own text, not this board's memo.
  Board other;
  const Board::Handle otherLabel = other.handle("Label99");
  ASSERT_EQ(otherLabel, label);
  EXPECT_TRUE(show(other, otherLabel, 2, "other"));
  EXPECT_EQ(other.get(otherLabel).text, "other");
  EXPECT_EQ(formatted, 3);
}

struct Unit {
  test::CheckedMainBoard board;
  DeviceIdentity identity;
  DecodeContext ctx{board, identity};
  Unit() { identity.firmwareNumber = kFirmware191; }
  void decode(const StatusPayloadBuilder& b) {
    DecodeEvent(b.subkind(), b.bytes(), ctx);
    ASSERT_TRUE(DecodeStatus(b.bytes(), ctx));
  }
  std::string text(const char* name) { return board.get(name).text; }
};

TEST(LabelMemo, CounterTextComesBackAfterAFrameWithoutTheCounter) {
  Unit unit;
  StatusPayloadBuilder counted(' ');
  counted.statusByte3(0x04).extension(0, 0, 0).systemBlock(0, 0).append({'L', 0x01, 7, 0, 0, 0});
  StatusPayloadBuilder withRate(' ');
  withRate.statusByte3(0x08).extension(0, 0, 0).systemBlock(0, 0).append({'L', 0x40, 0xDC, 0x05});
  StatusPayloadBuilder without(' ');
  without.extension(0, 0, 0).systemBlock(0, 0);
  const struct {
    const StatusPayloadBuilder* frame;
    const char* shown;
  } steps[] = {{&counted, "7"}, {&without, ""},          {&counted, "7"}, {&withRate, " 1500rpm"},
               {&without, ""},  {&withRate, " 1500rpm"}, {&counted, "7"}};
  for (const auto& step : steps) {
    unit.decode(*step.frame);
    EXPECT_EQ(unit.text("Label193"), step.shown);
  }
}

}  // namespace
}  // namespace vistrel
