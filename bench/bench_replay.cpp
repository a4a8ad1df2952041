// Replay throughput: a long capture of a unit's mixed traffic (identification, status frames
// with every accessory block, events of every kind, tachograph frames, the unit's text lines and
// damaged frames) fed through the path of "vistrel-cli decode": the monitor session's receiver,
// dispatcher, decoders and boards, with every console line formatted and written out. Reported
// as MB/s and as a multiple of the 115200-baud line rate (11,520 bytes/s).
//
//   bench_replay                 the benchmark
//   bench_replay --replay-2gb    also writes a 2 GB capture into a temporary directory, replays it
//                                with "vistrel-cli decode --quiet" (beside this program) and
//                                prints the replay's peak resident memory, read from /proc.
//   bench_replay --write-capture FILE
//                                writes the benchmark's capture to FILE and ends: the same bytes
//                                fed to "vistrel-cli decode" before and after a change to the
//                                decoders must print the same lines and the same board.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/unit_time.h"
#include "session/monitor_session.h"
#include "support/frame_builder.h"
#include "support/status_payload_builder.h"

namespace {

using vistrel::test::Bytes;
using vistrel::test::StatusPayloadBuilder;

constexpr double kLineRate = 11520.0;  // bytes per second at 115200 baud, 8N1
const std::string kIdentity =
    "RE-627:3.55:+48600123456:100123:BENCHMARK UNIT           :44701020501010000R:4:029344:0000B5A6:"
    "356234051234567:O02m26001:S8948031234567890123F:K0367S@:";

// A status payload of a unit on the road: the event (its code and subkind vary, so every kind of
// event appears), position, modem, the extension and, on most frames, every accessory block.
Bytes statusPayload(int i, char subkind, bool full) {
  const uint32_t when = vistrel::civilToUnitTime({2016, 3, 5, 14, 7, 9}) + static_cast<uint32_t>(i);
  StatusPayloadBuilder b(subkind);
  b.eventCode(static_cast<uint8_t>((i * 37) & 0xFF)).parameter(static_cast<uint8_t>(i % 5)).recordTime(when);
  b.inputLines(static_cast<uint8_t>(0x11 ^ (i / 64 % 2))).stateFlags(0x91);
  b.supplyByte(0x65).batteryByte(0x21).analog(static_cast<uint16_t>(500 + i % 4), 600).temperature(21);
  b.modem(8, false, true, true)
      .gsm(static_cast<uint8_t>(18 + i / 50 % 2), 1, true)
      .satellitesNow(9, 1)
      .statusByte3(0x0B);
  b.ageCode(0x000101).latitude(521234567 + i * 16).longitude(210000000).speed(static_cast<uint8_t>(60 + i / 10 % 5));
  b.positionByte(3, 0x2C).positionByte(8, 0x41).positionByte(12, 0x2D).positionByte(13, 90);
  b.smsSent(12005).pdpActivations(17).resetCounter(3).secondsSinceReset(86400 + i).secondsToTest(3600 - i % 3600);
  b.trackPoints(1000 + i)
      .alarmCounter(2)
      .systemEvents(40)
      .startTime(when - 86400)
      .loggerIndexes(0x100 + i % 4096, 0x200);
  b.accessoryWord(0x0500000A).cpuLoad(30);
  b.extension(0x00, 12345 + i / 100, 0x04);
  if (!full) return b.systemBlock(0x00, 0x80).build();
  b.append({'C', 0, static_cast<uint8_t>(60 + i / 10 % 5), 0x09});
  b.append32(200000 + i / 20).append({125, 50, 0x00, 0x40, 0x40, 0x00}).append32(0x00000014).append32(25);
  b.append({90, 0x2B, 0x07, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x12});
  b.gsmCell({0x12, 0x34, 0x56, 0x78, 0x26, 0x0F, 0xFF});
  b.transferStats(1500 + i / 30, 2500000, 3, 50);
  b.systemBlock(0x03, 0x80, {12, 0x1B, 3, 0x05});
  b.append({'W', 0xC5, 0x03, 1, 2, 3, 4, 5, 6});
  b.append({'R', 0x03, 0x10, 0x01, 0x20, 0x02});
  b.append({'L', 0x01}).append32(1234 + i / 40);
  b.append({'M', 0x20, 0x00});
  return b.build();
}

// About `bytes` of a unit's traffic. Identifiers are 0: a replay accepts any.
Bytes capture(size_t bytes) {
  Bytes out;
  out.reserve(bytes + 4096);
  const char subkinds[] = {' ', '!', '"', '#', '%', '$'};
  const char* texts[] = {"GPS: fix 3D, sat=10, hdop=10, v=8km/h\r", "GSM: CSQ=20, operator 26001, GPRS ok\r",
                         "CAN: 0x18FEF100 8 FF FF 00 12 34 56 78\r"};
  auto add = [&out](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
  auto frameOf = [](char kind, char subkind, Bytes payload) {
    vistrel::test::UnitFrame f;
    f.kind = kind;
    f.subkind = subkind;
    f.payload = std::move(payload);
    return f;
  };
  for (int i = 0; out.size() < bytes; ++i) {
    if (i % 200 == 0) add(vistrel::test::unitFrame('S', 'K', uint16_t{0}, kIdentity + ":"));
    add(frameOf('S', subkinds[i % 6], statusPayload(i, subkinds[i % 6], i % 4 != 3)).bytes());
    if (i % 3 == 0) {
      const char* t = texts[i / 3 % 3];
      out.insert(out.end(), t, t + std::strlen(t));
    }
    if (i % 25 == 0) add(frameOf('T', 'q', vistrel::test::statusPayload(40, 0x41)).bytes());
    if (i % 97 == 0) {
      // A frame damaged on the line: its sum no longer holds.
      vistrel::test::UnitFrame damaged = frameOf('S', ' ', statusPayload(i, ' ', true));
      damaged.sumOffset = 1;
      add(damaged.bytes());
    }
  }
  return out;
}

// The replay of "vistrel-cli decode": a session accepting any identifier, console lines formatted
// as the tool prints them into a block that is written to /dev/null when full.
struct Replay {
  vistrel::MonitorSession session{options()};
  std::string block;
  std::FILE* sink = std::fopen("/dev/null", "wb");

  static vistrel::MonitorSessionOptions options() {
    vistrel::MonitorSessionOptions o;
    o.loadVehicleDatabase = false;
    o.watchDevices = false;
    return o;
  }
  Replay() {
    session.start();
    session.link().dispatcher().setAcceptAnyRequestId(true);
    auto echo = [this](vistrel::ConsoleModel& model, const char* prefix) {
      QObject::connect(&model, &vistrel::ConsoleModel::appended, &model, [this, &model, prefix](int first, int count) {
        for (int k = first; k < first + count && static_cast<size_t>(k) < model.lineCount(); ++k) {
          block += prefix;
          block += model.lines()[static_cast<size_t>(k)];
          block += '\n';
        }
        if (block.size() >= (1 << 20)) flush();
      });
    };
    echo(session.consoles().system(), "SYS ");
    echo(session.consoles().texts(), "TXT ");
  }
  ~Replay() {
    flush();
    if (sink) std::fclose(sink);
  }
  void flush() {
    if (sink && !block.empty()) std::fwrite(block.data(), 1, block.size(), sink);
    block.clear();
  }
};

void BM_ReplayCapture(benchmark::State& state) {
  const Bytes stream = capture(8u << 20);
  Replay replay;
  for (auto _ : state) replay.session.link().receiver().feed(stream);
  const double bytes = static_cast<double>(stream.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["x_115200_baud"] = benchmark::Counter(bytes / kLineRate, benchmark::Counter::kIsRate);
  const vistrel::DispatchStats& stats = replay.session.link().dispatcher().stats();
  state.SetLabel(std::to_string(stats.frames / state.iterations()) + " frames per pass");
}
BENCHMARK(BM_ReplayCapture)->Unit(benchmark::kMillisecond);

// VmHWM of a process in kB, or -1 when it cannot be read.
long peakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Writes a 2 GB capture into a temporary directory, replays it with "vistrel-cli decode --quiet"
// and prints its time and its peak resident memory. Returns false when it could not be done.
bool replayTwoGigabytes(const char* self) {
  namespace fs = std::filesystem;
  const fs::path cli = fs::path(self).parent_path() / "vistrel-cli";
  if (!fs::exists(cli)) {
    std::fprintf(stderr, "bench_replay: %s not built\n", cli.c_str());
    return false;
  }
  char dirTemplate[] = "/tmp/vistrel-replay-XXXXXX";
  if (!mkdtemp(dirTemplate)) return false;
  const fs::path dir(dirTemplate);
  const fs::path file = dir / "two-gigabytes.bin";
  const Bytes piece = capture(16u << 20);
  const uint64_t total = 2ull << 30;
  {
    std::ofstream out(file, std::ios::binary);
    for (uint64_t done = 0; done < total && out; done += piece.size())
      out.write(reinterpret_cast<const char*>(piece.data()),
                static_cast<std::streamsize>(std::min<uint64_t>(piece.size(), total - done)));
    if (!out) {
      std::fprintf(stderr, "bench_replay: cannot write %s\n", file.c_str());
      fs::remove_all(dir);
      return false;
    }
  }
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execl(cli.c_str(), "vistrel-cli", "decode", file.c_str(), "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  long peak = -1;
  int status = 0;
  rusage usage{};
  // VmHWM only grows; the last reading before the process ends is its peak.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    peak = std::max(peak, peakResidentKb(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The CPU time the replay used: on a machine busy with other work it is the fair figure.
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  fs::remove_all(dir);
  const double rate = static_cast<double>(total) / seconds;
  const double cpuRate = cpu > 0 ? static_cast<double>(total) / cpu : 0;
  std::printf(
      "2 GB replay (vistrel-cli decode --quiet): exit %d, %.1f s (%.1f MB/s, %.0fx the 115200-baud line), "
      "%.1f s of CPU (%.1f MB/s, %.0fx), peak resident memory %.1f MB\n",
      WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, rate / 1e6, rate / kLineRate, cpu, cpuRate / 1e6,
      cpuRate / kLineRate, static_cast<double>(peak) / 1024.0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool twoGigabytes = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--replay-2gb") == 0) {
      twoGigabytes = true;
    } else if (std::strcmp(argv[i], "--write-capture") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "bench_replay: --write-capture needs a file\n");
        return 2;
      }
      const Bytes stream = capture(8u << 20);
      std::ofstream out(argv[i + 1], std::ios::binary);
      out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
      if (!out.flush()) {
        std::fprintf(stderr, "bench_replay: cannot write %s\n", argv[i + 1]);
        return 1;
      }
      return 0;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (twoGigabytes && !replayTwoGigabytes(argv[0])) return 1;
  return 0;
}
