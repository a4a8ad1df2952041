/*
 * Paints a round lamp in its colour, repainting only on a change of colour, keeps an optional
 * letter label covering the whole lamp, and turns left-button releases and double clicks into
 * signals.
 */
#include "widgets/lamp_shape.h"

#include <QMouseEvent>
#include <QPainter>
#include "widgets/framed_label.h"

namespace vistrel {

LampShape::LampShape(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

void LampShape::setColour(const QColor& colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  update();
}

void LampShape::setLetter(FramedLabel* letter) {
  letter_ = letter;
  letter_->setParent(this);
  letter_->setAlignment(Qt::AlignCenter);
  // The letter ignores the mouse, so clicks on it reach the lamp and its signals.
  letter_->setAttribute(Qt::WA_TransparentForMouseEvents);
  letter_->setGeometry(rect());
}

QSize LampShape::sizeHint() const {
  // The lamp's side is one line of text plus 2 pixels.
  const int d = fontMetrics().height() + 2;
  return {d, d};
}

void LampShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The diameter is the smaller side less 2, centred, so the 1-pixel rim stays inside; e.g. 20 by
  // 16 gives a 14-pixel circle at (3, 1).
  const int d = std::min(width(), height()) - 2;
  const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(colour_);
  p.drawEllipse(circle);
}

void LampShape::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (letter_) letter_->setGeometry(rect());
}

void LampShape::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QWidget::mouseReleaseEvent(event);
}

void LampShape::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vistrel
