// The live plots' samples: values taken from the status snapshot, the kept span, the CSV export
// and the feed that samples every decoded status frame.
#include "session/plot_series.h"

#include <gtest/gtest.h>

#include <cmath>

#include "decode/status_snapshot.h"
#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "support/frame_builder.h"

namespace vistrel {
namespace {

StatusSnapshot snapshot(int volts, int tenths, uint16_t ain1, uint8_t speed, int16_t probe1) {
  StatusSnapshot s;
  s.supplyVolts = volts;
  s.supplyTenths = tenths;
  s.batteryVolts = 4;
  s.batteryTenths = 1;
  s.analog1 = ain1;
  s.analog2 = 0;
  s.speed = speed;
  s.probeReading = {probe1, kNoProbeReading};
  return s;
}

TEST(PlotSeries, SamplesTheSnapshotsValues) {
  const PlotSample p = PlotSeries::sampleOf(snapshot(12, 6, 160, 87, 1234), 5000);
  EXPECT_EQ(p.msSinceEpoch, 5000);
  EXPECT_DOUBLE_EQ(p.value(PlotChannel::Supply), 12.6);
  EXPECT_DOUBLE_EQ(p.value(PlotChannel::Battery), 4.1);
  EXPECT_DOUBLE_EQ(p.value(PlotChannel::Ain1), 5.0);  // 160 / 32 V
  EXPECT_DOUBLE_EQ(p.value(PlotChannel::Ain2), 0.0);
  EXPECT_DOUBLE_EQ(p.value(PlotChannel::Probe1), 1234);
  EXPECT_TRUE(std::isnan(p.value(PlotChannel::Probe2)));  // no probe: no point
  EXPECT_DOUBLE_EQ(p.value(PlotChannel::Speed), 87);
}

TEST(PlotSeries, KeepsTheSpanAndTheTimeOrder) {
  int64_t now = 1'000'000;
  PlotSeries series([&] { return now; }, 60'000);
  for (int i = 0; i < 130; ++i) {
    series.add(snapshot(12, 0, 0, static_cast<uint8_t>(i), 0));
    now += 1000;
  }
  // 130 s of samples, one a second: the last 60 s (and the one at the edge) remain.
  ASSERT_EQ(series.samples().size(), 61u);
  EXPECT_DOUBLE_EQ(series.samples().front().value(PlotChannel::Speed), 69);
  EXPECT_EQ(series.generation(), 130u);
  series.expire(now + 120'000);
  EXPECT_TRUE(series.samples().empty());

  // A clock set back does not put a sample before the newest.
  series.add(PlotSeries::sampleOf(snapshot(1, 0, 0, 0, 0), 50'000'000));
  series.add(PlotSeries::sampleOf(snapshot(2, 0, 0, 0, 0), 40'000'000));
  EXPECT_EQ(series.samples().back().msSinceEpoch, 50'000'000);
  EXPECT_EQ(series.samples().size(), 2u);
}

TEST(PlotSeries, BoundedWhateverTheFrameRate) {
  PlotSeries series([] { return int64_t{0}; });
  for (size_t i = 0; i < PlotSeries::kMaxSamples + 500; ++i) series.add(snapshot(12, 0, 0, 0, 0));
  EXPECT_EQ(series.samples().size(), PlotSeries::kMaxSamples);
}

TEST(PlotSeries, CsvHasAHeaderAndEmptyFieldsForMissingValues) {
  int64_t now = 0;
  PlotSeries series([&] { return now; });
  series.add(snapshot(12, 6, 161, 87, 1234));
  now = 1500;
  series.add(snapshot(13, 0, 0, 0, kNoProbeReading));
  const std::string csv = series.csv();
  const auto firstEnd = csv.find('\n');
  EXPECT_EQ(csv.substr(0, firstEnd), "time,supply_V,backup_V,ain1_V,ain2_V,probe1,probe2,speed_kmh");
  const auto secondEnd = csv.find('\n', firstEnd + 1);
  const std::string first = csv.substr(firstEnd + 1, secondEnd - firstEnd - 1);
  EXPECT_NE(first.find(".000,12.60,4.10,5.03,0.00,1234,,87"), std::string::npos) << first;
  EXPECT_NE(csv.find(".500,13.00,4.10,0.00,0.00,,,0\n"), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
}

TEST(PlotFeed, SamplesEveryDecodedStatusFrameAndRestoresTheDispatcher) {
  FrameBuilder ids(3);
  Consoles consoles;
  FrameReceiver rx;
  FrameDispatcher dispatcher(ids, consoles);
  dispatcher.attach(rx);
  StatusSnapshot live;
  int decoded = 0;
  dispatcher.handlers().decodeEvent = [](const FrameView&) { return EventDecodeResult{}; };
  dispatcher.handlers().decodeStatus = [&](const FrameView&) { live.speed = static_cast<uint8_t>(++decoded * 10); };
  PlotSeries series([] { return int64_t{0}; });
  ids.BuildStatusPoll("", 0);
  {
    PlotFeed feed(dispatcher, live, series);
    for (int i = 0; i < 3; ++i) rx.feed(test::unitFrame('S', ' ', ids.StatusPollId(), test::Bytes(84, 1)));
    // A stale frame is not decoded and gives no sample.
    rx.feed(test::unitFrame('S', ' ', static_cast<uint16_t>(ids.StatusPollId() + 1), test::Bytes(84, 1)));
  }
  EXPECT_EQ(decoded, 3);
  ASSERT_EQ(series.samples().size(), 3u);
  EXPECT_DOUBLE_EQ(series.samples()[2].value(PlotChannel::Speed), 30);  // sampled after decoding
  rx.feed(test::unitFrame('S', ' ', ids.StatusPollId(), test::Bytes(84, 1)));
  EXPECT_EQ(decoded, 4);
  EXPECT_EQ(series.samples().size(), 3u);  // the feed is gone, decoding goes on
}

}  // namespace
}  // namespace vistrel
