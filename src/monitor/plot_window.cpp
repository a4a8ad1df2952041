/*
 * A top-level window of three charts (voltages, probes, speed) drawing the core's PlotSeries, with
 * pause, export and clear buttons and a sample count. All of these are named after controls of a
 * board bound through BoardBinder. A one-second timer runs only while the window is shown and
 * calls refresh. Refresh drops expired samples and updates the count; unless paused, it rebuilds
 * every line from the samples, with x in seconds before now, and fits each chart's y range. Lines
 * are indexed by channel and axes by chart in build order, so refresh's channel-to-chart mapping
 * relies on the order of the chart() calls in the constructor. The extern "C" function at the end
 * is the module's factory.
 */
#include "monitor/plot_window.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <fstream>

#include "common/messages.h"
#include "monitor/board_binder.h"
#include "session/plot_controls.h"

namespace vistrel {
namespace {

namespace pc = plot_controls;

constexpr int kRefreshMs = 1000;
constexpr char kExportFailedCaption[] = "BLAD";
// Line colours per channel, in channel order.
const QColor kColours[kPlotChannels] = {QColor(200, 0, 0),   QColor(0, 0, 200),   QColor(0, 140, 0),
                                        QColor(200, 120, 0), QColor(120, 0, 160), QColor(0, 150, 150),
                                        QColor(60, 60, 60)};

QString qs(const char* s) { return QString::fromUtf8(s); }

}  // namespace

PlotWindow::PlotWindow(PlotSeries& series, MessageSink* messages, QWidget* parent)
    : QWidget(parent, Qt::Window), series_(series), messages_(messages), board_(plotCatalogue()) {
  setObjectName(qs(pc::kWindow));
  resize(720, 640);
  binder_ = new BoardBinder(board_, this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(2);
  v->addWidget(chart(pc::kVoltageChart, "Napięcia",
                     {PlotChannel::Supply, PlotChannel::Battery, PlotChannel::Ain1, PlotChannel::Ain2}),
               2);
  v->addWidget(chart(pc::kProbeChart, "Sondy RS-485", {PlotChannel::Probe1, PlotChannel::Probe2}), 1);
  v->addWidget(chart(pc::kSpeedChart, "Prędkość", {PlotChannel::Speed}), 1);

  auto* bar = new QHBoxLayout;
  auto* pause = new QPushButton(this);
  pause->setObjectName(qs(pc::kPauseButton));
  pause->setCheckable(true);
  auto* exportButton = new QPushButton(this);
  exportButton->setObjectName(qs(pc::kExportButton));
  auto* clear = new QPushButton(this);
  clear->setObjectName(qs(pc::kClearButton));
  auto* count = new QLabel(this);
  count->setObjectName(qs(pc::kSampleCount));
  bar->addWidget(pause);
  bar->addWidget(exportButton);
  bar->addWidget(clear);
  bar->addStretch(1);
  bar->addWidget(count);
  v->addLayout(bar);
  // The window and the bar's controls are bound here; each chart view is bound inside chart().
  for (QWidget* w : std::initializer_list<QWidget*>{this, pause, exportButton, clear, count}) binder_->bind(w);

  connect(pause, &QPushButton::toggled, this, [this](bool paused) {
    if (!paused) refresh();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    series_.clear();
    // Resets to the same all-ones mark the constructor uses, so the next refresh treats the lines
    // as not yet drawn.
    drawn_ = ~uint64_t{0};
    // The pause state is read from the board, the same place refresh reads it.
    const bool paused = board_.get(board_.handle(pc::kPauseButton)).checked;
    if (!paused) refresh();
  });
  connect(exportButton, &QPushButton::clicked, this, [this] {
    std::string path;
    // A chooser set by tests replaces the dialog; an empty path (e.g. a cancelled dialog) writes
    // nothing.
    if (chooseCsvFile) {
      path = chooseCsvFile();
    } else {
      path = QFileDialog::getSaveFileName(this, qs("Eksport CSV"), QString(), qs("CSV (*.csv)")).toStdString();
    }
    if (!path.empty()) exportCsv(path);
  });

  timer_ = new QTimer(this);
  timer_->setInterval(kRefreshMs);
  connect(timer_, &QTimer::timeout, this, &PlotWindow::refresh);
}

// The charts are drawn only while the window is shown: a closed (hidden) window keeps neither the
// timer nor the redrawing going, and draws everything collected meanwhile when shown again.
void PlotWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!timer_) return;  // the binder applies the board while the window is being built
  refresh();
  timer_->start();
}

void PlotWindow::hideEvent(QHideEvent* event) {
  if (timer_) timer_->stop();
  QWidget::hideEvent(event);
}

PlotWindow::~PlotWindow() = default;

