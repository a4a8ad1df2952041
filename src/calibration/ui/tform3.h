// TForm3, the calibration window ("Tablica kalibracji"): non-modal, created once at start and only
// hidden when closed, so its table survives. Its widgets are named after the calibration
// catalogue and bound to the core's board; clicks, the F-keys and the 50 ms timer go to the core.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;
class QTimer;

namespace vistrel {

class BoardBinder;
class CalibrationCore;
class TMyPerformanceGraph;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  // `startTimer` false: tests call Timer1Timer themselves.
  TForm3(CalibrationCore& core, bool startTimer, QWidget* parent = nullptr);
  ~TForm3() override;

  CalibrationCore& core() { return core_; }
  BoardBinder& binder() { return *binder_; }
  // Shows the window (or brings it to the front when it is shown already).
  void showWindow();
  // The 50 ms timer: the core's tick, then the table, chart and colours follow the board.
  void Timer1Timer();
  // Brings the table view, the chart and the window colour in step with the core now.
  void refresh();

  static constexpr int kInitialWidth = 760;
  static constexpr int kInitialHeight = 640;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* buildSources();
  QWidget* buildTable();
  QWidget* buildChart();
  QWidget* buildBottom();
  void connectActions();
  void exportCsv();
  // Runs a core action and shows its outcome at once.
  template <class F>
  void act(F action) {
    action();
    refresh();
  }

  CalibrationCore& core_;
  BoardBinder* binder_ = nullptr;
  QTimer* timer_ = nullptr;
  QTableWidget* table_ = nullptr;
  TMyPerformanceGraph* graph_ = nullptr;
  std::string shownHeaders_;
  std::vector<std::string> shownRows_;
};

}  // namespace vistrel
