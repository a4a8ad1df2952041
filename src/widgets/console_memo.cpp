/*
 * Sets up a read-only, unwrapped, selectable text box with no undo history, and turns a left
 * double click into the doubleClicked signal without the default word selection.
 */
#include "widgets/console_memo.h"

#include <QMouseEvent>
#include <QTextBlock>

namespace vistrel {

ConsoleMemo::ConsoleMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int ConsoleMemo::firstShownLine() const { return firstVisibleBlock().blockNumber(); }

void ConsoleMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit doubleClicked();
    event->accept();
    return;
  }
  QPlainTextEdit::mouseDoubleClickEvent(event);
}

}  // namespace vistrel
