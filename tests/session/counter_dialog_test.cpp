// The counter dialog (TForm5): the field shows the current value (0 when unknown), the reset
// button only when asked for, a warning question with Cancel as default confirms the change, and
// the confirmed change is logged to the text console.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "session/counter_dialog.h"

namespace vistrel {
namespace {

using namespace counter_controls;

// Joins the console's lines with '\n' so they can be compared with a logged text.
std::string consoleText(const ConsoleModel& console) {
  std::string out;
  for (size_t i = 0; i < console.lineCount(); ++i) out += (i ? "\n" : "") + console.lines()[i];
  return out;
}

// Removes the CR of each CRLF and leaves any other CR. For example "\r\nZAPIS: Licznik = 1234\n\r"
// becomes "\nZAPIS: Licznik = 1234\n\r".
std::string crLfToLf(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

struct Case {
  const char* name;
  int64_t current;
  bool showReset;
  CounterButton button;
  std::optional<double> typed;  // what the user typed into the field
  MessageAnswer answer;
  int result;
  int64_t value;  // value() afterwards
  bool asked;
  std::string logged;  // the text console line, empty: none
};

TEST(CounterDialogTest, ResultsQuestionsAndLogLines) {
  // Results are 1 for a confirmed set, 6 for a confirmed reset and 2 otherwise. Values are clamped
  // to 0..kCounterMaximum: 5e12 gives 1073741823, -3 gives 0, and a current value of -1 opens at
  // 0. A declined set still leaves the typed 77 in value(). Reset while the button is hidden asks
  // nothing.
  const Case cases[] = {
      {"unknown value opens at 0, cancelled", -1, true, CounterButton::Cancel, {}, MessageAnswer::Ok, 2, 0, false, ""},
      {"set, confirmed", 40, true, CounterButton::Set, 1234, MessageAnswer::Ok, 1, 1234, true,
       "\r\nZAPIS: Licznik = 1234\n\r"},
      {"set, declined", 40, false, CounterButton::Set, 77, MessageAnswer::Cancel, 2, 77, true, ""},
      {"reset, confirmed",
       40,
       true,
       CounterButton::Reset,
       {},
       MessageAnswer::Ok,
       6,
       40,
       true,
       "\n\rSKASOWANIE: Licznik\n\r"},
      {"reset while hidden", 40, false, CounterButton::Reset, {}, MessageAnswer::Ok, 2, 40, false, ""},
      {"value above the range", 5, false, CounterButton::Set, 5e12, MessageAnswer::Ok, 1, kCounterMaximum, true,
       "\r\nZAPIS: Licznik = 1073741823\n\r"},
      {"negative value typed", 5, false, CounterButton::Set, -3, MessageAnswer::Ok, 1, 0, true,
       "\r\nZAPIS: Licznik = 0\n\r"},
      {"value above the range shown",
       9000000000,
       false,
       CounterButton::Cancel,
       {},
       MessageAnswer::Ok,
       2,
       kCounterMaximum,
       false,
       ""},
  };
  for (const Case& c : cases) {
    RecordingMessageSink messages;
    messages.answer = c.answer;
    Consoles consoles;
    CounterDialog dialog(&messages, consoles);
    double shown = -2;
    bool resetVisible = false;
    // The runner plays the modal window: it records what the field and the reset button show, may
    // type a value, and returns the pressed button.
    dialog.setRunner([&](Board& form) {
      shown = form.get(kValue).value;
      resetVisible = form.get(kResetButton).visible;
      EXPECT_EQ(form.get(kWindow).text, "Licznik") << c.name;
      EXPECT_EQ(form.get(kCaption).text, "Stan [km]") << c.name;
      if (c.typed) form.edit(kValue).value = *c.typed;
      return c.button;
    });
    EXPECT_EQ(dialog.RunCounterDialog(c.current, "Licznik", c.showReset, "Stan [km]"), c.result) << c.name;
    // The field shows the current value clamped to 0..kCounterMaximum, so 9000000000 appears as
    // the maximum.
    EXPECT_EQ(shown, static_cast<double>(std::clamp<int64_t>(c.current, 0, kCounterMaximum))) << c.name;
    EXPECT_EQ(resetVisible, c.showReset) << c.name;
    EXPECT_EQ(dialog.value(), c.value) << c.name;
    ASSERT_EQ(messages.requests.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) {
      const MessageRequest& q = messages.requests[0];
      EXPECT_EQ(q.text, "UWAGA! Licznik: Stan [km] zostanie zmieniony.\nPotwierdzasz operacje ?") << c.name;
      EXPECT_EQ(q.caption, "UWAGA");
      EXPECT_EQ(q.icon, MessageIcon::Warning);
      EXPECT_EQ(q.buttons, MessageButtons::OkCancel);
      EXPECT_EQ(q.defaultAnswer, MessageAnswer::Cancel);
    }
    // The console keeps lines: the text is split at its line feeds (a CR before one is dropped).
    EXPECT_EQ(consoleText(consoles.texts()), crLfToLf(c.logged)) << c.name;
    // Nothing goes to the system console.
    EXPECT_EQ(consoles.system().lineCount(), 0u) << c.name;
  }
}

TEST(CounterDialogTest, WithoutAWindowOrAQuestionNothingIsConfirmed) {
  Consoles consoles;
  CounterDialog noWindow(nullptr, consoles);
  // With neither a runner nor a message sink the dialog cancels.
  EXPECT_EQ(noWindow.RunCounterDialog(3, "Licznik", true, "Stan"), kCounterCancelled);
  // The board still shows what the dialog would.
  EXPECT_EQ(noWindow.board().get(kValue).value, 3);
  EXPECT_TRUE(noWindow.board().get(kResetButton).visible);

  CounterDialog noQuestion(nullptr, consoles);
  noQuestion.setRunner([](Board&) { return CounterButton::Set; });
  // Pressing Set without a sink to ask the question is treated as cancelled, and nothing is
  // logged.
  EXPECT_EQ(noQuestion.RunCounterDialog(3, "Licznik", true, "Stan"), kCounterCancelled);
  EXPECT_EQ(consoles.texts().lineCount(), 0u);
}

TEST(CounterDialogTest, TheBoardHoldsExactlyTheDialogsControls) {
  Consoles consoles;
  CounterDialog dialog(nullptr, consoles);
  Board& b = dialog.board();
  EXPECT_TRUE(b.strict());
  // The strict board holds exactly the catalogue's controls, so an unknown name like "Edit1"
  // throws.
  EXPECT_EQ(b.size(), counterCatalogue().controls.size());
  EXPECT_EQ(b.get(kSetButton).text, "Ustaw");
  EXPECT_EQ(b.get(kResetButton).text, "Inicjuj");
  EXPECT_EQ(b.get(kCancelButton).text, "Anuluj");
  EXPECT_EQ(b.get(kValue).maximum, 1073741823.0);
  EXPECT_THROW(b.handle("Edit1"), UnknownControl);
}

}  // namespace
}  // namespace vistrel
