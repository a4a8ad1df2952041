// The configuration window's controls that status decoding writes are looked up once per board and
// kept: a new configuration board, even one created where the last one lived with its controls in
// another order, gets its own handles, so no text lands on a control of the wrong name.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/board.h"
#include "config/config_controls.h"
#include "decode/base_blocks.h"
#include "decode/decode_context.h"
#include "support/catalogue_check.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

TEST(ConfigHandles, FollowANewBoardInTheSamePlace) {
  test::CheckedMainBoard main;
  DeviceIdentity identity;
  DecodeContext ctx{main, identity};
  const std::vector<uint8_t> tilted = {0x05, 0x80, 12, 0x1B};

  std::optional<Board> config;
  config.emplace(configCatalogue());
  const Board* first = &*config;
  const uint64_t firstSerial = config->serial();
  ctx.windows.config = &*config;
  SystemBlock(tilted, 0, ctx);
  EXPECT_EQ(config->get(cc::kAccLabel).text, "! 12.6° ");

  // A loose board in the same place, whose first controls are others than on the catalogue's.
  config.reset();
  config.emplace("other");
  ASSERT_EQ(&*config, first);
  EXPECT_NE(config->serial(), firstSerial);
  const Board::Handle decoy1 = config->handle("Decoy1");
  const Board::Handle decoy2 = config->handle("Decoy2");
  SystemBlock(tilted, 0, ctx);
  EXPECT_EQ(config->get(cc::kAccLabel).text, "! 12.6° ");
  EXPECT_EQ(config->get(cc::kActivity).background, colours::kLime);
  EXPECT_EQ(config->get(decoy1).text, "");
  EXPECT_EQ(config->get(decoy2).background, Colour::defaultColour());
  // Only the controls that were written were created on the loose board.
  EXPECT_FALSE(config->contains(cc::kCounterLiveValue));
}

TEST(ConfigHandles, EveryBoardHasItsOwnSerial) {
  Board a, b;
  Board c{configCatalogue()};
  EXPECT_NE(a.serial(), 0u);
  EXPECT_NE(a.serial(), b.serial());
  EXPECT_NE(b.serial(), c.serial());
}

}  // namespace
}  // namespace vistrel
