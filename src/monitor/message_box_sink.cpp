/*
 * Turns a core MessageRequest into a modal QMessageBox and turns the pressed button back into a
 * MessageAnswer. iconOf and buttonOf translate the enums. show() builds the box on the stored
 * parent, offers only the buttons of the requested set and preselects the default answer when that
 * set has it. It then runs the box's own event loop until the box closes.
 */
#include "monitor/message_box_sink.h"

#include <QMessageBox>
#include <QPushButton>

namespace vistrel {
namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  // MessageIcon::None, and any value outside the enum, give no icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
  }
  // A value outside the enum falls back to Ok.
  return QMessageBox::Ok;
}

}  // namespace

MessageAnswer MessageBoxSink::show(const MessageRequest& request) {
  QMessageBox box(iconOf(request.icon), QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  QMessageBox::NoButton, parent_);
  box.setObjectName("MessageBox");
  QMessageBox::StandardButtons buttons;
  switch (request.buttons) {
    case MessageButtons::Ok: buttons = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  box.setStandardButtons(buttons);
  const QMessageBox::StandardButton preselected = buttonOf(request.defaultAnswer);
  // A default answer outside the offered set is ignored; e.g. Cancel asked for with YesNo leaves
  // Qt's own default.
  if (buttons & preselected) box.setDefaultButton(preselected);
  // Closing the box without a button counts as the cancelling answer.
  if (buttons & QMessageBox::Cancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons & QMessageBox::No)
    box.setEscapeButton(QMessageBox::No);
  box.setModal(true);
  // exec() blocks in a local event loop, so the caller waits here for the answer.
  switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
  }
  // A result that matches no offered button falls back in the same order as the escape button:
  // Cancel where offered, then No, else Ok. E.g. OkCancel gives Cancel.
  if (buttons & QMessageBox::Cancel) return MessageAnswer::Cancel;
  if (buttons & QMessageBox::No) return MessageAnswer::No;
  return MessageAnswer::Ok;
}

}  // namespace vistrel
