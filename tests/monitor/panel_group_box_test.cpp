// The panels' group box repaints a part of itself away from its title with its frame alone, and
// that part looks exactly as a plain group box paints it; a part that touches the title is
// painted whole.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QRegion>

#include "widgets/panel_group_box.h"

namespace vistrel {
namespace {

QImage paintPart(QGroupBox& box, const QRegion& part) {
  QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  box.render(&image, QPoint(), part);
  return image;
}

void prepare(QGroupBox& box, const QString& title, bool coloured) {
  box.setTitle(title);
  box.resize(220, 130);
  if (coloured) {
    QPalette p = box.palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    box.setPalette(p);
    box.setAutoFillBackground(true);
  }
  box.ensurePolished();
}

TEST(PanelGroupBox, PaintsEveryPartAsAPlainGroupBoxAndSkipsTheTitleWhereItIsNotRepainted) {
  enum class Drawn { Whole, Frame, Inside };
  struct Case {
    const char* what;
    QString title;
    bool coloured;
    QRect part;
    Drawn drawn;
  };
  const Case cases[] = {
      {"a value inside the panel", "Zasilanie", false, QRect(40, 50, 60, 16), Drawn::Inside},
      {"a value inside a coloured panel", "Zasilanie", true, QRect(20, 40, 150, 60), Drawn::Inside},
      {"a value on the frame's right edge", "Zasilanie", false, QRect(190, 40, 30, 30), Drawn::Frame},
      {"the panel's bottom edge", "Zasilanie", true, QRect(0, 110, 220, 20), Drawn::Frame},
      {"a value across the title", "Zasilanie", false, QRect(0, 0, 80, 20), Drawn::Whole},
      {"the whole panel", "Zasilanie", true, QRect(0, 0, 220, 130), Drawn::Whole},
      {"a panel without a title", "", false, QRect(10, 5, 100, 40), Drawn::Frame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QGroupBox plain;
    PanelGroupBox panel;
    prepare(plain, c.title, c.coloured);
    prepare(panel, c.title, c.coloured);
    const QImage expected = paintPart(plain, QRegion(c.part));
    const int frames = panel.frameOnlyPaints();
    const int insides = panel.interiorPaints();
    const QImage painted = paintPart(panel, QRegion(c.part));
    EXPECT_EQ(panel.frameOnlyPaints() - frames, c.drawn == Drawn::Frame ? 1 : 0);
    EXPECT_EQ(panel.interiorPaints() - insides, c.drawn == Drawn::Inside ? 1 : 0);
    EXPECT_TRUE(painted == expected);
  }
}

TEST(PanelGroupBox, ATitleChangedOrMovedIsFoundAgain) {
  QGroupBox plain;
  PanelGroupBox panel;
  for (QGroupBox* box : {&plain, static_cast<QGroupBox*>(&panel)}) prepare(*box, "CAN", false);
  paintPart(panel, QRegion(40, 50, 60, 16));
  // A longer title reaches into a part that was clear of the short one.
  const QRect part(60, 0, 80, 14);
  for (QGroupBox* box : {&plain, static_cast<QGroupBox*>(&panel)}) box->setTitle("Licznik impulsów / obroty");
  const int before = panel.frameOnlyPaints();
  EXPECT_TRUE(paintPart(panel, QRegion(part)) == paintPart(plain, QRegion(part)));
  EXPECT_EQ(panel.frameOnlyPaints(), before);
  // A larger font moves the frame down.
  for (QGroupBox* box : {&plain, static_cast<QGroupBox*>(&panel)}) {
    QFont f = box->font();
    f.setPointSize(f.pointSize() + 6);
    box->setFont(f);
  }
  const QRect inside(150, 30, 60, 60);
  EXPECT_TRUE(paintPart(panel, QRegion(inside)) == paintPart(plain, QRegion(inside)));
}

}  // namespace
}  // namespace vistrel
