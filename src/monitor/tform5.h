// TForm5, the counter dialog: the counter field with its caption, "Ustaw", "Inicjuj" and "Anuluj"
// (the default button). Its controls are bound to the session's counter board, which the core
// fills before showing the dialog and reads afterwards.
#pragma once

#include <QDialog>

#include "session/counter_dialog.h"

class QSpinBox;

namespace vistrel {

class BoardBinder;

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  TForm5(Board& board, QWidget* parent = nullptr);

  // Shows the dialog modally with the board's present state; the button that closed it (closing
  // the window counts as "Anuluj").
  CounterButton run();

 private:
  void finish(CounterButton button);

  BoardBinder* binder_;
  QSpinBox* value_;
  CounterButton pressed_ = CounterButton::Cancel;
};

}  // namespace vistrel
