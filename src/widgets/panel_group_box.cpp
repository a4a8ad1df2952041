#include "widgets/panel_group_box.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <cmath>

namespace vistrel {
namespace {
constexpr int kTitleMargin = 4;
// The frame is drawn aside at this size (logical pixels) to find its inside.
constexpr int kProbeSize = 96;
}  // namespace

PanelGroupBox::PanelGroupBox(QWidget* parent) : QGroupBox(parent) {}

void PanelGroupBox::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange: cacheValid_ = false; break;
    default: break;
  }
}

void PanelGroupBox::updateGeometryCache() {
  if (cacheValid_ && cachedSize_ == size() && cachedTitle_ == title() && cachedFont_ == font()) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  labelRect_ = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  frameRect_ = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
  cachedSize_ = size();
  cachedTitle_ = title();
  cachedFont_ = font();
  cacheValid_ = true;
  // The frame's border may follow the title and the font: its inside is found again.
  interiorKnown_ = false;
}

QStyleOptionFrame PanelGroupBox::frameOption() const {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  QStyleOptionFrame frame;
  frame.QStyleOption::operator=(option);
  frame.features = option.features;
  frame.lineWidth = option.lineWidth;
  frame.midLineWidth = option.midLineWidth;
  frame.rect = frameRect_;
  return frame;
}

void PanelGroupBox::probeInterior(const QStyleOptionFrame& frame) {
  const qreal ratio = devicePixelRatioF();
  if (interiorKnown_ && probedPalette_ == palette().cacheKey() && probedRatio_ == ratio &&
      probedEnabled_ == isEnabled())
    return;
  interiorKnown_ = true;
  probedPalette_ = palette().cacheKey();
  probedRatio_ = ratio;
  probedEnabled_ = isEnabled();
  insideKnown_ = false;
  const int side = static_cast<int>(kProbeSize * ratio);
  QImage probe(side, side, QImage::Format_ARGB32_Premultiplied);
  probe.setDevicePixelRatio(ratio);
  probe.fill(Qt::transparent);
  {
    QPainter p(&probe);
    QStyleOptionFrame aside = frame;
    aside.rect = QRect(0, 0, kProbeSize, kProbeSize);
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &aside, &p, this);
  }
  // The colour at the middle, and how far it reaches along the middle row and column.
  auto at = [&probe](int x, int y) { return reinterpret_cast<const QRgb*>(probe.constScanLine(y))[x]; };
  const int mid = side / 2;
  const QRgb colour = at(mid, mid);
  int left = mid, right = mid, top = mid, bottom = mid;
  while (left > 0 && at(left - 1, mid) == colour) --left;
  while (right < side - 1 && at(right + 1, mid) == colour) ++right;
  while (top > 0 && at(mid, top - 1) == colour) --top;
  while (bottom < side - 1 && at(mid, bottom + 1) == colour) ++bottom;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (at(x, y) != colour) return;
  insidePx_ = QMargins(left, top, side - 1 - right, side - 1 - bottom);
  fill_ = colour;
  insideKnown_ = true;
}

void PanelGroupBox::paintEvent(QPaintEvent* event) {
  // A checkable box has a check box and a focus frame beside its title: it is drawn whole.
  if (isCheckable()) {
    QGroupBox::paintEvent(event);
    return;
  }
  updateGeometryCache();
  // Styles keep the frame line a few pixels clear of the title: that margin counts as the title's.
  if (!title().isEmpty() &&
      event->region().intersects(labelRect_.adjusted(-kTitleMargin, -kTitleMargin, kTitleMargin, kTitleMargin))) {
    QGroupBox::paintEvent(event);
    return;
  }
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  if (!(option.subControls & QStyle::SC_GroupBoxFrame)) return;
  const QStyleOptionFrame frame = frameOption();
  // Inside the border: the inside's one colour, laid over what lies behind as the frame lays it.
  probeInterior(frame);
  if (insideKnown_) {
    const qreal ratio = devicePixelRatioF();
    auto logical = [ratio](int px) { return static_cast<int>(std::ceil(px / ratio)); };
    const QRect inside = frameRect_.adjusted(logical(insidePx_.left()), logical(insidePx_.top()),
                                             -logical(insidePx_.right()), -logical(insidePx_.bottom()));
    const QRect part = event->region().boundingRect();
    if (inside.contains(part)) {
      ++interiorPaints_;
      if (qAlpha(fill_) == 0) return;
      QImage tile(
          QSize(static_cast<int>(std::ceil(part.width() * ratio)), static_cast<int>(std::ceil(part.height() * ratio))),
          QImage::Format_ARGB32_Premultiplied);
      tile.setDevicePixelRatio(ratio);
      tile.fill(fill_);
      QPainter painter(this);
      painter.drawImage(part.topLeft(), tile);
      return;
    }
  }
  // The same frame the style draws for the whole box, at the same place.
  QStylePainter painter(this);
  painter.drawPrimitive(QStyle::PE_FrameGroupBox, frame);
  ++frameOnlyPaints_;
}

}  // namespace vistrel
