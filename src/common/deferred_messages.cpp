#include "common/deferred_messages.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <utility>

namespace vistrel {

DeferredMessageSink::DeferredMessageSink(MessageSink* target, Post post)
    : target_(target), post_(std::move(post)), context_(std::make_unique<QObject>()) {}

DeferredMessageSink::~DeferredMessageSink() = default;

MessageAnswer DeferredMessageSink::show(const MessageRequest& request) {
  if (depth_ > 0 && request.buttons == MessageButtons::Ok) {
    queue_.push_back(request);
    schedule();
    return MessageAnswer::Ok;
  }
  return target_ ? target_->show(request) : request.defaultAnswer;
}

void DeferredMessageSink::schedule() {
  // A flush in progress shows what joins the queue while its boxes are open.
  if (scheduled_ || flushing_) return;
  if (post_) {
    scheduled_ = true;
    post_([this] {
      scheduled_ = false;
      flush();
    });
  } else if (QCoreApplication::instance()) {
    scheduled_ = true;
    QTimer::singleShot(0, context_.get(), [this] {
      scheduled_ = false;
      flush();
    });
  }
  // Without an event loop the outermost FrameScope shows them as it ends.
}

void DeferredMessageSink::flush() {
  if (depth_ > 0) {
    schedule();
    return;
  }
  if (flushing_) return;
  // A box shown here may let another frame be handled and queue more: they join this round, one
  // box after the other, never one inside another.
  flushing_ = true;
  while (!queue_.empty()) {
    const MessageRequest request = std::move(queue_.front());
    queue_.pop_front();
    if (target_) target_->show(request);
  }
  flushing_ = false;
}

DeferredMessageSink::FrameScope::FrameScope(DeferredMessageSink& sink) : sink_(sink) { ++sink_.depth_; }

DeferredMessageSink::FrameScope::~FrameScope() {
  --sink_.depth_;
  if (sink_.depth_ == 0 && !sink_.scheduled_ && !sink_.flushing_ && !sink_.queue_.empty()) sink_.flush();
}

}  // namespace vistrel
