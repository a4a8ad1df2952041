/*
 * A modal dialog with two read-only text panes side by side in a splitter, the history on the left
 * and the vehicle list on the right. Their texts come from the board through a BoardBinder that
 * binds the dialog and both panes.
 */
#include "monitor/tconowego_form.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>

#include "monitor/board_binder.h"
#include "session/about_controls.h"

namespace vistrel {

namespace {
constexpr int kWidth = 820;
constexpr int kHeight = 520;
}  // namespace

TCoNowegoForm::TCoNowegoForm(Board& board, QWidget* parent) : QDialog(parent) {
  setObjectName(about_controls::kWindow);
  setModal(true);
  auto* h = new QHBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  for (const char* name : {about_controls::kHistory, about_controls::kVehicleList}) {
    auto* memo = new QPlainTextEdit(split);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    // The history wraps at the pane's edge; vehicle names stay on one line each.
    memo->setLineWrapMode(name == about_controls::kHistory ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    split->addWidget(memo);
  }
  // When the dialog is resized, the splitter shares the width 3:2, keeping the history pane wider.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  h->addWidget(split);
  resize(kWidth, kHeight);

  binder_ = new BoardBinder(board, this);
  binder_->bind(this);
  // Bound after both panes exist; findChildren finds them through the splitter as well.
  for (auto* memo : findChildren<QPlainTextEdit*>()) binder_->bind(memo);
}

void TCoNowegoForm::run() {
  // Flushed first so the panes hold the board's current texts before the cursors move and exec()
  // blocks.
  binder_->flush();
  // Both panes open at their first line.
  for (auto* memo : findChildren<QPlainTextEdit*>()) memo->moveCursor(QTextCursor::Start);
  exec();
}

}  // namespace vistrel
