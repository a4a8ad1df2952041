// TForm4, the wiring picture window: a resizable tool window showing the unit's wiring picture (a
// JPEG stored with the program, decoded with libjpeg) stretched to the window.
#pragma once

#include <QDialog>
#include <QImage>

#include "common/board.h"

namespace vistrel {

class BoardBinder;

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  TForm4(Board& board, QWidget* parent = nullptr);

  // The decoded picture (null when the stored JPEG could not be read).
  const QImage& picture() const { return picture_; }
  // Shows the window modally.
  void run();

  // The stored wiring picture, decoded; null on failure.
  static QImage loadWiringPicture();

 private:
  BoardBinder* binder_;
  QImage picture_;
};

}  // namespace vistrel
