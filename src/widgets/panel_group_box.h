// A group box for the windows' dense panels. A panel repaints whenever one of its values changes:
// the values are transparent, so the panel behind them is drawn again under each one. A plain
// group box then lays out and shapes its title on every such repaint, although the title lies
// outside the repainted area. This one draws only its frame when the title is not in the area, and
// the whole box, exactly as a group box does, otherwise.
#pragma once

#include <QFont>
#include <QGroupBox>
#include <QRect>
#include <QSize>
#include <QString>

namespace vistrel {

class PanelGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit PanelGroupBox(QWidget* parent = nullptr);

  // Paints done with the frame alone (for tests and measurements).
  int frameOnlyPaints() const { return frameOnlyPaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title's and the frame's places for the present size, title and font.
  void updateGeometryCache();

  QSize cachedSize_;
  QString cachedTitle_;
  QFont cachedFont_;
  bool cacheValid_ = false;
  QRect labelRect_;
  QRect frameRect_;
  int frameOnlyPaints_ = 0;
};

}  // namespace vistrel
