// A picture that scales with its box, keeping its proportions, and reports clicks (the unit
// picture of the simple view, the CAN and tachograph pictures).
#pragma once

#include <QPixmap>
#include <QWidget>

namespace vistrel {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  void setPixmap(const QPixmap& pixmap);
  const QPixmap& pixmap() const { return pixmap_; }
  QSize sizeHint() const override;

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QPixmap pixmap_;
};

}  // namespace vistrel
