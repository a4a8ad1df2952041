// No calibration lost: the table is kept in the unit's directory after every change and offered
// back when the window next sees the same unit (after a crash or a restart).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calibration/calibration_fixture.h"

namespace vistrel {
namespace {

using test::CalibrationFixture;

// Three steps recorded by a first program run in `f`'s directory.
void recordThreeSteps(CalibrationFixture& f) {
  // Probe1 is added to AIN1. Button5Click adds the first row without a question, and each
  // record(n) adds one more, giving three rows with the last at 40 L. The remarks text is changed
  // last.
  f.select(Source::Probe1, true);
  f.frame(32, 0, 1500);
  f.core->Button5Click();
  f.frame(64, 0, 1700);
  f.record(20);
  f.frame(96, 0, 1900);
  f.record(40);
  f.board().setText(f.board().handle(test::cc::kRemarks), "bak 1");
}

// A second core ("the program started again") over the same working directory.
struct Restart {
  // The second core shares the fixture's clock, directory and serial but has its own message sink.
  // Questions asked after the restart are therefore counted apart from the first core's.
  explicit Restart(CalibrationFixture& first) {
    CalibrationDeps deps;
    deps.clock = &first.clock;
    deps.messages = &messages;
    // Both lambdas read first's fields at call time, so a later change to first.unitSerial reaches
    // this core.
    deps.workDir = [&first] { return first.dir.path(); };
    deps.unitSerial = [&first] { return first.unitSerial; };
    core = std::make_unique<CalibrationCore>(std::move(deps));
  }
  // The readings update and one timer tick both run for each frame. The offer of a stored table
  // comes from these calls once the identity names a unit.
  void frameFrom(const std::string& serial) {
    identity = test::identityWithSerial(serial);
    CalibrationReadings r;
    r.ain1Raw = 40;
    r.probe1 = 1600;
    r.identityText = identity;
    core->UpdateReadings(r);
    core->Timer1Timer();
  }
  // messages is declared before core, so core is destroyed first and never outlives the sink it
  // points to.
  RecordingMessageSink messages;
  std::string identity;
  std::unique_ptr<CalibrationCore> core;
};

TEST(CalibrationAutosave, EveryChangeIsKeptAndOfferedBackForTheSameUnit) {
  CalibrationFixture f;
  recordThreeSteps(f);
  // The autosave is named per unit: the unit's directory plus GPS<serial>.kalib.autosave.
  const std::string file = f.core->autosaveFile();
  EXPECT_EQ(file, f.unitDir() + "/GPS123456.kalib.autosave");
  ASSERT_TRUE(std::filesystem::exists(file));

  Restart again(f);
  // FormShow and a tick with no frame yet know no serial, so no question can be asked.
  again.core->FormShow();
  again.core->Timer1Timer();
  EXPECT_TRUE(again.messages.requests.empty());  // no unit seen yet
  again.messages.answer = MessageAnswer::Yes;
  again.frameFrom("123456");
  ASSERT_EQ(again.messages.requests.size(), 1u);
  const MessageRequest& q = again.messages.requests[0];
  EXPECT_EQ(q.caption, "Pytanie");
  EXPECT_EQ(q.buttons, MessageButtons::YesNo);
  EXPECT_EQ(q.defaultAnswer, MessageAnswer::Yes);
  EXPECT_EQ(q.text,
            "Znaleziono niezapisana tablice kalibracji nadajnika S/N= 123456\n(3 pomiarow, ostatnia zmiana "
            "2016-07-05 14:30:12).\n\nPrzywrocic ja?");
  // The restore brings back the rows, the last row's fuel (40) in the field and the Probe1
  // selection. With rows present, the empty-tank button stays off.
  EXPECT_EQ(again.core->rows(), f.core->rows());
  EXPECT_EQ(again.core->fuel(), 40);
  EXPECT_TRUE(again.core->selected(Source::Probe1));
  EXPECT_FALSE(again.core->board().get(test::cc::kEmptyTankButton).enabled);
  EXPECT_EQ(again.core->board().get(test::cc::kTable).items.size(), 3u);
  // Offered once per unit and run.
  again.frameFrom("123456");
  EXPECT_EQ(again.messages.requests.size(), 1u);
  // The restore line lands in the first fixture's log because both cores share one directory and
  // unit.
  EXPECT_EQ(f.logLines().back(), "* 2016-07-05 14:30:12 *  Przywrocono tablice kalibracji z autozapisu (3 pomiarow)\r");
}

TEST(CalibrationAutosave, DeclinedTableIsKeptAsideAndNotOfferedAgain) {
  CalibrationFixture f;
  recordThreeSteps(f);
  const std::string file = f.core->autosaveFile();
  Restart again(f);
  again.core->FormShow();
  again.messages.answer = MessageAnswer::No;
  // Answering No loads nothing and renames the file to ".old", so the next run finds no autosave.
  again.frameFrom("123456");
  ASSERT_EQ(again.messages.requests.size(), 1u);
  EXPECT_TRUE(again.core->rows().empty());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(file + ".old"));
}

TEST(CalibrationAutosave, NotOfferedForAnotherUnitOrAfterTheTableWasSaved) {
  CalibrationFixture f;
  recordThreeSteps(f);
  {
    // The inner scope destroys this core before the first one saves.
    Restart other(f);
    other.core->FormShow();
    // A different serial looks for its own autosave name and finds none.
    other.frameFrom("555555");
    EXPECT_TRUE(other.messages.requests.empty());
  }
  // After a successful save the next run neither asks nor loads rows.
  ASSERT_TRUE(f.core->SaveCalibrationFile());
  Restart again(f);
  again.core->FormShow();
  again.frameFrom("123456");
  EXPECT_TRUE(again.messages.requests.empty());
  EXPECT_TRUE(again.core->rows().empty());
}

TEST(CalibrationAutosave, AChangeAfterSavingMakesTheTableUnsavedAgain) {
  CalibrationFixture f;
  recordThreeSteps(f);
  ASSERT_TRUE(f.core->SaveCalibrationFile());
  // This Restart skips FormShow; the offer still comes from the frame alone, now with four rows.
  f.frame(128, 0, 2100);
  f.record(60);
  Restart again(f);
  again.messages.answer = MessageAnswer::Yes;
  again.frameFrom("123456");
  ASSERT_EQ(again.messages.requests.size(), 1u);
  EXPECT_EQ(again.core->rows().size(), 4u);
}

TEST(CalibrationAutosave, EmptiedTableLeavesNoAutosave) {
  CalibrationFixture f;
  recordThreeSteps(f);
  const std::string file = f.core->autosaveFile();
  f.core->Button3Click();
  // Emptying the table removes the autosave file instead of keeping an empty one.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CalibrationAutosave, ACorruptAutosaveIsIgnored) {
  CalibrationFixture f;
  recordThreeSteps(f);
  {
    std::ofstream out(f.core->autosaveFile(), std::ios::trunc);
    // The file keeps its header and serial but ends in a ROW line that is cut short. Such a file
    // is neither offered nor loaded.
    out << "VISTREL-KALIB-AUTOSAVE 1\nSN\t123456\nROW\t0\t1";
  }
  Restart again(f);
  again.frameFrom("123456");
  EXPECT_TRUE(again.messages.requests.empty());
  EXPECT_TRUE(again.core->rows().empty());
}

}  // namespace
}  // namespace vistrel
