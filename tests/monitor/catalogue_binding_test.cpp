// The main window binds a widget to every control of its two boards (main window and link bar),
// and a widget named outside the catalogues is refused when it is bound.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "monitor/board_binder.h"
#include "monitor/monitor_fixture.h"
#include "session/main_controls.h"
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
  // The consoles are text boxes fed line by line by the link's consoles, never through the board
  // (a board change would replace their text): they only need their widget. Every other control
  // is bound, the window itself included.
  std::vector<std::string> unbound;
  for (const std::string& name : w.form->mainBinder().unboundControls()) {
    if (!qobject_cast<QPlainTextEdit*>(w.widget(name.c_str()))) unbound.push_back(name);
  }
  EXPECT_NE(qobject_cast<QPlainTextEdit*>(w.widget(main_controls::kSystemConsole)), nullptr);
  EXPECT_NE(qobject_cast<QPlainTextEdit*>(w.widget(main_controls::kTextConsole)), nullptr);
  EXPECT_EQ(unbound, std::vector<std::string>{}) << joined(unbound);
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
