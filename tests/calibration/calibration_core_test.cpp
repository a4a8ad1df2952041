// The calibration window's rules without widgets: recording, deleting, the source boxes, the
// readings with their stability colours, the caption and log on a unit change, the keys.
#include <gtest/gtest.h>

#include "calibration/calibration_fixture.h"

namespace vistrel {
namespace {

using test::CalibrationFixture;
namespace cc = calibration_controls;

// Lists the fuel value of each row, in table order.
std::vector<int> fuels(const CalibrationCore& core) {
  std::vector<int> out;
  for (const CalibrationRow& r : core.rows()) out.push_back(r.fuel);
  return out;
}

TEST(CalibrationCore, StartsWithAin1SelectedTopUpFiveAndRecordingDisabled) {
  CalibrationFixture f;
  EXPECT_EQ(f.control(cc::kWindow).text, "Tablica kalibracji");
  EXPECT_TRUE(f.control(cc::kAin1Box).checked);
  EXPECT_FALSE(f.control(cc::kAin2Box).checked);
  EXPECT_FALSE(f.control(cc::kRecordButton).enabled);
  EXPECT_TRUE(f.control(cc::kEmptyTankButton).enabled);
  EXPECT_EQ(f.core->fuel(), 0);
  EXPECT_EQ(f.core->topUp(), 5);
  EXPECT_EQ(f.control(cc::kSupply).text, "Zasilanie:");
  EXPECT_EQ(f.control(cc::kAin1Reading).text, "??");
  EXPECT_EQ(f.control(cc::kChartTop).text, "12V");
  EXPECT_EQ(f.control(cc::kChartBottom).text, "0V");
}

TEST(CalibrationCore, FrameShowsReadingsSupplyLampAndEnablesRecording) {
  CalibrationFixture f;
  f.select(Source::Probe1, true);
  f.select(Source::Probe2, true);
  // AIN2 carries a value but is not selected, so its cell is blank. Probe2 gets kNoProbeReading.
  f.frame(336, 100, 1234, kNoProbeReading, 1205);
  EXPECT_TRUE(f.control(cc::kRecordButton).enabled);
  EXPECT_EQ(f.control(cc::kAin1Reading).text, "10.50");
  EXPECT_EQ(f.control(cc::kAin2Reading).text, " ");  // not selected
  EXPECT_EQ(f.control(cc::kProbe1Reading).text, "1234");
  EXPECT_EQ(f.control(cc::kProbe2Reading).text, " ");  // top bit set: no reading
  EXPECT_EQ(f.control(cc::kSupply).text, "Zasilanie=12.5V");
  EXPECT_EQ(f.control(cc::kLamp).background, calibration_colours::kLampFrame);
  EXPECT_EQ(f.control(cc::kStatusBar).text, test::identityWithSerial("123456"));
  // The lamp holds for two ticks, then goes neutral; a dead link paints it red and it stays red.
  f.ticks(1);
  EXPECT_EQ(f.control(cc::kLamp).background, calibration_colours::kLampFrame);
  f.ticks(1);
  EXPECT_EQ(f.control(cc::kLamp).background, calibration_colours::kLampIdle);
  // Ticks do not clear the dead colour; only the next frame does.
  f.core->LinkNotAlive();
  f.ticks(5);
  EXPECT_EQ(f.control(cc::kLamp).background, calibration_colours::kLampDead);
  f.frame(336);
  EXPECT_EQ(f.control(cc::kLamp).background, calibration_colours::kLampFrame);
}

TEST(CalibrationCore, NoSourceSelectedOnlyEnablesRecordingAndRecordsNothing) {
  CalibrationFixture f;
  // Deselecting AIN1 leaves no source at all. A frame still enables recording but shows no reading
  // or supply, and recording neither adds a row nor asks.
  f.select(Source::Ain1, false);
  f.frame(336);
  EXPECT_TRUE(f.control(cc::kRecordButton).enabled);
  EXPECT_EQ(f.control(cc::kSupply).text, "Zasilanie:");
  EXPECT_EQ(f.control(cc::kAin1Reading).text, "??");
  f.core->Button5Click();
  f.record(10);
  EXPECT_TRUE(f.core->rows().empty());
  EXPECT_TRUE(f.messages.requests.empty());
}

TEST(CalibrationCore, NothingIsRecordedBeforeTheFirstFrame) {
  CalibrationFixture f;
  f.core->Button5Click();
  // Without a frame, neither the button nor F5 records or asks anything.
  f.core->FormKeyDown(CalibrationKey::F5);
  EXPECT_TRUE(f.core->rows().empty());
  EXPECT_TRUE(f.messages.requests.empty());
}

TEST(CalibrationCore, RecordingComparesOnlyWithTheLastRow) {
  struct Case {
    const char* name;
    std::vector<int> steps;     // fuel field at each F5
    std::vector<int> expected;  // rows afterwards
    int refusals;               // "BLAD" messages
  };
  const Case cases[] = {
      {"same as last row refused", {0, 10, 10}, {0, 10}, 1},
      {"same as an earlier row accepted", {0, 10, 0}, {0, 10, 0}, 0},
      {"refused twice in a row", {20, 20, 20}, {20}, 2},
  };
  // A fresh fixture per case keeps rows and messages from leaking between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationFixture f;
    int refusals = 0;
    for (int litres : c.steps) {
      // Each step needs a new frame because recording disables the button until one arrives.
      f.frame(336);
      f.record(litres);
    }
    for (const MessageRequest& r : f.messages.requests) {
      if (r.caption != "BLAD") continue;
      ++refusals;
      // The refusal is checked against the last row only, so a value already used earlier passes.
      EXPECT_EQ(r.text, "UWAGA! Pomiar z ta sama iloscia paliwa! Skasuj ostatni pomiar aby zapisac nowa wartosc");
      EXPECT_EQ(r.icon, MessageIcon::Warning);
      EXPECT_EQ(r.buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(fuels(*f.core), c.expected);
    EXPECT_EQ(refusals, c.refusals);
  }
}

TEST(CalibrationCore, RecordAsksFirstAndCancelAddsNothing) {
  CalibrationFixture f;
  f.frame(336);
  // Cancel on the confirmation leaves no row, keeps recording enabled and makes no beep.
  f.messages.answer = MessageAnswer::Cancel;
  f.record(10);
  ASSERT_EQ(f.messages.requests.size(), 1u);
  const MessageRequest& q = f.messages.requests[0];
  EXPECT_EQ(q.text, "Zapisac nowy pomiar ?");
  EXPECT_EQ(q.caption, "POMIAR");
  EXPECT_EQ(q.icon, MessageIcon::Question);
  EXPECT_EQ(q.buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(f.core->rows().empty());
  EXPECT_TRUE(f.control(cc::kRecordButton).enabled);
  EXPECT_EQ(f.beeps, 0);
}

TEST(CalibrationCore, RecordedRowCarriesDisplayedTextsPackedValueAndLogLine) {
  CalibrationFixture f;
  f.select(Source::Probe1, true);
  // 80 / 32 = 2.5 V. AIN2 is unselected, so its cell is " " and the log shows "  V".
  f.frame(80, 0, 1234);  // 2.50 V
  f.record(0);
  f.frame(80, 0, 1234);
  f.record(20);
  f.frame(80, 0, 1234);
  f.record(40);
  ASSERT_EQ(f.core->rows().size(), 3u);
  const CalibrationRow& row = f.core->rows()[2];
  EXPECT_EQ(row.fuel, 40);
  // Cells are in the order AIN1, AIN2, Probe1, Probe2; unselected inputs hold " ".
  EXPECT_EQ(row.readings, (std::array<std::string, 4>{"2.50", " ", "1234", " "}));
  EXPECT_EQ(row.packed, 80u);
  EXPECT_EQ(f.logLines().back(), "* 2016-07-05 14:30:12 *  Dodano pomiar nr:3. 40Litrow, 2.50V,  V, Rs485[1]=1234\r");
  // The table view's items: number, fuel and the four cells.
  EXPECT_EQ(f.control(cc::kTable).items.back(), "3\t40\t2.50\t \t1234\t ");
  // Position 2 selects the newest item, counted from zero.
  EXPECT_EQ(f.control(cc::kTable).position, 2);
  // After recording: window flashed green, empty tank disabled, recording disabled until a frame.
  EXPECT_EQ(f.control(cc::kWindow).background, calibration_colours::kRecordedFlash);
  EXPECT_FALSE(f.control(cc::kEmptyTankButton).enabled);
  EXPECT_FALSE(f.control(cc::kRecordButton).enabled);
  // One beep for each recorded row, all three here.
  EXPECT_EQ(f.beeps, 3);
  f.ticks(2);
  // The flash lasts two ticks.
  EXPECT_EQ(f.control(cc::kWindow).background, Colour::defaultColour());
}

TEST(CalibrationCore, F5TwiceBeforeAFrameAddsTwoRowsWhenTheFuelChanged) {
  CalibrationFixture f;
  f.frame(336);
  f.core->setFuel(10);
  // Recording disables the button, yet the second F5 still records without a new frame. The fuel
  // changed by F2 (10 to 15) avoids the same-fuel refusal.
  f.core->FormKeyDown(CalibrationKey::F5);
  EXPECT_FALSE(f.control(cc::kRecordButton).enabled);
  f.core->FormKeyDown(CalibrationKey::F2);  // top-up 5
  f.core->FormKeyDown(CalibrationKey::F5);
  EXPECT_EQ(fuels(*f.core), (std::vector<int>{10, 15}));
}

TEST(CalibrationCore, EmptyTankRecordsRowOneWithoutAskingOrBeeping) {
  CalibrationFixture f;
  f.frame(32);
  f.core->setFuel(7);
  // F1 stores the row at fuel 0 even though the field says 7.
  f.core->FormKeyDown(CalibrationKey::F1);
  ASSERT_EQ(f.core->rows().size(), 1u);
  EXPECT_EQ(f.core->rows()[0].fuel, 0);
  EXPECT_EQ(f.core->rows()[0].readings[0], "1.00");
  EXPECT_TRUE(f.messages.requests.empty());
  EXPECT_EQ(f.beeps, 0);
  EXPECT_FALSE(f.control(cc::kEmptyTankButton).enabled);
  // The log names the fuel field as it stands.
  EXPECT_EQ(f.logLines().back(), "* 2016-07-05 14:30:12 *  Dodano pomiar pustego baku nr:1. 7Litrow, 1.00V,  V\r");
  // F1 now does nothing: its button is disabled.
  f.core->FormKeyDown(CalibrationKey::F1);
  EXPECT_EQ(f.core->rows().size(), 1u);
}

TEST(CalibrationCore, DeleteLastAsksWithCancelAsDefault) {
  CalibrationFixture f;
  f.frame(32);
  f.core->Button5Click();
  f.messages.answer = MessageAnswer::Cancel;
  // The first press is cancelled; nothing is deleted.
  f.core->Button1Click();
  ASSERT_EQ(f.messages.requests.size(), 1u);
  EXPECT_EQ(f.messages.requests[0].text, "Usunac ostatni pomiar?");
  EXPECT_EQ(f.messages.requests[0].caption, "UWAGA");
  EXPECT_EQ(f.messages.requests[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(f.messages.requests[0].defaultAnswer, MessageAnswer::Cancel);
  EXPECT_EQ(f.core->rows().size(), 1u);
  f.messages.answer = MessageAnswer::Ok;
  f.core->Button1Click();
  EXPECT_TRUE(f.core->rows().empty());
  // After the last row is removed, the empty-tank button comes back with AIN1 selected.
  EXPECT_TRUE(f.control(cc::kEmptyTankButton).enabled);
  EXPECT_EQ(f.beeps, 1);
  EXPECT_EQ(f.logLines().back(), "* 2016-07-05 14:30:12 *  Usuniety ostatni pomiar\r");
}

TEST(CalibrationCore, DeleteLastWithOnlyProbesSelectedLeavesEmptyTankDisabled) {
  CalibrationFixture f;
  f.select(Source::Probe1, true);
  f.frame(32, 0, 500);
  f.core->Button5Click();
  f.select(Source::Ain1, false);
  // With only Probe1 left selected, deleting the only row keeps the empty-tank button off.
  f.core->Button1Click();
  EXPECT_TRUE(f.core->rows().empty());
  EXPECT_FALSE(f.control(cc::kEmptyTankButton).enabled);
}

TEST(CalibrationCore, ClearAllCancelledKeepsRowsAndFuel) {
  CalibrationFixture f;
  f.frame(32);
  f.core->Button5Click();
  f.frame(64);
  f.record(30);
  f.core->setFuel(35);
  // The log size is taken so that the cancelled clear can be shown to log nothing.
  const size_t logged = f.logLines().size();
  f.messages.requests.clear();
  f.messages.answer = MessageAnswer::Cancel;
  f.core->Button3Click();
  ASSERT_EQ(f.messages.requests.size(), 1u);
  EXPECT_EQ(f.messages.requests[0].text, "Usunac wszystkie dane?");
  EXPECT_EQ(f.messages.requests[0].defaultAnswer, MessageAnswer::Cancel);
  EXPECT_EQ(fuels(*f.core), (std::vector<int>{0, 30}));
  EXPECT_EQ(f.core->fuel(), 35);
  EXPECT_EQ(f.logLines().size(), logged);

  f.messages.answer = MessageAnswer::Ok;
  // Ok clears the rows, resets the fuel field to 0, empties the table and total, and re-enables
  // the empty tank.
  f.core->Button3Click();
  EXPECT_TRUE(f.core->rows().empty());
  EXPECT_EQ(f.core->fuel(), 0);
  EXPECT_TRUE(f.control(cc::kEmptyTankButton).enabled);
  EXPECT_TRUE(f.control(cc::kTable).items.empty());
  EXPECT_EQ(f.control(cc::kTotal).text, "");
  EXPECT_EQ(f.logLines().back(), "* 2016-07-05 14:30:12 *  Usuniecie wszystkich danych\r");
}

TEST(CalibrationCore, SourceChangeSetsHeadersVisibilityAndLogsAinHeaders) {
  CalibrationFixture f;
  f.select(Source::Ain2, true);
  f.select(Source::Ain1, false);
  f.select(Source::Probe2, true);
  // Unselected columns get a blank header, so the column positions stay fixed.
  EXPECT_EQ(f.control(cc::kTable).text, "Nr\tPaliwo [Litr]\t \tAIN2 [V]\t \tRS485(2)");
  EXPECT_FALSE(f.control(cc::kAin1Reading).visible);
  EXPECT_FALSE(f.control(cc::kAin1Caption).visible);
  EXPECT_TRUE(f.control(cc::kAin2Reading).visible);
  EXPECT_TRUE(f.control(cc::kProbe2Reading).visible);
  EXPECT_EQ(f.control(cc::kSourcePanel).background, calibration_colours::kSourceFlash);
  f.ticks(2);
  EXPECT_EQ(f.control(cc::kSourcePanel).background, Colour::defaultColour());
  const std::vector<std::string> lines = f.logLines();
  // Each of the three selection changes writes a line. The lines name only the two AIN headers,
  // with a blank for an unselected one.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "* 2016-07-05 14:30:12 *  Zmiana kontroli wejsc analogowych: AIN1 [V] , AIN2 [V]\r");
  EXPECT_EQ(lines[1], "* 2016-07-05 14:30:12 *  Zmiana kontroli wejsc analogowych:   , AIN2 [V]\r");
}

TEST(CalibrationCore, RowsKeepTheirCellsWhenTheSelectionChanges) {
  CalibrationFixture f;
  f.frame(32);
  f.core->Button5Click();
  f.select(Source::Ain2, true);
  // The earlier row keeps its blank AIN2 cell. The new row holds 96 / 32 = "3.00", with 64 in the
  // low and 96 in the high half of packed.
  f.frame(64, 96);
  f.record(10);
  EXPECT_EQ(f.core->rows()[0].readings[1], " ");
  EXPECT_EQ(f.core->rows()[1].readings[1], "3.00");
  EXPECT_EQ(f.core->rows()[1].packed, 64u | 96u << 16);
}

TEST(CalibrationCore, UnitChangeWritesOneLogLineAndTheCaptionOnThatFrame) {
  CalibrationFixture f;
  f.frame(32);
  EXPECT_EQ(f.control(cc::kWindow).text, "Tablica kalibracji nadajnika S/N= 123456");
  ASSERT_EQ(f.logLines().size(), 1u);
  f.frame(33);
  f.frame(34);
  // Further frames from the same unit add no line.
  EXPECT_EQ(f.logLines().size(), 1u);

  f.unitSerial = "654321";
  f.frame(35);
  EXPECT_EQ(f.control(cc::kWindow).text, "Tablica kalibracji nadajnika S/N= 654321");
  EXPECT_EQ(f.core->serial(), "654321");
  const std::vector<std::string> lines = f.logLines();
  // The lines counted after the switch hold only the new unit's caption line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "* 2016-07-05 14:30:12 *  Tablica kalibracji nadajnika S/N= 654321\r");
}

TEST(CalibrationCore, ShortIdentificationHasNoSerialAndWritesNoLine) {
  CalibrationFixture f;
  CalibrationReadings r;
  r.ain1Raw = 32;
  r.identityText = "RE-600:3.45";
  // An identity with no serial leaves the serial empty and the caption plain, and the identity
  // text is kept as given.
  f.core->UpdateReadings(r);
  EXPECT_EQ(f.core->serial(), "");
  EXPECT_EQ(f.control(cc::kWindow).text, "Tablica kalibracji");
  EXPECT_EQ(f.core->identity(), "RE-600:3.45");
}

TEST(CalibrationCore, StabilityColoursFollowTheTicks) {
  struct Case {
    const char* name;
    Source source;
    uint16_t value;
    int ticks;
    Colour expected;
  };
  namespace col = calibration_colours;
  // The case names imply 50 ms per tick: 40 ticks is about 2 s, 150 is 7.5 s and 600 is 30 s. AIN
  // readings turn green after 150 ticks, probes only after 600, and zero never.
  const Case cases[] = {
      {"AIN just settled", Source::Ain1, 500, 40, col::kUnstable},
      {"AIN olive after ~2 s", Source::Ain1, 500, 41, col::kSettling},
      {"AIN olive at 7.5 s", Source::Ain1, 500, 150, col::kSettling},
      {"AIN green after 7.5 s", Source::Ain1, 500, 151, col::kStable},
      {"probe olive after ~2 s", Source::Probe1, 2000, 41, col::kSettling},
      {"probe still olive at 7.5 s", Source::Probe1, 2000, 151, col::kSettling},
      {"probe green after 30 s", Source::Probe1, 2000, 601, col::kStable},
      {"zero stays red", Source::Ain1, 0, 1000, col::kUnstable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationFixture f;
    const bool probe = c.source == Source::Probe1;
    if (probe) f.select(Source::Probe1, true);
    auto frame = [&](uint16_t v) {
      if (probe)
        f.frame(500, 0, static_cast<int16_t>(v));
      else
        f.frame(v);
    };
    // The first frame starts the count and the second, after the ticks, is judged. Both carry the
    // same value.
    frame(c.value);
    f.ticks(c.ticks);
    frame(c.value);
    const char* reading = probe ? cc::kProbe1Reading : cc::kAin1Reading;
    EXPECT_EQ(f.control(reading).font, c.expected) << f.control(reading).font.name();
  }
}

TEST(CalibrationCore, DriftBelowHalfAPercentKeepsCountingAndAJumpStartsAgain) {
  CalibrationFixture f;
  // Steps of 0.1 % keep the counter running; 1003 -> 1010 (0.7 %) starts it again.
  f.frame(1000);
  // Frames 1000 to 1003 arrive 40 ticks apart, 160 ticks in all. That is past 150, and each 0.1 %
  // step keeps the count.
  for (int i = 0; i < 4; ++i) {
    f.ticks(40);
    f.frame(static_cast<uint16_t>(1000 + i));
  }
  EXPECT_EQ(f.control(cc::kAin1Reading).font, calibration_colours::kStable);
  f.frame(1010);
  EXPECT_EQ(f.control(cc::kAin1Reading).font, calibration_colours::kUnstable);
  // After the restart, 41 ticks gives the olive colour again, as from a fresh start.
  f.ticks(41);
  f.frame(1010);
  EXPECT_EQ(f.control(cc::kAin1Reading).font, calibration_colours::kSettling);
}

TEST(CalibrationCore, KeysActOnlyWhileTheirButtonIsEnabledExceptF5) {
  CalibrationFixture f;
  f.frame(32);
  f.board().setEnabled(f.board().handle(cc::kTopUpButton), false);
  // F2 is ignored while its button is disabled. Enabled, two presses add 5 + 5 = 10.
  f.core->FormKeyDown(CalibrationKey::F2);
  EXPECT_EQ(f.core->fuel(), 0);
  f.board().setEnabled(f.board().handle(cc::kTopUpButton), true);
  f.core->FormKeyDown(CalibrationKey::F2);
  f.core->FormKeyDown(CalibrationKey::F2);
  EXPECT_EQ(f.core->fuel(), 10);
  f.board().setEnabled(f.board().handle(cc::kRecordButton), false);
  // F5 records even with its button disabled, adding the one row counted here.
  f.core->FormKeyDown(CalibrationKey::F5);
  EXPECT_EQ(f.core->rows().size(), 1u);
}

TEST(CalibrationCore, TopUpStopsAtTheFieldsMaximum) {
  CalibrationFixture f;
  f.core->setFuel(1998);
  // 1998 + 5 would be 2003; the field stops at 2000.
  f.core->Button6Click();
  EXPECT_EQ(f.core->fuel(), 2000);
}

TEST(CalibrationCore, ShowingRunsTheSourceChangeAndRemarksDoubleClickEmpties) {
  CalibrationFixture f;
  f.core->FormShow();
  EXPECT_TRUE(f.core->shown());
  // No unit yet: the log line goes to the directory of an unknown unit ("GPS_").
  f.unitSerial = "";
  f.core->FormShow();
  // The log file uses CR LF endings, which is why the lines from logLines end in "\r".
  EXPECT_EQ(test::readFileBytes(f.dir.path() + "/GPS_/Kalibracje.log"),
            "* 2016-07-05 14:30:12 *  Zmiana kontroli wejsc analogowych: AIN1 [V] ,  \r\n");
  f.board().setText(f.board().handle(cc::kRemarks), "zbiornik 2");
  // A double-click empties the remarks field.
  f.core->RemarksDoubleClicked();
  EXPECT_EQ(f.control(cc::kRemarks).text, "");
}

}  // namespace
}  // namespace vistrel
