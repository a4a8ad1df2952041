// The report window's rules on its board: opening, the e-mail button per variant, the CAN place for
// the built-in interface, the colouring of required fields, the check order and the carry-over.
#include <gtest/gtest.h>

#include "report/report_controls.h"
#include "report/report_form.h"

namespace vistrel {
namespace {

using namespace report_controls;

struct FormFixture : ::testing::Test {
  // The board is built from the report catalogue and refuses any other name, throwing
  // UnknownControl.
  Board board{reportCatalogue()};
  RecordingMessageSink messages;
  ReportForm form{board, &messages};

  // board.setText alone does not notify the form; fieldChanged is what lets it recolour the field.
  void set(const char* name, const char* text) {
    board.setText(board.handle(name), text);
    form.fieldChanged(name);
  }
  // Position -1 means nothing chosen, which is the state after a new unit; 0 is benzynowy and 1 is
  // wysokoprężny.
  void chooseEngine(int position) {
    board.edit(kEngine).position = position;
    form.fieldChanged(kEngine);
  }
  void fillAll() {
    // Every required text field gets "1". kExtra is left out because it is never required.
    for (const char* name : {kMake, kModel, kYear, kVin, kCapacity, kMileage, kFuelLevel, kCanPlace}) set(name, "1");
    chooseEngine(1);
  }
};

TEST_F(FormFixture, CatalogueNamesAreUniqueAndTheStrictBoardRefusesOthers) {
  const Catalogue c = reportCatalogue();
  // This pairwise check is quadratic, but the catalogue is small.
  for (size_t i = 0; i < c.controls.size(); ++i)
    for (size_t j = i + 1; j < c.controls.size(); ++j) EXPECT_NE(c.controls[i].name, c.controls[j].name);
  EXPECT_THROW(board.handle("Edit1"), UnknownControl);
  EXPECT_EQ(board.get(kWindow).text, "Raport instalacji");
  EXPECT_EQ(board.get(kEngine).items, (std::vector<std::string>{"benzynowy", "wysokoprężny"}));
  EXPECT_TRUE(board.get(kScreenshotBox).checked);
}

TEST_F(FormFixture, MailButtonOnlyForVariantA) {
  // '\0' covers a unit whose variant is unknown; only 'A' may send mail.
  for (char letter : {'A', 'B', 'G', 'S', '\0'}) {
    form.open({"x\n"}, ReportFormUnit{letter, '0'});
    EXPECT_EQ(board.get(kSaveMail).enabled, letter == 'A') << letter;
  }
}

TEST_F(FormFixture, OpeningShowsTheReportAndTheCanPlaceForTheBuiltInInterfaceOnly) {
  form.open({"; a\n", "b\n"}, ReportFormUnit{'A', '5'});
  // The entries are joined without separators, so each one must carry its own line feed.
  EXPECT_EQ(board.get(kReportText).text, "; a\nb\n");
  EXPECT_TRUE(board.get(kCanPanel).visible);
  // Any CAN type other than '5' seen here hides the panel; '2' is the case checked.
  form.open({}, ReportFormUnit{'A', '2'});
  EXPECT_FALSE(board.get(kCanPanel).visible);
}

TEST_F(FormFixture, RequiredFieldsAreLightRedWithAHintWhileEmpty) {
  form.open({}, ReportFormUnit{'A', '5'});
  // kEngine is checked along with the text fields, while kExtra must keep the default colour.
  for (const char* name : {kMake, kModel, kYear, kVin, kCapacity, kMileage, kFuelLevel, kCanPlace, kEngine}) {
    EXPECT_EQ(board.get(name).background, kRequiredEmpty) << name;
    EXPECT_EQ(board.get(name).hint, "Wypelnij pole!") << name;
  }
  EXPECT_EQ(board.get(kExtra).background, Colour::defaultColour());
  set(kMake, "Škoda");
  EXPECT_EQ(board.get(kMake).background, Colour::defaultColour());
  EXPECT_EQ(board.get(kMake).hint, "");
  set(kMake, "");
  EXPECT_EQ(board.get(kMake).background, kRequiredEmpty);
  // Position 0 counts as a choice, so only -1 leaves the engine marked as required.
  chooseEngine(0);
  EXPECT_EQ(board.get(kEngine).background, Colour::defaultColour());
}

TEST_F(FormFixture, SaveChecksInTheProductOrderAndNamesTheFirstEmptyField) {
  form.open({}, ReportFormUnit{'A', '5'});
  // Each step fills the field the previous check stopped at.
  const char* order[] = {kMake, kModel, kVin, kEngine, kMileage, kYear, kCapacity, kFuelLevel, kCanPlace};
  for (const char* expected : order) {
    // saveClicked returns the name of the first empty field in this fixed order, which is not the
    // order of the report's vehicle lines.
    EXPECT_EQ(form.saveClicked(), expected);
    if (expected == std::string_view(kEngine))
      chooseEngine(0);
    else
      set(expected, " ");  // a field of blanks counts as filled
  }
  // Once everything is filled the save passes and adds no message, so the count below equals the
  // nine refusals.
  EXPECT_EQ(form.saveClicked(), "");
  ASSERT_EQ(messages.requests.size(), std::size(order));
  EXPECT_EQ(messages.requests[0].text, "Wprowadz pelny opis instalacji");
  EXPECT_EQ(messages.requests[0].caption, "Błąd zapisu raportu");
  EXPECT_EQ(messages.requests[0].icon, MessageIcon::Warning);
}

TEST_F(FormFixture, HiddenCanPlaceIsNotRequired) {
  // CAN type '1' hides the panel, so the empty CAN place does not block the save.
  form.open({}, ReportFormUnit{'A', '1'});
  fillAll();
  set(kCanPlace, "");
  EXPECT_EQ(form.saveClicked(), "");
  EXPECT_FALSE(form.details().canPlaceShown);
}

TEST_F(FormFixture, FieldsCarryOverAfterASaveUntilANewUnit) {
  form.open({}, ReportFormUnit{'A', '5'});
  fillAll();
  set(kExtra, "opis");
  EXPECT_FALSE(form.carryOver());
  form.saveClicked();
  EXPECT_TRUE(form.carryOver());

  // The same unit: the fields stay, the extra description is emptied, the CAN place keeps its state.
  form.open({}, ReportFormUnit{'A', '1'});
  // newUnit was not called, so this counts as the same unit even though the CAN type changed; the
  // panel also stays visible under type '1'.
  EXPECT_EQ(board.get(kMake).text, "1");
  EXPECT_EQ(board.get(kEngine).position, 1);
  EXPECT_EQ(board.get(kExtra).text, "");
  EXPECT_TRUE(board.get(kCanPanel).visible);
  // details() reports the engine as the text of the chosen item, not as its position.
  EXPECT_EQ(form.details().engine, "wysokoprężny");

  // newUnit clears the carry-over, so the next open empties the fields, resets the engine to -1
  // and hides the CAN panel.
  form.newUnit();
  form.open({}, ReportFormUnit{'A', '1'});
  EXPECT_EQ(board.get(kMake).text, "");
  EXPECT_EQ(board.get(kEngine).position, -1);
  EXPECT_FALSE(board.get(kCanPanel).visible);
}

TEST_F(FormFixture, EvenAFailedSaveSetsTheCarryOverFlag) {
  form.open({}, ReportFormUnit{'A', '5'});
  set(kMake, "Fiat");
  // The save is refused at the model field, yet the make still carries over on the next open.
  EXPECT_EQ(form.saveClicked(), kModel);
  form.open({}, ReportFormUnit{'A', '5'});
  EXPECT_EQ(board.get(kMake).text, "Fiat");
}

}  // namespace
}  // namespace vistrel
