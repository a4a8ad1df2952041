// Throughput of FeedByte on a stream like a unit's: status frames of typical sizes mixed with
// identification frames and the unit's text lines. Reported in MB/s and as a multiple of the
// 115200-baud line rate (11,520 bytes/s).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "support/frame_builder.h"

namespace {

using vistrel::test::Bytes;

constexpr double kLineRate = 11520.0;  // bytes per second at 115200 baud, 8N1

Bytes unitStream(uint16_t pollId) {
  Bytes stream;
  const char* texts[] = {"GPS: fix 12 sat\r\n", "Modem: zalogowany do GPRS\r\n",
                         "CAN: 0x18FEF100 8 FF FF 00 12 34 56 78 9A\r\n"};
  const char subkinds[] = {' ', '!', '"', '#', '%'};
  uint32_t seed = 12345;
  for (int i = 0; i < 4000; ++i) {
    // Status payloads between 84 and about 400 bytes, as with and without accessory blocks.
    seed = seed * 1103515245u + 12345u;
    const size_t size = 84 + (seed >> 16) % 320;
    Bytes payload(size);
    for (size_t k = 0; k < size; ++k) payload[k] = static_cast<uint8_t>((seed >> (k % 24)) + k);
    const Bytes frame = vistrel::test::unitFrame('S', subkinds[i % 5], pollId, payload);
    stream.insert(stream.end(), frame.begin(), frame.end());
    const char* text = texts[i % 3];
    while (*text) stream.push_back(static_cast<uint8_t>(*text++));
    if (i % 50 == 0) {
      const Bytes ident = vistrel::test::unitFrame('S', 'K', pollId, "QT-100  1.91  +48600000000  123456");
      stream.insert(stream.end(), ident.begin(), ident.end());
    }
  }
  return stream;
}

void setCounters(benchmark::State& state, size_t streamSize) {
  const double bytes = static_cast<double>(streamSize) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["x_115200_baud"] = benchmark::Counter(bytes / kLineRate, benchmark::Counter::kIsRate);
}

// The receiver alone: cutting and checking frames and lines.
void BM_FeedByte(benchmark::State& state) {
  const Bytes stream = unitStream(77);
  vistrel::FrameReceiver rx;
  uint64_t frames = 0;
  uint64_t lines = 0;
  rx.setFrameSink([&](std::span<uint8_t> f) { frames += f.size(); });
  rx.setLineSink([&](std::string_view l) { lines += l.size(); });
  for (auto _ : state) {
    for (uint8_t b : stream) rx.FeedByte(b);
    benchmark::DoNotOptimize(frames);
    benchmark::DoNotOptimize(lines);
  }
  setCounters(state, stream.size());
}
BENCHMARK(BM_FeedByte);

// Receiver, dispatcher and consoles together (text lines converted and kept, consoles trimmed).
void BM_FeedByteDispatched(benchmark::State& state) {
  vistrel::FrameBuilder ids(3);
  ids.BuildStatusPoll("", 0);
  const Bytes stream = unitStream(ids.StatusPollId());
  vistrel::Consoles consoles;
  vistrel::FrameDispatcher dispatcher(ids, consoles);
  vistrel::FrameReceiver rx;
  dispatcher.attach(rx);
  uint64_t status = 0;
  dispatcher.handlers().decodeEvent = [](const vistrel::FrameView& v) {
    return vistrel::EventDecodeResult{0, "* 14:07.09  2016-03-05 :EVENT: zaplon on", v.subkind - 0x20};
  };
  dispatcher.handlers().decodeStatus = [&](const vistrel::FrameView& v) { status += v.payload.size(); };
  for (auto _ : state) {
    for (uint8_t b : stream) rx.FeedByte(b);
    consoles.TrimConsoles();
    benchmark::DoNotOptimize(status);
  }
  setCounters(state, stream.size());
}
BENCHMARK(BM_FeedByteDispatched);

}  // namespace

BENCHMARK_MAIN();
