// Message boxes requested by the core. The core never opens a dialog itself: it hands a request to
// the MessageSink the program installed (the GUI shows a modal box, the command line tool prints a
// line, tests record the requests and answer them).
#pragma once

#include <string>
#include <vector>

namespace vistrel {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  std::string text;     // UTF-8; "\n" separates lines
  std::string caption;  // window title
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// Records requests and answers each with a preset answer (Ok unless told otherwise).
class RecordingMessageSink : public MessageSink {
 public:
  MessageAnswer show(const MessageRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::vector<MessageRequest> requests;
  MessageAnswer answer = MessageAnswer::Ok;
};

}  // namespace vistrel
