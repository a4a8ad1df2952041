// A round indicator lamp: a filled circle with a dark rim, painted in the colour the board gives
// it. A letter label can sit centred on it (the input lines' alarm letters are drawn on the lamp).
#pragma once

#include <QColor>
#include <QWidget>

namespace vistrel {

class FramedLabel;

class LampShape : public QWidget {
  Q_OBJECT

 public:
  explicit LampShape(QWidget* parent = nullptr);

  void setColour(const QColor& colour);
  QColor colour() const { return colour_; }
  // Places a label centred on the lamp (it becomes the lamp's child).
  void setLetter(FramedLabel* letter);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QColor colour_ = Qt::black;
  FramedLabel* letter_ = nullptr;
};

}  // namespace vistrel
