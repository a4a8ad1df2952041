// Message boxes asked for while a frame from the unit is being handled. A modal box runs an event
// loop of its own; opened from inside frame handling it would let more received bytes, timers and
// clicks run inside the handler that asked for it. So while a frame is handled (FrameScope), a
// notice (a box with only "OK") is queued and shown on the next turn of the event loop, after the
// handler has returned; the request is answered with OK at once. Outside frame handling every
// request goes straight to the target sink. A question needs its answer before the handler can go
// on, so it is never queued: it is shown at once.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "common/messages.h"

class QObject;

namespace vistrel {

class DeferredMessageSink : public MessageSink {
 public:
  // Runs a function on a later turn of the event loop.
  using Post = std::function<void(std::function<void()>)>;

  // `post` defaults to a zero-time timer of the running Qt event loop; without a Qt application
  // the queued notices are shown as the outermost frame scope ends.
  explicit DeferredMessageSink(MessageSink* target, Post post = {});
  ~DeferredMessageSink() override;
  DeferredMessageSink(const DeferredMessageSink&) = delete;
  DeferredMessageSink& operator=(const DeferredMessageSink&) = delete;

  MessageAnswer show(const MessageRequest& request) override;

  // Marks the handling of one frame; scopes nest.
  class FrameScope {
   public:
    explicit FrameScope(DeferredMessageSink& sink);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

   private:
    DeferredMessageSink& sink_;
  };

  bool handlingFrame() const { return depth_ > 0; }
  size_t pending() const { return queue_.size(); }
  // Shows the queued notices in the order they were asked for (a flush inside frame handling
  // waits for the next turn).
  void flush();

 private:
  void schedule();

  MessageSink* target_;
  Post post_;
  std::unique_ptr<QObject> context_;  // owns the posted flushes: none runs after this sink is gone
  std::deque<MessageRequest> queue_;
  int depth_ = 0;
  bool scheduled_ = false;
  bool flushing_ = false;
};

}  // namespace vistrel
