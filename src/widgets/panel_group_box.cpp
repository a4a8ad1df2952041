#include "widgets/panel_group_box.h"

#include <QEvent>
#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace vistrel {
namespace {
constexpr int kTitleMargin = 4;
}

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
  // The same frame the style draws for the whole box, at the same place.
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  if (!(option.subControls & QStyle::SC_GroupBoxFrame)) return;
  QStyleOptionFrame frame;
  frame.QStyleOption::operator=(option);
  frame.features = option.features;
  frame.lineWidth = option.lineWidth;
  frame.midLineWidth = option.midLineWidth;
  frame.rect = frameRect_;
  QStylePainter painter(this);
  painter.drawPrimitive(QStyle::PE_FrameGroupBox, frame);
  ++frameOnlyPaints_;
}

}  // namespace vistrel
