/*
 * Builds the counter dialog: a caption, a spin box, and the Set, Reset and Cancel buttons, each of
 * which closes the dialog through finish with its CounterButton. Every named child that the board
 * knows is bound, so the board supplies captions and values. run resets the answer to Cancel,
 * fills the widgets from the board and returns the button that finish recorded.
 */
#include "monitor/tform5.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "monitor/board_binder.h"

namespace vistrel {

using namespace counter_controls;

TForm5::TForm5(Board& board, QWidget* parent) : QDialog(parent) {
  setObjectName(kWindow);
  setModal(true);
  auto* v = new QVBoxLayout(this);
  auto* caption = new QLabel(this);
  caption->setObjectName(kCaption);
  v->addWidget(caption);
  value_ = new QSpinBox(this);
  value_->setObjectName(kValue);
  value_->setRange(0, static_cast<int>(kCounterMaximum));
  value_->setAlignment(Qt::AlignRight);
  value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 40);
  v->addWidget(value_);

  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, CounterButton> kinds[] = {
      {kSetButton, CounterButton::Set}, {kResetButton, CounterButton::Reset}, {kCancelButton, CounterButton::Cancel}};
  for (const auto& [name, button] : kinds) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // No button takes Enter just by having the focus; Enter presses Cancel, the only default
    // button.
    if (button == CounterButton::Cancel) b->setDefault(true);
    // The init-capture copies the structured binding, which a lambda cannot capture directly.
    connect(b, &QPushButton::clicked, this, [this, button = button] { finish(button); });
    buttons->addWidget(b);
  }
  v->addLayout(buttons);

  binder_ = new BoardBinder(board, this);
  binder_->bind(this);
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!w->objectName().isEmpty() && board.contains(w->objectName().toStdString())) binder_->bind(w);
  }
}

void TForm5::finish(CounterButton button) {
  // A value typed but not yet taken by the field counts.
  value_->interpretText();
  pressed_ = button;
  if (button == CounterButton::Cancel)
    reject();
  else
    accept();
}

CounterButton TForm5::run() {
  // Closing the window by its frame calls reject without going through finish, so this preset is
  // what such a close returns.
  pressed_ = CounterButton::Cancel;
  binder_->flush();
  adjustSize();
  value_->setFocus();
  // The whole value is selected, so the first keystroke replaces it.
  value_->selectAll();
  exec();
  return pressed_;
}

}  // namespace vistrel
