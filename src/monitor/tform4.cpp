/*
 * Shows the stored wiring JPEG in a modal, resizable tool dialog. loadWiringPicture reads the JPEG
 * from the Qt resource, decodes it with decodeJpeg and copies it into a QImage. The constructor
 * keeps that image in picture_, fills the whole dialog with a StretchedPicture and sizes the
 * window to the image. run pushes the board's state through the binder before exec.
 */
#include "monitor/tform4.h"

#include <QFile>
#include <QPainter>
#include <QVBoxLayout>

#include "monitor/board_binder.h"
#include "report/report_jpeg.h"
#include "session/about_controls.h"

namespace vistrel {
namespace {

constexpr char kWiringResource[] = ":/monitor/wiring.jpg";

// The picture stretched over the whole widget, proportions not kept: the technician sizes the
// window to read what they need.
class StretchedPicture : public QWidget {
 public:
  StretchedPicture(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (image_.isNull()) {
      p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Brak obrazu schematu"));
      return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), image_);
  }

 private:
  // This is a reference to the dialog's picture_, not a copy, so each paint shows whatever
  // picture_ holds at that moment.
  const QImage& image_;
};

}  // namespace

QImage TForm4::loadWiringPicture() {
  QFile file(QString::fromLatin1(kWiringResource));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const RgbImage rgb = decodeJpeg(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (!rgb.valid()) return {};
  // A deep copy: the decoded buffer goes away with `rgb`.
  return QImage(rgb.pixels.data(), rgb.width, rgb.height, rgb.stride, QImage::Format_RGB888).copy();
}

TForm4::TForm4(Board& board, QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(wiring_controls::kWindow);
  setModal(true);
  setSizeGripEnabled(true);
  picture_ = loadWiringPicture();
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* view = new StretchedPicture(picture_, this);
  view->setObjectName(wiring_controls::kPicture);
  view->setMinimumSize(160, 120);
  v->addWidget(view);
  // A null picture has no size to use, so the window falls back to 800 x 560; otherwise it opens
  // at the picture's pixel size.
  resize(picture_.isNull() ? QSize(800, 560) : picture_.size());

  binder_ = new BoardBinder(board, this);
  binder_->bind(this);
  binder_->bind(view);
}

void TForm4::run() {
  binder_->flush();
  exec();
}

}  // namespace vistrel
