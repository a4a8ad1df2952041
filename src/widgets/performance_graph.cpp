/*
 * Paints a bar chart from a ChartModel on black: a green grid first, then each non-empty column's
 * bars side by side, rising from the bottom in proportion to the model's scale. The revision
 * painted last is kept so refresh repaints only after the model changes, and each drawn bar's
 * column, rectangle and colour is recorded in drawn_.
 */
#include "widgets/performance_graph.h"

#include <QPainter>

#include <algorithm>

#include "calibration/chart_model.h"

namespace vistrel {
namespace {

const QColor kBackground(0, 0, 0);
const QColor kGrid(0, 100, 0);

}  // namespace

TMyPerformanceGraph::TMyPerformanceGraph(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TMyPerformanceGraph::setModel(const ChartModel* model) {
  model_ = model;
  // Resets the painted revision to all ones, so refresh does not take a paint of the old model as
  // current.
  paintedRevision_ = ~0ull;
  update();
}

void TMyPerformanceGraph::refresh() {
  if (model_ && model_->revision() != paintedRevision_) update();
}

void TMyPerformanceGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect area = rect();
  p.fillRect(area, kBackground);
  drawn_.clear();

  // Grid: one horizontal line per gradient of the scale, a vertical line every 20 columns.
  const int columns = ChartModel::kColumns;
  const double columnWidth = static_cast<double>(area.width()) / columns;
  // A scale of 0 from the model is taken as 1, so the divisions below never divide by zero.
  const uint32_t scale = model_ ? std::max<uint32_t>(model_->scale(), 1) : ChartModel::kInitialScale;
  p.setPen(kGrid);
  for (uint32_t g = ChartModel::kGradient; g < scale; g += ChartModel::kGradient) {
    const int y = area.bottom() - static_cast<int>(static_cast<double>(g) * area.height() / scale);
    p.drawLine(area.left(), y, area.right(), y);
  }
  for (int c = 20; c < columns; c += 20) {
    const int x = static_cast<int>(c * columnWidth);
    p.drawLine(x, area.top(), x, area.bottom());
  }
  if (!model_) return;
  paintedRevision_ = model_->revision();

  for (int c = 1; c <= columns; ++c) {
    const ChartColumn& column = model_->column(c);
    if (column.empty()) continue;
    // Bars of one column share its width side by side; each is at least one pixel wide.
    const int left = static_cast<int>((c - 1) * columnWidth);
    const int right = std::max(left + 1, static_cast<int>(c * columnWidth));
    // E.g. a column 10 pixels wide with 3 bars gives bars 3 pixels wide at offsets 0, 3 and 6.
    const int width = std::max(1, (right - left) / static_cast<int>(column.size()));
    for (size_t i = 0; i < column.size(); ++i) {
      const ChartBar& bar = column[i];
      // Values above the scale are capped, so a bar never rises past the top.
      const uint32_t value = std::min(bar.value, scale);
      const int height = static_cast<int>(static_cast<double>(value) * area.height() / scale);
      const QRect r(left + static_cast<int>(i) * width, area.bottom() + 1 - height, width, height);
      const QColor colour(bar.colour.r, bar.colour.g, bar.colour.b);
      p.fillRect(r, colour);
      drawn_.push_back(DrawnBar{c, r, colour});
    }
  }
}

}  // namespace vistrel
