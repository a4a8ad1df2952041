// Arbitrary bytes through the frame receiver with the dispatcher and consoles attached: no crash,
// no read outside a buffer, whatever the unit (or the line noise) sends.
#include <cstddef>
#include <cstdint>

#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"

namespace {

// Touches every byte a consumer may read: the payload and the zero after it.
volatile uint8_t gSink;
void touch(const vistrel::FrameView& v) {
  uint8_t x = 0;
  for (uint8_t b : v.payload) x ^= b;
  x ^= v.payload.data()[v.payload.size()];
  for (uint8_t b : v.frame) x ^= b;
  x ^= static_cast<uint8_t>(v.text().size());
  gSink = x;
}

struct Harness {
  vistrel::FrameBuilder ids{1};
  vistrel::Consoles consoles;
  vistrel::FrameDispatcher dispatcher{ids, consoles};

  Harness() {
    auto& h = dispatcher.handlers();
    h.identification = touch;
    h.tachograph = touch;
    h.sideMemo = touch;
    h.configAnswer = touch;
    h.decodeStatus = touch;
    // Subkinds other than the six status subkinds take the frame error path.
    h.decodeEvent = [](const vistrel::FrameView& v) {
      touch(v);
      switch (v.subkind) {
        case ' ':
        case '!':
        case '"':
        case '#':
        case '$':
        case '%': return vistrel::EventDecodeResult{0, "* event", v.subkind - 0x20};
        default: return vistrel::EventDecodeResult{-1, {}, 0};
      }
    };
    dispatcher.setEchoCommandAnswers(true);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  vistrel::FrameReceiver receiver;
  harness.dispatcher.attach(receiver);
  // The first byte chooses whether identifiers are checked, so both routes are reached.
  if (size > 0) {
    harness.dispatcher.setAcceptAnyRequestId(data[0] & 1);
    ++data;
    --size;
  }
  for (size_t i = 0; i < size; ++i) receiver.FeedByte(data[i]);
  harness.consoles.system().clear();
  harness.consoles.texts().clear();
  return 0;
}
