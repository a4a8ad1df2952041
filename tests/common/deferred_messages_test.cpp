// Message boxes asked for while a frame is handled: notices wait for the next event-loop turn,
// questions and requests outside frame handling are shown at once.
#include "common/deferred_messages.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <functional>
#include <string>
#include <vector>

namespace vistrel {
namespace {

MessageRequest notice(std::string text) { return {std::move(text), "UWAGA", MessageIcon::Warning}; }

// A sink whose later turns run only when the test says so.
struct ManualLoop {
  std::vector<std::function<void()>> posted;
  DeferredMessageSink::Post post() {
    return [this](std::function<void()> f) { posted.push_back(std::move(f)); };
  }
  void turn() {
    auto now = std::move(posted);
    posted.clear();
    for (auto& f : now) f();
  }
};

TEST(DeferredMessages, NoticesInsideFrameHandlingWaitForTheNextTurnInOrder) {
  RecordingMessageSink target;
  ManualLoop loop;
  DeferredMessageSink sink(&target, loop.post());
  EXPECT_EQ(sink.show(notice("before")), MessageAnswer::Ok);
  ASSERT_EQ(target.requests.size(), 1u) << "outside frame handling a box is shown at once";
  {
    DeferredMessageSink::FrameScope frame(sink);
    EXPECT_EQ(sink.show(notice("first")), MessageAnswer::Ok);
    {
      DeferredMessageSink::FrameScope nested(sink);
      sink.show(notice("second"));
    }
    EXPECT_EQ(target.requests.size(), 1u);
  }
  EXPECT_EQ(target.requests.size(), 1u) << "not while the receiver still runs";
  EXPECT_EQ(sink.pending(), 2u);
  EXPECT_EQ(loop.posted.size(), 1u) << "one turn shows them all";
  loop.turn();
  ASSERT_EQ(target.requests.size(), 3u);
  EXPECT_EQ(target.requests[1].text, "first");
  EXPECT_EQ(target.requests[2].text, "second");
  EXPECT_EQ(sink.pending(), 0u);
}

TEST(DeferredMessages, QuestionsAreShownAtOnceWithTheirAnswer) {
  RecordingMessageSink target;
  target.answer = MessageAnswer::Cancel;
  ManualLoop loop;
  DeferredMessageSink sink(&target, loop.post());
  DeferredMessageSink::FrameScope frame(sink);
  const MessageRequest question{"Na pewno?", "Pytanie", MessageIcon::Question, MessageButtons::OkCancel,
                                MessageAnswer::Ok};
  EXPECT_EQ(sink.show(question), MessageAnswer::Cancel);
  EXPECT_EQ(target.requests.size(), 1u);
  EXPECT_TRUE(loop.posted.empty());
}

TEST(DeferredMessages, ATurnThatComesWhileAFrameIsHandledWaitsForTheNext) {
  RecordingMessageSink target;
  ManualLoop loop;
  DeferredMessageSink sink(&target, loop.post());
  {
    DeferredMessageSink::FrameScope frame(sink);
    sink.show(notice("a"));
  }
  DeferredMessageSink::FrameScope again(sink);  // the next frame is being handled as the turn comes
  loop.turn();
  EXPECT_TRUE(target.requests.empty());
  ASSERT_EQ(loop.posted.size(), 1u);
}

// Through the Qt event loop (the program's case): shown only when the loop turns, never after the
// sink is gone.
TEST(DeferredMessages, QtEventLoopShowsQueuedNoticesAndDropsThemWithTheSink) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  RecordingMessageSink target;
  {
    DeferredMessageSink sink(&target);
    {
      DeferredMessageSink::FrameScope frame(sink);
      sink.show(notice("x"));
    }
    EXPECT_TRUE(target.requests.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(target.requests.size(), 1u);
    DeferredMessageSink::FrameScope frame(sink);
    sink.show(notice("y"));
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(target.requests.size(), 1u);
}

TEST(DeferredMessages, WithoutATargetNoticesAreDroppedAndQuestionsGetTheirDefault) {
  ManualLoop loop;
  DeferredMessageSink sink(nullptr, loop.post());
  const MessageRequest question{"?", "", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No};
  EXPECT_EQ(sink.show(question), MessageAnswer::No);
  {
    DeferredMessageSink::FrameScope frame(sink);
    sink.show(notice("n"));
  }
  loop.turn();
  EXPECT_EQ(sink.pending(), 0u);
}

}  // namespace
}  // namespace vistrel
