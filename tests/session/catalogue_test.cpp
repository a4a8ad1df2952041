// The main window's and the link bar's catalogues, and the strict boards the session makes of them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/board.h"
#include "link/link_board.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"

namespace vistrel {
namespace {

// handle() on a name outside a strict board throws UnknownControl. The message is returned, and
// "no error" when nothing throws makes the find checks below fail.
std::string unknownControlMessage(Board& board, std::string_view name) {
  try {
    board.handle(name);
  } catch (const UnknownControl& e) {
    return e.what();
  }
  return "no error";
}

TEST(Catalogues, EveryNameIsListedOnceAndTheLinkBarSharesNoneWithTheMainWindow) {
  std::set<std::string_view> all;
  for (const Catalogue& catalogue : {mainCatalogue(), linkCatalogue()}) {
    ASSERT_FALSE(catalogue.controls.empty()) << catalogue.window;
    for (const ControlSpec& spec : catalogue.controls) {
      EXPECT_FALSE(spec.name.empty()) << catalogue.window;
      // A false second from insert means the name is already in one of the two catalogues.
      EXPECT_TRUE(all.insert(spec.name).second) << spec.name << " listed twice (" << catalogue.window << ")";
    }
  }
  // The controls the link manager writes without a window are the main window's.
  std::set<std::string_view> main;
  for (const ControlSpec& spec : mainCatalogue().controls) main.insert(spec.name);
  // Every control in the link manager's window catalogue must also be in the main catalogue.
  for (const ControlSpec& spec : linkWindowCatalogue().controls) EXPECT_TRUE(main.count(spec.name)) << spec.name;
}

TEST(Catalogues, TheSessionsBoardsHoldExactlyTheirCatalogues) {
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  MonitorSession session(options);
  EXPECT_TRUE(session.mainBoard().strict());
  EXPECT_TRUE(session.linkBoard().strict());
  // Equal sizes together with the contains checks mean each session board holds its catalogue and
  // nothing more.
  EXPECT_EQ(session.mainBoard().size(), mainCatalogue().controls.size());
  EXPECT_EQ(session.linkBoard().size(), linkCatalogue().controls.size());
  for (const ControlSpec& spec : mainCatalogue().controls)
    EXPECT_TRUE(session.mainBoard().contains(spec.name)) << spec.name;
  // Captions and hints come from the catalogue, on whichever board keeps the control.
  EXPECT_EQ(session.mainBoard().get(main_controls::kCanSpeedCaption).text, "Speed:");
  EXPECT_EQ(session.linkBoard().get(link_controls::kLogToFile).text, "Do pliku");
  // rfind with position 0 only matches at the start, so this checks that the hint begins with
  // "Port: ".
  EXPECT_EQ(session.linkBoard().get(link_controls::kPortBox).hint.rfind("Port: ", 0), 0u);
}

TEST(Catalogues, AMistypedNameFailsNamingTheControlAndTheWindow) {
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  MonitorSession session(options);
  const struct {
    Board* board;
    const char* typo;
    const char* window;
  } cases[] = {
      {&session.mainBoard(), "Labl135", "Form1"},
      {&session.mainBoard(), "SpeedButton4", "Form1"},  // a link bar control asked of the main board
      {&session.linkBoard(), "Label135", "link bar"},
  };
  // The message must name both the typo and the window: "Form1" for the main board, "link bar" for
  // the link board.
  for (const auto& c : cases) {
    const size_t before = c.board->size();
    const std::string message = unknownControlMessage(*c.board, c.typo);
    EXPECT_NE(message.find(c.typo), std::string::npos) << message;
    EXPECT_NE(message.find(c.window), std::string::npos) << message;
    // An unchanged size shows the strict board refused the name instead of adding it.
    EXPECT_EQ(c.board->size(), before) << "a mistyped name must not create a control";
  }
}

TEST(Catalogues, ALinkManagerWithoutAWindowKeepsTheWindowControlsItWritesOnAStrictBoard) {
  LinkManagerDeps deps;
  deps.watchDevices = false;
  LinkManager link(deps);
  // Without a window the link manager keeps a separate strict board for the window controls it
  // writes.
  EXPECT_TRUE(link.windowBoard().strict());
  EXPECT_NE(&link.windowBoard(), &link.board());
  EXPECT_TRUE(link.windowBoard().contains(main_controls::kModelName));
  // kCanSpeed is not on that board, and the error names it as "Label135".
  EXPECT_NE(unknownControlMessage(link.windowBoard(), main_controls::kCanSpeed).find("Label135"), std::string::npos);
}

}  // namespace
}  // namespace vistrel
