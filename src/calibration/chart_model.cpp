/*
 * Keeps the scrolling chart as a deque that always holds kColumns columns, plus one column under
 * construction. DataPoint fills that column and Update shifts it in while recomputing the scale.
 * Clear and Update both bump the revision so a widget knows when to repaint.
 */
#include "calibration/chart_model.h"

#include <algorithm>

namespace vistrel {

// The deque starts with 200 empty columns, so pop_front in Update always has a column to remove
// and the count never changes.
ChartModel::ChartModel() : columns_(kColumns) {}

void ChartModel::Clear() {
  for (ChartColumn& c : columns_) c.clear();
  building_.clear();
  ++revision_;
}

void ChartModel::DataPoint(Colour colour, uint32_t value) { building_.push_back(ChartBar{colour, value}); }

void ChartModel::Update() {
  columns_.pop_front();
  columns_.push_back(std::move(building_));
  building_.clear();
  ++revision_;

  uint32_t largest = 0;
  for (const ChartColumn& c : columns_)
    for (const ChartBar& bar : c) largest = std::max(largest, bar.value);
  // Rounded up to the gradient; an empty chart keeps one gradient of height.
  const uint32_t scale = std::max<uint32_t>(kGradient, (largest + kGradient - 1) / kGradient * kGradient);
  if (scale != scale_) {
    scale_ = scale;
    if (onScaleChanged) onScaleChanged(scale_);
  }
}

}  // namespace vistrel
