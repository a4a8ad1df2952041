// The core's message-box requests shown as modal Qt message boxes: the caption, icon, buttons and
// preselected answer of each request as the core asked for them.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/messages.h"

namespace vistrel {

class MessageBoxSink : public MessageSink {
 public:
  explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  MessageAnswer show(const MessageRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vistrel