QWidget* PlotWindow::chart(const char* name, const char* title, std::initializer_list<PlotChannel> channels) {
  auto* chart = new QChart;
  chart->setTitle(qs(title));
  chart->legend()->setAlignment(Qt::AlignRight);
  chart->setMargins(QMargins(2, 2, 2, 2));
  auto* x = new QValueAxis;
  // x spans the series' time window in seconds, ending at now; e.g. a 300000 ms span gives
  // -300..0.
  x->setRange(-static_cast<double>(series_.spanMs()) / 1000.0, 0);
  x->setLabelFormat(QStringLiteral("%.0f s"));
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (PlotChannel c : channels) {
    auto* line = new QLineSeries;
    line->setName(qs(plotChannelInfo(c).caption));
    line->setColor(kColours[static_cast<size_t>(c)]);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    // Lines are stored by channel index; a channel placed in no chart keeps a null entry, which
    // refresh and pointsShown skip.
    lines_[static_cast<size_t>(c)] = line;
  }
  // Axes fill slots 0..2 in call order; refresh assumes voltages, probes and speed in that order.
  xAxes_[static_cast<size_t>(charts_)] = x;
  yAxes_[static_cast<size_t>(charts_)] = y;
  ++charts_;
  auto* view = new QChartView(chart, this);
  view->setObjectName(qs(name));
  view->setRenderHint(QPainter::Antialiasing);
  binder_->bind(view);
  return view;
}

void PlotWindow::refresh() {
  const int64_t now = series_.now();
  // Expiry and the count update run even while paused, so the count follows the live samples.
  series_.expire(now);
  board_.setText(board_.handle(pc::kSampleCount), "Próbek: " + std::to_string(series_.samples().size()));
  if (board_.get(board_.handle(pc::kPauseButton)).checked) return;
  // When the generation is the one last drawn and no samples remain, there is nothing new to draw,
  // so the redraw is skipped.
  if (drawn_ == series_.generation() && series_.samples().empty()) return;
  drawn_ = series_.generation();
  // x: seconds before now; a missing value (no probe) breaks nothing, it is left out.
  std::array<QList<QPointF>, kPlotChannels> points;
  // Ranges start at 0..1 and only widen, so every chart includes 0, and an empty or flat chart
  // still spans one unit.
  std::array<double, 3> low{0, 0, 0};
  std::array<double, 3> high{1, 1, 1};
  // Channel indices 0-3 go to chart 0, 4-5 to chart 1 and the rest to chart 2, matching the
  // constructor's chart order.
  const auto chartOf = [](size_t channel) { return channel <= 3 ? 0 : channel <= 5 ? 1 : 2; };
  for (const PlotSample& s : series_.samples()) {
    // E.g. a sample taken 2500 ms before now gets x = -2.5.
    const double x = static_cast<double>(s.msSinceEpoch - now) / 1000.0;
    for (size_t i = 0; i < kPlotChannels; ++i) {
      const double y = s.value(static_cast<PlotChannel>(i));
      if (std::isnan(y)) continue;
      points[i].append(QPointF(x, y));
      const size_t c = static_cast<size_t>(chartOf(i));
      low[c] = std::min(low[c], y);
      high[c] = std::max(high[c], y);
    }
  }
  for (size_t i = 0; i < kPlotChannels; ++i)
    if (lines_[i]) lines_[i]->replace(points[i]);
  for (size_t c = 0; c < 3; ++c) {
    // Only the top gets 5% headroom: low 0 and high 12 give a range of 0..12.6.
    const double margin = (high[c] - low[c]) * 0.05;
    yAxes_[c]->setRange(low[c], high[c] + margin);
  }
}

int PlotWindow::pointsShown(PlotChannel channel) const {
  const QLineSeries* line = lines_[static_cast<size_t>(channel)];
  // A channel without a line reports 0 points.
  return line ? static_cast<int>(line->count()) : 0;
}

bool PlotWindow::exportCsv(const std::string& path) {
  // Binary and truncating, so the CSV text is written byte for byte over any earlier content.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << series_.csv();
  // Success needs the stream to stay good through both the write and the flush; otherwise an error
  // box is shown when a sink exists.
  if (out && out.flush()) return true;
  if (messages_) {
    MessageRequest request;
    request.text = "Nie można zapisać pliku " + path;
    request.caption = kExportFailedCaption;
    request.icon = MessageIcon::Error;
    messages_->show(request);
  }
  return false;
}

}  // namespace vistrel

// The module's entry point (monitor/plot_module.h): the program finds it by name once the module
// is loaded.
extern "C" Q_DECL_EXPORT QWidget* vistrel_create_plot_window(vistrel::PlotSeries* series,
                                                             vistrel::MessageSink* messages, QWidget* parent) {
  // The window keeps a reference to *series, so the series must outlive it; Qt's parent owns the
  // window when a parent is given.
  return new vistrel::PlotWindow(*series, messages, parent);
}
