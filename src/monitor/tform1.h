// TForm1, the main window: the identity bar, the detailed view's panels, the two consoles, the
// simple view with its event list, the link bar and the bottom line. It lays out widgets named
// after the product's controls, binds them to the session's boards and turns keys and clicks into
// session calls; every rule about what the controls show lives in the session.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <string>

#include "session/monitor_session.h"

class QTimer;
class QPushButton;

namespace vistrel {

class BoardBinder;
class ConsoleArea;
class ConsoleMemo;
class EventListModel;
class EventListView;
class FormBuilder;
class PictureBox;
class TCoNowegoForm;
class TForm4;
class TForm5;
class TForm3;
class TRaportForm;
class TUstawieniaForm;

struct TForm1Options {
  std::string settingsPath;  // the INI file; the user's default when empty
  std::string portOverride;  // port box text given on the command line (wins over the settings)
  bool startTimer = true;    // drive the 200 ms refresh from a timer (tests tick by hand)
};

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  TForm1(MonitorSession& session, TForm1Options options, QWidget* parent = nullptr);
  ~TForm1() override;

  MonitorSession& session() { return session_; }
  BoardBinder& mainBinder() { return *mainBinder_; }
  BoardBinder& linkBinder() { return *linkBinder_; }
  // The 200 ms refresh (the timer calls it; tests may call it directly).
  void Timer1Timer();
  // Writes the persisted settings (also done when the window closes).
  void saveSettings();

  // Window requests of the hotkeys and buttons; the windows that other parts of the program build
  // hook in here (unset: nothing opens).
  std::function<void()> openReport;
  std::function<void()> openCalibration;
  std::function<void()> openConfiguration;
  // The secondary windows. Each is created on its first opening (or here, for tests that drive
  // it) and kept until the end; their boards belong to the session and live from the start, so
  // a window created late shows what the decoders have written meanwhile.
  TForm5* counterForm();
  TForm4* wiringForm();
  TCoNowegoForm* aboutForm();
  TForm3* calibrationWindow();
  TUstawieniaForm* configurationWindow();
  TRaportForm* reportWindow();
  // The consoles with their tool bar (search, time stamps, raw bytes, saving).
  ConsoleArea* consoleArea() const { return consoleArea_; }

  static constexpr int kInitialWidth = 1200;
  static constexpr int kInitialHeight = 735;
  static constexpr int kMinimumHeight = 550;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QWidget* buildIdentityBar(FormBuilder& b);
  QWidget* buildDetailedView(FormBuilder& b);
  QWidget* buildColumnA(FormBuilder& b);
  QWidget* buildColumnB(FormBuilder& b);
  QWidget* buildColumnC(FormBuilder& b);
  QWidget* buildColumnD(FormBuilder& b);
  QWidget* buildConsoles();
  QWidget* buildSimpleView(FormBuilder& b);
  QWidget* buildSimpleRight(FormBuilder& b);
  QWidget* buildLinkBar(FormBuilder& b);
  QWidget* buildBottomLine(FormBuilder& b);
  // The window's signal wiring, one group of controls at a time.
  void connectActions();
  void connectLinkBar();
  void connectWindowsAndViews();
  void connectUnitCommands();
  void connectServiceControls();
  void connectAnalogInputs();
  void connectDriverKeyCopy();
  void connectUnitPicture();
  void connectConsoles();
  // Connects a click of the named control (button, framed label, check box or picture) to `action`.
  void onClick(const char* name, const std::function<void()>& action);
  // The counter dialog, the about and wiring windows, and the clicks that open them or the web.
  void connectDialogs();
  void liftServiceLabel();
  void request(WindowRequest request);
  void restoreGeometry(const MainSettings& settings);
  void updateViews();
  void showPicture();
  void chooseDirectory();
  // The configuration protocol's answer tick: runs whether or not its window exists (a report
  // reads the configuration without opening it).
  void configTick();

  template <class W = QWidget>
  W* find(const char* name) const {
    return findChild<W*>(QString::fromLatin1(name));
  }

  MonitorSession& session_;
  TForm1Options options_;
  std::string settingsPath_;
  BoardBinder* mainBinder_ = nullptr;
  BoardBinder* linkBinder_ = nullptr;
  QTimer* timer_ = nullptr;
  QTimer* configTimer_ = nullptr;
  QWidget* detailedArea_ = nullptr;
  QWidget* simpleArea_ = nullptr;
  ConsoleArea* consoleArea_ = nullptr;
  ConsoleMemo* memo1_ = nullptr;
  ConsoleMemo* memo2_ = nullptr;
  EventListModel* eventModel_ = nullptr;
  EventListView* eventsView_ = nullptr;
  PictureBox* image1_ = nullptr;
  TForm5* form5_ = nullptr;
  TForm4* form4_ = nullptr;
  TCoNowegoForm* aboutForm_ = nullptr;
  bool serviceLabelLifted_ = false;
  TForm3* calibrationWindow_ = nullptr;
  TUstawieniaForm* configWindow_ = nullptr;
  TRaportForm* reportWindow_ = nullptr;
  int shownPicture_ = -1;
  bool settingsSaved_ = false;
  bool settingsFailureShown_ = false;
};

}  // namespace vistrel
