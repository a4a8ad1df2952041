// The calibration window without its widgets: the live readings of the four sources with their
// stability colours, the measurement table, recording and deleting steps, the chart, the caption
// with the unit's serial number, the calibration file and log, the autosave and the CSV export.
// The session owns one for the program run; the decoders hand it the readings of every status
// frame while the window is shown (it is their CalibrationReadingsSink); the window (TForm3) binds its widgets to
// board() and forwards clicks, keys and its 50 ms timer here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_files.h"
#include "calibration/calibration_table.h"
#include "calibration/chart_model.h"
#include "common/board.h"
#include "common/clock.h"
#include "common/messages.h"
#include "decode/decode_context.h"

namespace vistrel {

struct CalibrationDeps {
  const Clock* clock = nullptr;             // the system clock when null
  MessageSink* messages = nullptr;          // questions answered with their default when null
  std::function<std::string()> workDir;     // the working directory (WorkDir); "" when unset
  std::function<std::string()> unitSerial;  // serial number of the unit identified on the link now
  std::function<void()> beep;               // the system sound after recording and deleting
};

// The keys the window hands over before its controls see them.
enum class CalibrationKey { F1, F2, F5, F10 };

class CalibrationCore final : public CalibrationReadingsSink {
 public:
  explicit CalibrationCore(CalibrationDeps deps = {});
  CalibrationCore(const CalibrationCore&) = delete;
  CalibrationCore& operator=(const CalibrationCore&) = delete;

  Board& board() { return board_; }
  const std::vector<CalibrationRow>& rows() const { return rows_; }
  const ChartModel& chart() const { return chart_; }
  const ChartLayout& chartLayout() const { return layout_; }
  // The window's copy of the identification line (UTF-8) and its serial number.
  const std::string& identity() const { return identity_; }
  const std::string& serial() const { return serial_; }

  // --- Showing: readings are forwarded only while the window is shown.
  bool shown() const override { return shown_; }
  // The window appeared: the source-change action runs (and writes its log line); a table left
  // by a crash or an earlier run for the same unit is offered back.
  void FormShow();
  void FormHide() { shown_ = false; }

  // --- Inputs.
  // The readings of one status frame.
  void UpdateReadings(const CalibrationReadings& readings) override;
  // The link supervision found no answer from the unit: the "Pomiar" lamp turns red.
  void LinkNotAlive();
  // The 50 ms timer (runs while hidden too): flashes end, stability counters grow, the lamp fades.
  void Timer1Timer();
  static constexpr int kTimerIntervalMs = 50;

  // --- Actions.
  void Button2Click();      // "Dodaj pomiar (F5)": record a measurement
  void Button5Click();      // "Pusty bak (F1)": record the empty tank
  void Button6Click();      // "dolej>> (F2)": add the top-up step to the fuel field
  void Button1Click();      // "< Usun  ostatni" (also a click on the RS485(2) reading)
  void Button3Click();      // "Czysc wszystko"
  void Button4Click();      // "--- Generuj raport (F10) ---": SaveCalibrationFile
  void RadioGroup1Click();  // a source box was clicked
  void RemarksDoubleClicked();
  // F1, F2 and F10 act only while their button is enabled, F5 always. All four are consumed.
  void FormKeyDown(CalibrationKey key);

  // --- Files.
  // Writes the calibration file when a unit is known and the table has two rows or more; true
  // when a file was written. A file that cannot be written is reported.
  bool SaveCalibrationFile();
  // Appends one line to the unit's calibration log; false when it could not be written.
  bool WriteCalibrationLog(std::string_view message);
  // "Eksport CSV...": the name proposed for the export (in the unit's directory, created when
  // missing) and the export itself, reported in a message box.
  std::string proposedCsvPath();
  bool ExportCsv(const std::string& path);
  // The unit's directory for the calibration log and file (the serial of the unit on the link).
  std::string unitDir() const;
  // Where this window's table is kept between changes (its own serial number); empty while no
  // serial number is known.
  std::string autosaveFile() const;

  // Field values as the window shows them.
  int fuel() const;
  void setFuel(int litres);
  int topUp() const;
  bool selected(Source source) const;

 private:
  struct SourceState {
    Board::Handle box, caption, reading;
    uint16_t raw = 0;          // remembered for the row being recorded (0 when not shown)
    uint16_t previous = 0;     // the previous frame's value, for the stability test
    uint32_t stableTicks = 0;  // timer ticks since the reading last moved by 0.5 % or more
  };

  bool anySelected() const;
  std::string readingSuffix() const;
  CalibrationRow currentRow(int fuel) const;
  void appendRow(CalibrationRow row);
  void tableChanged();
  void redrawChart();
  void flashWindow();
  MessageAnswer ask(const MessageRequest& request);
  void tell(std::string text, std::string caption, MessageIcon icon);
  void beep();
  // Autosave after a change of the table or the selection; the file goes once the table is empty.
  void autosave();
  void offerRestore();
  void restore(const CalibrationAutosave& state);
  std::string remarks() const;

  CalibrationDeps deps_;
  const Clock* clock_;
  Board board_;
  SourceState sources_[kSourceCount];
  Board::Handle window_, panel_, supply_, lamp_, table_, fuel_, topUp_, record_, emptyTank_, topUpButton_, save_,
      remarks_, total_, chartH_, chartTop_, chartRight_, statusBar_;
  std::vector<CalibrationRow> rows_;
  ChartModel chart_;
  ChartLayout layout_;
  std::string identity_;
  std::string serial_;
  bool shown_ = false;
  bool readingsSeen_ = false;
  int panelFlash_ = 0;
  int windowFlash_ = 0;
  int lampHold_ = 0;
  std::string savedAs_;          // the calibration file the present table was saved to
  bool restorePending_ = false;  // a restore offer waits for the next timer tick
  std::vector<std::string> offeredSerials_;
};

// The texts the window writes and shows.
inline constexpr char kCalibrationCaption[] = "Tablica kalibracji";
inline constexpr char kCalibrationCaptionSerial[] = "Tablica kalibracji nadajnika S/N= ";

}  // namespace vistrel
