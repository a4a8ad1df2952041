// The counter dialog (TForm5) as the core runs it: the field is filled with the current value, the
// user chooses "Ustaw" (set), "Inicjuj" (reset) or "Anuluj", a warning question confirms the change
// and the change is written to the text console (and so to its log file). The dialog itself is
// shown by a runner the GUI installs (tests install a fake that edits the board and picks a
// button); the unit commands that follow are the caller's business.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/board.h"
#include "common/messages.h"
#include "link/console.h"
#include "session/counter_controls.h"

namespace vistrel {

// The button that ended the dialog; closing the window counts as "Anuluj".
enum class CounterButton { Set, Reset, Cancel };

// RunCounterDialog results.
inline constexpr int kCounterSet = 1;
inline constexpr int kCounterReset = 6;
inline constexpr int kCounterCancelled = 2;

// Texts of the confirmation and of the console log.
inline constexpr char kCounterQuestionCaption[] = "UWAGA";

class CounterDialog {
 public:
  // Shows the dialog modally with the board's state; user edits go into the board.
  using Runner = std::function<CounterButton(Board& form)>;

  CounterDialog(MessageSink* messages, Consoles& consoles);

  Board& board() { return board_; }
  void setRunner(Runner runner) { runner_ = std::move(runner); }
  bool hasRunner() const { return static_cast<bool>(runner_); }

  // Runs the dialog for a counter whose current value is `current` (-1: not available, shown as
  // 0). Returns kCounterSet or kCounterReset once the user confirmed, kCounterCancelled otherwise
  // (also when no runner is installed). The chosen value is value() afterwards.
  int RunCounterDialog(int64_t current, std::string_view caption, bool showReset, std::string_view labelText);
  // The value in the field, within 0 and kCounterMaximum.
  int64_t value() const;

 private:
  MessageSink* messages_;
  Consoles& consoles_;
  Board board_;
  Runner runner_;
};

}  // namespace vistrel
