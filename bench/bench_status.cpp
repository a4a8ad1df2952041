// Status frames per second through the whole receive path on one core: bytes fed one at a time into
// the receiver, the dispatcher's acceptance test, event decoding with its console line, status
// decoding with every accessory block decoder, and the main window board's updates. The second
// figure relates the rate to the most status frames a 115200-baud line can carry (11,520 bytes/s
// divided by the frame size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "common/board.h"
#include "common/unit_time.h"
#include "decode/decode_context.h"
#include "decode/event_list.h"
#include "decode/status_frame_handler.h"
#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "support/status_payload_builder.h"

namespace {

using vistrel::test::StatusPayloadBuilder;

constexpr double kLineBytesPerSecond = 11520.0;
constexpr int kFrameVariants = 16;

struct Receiving {
  vistrel::Board board{"main"};
  vistrel::DeviceIdentity identity;
  vistrel::DecodeContext ctx{board, identity};
  vistrel::EventList events;
  vistrel::Consoles consoles;
  vistrel::FrameBuilder builder{7};
  vistrel::FrameReceiver receiver;
  vistrel::FrameDispatcher dispatcher{builder, consoles};
  vistrel::StatusFrameHandler handler{ctx, events};

  Receiving() {
    identity.text = "QT-610 1.91 benchmark unit";
    identity.firmwareNumber = 0x10901;
    identity.modelLetter = 'G';
    identity.canType = '5';
    builder.BuildStatusPoll("", 0);
    dispatcher.attach(receiver);
    handler.install(dispatcher.handlers());
  }
};

// A unit on the road: a status message with its queue length, position, modem in GPRS, the
// extension, a CAN block, the GSM cell, transfer statistics, the 3D sensor, driver key, two fuel
// probes, the pulse counter and MobileEye. Counters and times move from frame to frame.
std::vector<uint8_t> roadPayload(int i, bool full) {
  const uint32_t when = vistrel::civilToUnitTime({2016, 3, 5, 14, 7, 9}) + static_cast<uint32_t>(i);
  StatusPayloadBuilder b('"');
  b.eventCode('$').parameter(static_cast<uint8_t>(i % 3)).recordTime(when).inputLines(0x11).stateFlags(0x91);
  b.supplyByte(0x65).batteryByte(0x21).analog(static_cast<uint16_t>(500 + i % 4), 600).temperature(21);
  b.modem(8, false, true, true).gsm(static_cast<uint8_t>(18 + i % 2), 1, true).satellitesNow(9, 1).statusByte3(0x0B);
  b.ageCode(0x000101).latitude(521234567 + i * 256).longitude(210000000).speed(static_cast<uint8_t>(60 + i % 5));
  b.positionByte(3, 0x2C).positionByte(8, 0x41).positionByte(12, 0x2D).positionByte(13, 90);
  b.smsSent(12005).pdpActivations(17).resetCounter(3).secondsSinceReset(86400 + i).secondsToTest(3600 - i);
  b.trackPoints(1000 + i).alarmCounter(2).systemEvents(40).startTime(when - 86400).loggerIndexes(0x100 + i, 0x200);
  b.accessoryWord(0x0500000A).cpuLoad(30);
  b.extension(0x00, 12345, 0x04);
  if (!full) return b.systemBlock(0x00, 0x80).build();
  b.append({'C', 0, static_cast<uint8_t>(60 + i % 5), 0x09});
  b.append32(200000 + i).append({125, 50, 0x00, 0x40, 0x40, 0x00}).append32(0x00000014).append32(25);
  b.append({90, 0x2B, 0x07, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x12});
  b.gsmCell({0x12, 0x34, 0x56, 0x78, 0x26, 0x0F, 0xFF});
  b.transferStats(1500 + i, 2500000, 3, 50);
  b.systemBlock(0x03, 0x80, {12, 0x1B, 3, 0x05});
  b.append({'W', 0xC5, 0x03, 1, 2, 3, 4, 5, 6});
  b.append({'R', 0x03, 0x10, 0x01, 0x20, 0x02});
  b.append({'L', 0x01}).append32(1234 + i);
  b.append({'M', 0x20, 0x00});
  return b.build();
}

void runFrames(benchmark::State& state, bool full) {
  Receiving r;
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < kFrameVariants; ++i)
    frames.push_back(vistrel::test::unitFrame('S', '"', r.builder.StatusPollId(), roadPayload(i, full)));
  const size_t frameSize = frames[0].size();
  uint64_t count = 0;
  for (auto _ : state) {
    r.receiver.feed(frames[count % kFrameVariants]);
    // The GUI takes the changed controls once per event-loop turn; the consoles keep their limit.
    r.board.takeChanged();
    if (++count % 1024 == 0) r.consoles.TrimConsoles();
  }
  if (r.handler.decodedFrames() != count) state.SkipWithError("a frame was not decoded");
  state.SetLabel(std::to_string(frameSize) + "-byte frames");
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
  state.counters["x_line_max"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(frameSize) / kLineBytesPerSecond, benchmark::Counter::kIsRate);
}

void BM_StatusFrameWithAccessories(benchmark::State& state) { runFrames(state, true); }
void BM_StatusFrameBase(benchmark::State& state) { runFrames(state, false); }

BENCHMARK(BM_StatusFrameWithAccessories);
BENCHMARK(BM_StatusFrameBase);

}  // namespace

BENCHMARK_MAIN();
