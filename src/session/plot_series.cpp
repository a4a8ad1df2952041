/*
 * Turns decoded status snapshots into compact time-stamped samples, keeps them in a deque bounded
 * by both a time span and a sample count, and writes them out as CSV. PlotFeed chains itself into
 * the dispatcher's status-decoding handler, so each decoded status frame first runs the handler
 * that was there before, which fills the snapshot, and then adds one sample from it. The feed's
 * destructor puts the earlier handler back. Time comes from an injected function, so samples can
 * be stamped from any clock; systemMsSinceEpoch supplies wall time.
 */
#include "session/plot_series.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <limits>

#include "decode/status_snapshot.h"
#include "link/frame_dispatcher.h"

namespace vistrel {
namespace {

// NaN marks a channel the frame did not report; csv() writes an empty field for it.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// Analog inputs come in 1/32 V.
constexpr double kAnalogStep = 1.0 / 32.0;

constexpr PlotChannelInfo kChannels[kPlotChannels] = {
    {"Zasilanie [V]", "supply_V"},
    {"Podtrzymanie [V]", "backup_V"},
    {"AIN1 [V]", "ain1_V"},
    {"AIN2 [V]", "ain2_V"},
    {"Sonda 1", "probe1"},
    {"Sonda 2", "probe2"},
    {"Prędkość [km/h]", "speed_kmh"},
};

}  // namespace

// Indexes kChannels by the enum's value, so the table's order must follow PlotChannel's order,
// Supply first and Speed last.
const PlotChannelInfo& plotChannelInfo(PlotChannel channel) { return kChannels[static_cast<size_t>(channel)]; }

int64_t systemMsSinceEpoch() { return QDateTime::currentMSecsSinceEpoch(); }

PlotSeries::PlotSeries(std::function<int64_t()> nowMs, int64_t spanMs) : now_(std::move(nowMs)), spanMs_(spanMs) {}

PlotSample PlotSeries::sampleOf(const StatusSnapshot& s, int64_t msSinceEpoch) {
  PlotSample p;
  p.msSinceEpoch = msSinceEpoch;
  // The voltages come from 5- and 4-bit fields of the frame: they fit 16 bits with room to spare.
  p.supplyVolts = static_cast<int16_t>(s.supplyVolts);
  p.supplyTenths = static_cast<int16_t>(s.supplyTenths);
  p.batteryVolts = static_cast<int16_t>(s.batteryVolts);
  p.batteryTenths = static_cast<int16_t>(s.batteryTenths);
  p.analog1 = s.analog1;
  p.analog2 = s.analog2;
  p.probeReading = s.probeReading;
  p.speed = s.speed;
  return p;
}

double PlotSample::value(PlotChannel c) const {
  switch (c) {
    // Example: 12 whole volts and 6 tenths give 12.6 V.
    case PlotChannel::Supply: return supplyVolts + supplyTenths / 10.0;
    case PlotChannel::Battery: return batteryVolts + batteryTenths / 10.0;
    // Example: a raw 400 gives 400 / 32 = 12.5 V.
    case PlotChannel::Ain1: return analog1 * kAnalogStep;
    case PlotChannel::Ain2: return analog2 * kAnalogStep;
    // A probe holding the no-probe marker becomes NaN rather than a plotted number.
    case PlotChannel::Probe1: return probeReading[0] == kNoProbeReading ? kNoValue : probeReading[0];
    case PlotChannel::Probe2: return probeReading[1] == kNoProbeReading ? kNoValue : probeReading[1];
    case PlotChannel::Speed: return speed;
  }
  // Reached only for a value outside the named enumerators.
  return kNoValue;
}

void PlotSeries::add(const StatusSnapshot& snapshot) { add(sampleOf(snapshot, now_())); }

void PlotSeries::add(PlotSample sample) {
  // A clock set back (or a sample older than the newest) must not break the time order.
  if (!samples_.empty() && sample.msSinceEpoch < samples_.back().msSinceEpoch)
    sample.msSinceEpoch = samples_.back().msSinceEpoch;
  samples_.push_back(sample);
  // Counts every add, including one whose sample the cap or the expiry below drops at once.
  ++generation_;
  while (samples_.size() > kMaxSamples) samples_.pop_front();
  // Expiry is measured from the new sample's time, not the clock. With the default 10-minute span,
  // a sample at 700000 ms drops every sample older than 100000 ms.
  expire(sample.msSinceEpoch);
}

void PlotSeries::expire(int64_t nowMs) {
  while (!samples_.empty() && samples_.front().msSinceEpoch < nowMs - spanMs_) samples_.pop_front();
}

std::string PlotSeries::csv() const {
  std::string out = "time";
  // Header columns follow kChannels order, which matches the per-sample loop below that walks
  // channels by index.
  for (const PlotChannelInfo& c : kChannels) out += std::string(",") + c.column;
  out += "\n";
  char field[64];
  for (const PlotSample& s : samples_) {
    out += QDateTime::fromMSecsSinceEpoch(s.msSinceEpoch)
               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
               .toStdString();
    for (size_t i = 0; i < kPlotChannels; ++i) {
      out += ',';
      const auto c = static_cast<PlotChannel>(i);
      const double v = s.value(c);
      // The comma is already written, so skipping leaves an empty field, as in "…,12.60,,…" for a
      // missing probe.
      if (std::isnan(v)) continue;
      const bool volts =
          c == PlotChannel::Supply || c == PlotChannel::Battery || c == PlotChannel::Ain1 || c == PlotChannel::Ain2;
      // Volts keep two decimals (12.5 prints as 12.50); probe readings and speed print without
      // decimals.
      std::snprintf(field, sizeof field, volts ? "%.2f" : "%.0f", v);
      out += field;
    }
    out += "\n";
  }
  return out;
}

PlotFeed::PlotFeed(FrameDispatcher& dispatcher, const StatusSnapshot& snapshot, PlotSeries& series)
    : dispatcher_(dispatcher), previous_(dispatcher.handlers().decodeStatus) {
  dispatcher_.handlers().decodeStatus = [this, &snapshot, &series](const FrameView& frame) {
    // Running the earlier handler first lets it decode the frame into the snapshot before the
    // sample is taken from it.
    if (previous_) previous_(frame);
    series.add(snapshot);
  };
}

// The lambda holds references to the snapshot and series, so both must outlive the feed while it
// is attached.
PlotFeed::~PlotFeed() { dispatcher_.handlers().decodeStatus = previous_; }

}  // namespace vistrel
