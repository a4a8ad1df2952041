// The model of the calibration window's scrolling bar chart: a fixed number of columns, each a list
// of coloured bars. Building a column adds bars to it (DataPoint); Update moves the chart one
// column on (the built column enters at the right end, the oldest leaves at the left) and rescales
// it to the largest visible bar value rounded up to a multiple of the gradient. The widget draws
// exactly these columns at this scale.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "common/board.h"

namespace vistrel {

struct ChartBar {
  Colour colour;
  uint32_t value = 0;
  bool operator==(const ChartBar&) const = default;
};
using ChartColumn = std::vector<ChartBar>;

class ChartModel {
 public:
  static constexpr int kColumns = 200;
  static constexpr uint32_t kGradient = 100;
  static constexpr uint32_t kInitialScale = 400;

  ChartModel();

  // Every column empty; the column being built emptied too. The scale stays until the next Update.
  void Clear();
  // Adds a bar to the column being built.
  void DataPoint(Colour colour, uint32_t value);
  // The built column joins the chart at its right end; the scale follows the visible bars.
  void Update();

  // The visible columns, oldest (leftmost) first; always kColumns of them.
  const std::deque<ChartColumn>& columns() const { return columns_; }
  // 1-based, as the columns are counted on screen from the left.
  const ChartColumn& column(int number) const { return columns_[static_cast<size_t>(number - 1)]; }
  uint32_t scale() const { return scale_; }
  // Changes of the visible chart, for a widget that repaints on change.
  uint64_t revision() const { return revision_; }

  // Told the new scale whenever it changes.
  std::function<void(uint32_t scale)> onScaleChanged;

 private:
  std::deque<ChartColumn> columns_;
  ChartColumn building_;
  uint32_t scale_ = kInitialScale;
  uint64_t revision_ = 0;
};

}  // namespace vistrel
