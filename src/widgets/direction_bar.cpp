#include "widgets/direction_bar.h"

#include <algorithm>

#include <QPainter>

namespace vistrel {

namespace {
constexpr int kThickness = 8;  // the track's width across, in pixels
constexpr int kCentre = 33;    // the first step of a positive value's bar; the mark sits before it
}  // namespace

DirectionBar::DirectionBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DirectionBar::setBar(int start, int length, const QColor& colour) {
  // Clip to the track so a wrong value from the unit draws at most the whole track.
  if (start < 0 || length <= 0) {
    start = -1;
    length = 0;
  } else {
    start = std::min(start, kSteps);
    length = std::min(length, kSteps - start);
  }
  if (start == start_ && length == length_ && colour == colour_) return;
  start_ = start;
  length_ = length;
  colour_ = colour;
  update();
}

QSize DirectionBar::sizeHint() const {
  return orientation_ == Qt::Horizontal ? QSize(kSteps, kThickness) : QSize(kThickness, kSteps);
}

QRect DirectionBar::trackRect() const { return rect(); }

QRect DirectionBar::barRect() const {
  if (length_ <= 0) return {};
  const QRect track = trackRect();
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int span = horizontal ? track.width() : track.height();
  // Step s covers pixels [s * span / kSteps, (s + 1) * span / kSteps).
  const int from = start_ * span / kSteps;
  const int to = (start_ + length_) * span / kSteps;
  if (to <= from) return {};
  return horizontal ? QRect(track.left() + from, track.top() + 1, to - from, track.height() - 2)
                    : QRect(track.left() + 1, track.top() + from, track.width() - 2, to - from);
}

void DirectionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect track = trackRect();
  p.fillRect(track, palette().color(QPalette::Base));
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(track.adjusted(0, 0, -1, -1));
  if (const QRect bar = barRect(); !bar.isEmpty()) p.fillRect(bar, colour_);
  // The rest mark between steps 32 and 33.
  p.setPen(palette().color(QPalette::WindowText));
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int at = kCentre * (horizontal ? track.width() : track.height()) / kSteps;
  if (horizontal)
    p.drawLine(track.left() + at, track.top(), track.left() + at, track.bottom());
  else
    p.drawLine(track.left(), track.top() + at, track.right(), track.top() + at);
}

}  // namespace vistrel
