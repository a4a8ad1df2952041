// The main window's label draws its text exactly as the painter's own text drawing does, whatever
// the alignment, spaces, width or weight, and shapes a one-line text once however often it is
// repainted.
#include <gtest/gtest.h>
#include <QFrame>
#include <QImage>
#include <QPainter>

#include "widgets/framed_label.h"

namespace vistrel {
namespace {

// The label's text drawn by QPainter::drawText in the label's text area.
class ReferenceLabel : public QFrame {
 public:
  ReferenceLabel(QString text, Qt::Alignment alignment) : text_(std::move(text)), alignment_(alignment) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    p.setFont(font());
    p.drawText(contentsRect().adjusted(2, 0, -2, 0), static_cast<int>(alignment_), text_);
  }

 private:
  QString text_;
  Qt::Alignment alignment_;
};

QImage painted(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  w.render(&image);
  return image;
}

TEST(FramedLabel, DrawsItsTextAsThePainterDoes) {
  struct Case {
    QString text;
    Qt::Alignment alignment;
    QSize size;
    bool bold;
  };
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  const Qt::Alignment centre = Qt::AlignCenter;
  const Case cases[] = {
      {"12,5 V", left, {80, 17}, false},
      {"  7 ", right, {60, 17}, false},
      {"Ładowanie", centre, {90, 19}, false},
      {"52.1234567 N", right, {100, 16}, true},
      {"0123456789012345678901234567890", left, {60, 17}, false},  // wider than its field: cut
      {"1 234 567 km", right, {40, 17}, false},
      {"GSM", Qt::AlignLeft | Qt::AlignTop, {50, 30}, false},
      {"GSM", Qt::AlignHCenter | Qt::AlignBottom, {51, 31}, true},
      {"dwie\nlinie", left, {80, 34}, false},  // the painter's general path
      {"a\tb", left, {80, 17}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    FramedLabel label;
    ReferenceLabel reference(c.text, c.alignment);
    for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&reference)}) {
      QFont f = w->font();
      f.setPointSize(8);
      f.setBold(c.bold);
      w->setFont(f);
      w->resize(c.size);
    }
    label.setAlignment(c.alignment);
    label.setText(c.text);
    EXPECT_TRUE(painted(label) == painted(reference));
    // One-line texts come from the kept layout, the others from the painter.
    const bool oneLine = !c.text.contains('\n') && !c.text.contains('\t');
    EXPECT_EQ(label.shapings(), oneLine ? 1 : 0);
  }
}

TEST(FramedLabel, ShapesAOneLineTextOnceForAnyNumberOfRepaints) {
  FramedLabel label;
  label.resize(80, 17);
  label.setText("13,9 V");
  painted(label);
  const int first = label.shapings();
  EXPECT_EQ(first, 1);
  // A highlight fading: the same text in another colour.
  QPalette p = label.palette();
  p.setColor(QPalette::WindowText, Qt::red);
  label.setPalette(p);
  const QImage red = painted(label);
  painted(label);
  EXPECT_EQ(label.shapings(), first);
  bool anyRed = false;
  for (int y = 0; y < red.height(); ++y)
    for (int x = 0; x < red.width(); ++x)
      anyRed = anyRed || (qRed(red.pixel(x, y)) > 160 && qGreen(red.pixel(x, y)) < 90);
  EXPECT_TRUE(anyRed);
  label.setText("14,0 V");
  painted(label);
  EXPECT_EQ(label.shapings(), first + 1);
  // A new font shapes anew.
  QFont f = label.font();
  f.setBold(true);
  label.setFont(f);
  painted(label);
  EXPECT_EQ(label.shapings(), first + 2);
}

}  // namespace
}  // namespace vistrel
