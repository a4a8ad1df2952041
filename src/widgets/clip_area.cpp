/*
 * Shows one child content widget at the larger of the box's size and the content's minimum size,
 * cutting off the excess. In the clipped directions the box reports no minimum so its window can
 * shrink, and it places the content again whenever the content's layout changes.
 */
#include "widgets/clip_area.h"

#include <QEvent>
#include <QLayout>

namespace vistrel {

ClipArea::ClipArea(QWidget* content, Qt::Orientations clip, QWidget* parent)
    : QWidget(parent), content_(content), clip_(clip) {
  content_->setParent(this);
  content_->installEventFilter(this);
  setSizePolicy(QSizePolicy::Expanding, clip & Qt::Vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

QSize ClipArea::sizeHint() const { return content_->sizeHint(); }

QSize ClipArea::minimumSizeHint() const {
  QSize m = content_->minimumSizeHint();
  if (clip_ & Qt::Horizontal) m.setWidth(0);
  if (clip_ & Qt::Vertical) m.setHeight(0);
  return m;
}

void ClipArea::placeContent() {
  const QSize m = content_->minimumSizeHint();
  // E.g. a box 740 wide over a content whose minimum width is 900 gives the content 900 pixels,
  // 160 of them cut off at the right.
  const QRect target(0, 0, std::max(width(), m.width()), std::max(height(), m.height()));
  if (content_->geometry() != target) content_->setGeometry(target);
}

void ClipArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeContent();
}

bool ClipArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::LayoutRequest) {
    // The box's own hints follow the content's, so the parent layout is told before the content is
    // placed again.
    updateGeometry();
    placeContent();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vistrel
