/*
 * Paints a label's text itself inside an optional raised frame and reports clicks. setText asks
 * for more room only when the text is wider than any shown before or has several lines, and
 * painting draws one-line texts from a layout kept between paints, falling back to
 * QPainter::drawText otherwise.
 */
#include "widgets/framed_label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>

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
  // Width of the widest line; an empty text gives 0, since split always yields at least one part.
  for (const QString& line : text.split('\n')) widest = std::max(widest, fontMetrics().horizontalAdvance(line));
  return widest;
}

void FramedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  const int width = textWidth(text_);
  const bool taller = text_.count('\n') > 0;
  // E.g. after "12.5" the value "9.0" is narrower and only repaints, while "123.5" raises
  // widestShown_ and updates the geometry; a text with a line break always asks, since its height
  // may change.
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
  // Texts the kept layout refuses go to the painter's own text drawing, with the same area and
  // alignment.
  if (!drawKeptText(p, area)) p.drawText(area, static_cast<int>(alignment_), text_);
}

bool FramedLabel::drawKeptText(QPainter& painter, const QRect& area) {
  // Texts the painter rewrites before laying them out (line breaks, tabs, length variants), texts
  // in a script that may run right to left, and right-to-left painting take the general path.
  for (QChar c : text_)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c.unicode() >= 0x0590) return false;
  const Qt::LayoutDirection direction = painter.layoutDirection();
  if (direction == Qt::RightToLeft) return false;
  const QFont& font = painter.font();
  if (font.underline() || font.strikeOut() || font.overline()) return false;

  // A layout built for another text, font or direction is replaced; shapings_ counts only these
  // rebuilds.
  if (!kept_ || kept_->text() != text_ || keptFont_ != font || kept_->textOption().textDirection() != direction) {
    // The painter's own steps for one line: left-aligned, unbounded width, at the top (the
    // leading goes between lines only).
    keptFont_ = font;
    kept_ = std::make_unique<QTextLayout>(text_, keptFont_);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    kept_->setTextOption(option);
    kept_->setCacheEnabled(true);
    kept_->beginLayout();
    QTextLine line = kept_->createLine();
    // The very large line width keeps the text from being broken by width, so naturalTextWidth
    // gives its full width.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0., 0.));
    keptHeight_ = line.ascent() + line.descent();
    keptWidth_ = line.naturalTextWidth();
    kept_->endLayout();
    ++shapings_;
  }
  if (kept_->lineCount() != 1) return false;

  // The vertical place uses the text's ascent plus descent: e.g. an area 20 high and a text 14
  // high, centred, give an offset of 3.
  qreal yoff = 0;
  if (alignment_ & Qt::AlignBottom)
    yoff = area.height() - keptHeight_;
  else if (alignment_ & Qt::AlignVCenter)
    yoff = (area.height() - keptHeight_) / 2;
  qreal boundsX = 0;
  if (alignment_ & Qt::AlignRight)
    boundsX = area.width() - keptWidth_;
  else if (alignment_ & Qt::AlignHCenter)
    boundsX = (area.width() - keptWidth_) / 2;
  const QRectF bounds(area.x() + boundsX, area.y() + yoff, keptWidth_, keptHeight_);
  // The painter state is saved and clipped only when the text's box sticks out of the area, so a
  // text that fits draws without that step.
  const bool clip = !QRectF(area).contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
  }
  const QTextLine line = kept_->lineAt(0);
  // The horizontal place of the drawn line uses its advance, not the natural width used for the
  // clipping bounds.
  const qreal advance = line.horizontalAdvance();
  qreal xoff = 0;
  if (alignment_ & Qt::AlignRight)
    xoff = area.width() - advance;
  else if (alignment_ & Qt::AlignHCenter)
    xoff = (area.width() - advance) / 2;
  line.draw(&painter, QPointF(area.x() + xoff, area.y() + yoff));
  if (clip) painter.restore();
  return true;
}

void FramedLabel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // After a font change every width is measured anew, so the widest width restarts from the
    // present text and may shrink.
    widestShown_ = textWidth(text_);
    updateGeometry();
  }
}

void FramedLabel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // A click counts only when the release is on the label, so a press dragged off it emits nothing.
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
