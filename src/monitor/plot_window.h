// The live plots window ("Wykresy"): the last minutes of the supply voltage, backup battery,
// AIN1/AIN2, the two RS-485 probe levels and the speed, drawn with Qt Charts from the samples the
// core collects from decoded status frames. "Pauza" freezes the drawing (samples keep coming),
// "Eksport CSV..." writes the samples to a file. The window only draws; the samples are the core's.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "common/board.h"
#include "session/plot_series.h"

class QChart;
class QLineSeries;
class QValueAxis;
class QTimer;

namespace vistrel {

class BoardBinder;
class MessageSink;

class PlotWindow : public QWidget {
  Q_OBJECT

 public:
  PlotWindow(PlotSeries& series, MessageSink* messages, QWidget* parent = nullptr);
  ~PlotWindow() override;

  Board& board() { return board_; }
  // Redraws from the samples unless paused (the 1 s timer calls it; tests may call it).
  void refresh();
  // Points drawn in a channel's line now (tests).
  int pointsShown(PlotChannel channel) const;
  // Writes the CSV; a failure is reported through the message sink.
  bool exportCsv(const std::string& path);
  // Asks for the CSV file name (a file dialog; tests replace it).
  std::function<std::string()> chooseCsvFile;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* chart(const char* name, const char* title, std::initializer_list<PlotChannel> channels);

  PlotSeries& series_;
  MessageSink* messages_;
  Board board_;
  BoardBinder* binder_ = nullptr;
  std::array<QLineSeries*, kPlotChannels> lines_{};
  std::array<QValueAxis*, 3> xAxes_{};
  std::array<QValueAxis*, 3> yAxes_{};
  int charts_ = 0;
  QTimer* timer_ = nullptr;
  uint64_t drawn_ = ~uint64_t{0};
};

}  // namespace vistrel
