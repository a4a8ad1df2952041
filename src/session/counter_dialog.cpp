/*
 * Runs the counter dialog against its board. RunCounterDialog fills the board, hands it to the
 * installed runner, checks the chosen button, asks for confirmation through the message sink and
 * writes one line to the text console only after an Ok. value() reads the field back from the same
 * board, so the result is read after the runner has edited it.
 */
#include "session/counter_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vistrel {

CounterDialog::CounterDialog(MessageSink* messages, Consoles& consoles)
    : messages_(messages), consoles_(consoles), board_(counterCatalogue()) {}

int64_t CounterDialog::value() const {
  // The spin field holds a double, so a value the runner left as NaN or infinity counts as 0.
  const double v = board_.get(board_.find(counter_controls::kValue)).value;
  if (!std::isfinite(v)) return 0;
  // The cast truncates toward zero before clamping: 12.7 gives 12, and -3.0 becomes 0 by the
  // clamp.
  return std::clamp<int64_t>(static_cast<int64_t>(v), 0, kCounterMaximum);
}

int CounterDialog::RunCounterDialog(int64_t current, std::string_view caption, bool showReset,
                                    std::string_view labelText) {
  using namespace counter_controls;
  // A current value of -1 (not available) is shown as 0; anything above kCounterMaximum is shown
  // as the maximum.
  const int64_t shown = std::clamp<int64_t>(current, 0, kCounterMaximum);
  board_.edit(kValue).value = static_cast<double>(shown);
  board_.setText(board_.handle(kCaption), labelText);
  board_.setText(board_.handle(kWindow), caption);
  board_.setVisible(board_.handle(kResetButton), showReset);
  // With no runner the board is still filled, but nothing is shown and nothing is logged.
  if (!runner_) return kCounterCancelled;

  const CounterButton button = runner_(board_);
  if (button == CounterButton::Cancel) return kCounterCancelled;
  // A hidden "Inicjuj" cannot have been pressed.
  if (button == CounterButton::Reset && !showReset) return kCounterCancelled;

  const std::string log = button == CounterButton::Set
                              ? "\r\nZAPIS: " + std::string(caption) + " = " + std::to_string(value()) + "\n\r"
                              : "\n\rSKASOWANIE: " + std::string(caption) + "\n\r";
  MessageRequest question;
  question.text = "UWAGA! Licznik: " + std::string(labelText) + " zostanie zmieniony.\nPotwierdzasz operacje ?";
  question.caption = kCounterQuestionCaption;
  question.icon = MessageIcon::Warning;
  question.buttons = MessageButtons::OkCancel;
  question.defaultAnswer = MessageAnswer::Cancel;
  // Without a message sink the answer counts as Cancel, so no console line is written.
  const MessageAnswer answer = messages_ ? messages_->show(question) : MessageAnswer::Cancel;
  if (answer != MessageAnswer::Ok) return kCounterCancelled;

  // The console line is written only after the user confirmed, and the caller sends the unit
  // commands.
  consoles_.ConsoleOut(log, kConsoleTexts);
  return button == CounterButton::Set ? kCounterSet : kCounterReset;
}

}  // namespace vistrel
