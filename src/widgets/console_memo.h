// A scrolling console: a read-only text box that shows a console's lines as they arrive, keeps the
// newest line in view and reports a double click (the user clears the console that way).
#pragma once

#include <QPlainTextEdit>

namespace vistrel {

class ConsoleMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ConsoleMemo(QWidget* parent = nullptr);
  // The number of the first line in view.
  int firstShownLine() const;

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vistrel
