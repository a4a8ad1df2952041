// The live plots' data: the last minutes of the supply voltage, backup battery, AIN1/AIN2, the two
// RS-485 fuel probe levels and the speed, one sample per decoded status frame (the plots ask the
// unit for nothing), kept for a fixed span and exported as CSV.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace vistrel {

class FrameDispatcher;
struct StatusSnapshot;

enum class PlotChannel : uint8_t { Supply, Battery, Ain1, Ain2, Probe1, Probe2, Speed };
inline constexpr size_t kPlotChannels = 7;

struct PlotChannelInfo {
  const char* caption;  // the legend text
  const char* column;   // the CSV column
};
const PlotChannelInfo& plotChannelInfo(PlotChannel channel);

// One status frame's plotted values, kept as the frame gave them (32 bytes instead of seven
// doubles); value() computes the plotted number exactly as the status decoding shows it.
struct PlotSample {
  int64_t msSinceEpoch = 0;
  int16_t supplyVolts = 0, supplyTenths = 0;    // whole volts and tenths (5 and 4 bits in the frame)
  int16_t batteryVolts = 0, batteryTenths = 0;  //
  uint16_t analog1 = 0, analog2 = 0;            // 10-bit raw values in units of 1/32 V
  std::array<int16_t, 2> probeReading{};        // kNoProbeReading: no probe
  uint8_t speed = 0;                            // km/h
  // NaN: not reported in that frame (no probe).
  double value(PlotChannel c) const;
};

class PlotSeries {
 public:
  // Ten minutes by default; at most kMaxSamples are kept whatever the frame rate.
  static constexpr int64_t kDefaultSpanMs = 10 * 60 * 1000;
  static constexpr size_t kMaxSamples = 20000;

  explicit PlotSeries(std::function<int64_t()> nowMs, int64_t spanMs = kDefaultSpanMs);

  // One decoded status frame.
  void add(const StatusSnapshot& snapshot);
  void add(PlotSample sample);
  // Drops samples older than the span before `nowMs`.
  void expire(int64_t nowMs);
  void clear() { samples_.clear(); }

  const std::deque<PlotSample>& samples() const { return samples_; }
  int64_t spanMs() const { return spanMs_; }
  int64_t now() const { return now_(); }
  // Counts every sample ever added (the window redraws only when it changed).
  uint64_t generation() const { return generation_; }

  // The samples as CSV: a header line, then one line per sample: local time with milliseconds,
  // then the channels (volts with two decimals, probe readings and speed as integers; an empty
  // field where the frame did not report the value). Lines end in "\n".
  std::string csv() const;

  // The sample a status snapshot gives at time t.
  static PlotSample sampleOf(const StatusSnapshot& snapshot, int64_t msSinceEpoch);

 private:
  std::function<int64_t()> now_;
  int64_t spanMs_;
  std::deque<PlotSample> samples_;
  uint64_t generation_ = 0;
};

// Adds a sample for every status frame the dispatcher hands to status decoding, after the
// decoding (the snapshot then holds the frame's values). Detaching restores the dispatcher.
class PlotFeed {
 public:
  PlotFeed(FrameDispatcher& dispatcher, const StatusSnapshot& snapshot, PlotSeries& series);
  ~PlotFeed();
  PlotFeed(const PlotFeed&) = delete;
  PlotFeed& operator=(const PlotFeed&) = delete;

 private:
  FrameDispatcher& dispatcher_;
  std::function<void(const struct FrameView&)> previous_;
};

// Milliseconds since 1970 from the system clock.
int64_t systemMsSinceEpoch();

}  // namespace vistrel
