// The main window binds a widget to every control of its two boards (main window and link bar),
// and a widget named outside the catalogues is refused when it is bound.
#include <QLabel>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/board_binder.h"
#include "monitor/monitor_fixture.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
using test::TempDir;

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

TEST(CatalogueBinding, EveryControlOfTheMainWindowAndTheLinkBarHasItsWidget) {
  TempDir dir;
  MonitorWindow w(dir.file("Vistrel.ini"));
  // The window itself is bound under its own control name.
  EXPECT_EQ(w.form->mainBinder().unboundControls(), std::vector<std::string>{})
      << joined(w.form->mainBinder().unboundControls());
  EXPECT_EQ(w.form->linkBinder().unboundControls(), std::vector<std::string>{})
      << joined(w.form->linkBinder().unboundControls());
}

TEST(CatalogueBinding, ABinderReportsTheControlsNoWidgetShowsAndRefusesAForeignName) {
  const ControlSpec specs[] = {{"Label1", ControlKind::Label}, {"Label2", ControlKind::Label}};
  Board board(Catalogue{"TestForm", specs});
  BoardBinder binder(board);
  EXPECT_EQ(binder.unboundControls(), (std::vector<std::string>{"Label1", "Label2"}));
  {
    QLabel label;
    label.setObjectName("Label2");
    binder.bind(&label);
    EXPECT_EQ(binder.unboundControls(), std::vector<std::string>{"Label1"});
  }
  // A widget that is gone shows nothing any more.
  EXPECT_EQ(binder.unboundControls(), (std::vector<std::string>{"Label1", "Label2"}));
  QLabel typo;
  typo.setObjectName("Labl1");
  try {
    binder.bind(&typo);
    FAIL() << "a widget named outside the catalogue was bound";
  } catch (const UnknownControl& e) {
    EXPECT_NE(std::string(e.what()).find("Labl1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("TestForm"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vistrel
