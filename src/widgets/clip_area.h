// A box that shows its content at the content's natural minimum size and cuts off what does not
// fit, instead of forcing the window to stay large: the main window can be narrowed to 740 pixels
// (the width button) or lowered to 550 while its dense panels keep their layout, as the product's
// fixed form does.
#pragma once

#include <QWidget>

namespace vistrel {

class ClipArea : public QWidget {
  Q_OBJECT

 public:
  // clip: the directions in which the content may be cut off.
  ClipArea(QWidget* content, Qt::Orientations clip, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeContent();

  QWidget* content_;
  Qt::Orientations clip_;
};

}  // namespace vistrel
