// The console area of the main window: the system and text consoles side by side, the raw-bytes
// console (shown by the "Hex" toggle) and the tool bar above them: search with next/previous
// (Ctrl+F, Enter/F3, Shift+Enter/Shift+F3), time stamps on the console lines (off by default,
// never in the log files), "Zapisz konsole..." and "Wykresy..." (the live plots window). A console the user has
// scrolled back stays where it is while new lines arrive; scrolled to the end it follows them.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTimer;

namespace vistrel {

class BoardBinder;
class ConsoleMemo;
class ConsoleModel;
class ConsoleStamps;
class IgnoredFrameNotes;
class MonitorSession;
class PlotFeed;
class PlotSeries;
class PlotWindow;
class RawBytesConsole;

class ConsoleArea : public QWidget {
  Q_OBJECT

 public:
  ConsoleArea(MonitorSession& session, BoardBinder& binder, QWidget* parent = nullptr);
  ~ConsoleArea() override;

  ConsoleMemo* systemMemo() const { return memos_[0]; }
  ConsoleMemo* textMemo() const { return memos_[1]; }
  ConsoleMemo* rawMemo() const { return memos_[2]; }
  QPushButton* plotsButton() const { return plotsButton_; }
  // The samples of the live plots, collected from the start; the window, once opened.
  PlotSeries& plotSeries() { return *plotSeries_; }
  PlotWindow* plotWindow() const { return plotWindow_; }
  void showPlots();
  // Builds the plots window (loading its module) without showing it; null with `error` set when
  // the module cannot be loaded. showPlots() uses it on the first opening.
  PlotWindow* createPlots(std::string& error);

  // Finds the search text in the console searched last (the one with the focus, the system
  // console at first), wrapping round at its end. False when the text is not in it.
  bool searchNext();
  bool searchPrevious();
  // Shows the lines still waiting for the next refresh at once.
  void flushPending();
  // Writes both consoles to base.SystLog.log and base.TextLog.log; a failure is reported.
  bool saveConsoles(const std::string& base);
  // Asks for the base name of "Zapisz konsole..." (a file dialog; tests replace it).
  std::function<std::string(const std::string& suggested)> chooseSaveBase;
  // Ask for the capture file of "Nagrywaj..." and of "Odtwórz zapis..." (file dialogs; tests
  // replace them). An empty answer means the user cancelled.
  std::function<std::string(const std::string& suggested)> chooseRecordFile;
  std::function<std::string(const std::string& directory)> chooseReplayFile;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct View;
  void attach(int index, ConsoleModel& model, ConsoleStamps* stamps);
  void render(int index);
  void appendShown(int index, const QStringList& lines);
  void releaseHiddenLayouts(int index);
  bool search(bool backward);
  void setStamps(bool on);
  void setRawBytes(bool on);
  void saveClicked();
  void recordClicked();
  void replayClicked();
  void showCaptureError(const std::string& text);

  MonitorSession& session_;
  BoardBinder& binder_;
  ConsoleMemo* memos_[3] = {};
  std::unique_ptr<View> views_[3];
  std::unique_ptr<RawBytesConsole> raw_;
  ConsoleStamps* stamps_[2] = {};
  IgnoredFrameNotes* notes_ = nullptr;
  std::unique_ptr<PlotSeries> plotSeries_;
  std::unique_ptr<PlotFeed> plotFeed_;
  PlotWindow* plotWindow_ = nullptr;
  bool rawFontSet_ = false;
  QLineEdit* searchEdit_ = nullptr;
  QCheckBox* stampsBox_ = nullptr;
  QPushButton* rawButton_ = nullptr;
  QPushButton* plotsButton_ = nullptr;
  QTimer* refresh_ = nullptr;
  int searched_ = 0;
  bool stampsOn_ = false;
};

}  // namespace vistrel
