// One axis of the car direction display: a thin track 66 steps long with a mark between steps 32
// and 33 (no acceleration), and a coloured bar placed on it by its start step and its length in
// steps, as the status decoding sets them (a braking or left value ends at 32, a positive one starts
// at 33). The track is drawn along the widget's longer side, so the same widget serves the
// horizontal left-right bar and the upright front-back and vertical bars; the steps scale with the
// widget's size (at 200 % each step is two pixels).
#pragma once

#include <QColor>
#include <QWidget>

namespace vistrel {

class DirectionBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSteps = 66;  // the track's length in steps (0 to 65)

  explicit DirectionBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Places the bar: `start` and `length` in steps, clipped to the track; a length of 0 or less
  // (and a negative start, the board's "not placed") shows the empty track.
  void setBar(int start, int length, const QColor& colour);
  int start() const { return start_; }
  int length() const { return length_; }
  QColor colour() const { return colour_; }
  Qt::Orientation orientation() const { return orientation_; }
  // The part of the widget the bar covers (empty when none is drawn), in widget pixels.
  QRect barRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect trackRect() const;

  Qt::Orientation orientation_;
  int start_ = -1;
  int length_ = 0;
  QColor colour_ = Qt::green;
};

}  // namespace vistrel
