// The main window's label: a caption or value text that can be clicked. Framed labels show a thin
// raised frame and the hand cursor to tell the user they act (the phone number, "OUT:", the analog
// captions, the counter values, the simple view's output field); plain ones look like ordinary
// labels but still report clicks, as the product's labels do.
//
// A value label changes its text with every status frame. Unlike QLabel, a new text only asks the
// window for more room when it is wider than any text shown before, so a stream of frames
// repaints the labels without laying the whole window out again. A one-line text is shaped once
// and kept: repainting it (a highlight fading, a neighbour changing) draws the kept glyphs.
#pragma once

#include <QFont>
#include <QFrame>
#include <QString>
#include <QTextLayout>

#include <memory>

namespace vistrel {

class FramedLabel : public QFrame {
  Q_OBJECT

 public:
  explicit FramedLabel(QWidget* parent = nullptr);
  explicit FramedLabel(const QString& text, QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  void setAlignment(Qt::Alignment alignment);
  // Room for at least this text, whatever is shown (keeps value columns steady).
  void setMinimumText(const QString& sample);

  void setFramed(bool framed);
  bool framed() const { return framed_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Times the text was shaped for painting (for tests and measurements).
  int shapings() const { return shapings_; }

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int textWidth(const QString& text) const;
  // Draws the text in `area` exactly as QPainter::drawText(area, alignment, text) does, from the
  // kept layout; false when the text needs the general path (several lines, tabs).
  bool drawKeptText(QPainter& painter, const QRect& area);

  QString text_;
  QString minimumText_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  bool framed_ = false;
  int widestShown_ = 0;  // the widest text width asked for so far
  // The shaped one-line text, its font and its size as the painter's text layout measures it.
  std::unique_ptr<QTextLayout> kept_;
  QFont keptFont_;
  qreal keptWidth_ = 0;
  qreal keptHeight_ = 0;
  int shapings_ = 0;
};

}  // namespace vistrel
