/*
 * Shows one pixmap scaled to fit the widget, proportions kept and centred, and turns left-button
 * releases and double-clicks into clicked() and doubleClicked(). setPixmap asks for a new layout
 * and a repaint, and sizeHint follows the pixmap's device-independent size.
 */
#include "widgets/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace vistrel {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureBox::setPixmap(const QPixmap& pixmap) {
  pixmap_ = pixmap;
  updateGeometry();
  update();
}

QSize PictureBox::sizeHint() const {
  return pixmap_.isNull() ? QSize(64, 64) : pixmap_.deviceIndependentSize().toSize();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (pixmap_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Scaling the device-independent size rather than the pixel size keeps high-DPI pixmaps at their
  // logical size; e.g. 200x100 in a 100x100 box becomes 100x50, drawn 25 px from the top.
  const QSizeF size = pixmap_.deviceIndependentSize().scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
  const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
  p.drawPixmap(target, pixmap_, QRectF(pixmap_.rect()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QWidget::mouseReleaseEvent(event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vistrel
