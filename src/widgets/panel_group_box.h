// A group box for the windows' dense panels. A panel repaints whenever one of its values changes:
// the values are transparent, so the panel behind them is drawn again under each one. A plain
// group box then lays out and shapes its title on every such repaint, although the title lies
// outside the repainted area. This one draws only its frame when the title is not in the area, and
// the whole box, exactly as a group box does, otherwise. Inside its border a style's frame is
// usually one colour (a tint or nothing): a part within the border is filled with that colour,
// found once by drawing the frame aside, instead of drawing the whole frame clipped to it.
#pragma once

#include <QFont>
#include <QGroupBox>
#include <QMargins>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStyleOptionFrame>

namespace vistrel {

class PanelGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit PanelGroupBox(QWidget* parent = nullptr);

  // Paints done with the frame alone, and those inside the frame's border done with its inside
  // colour alone (for tests and measurements).
  int frameOnlyPaints() const { return frameOnlyPaints_; }
  int interiorPaints() const { return interiorPaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title's and the frame's places for the present size, title and font.
  void updateGeometryCache();
  // The frame option the style draws the frame with.
  QStyleOptionFrame frameOption() const;
  // Draws the frame aside and finds its border's width and the one colour inside it, if any.
  void probeInterior(const QStyleOptionFrame& frame);

  QSize cachedSize_;
  QString cachedTitle_;
  QFont cachedFont_;
  bool cacheValid_ = false;
  QRect labelRect_;
  QRect frameRect_;
  int frameOnlyPaints_ = 0;
  int interiorPaints_ = 0;
  // The frame's inside: within `insidePx` (device pixels from its edges) all `fill`
  // (premultiplied); insideKnown_ false when the style's frame is not one colour inside.
  bool interiorKnown_ = false;
  bool insideKnown_ = false;
  QMargins insidePx_;
  QRgb fill_ = 0;
  qint64 probedPalette_ = 0;
  qreal probedRatio_ = 0;
  bool probedEnabled_ = false;
};

}  // namespace vistrel
