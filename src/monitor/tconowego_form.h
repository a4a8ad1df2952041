// TCoNowegoForm, the about window ("O programie"): the program's change history on the left and the
// numbered vehicle list on the right, both read-only, from the session's about board.
#pragma once

#include <QDialog>

#include "common/board.h"

namespace vistrel {

class BoardBinder;

class TCoNowegoForm : public QDialog {
  Q_OBJECT

 public:
  TCoNowegoForm(Board& board, QWidget* parent = nullptr);
  // Shows the window modally with the board's present texts.
  void run();

 private:
  BoardBinder* binder_;
};

}  // namespace vistrel
