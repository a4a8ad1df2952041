// TMyPerformanceGraph: the calibration window's scrolling bar chart. It draws the columns of a
// ChartModel (the core builds them) on a dark grid, each bar as tall as its value against the
// model's scale; the widget itself decides nothing about what is shown.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace vistrel {

class ChartModel;

class TMyPerformanceGraph : public QWidget {
  Q_OBJECT

 public:
  explicit TMyPerformanceGraph(QWidget* parent = nullptr);

  // The chart to draw (it outlives the widget; the session owns it).
  void setModel(const ChartModel* model);
  // Repaints when the model changed since the last paint.
  void refresh();

  QSize sizeHint() const override { return {404, 160}; }
  QSize minimumSizeHint() const override { return {204, 80}; }

  // The bar rectangles of the last paint in widget coordinates (for tests and measurements).
  struct DrawnBar {
    int column;  // 1-based
    QRect rect;
    QColor colour;
  };
  const std::vector<DrawnBar>& drawnBars() const { return drawn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ChartModel* model_ = nullptr;
  uint64_t paintedRevision_ = ~0ull;
  std::vector<DrawnBar> drawn_;
};

}  // namespace vistrel
