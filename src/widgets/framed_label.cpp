#include "widgets/framed_label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vistrel {
namespace {
constexpr int kMarginX = 2;
}

FramedLabel::FramedLabel(QWidget* parent) : QFrame(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

FramedLabel::FramedLabel(const QString& text, QWidget* parent) : FramedLabel(parent) { setText(text); }

int FramedLabel::textWidth(const QString& text) const {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, fontMetrics().horizontalAdvance(line));
  return widest;
}

void FramedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  const int width = textWidth(text_);
  const bool taller = text_.count('\n') > 0;
  if (width > widestShown_ || taller) {
    widestShown_ = std::max(widestShown_, width);
    updateGeometry();
  }
  update();
}

void FramedLabel::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void FramedLabel::setMinimumText(const QString& sample) {
  minimumText_ = sample;
  updateGeometry();
}

void FramedLabel::setFramed(bool framed) {
  if (framed_ == framed) return;
  framed_ = framed;
  setFrameShape(framed ? QFrame::Panel : QFrame::NoFrame);
  setFrameShadow(framed ? QFrame::Raised : QFrame::Plain);
  setLineWidth(1);
  if (framed)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  updateGeometry();
}

QSize FramedLabel::sizeHint() const {
  const int lines = static_cast<int>(text_.count('\n')) + 1;
  const int w = std::max({widestShown_, textWidth(text_), textWidth(minimumText_)});
  return {w + 2 * kMarginX + 2 * frameWidth(), lines * fontMetrics().height() + 2 + 2 * frameWidth()};
}

QSize FramedLabel::minimumSizeHint() const {
  // A caption keeps room for its whole text; a value label for its sample text.
  if (minimumText_.isEmpty()) return sizeHint();
  const int lines = static_cast<int>(text_.count('\n')) + 1;
  return {textWidth(minimumText_) + 2 * kMarginX + 2 * frameWidth(),
          lines * fontMetrics().height() + 2 + 2 * frameWidth()};
}

void FramedLabel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (text_.isEmpty()) return;
  QPainter p(this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.setFont(font());
  const QRect area = contentsRect().adjusted(kMarginX, 0, -kMarginX, 0);
  p.drawText(area, static_cast<int>(alignment_), text_);
}

void FramedLabel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    widestShown_ = textWidth(text_);
    updateGeometry();
  }
}

void FramedLabel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void FramedLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  // A plain label is part of the window's background: its double click reaches the window too.
  if (framed_)
    event->accept();
  else
    event->ignore();
}

}  // namespace vistrel
