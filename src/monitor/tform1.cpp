#include "monitor/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include "calibration/ui/tform3.h"
#include "config/config_settings.h"
#include "config/ui/tustawieniaform.h"
#include "link/link_board.h"
#include "monitor/board_binder.h"
#include "monitor/event_list_view.h"
#include "monitor/form_builder.h"
#include "report/ui/traport_form.h"
#include "session/main_controls.h"
#include "widgets/clip_area.h"
#include "widgets/console_memo.h"
#include "widgets/drop_down_combo.h"
#include "widgets/framed_label.h"
#include "widgets/picture_box.h"

// The pictures live in this library: their registration must be pulled in explicitly.
static void initMonitorResources() { Q_INIT_RESOURCE(monitor); }

namespace vistrel {
namespace {

// Longest wait before board changes are shown.
constexpr int kBoardRefreshMs = 100;
// How long a hint stays up.
constexpr int kHintShowMs = 10000;
// The unit pictures of the simple view and the manual its double click opens.
constexpr const char* kUnitPictures[2] = {":/monitor/unit_front.png", ":/monitor/unit_back.png"};
constexpr char kManual[] = "RE-600.pdf";

}  // namespace

TForm1::TForm1(MonitorSession& session, TForm1Options options, QWidget* parent)
    : QMainWindow(parent), session_(session), options_(std::move(options)) {
  initMonitorResources();
  setObjectName(main_controls::kWindow);
  settingsPath_ = options_.settingsPath.empty() ? defaultSettingsPath() : options_.settingsPath;
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  // The persisted settings, the command line's port, then the session's start-up.
  const MainSettings settings = readMainSettings(settingsPath_);
  session_.applySettings(settings);
  if (!options_.portOverride.empty()) {
    Board& link = session_.linkBoard();
    link.setText(link.handle(link_controls::kPortBox), options_.portOverride);
  }
  session_.start();

  mainBinder_ = new BoardBinder(session_.mainBoard(), this);
  linkBinder_ = new BoardBinder(session_.linkBoard(), this);
  mainBinder_->setMinimumFlushInterval(kBoardRefreshMs);
  linkBinder_->setMinimumFlushInterval(kBoardRefreshMs);
  FormBuilder b(*mainBinder_, *linkBinder_);

  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  v->addWidget(new ClipArea(buildIdentityBar(b), Qt::Horizontal, central));
  auto* views = new QWidget;
  auto* viewsLayout = new QVBoxLayout(views);
  viewsLayout->setContentsMargins(0, 0, 0, 0);
  detailedArea_ = buildDetailedView(b);
  simpleArea_ = buildSimpleView(b);
  viewsLayout->addWidget(detailedArea_);
  viewsLayout->addWidget(simpleArea_);
  v->addWidget(new ClipArea(views, Qt::Horizontal | Qt::Vertical, central), 1);
  v->addWidget(new ClipArea(buildLinkBar(b), Qt::Horizontal, central));
  v->addWidget(new ClipArea(buildBottomLine(b), Qt::Horizontal, central));
  setCentralWidget(central);
  mainBinder_->bind(this);

  eventModel_ = new EventListModel(session_.events(), this);
  eventsView_->setEventModel(eventModel_);

  connectActions();
  connectDialogs();
  find<QWidget>(main_controls::kSimplePanel)->installEventFilter(this);
  updateViews();

  resize(kInitialWidth, kInitialHeight);
  setMinimumHeight(kMinimumHeight);
  restoreGeometry(settings);

  timer_ = new QTimer(this);
  timer_->setInterval(MonitorSession::kTickIntervalMs);
  connect(timer_, &QTimer::timeout, this, &TForm1::Timer1Timer);
  if (options_.startTimer) timer_->start();
  configTimer_ = new QTimer(this);
  configTimer_->setInterval(TUstawieniaForm::kTimerIntervalMs);
  connect(configTimer_, &QTimer::timeout, this, &TForm1::configTick);
  // The answer tick runs while the configuration window is shown or an answer is awaited, so an
  // idle program does not wake up ten times a second for it.
  if (options_.startTimer)
    session_.config().protocol().exchangeStarted = [this] {
      if (!configTimer_->isActive()) configTimer_->start();
    };
  // The secondary windows are built on their first opening: the start-up shows the main window
  // sooner and keeps the widgets of windows a session may never open out of memory.
  openCalibration = [this] { calibrationWindow()->showWindow(); };
  openReport = [this] {
    reportWindow();
    session_.report().BitBtn1Click();
  };
  // The configuration window's control values are kept in the settings file; they live on its
  // board, so they are restored now even though the window is built later.
  applyConfigSettings(readConfigSettings(settingsPath_), session_.config().board());
  openConfiguration = [this] {
    configurationWindow()->showWindow();
    if (options_.startTimer && !configTimer_->isActive()) configTimer_->start();
  };
  qApp->installEventFilter(this);
  // The vehicle database is read once the window is on screen (its failure message needs it).
  if (!session_.vehicleDatabaseRead()) QTimer::singleShot(0, this, [this] { session_.loadVehicleDatabase(); });
}

TForm1::~TForm1() { qApp->removeEventFilter(this); }

void TForm1::restoreGeometry(const MainSettings& settings) {
  if (!settings.geometry) return;
  // The settings file comes from outside: the geometry is made to fit the screen (a size of
  // 99999999 would otherwise ask for a window of the largest size the window system allows).
  ScreenArea area;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    area = {r.x(), r.y(), r.width(), r.height()};
  }
  const WindowGeometry g = fitGeometry(*settings.geometry, area, kNarrowWidth, kMinimumHeight);
  // On a screen lower than the window's minimum height the minimum gives way to the screen.
  if (area.height > 0 && area.height < minimumHeight()) setMinimumHeight(area.height);
  move(g.left, g.top);
  resize(g.width, g.height);
  if (g.state == 2) setWindowState(Qt::WindowMaximized);
}

void TForm1::Timer1Timer() { session_.tick(); }

void TForm1::configTick() {
  ConfigProtocol& protocol = session_.config().protocol();
  if (configWindow_)
    configWindow_->Timer1Timer();
  else
    protocol.ConfigTimerTick();
  // Nothing awaited and no window to refresh: the tick rests until the next exchange or opening.
  if (!protocol.tickNeeded() && !(configWindow_ && configWindow_->isVisible())) configTimer_->stop();
}

TForm3* TForm1::calibrationWindow() {
  // Created once and only hidden when closed, so its table survives.
  if (!calibrationWindow_) calibrationWindow_ = new TForm3(session_.calibration(), options_.startTimer, this);
  return calibrationWindow_;
}

TRaportForm* TForm1::reportWindow() {
  // Created once and reused; the report button and F5 make a report through it.
  if (!reportWindow_) reportWindow_ = new TRaportForm(session_.report().generator(), this);
  return reportWindow_;
}

TUstawieniaForm* TForm1::configurationWindow() {
  // Created once; its control values survive between showings. This window drives its answer
  // tick. Closing it asks the unit for fresh status.
  if (configWindow_) return configWindow_;
  configWindow_ = new TUstawieniaForm(session_.config(), /*startTimer=*/false, this);
  configWindow_->measuredPulseRate = [this] { return session_.decode().snapshot.pulseRate; };
  configWindow_->closed = [this] { session_.link().SendStatusPoll(); };
  configWindow_->identity = [this] { return &session_.link().identity(); };
  return configWindow_;
}

void TForm1::saveSettings() {
  MainSettings s = session_.collectSettings();
  WindowGeometry g;
  const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  g.left = normal.x();
  g.top = normal.y();
  g.width = normal.width();
  g.height = normal.height();
  g.state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  s.geometry = g;
  // Settings that cannot be written (a read-only file or directory) are reported once.
  if (!writeMainSettings(settingsPath_, s) && !settingsFailureShown_) {
    settingsFailureShown_ = true;
    if (MessageSink* messages = session_.messages()) messages->show(settingsNotSavedMessage(settingsPath_));
  }
  writeConfigSettings(settingsPath_, collectConfigSettings(session_.config().board()));
  settingsSaved_ = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
  mainBinder_->flush();
  linkBinder_->flush();
  saveSettings();
  session_.disconnect();
  event->accept();
}

void TForm1::request(WindowRequest request) {
  switch (request) {
    case WindowRequest::Report:
      if (openReport) openReport();
      break;
    case WindowRequest::Calibration:
      if (openCalibration) openCalibration();
      break;
    case WindowRequest::Configuration:
      if (openConfiguration && session_.configurationAvailable()) openConfiguration();
      break;
    case WindowRequest::None: break;
  }
}

void TForm1::updateViews() {
  const bool simple = session_.simpleViewShown();
  // The unit picture is read when the simple view that shows it is first shown.
  if (simple) showPicture();
  detailedArea_->setVisible(!simple);
  simpleArea_->setVisible(simple);
}

void TForm1::showPicture() {
  if (!session_.simpleViewShown()) return;
  const int index = session_.rules().pictureIndex() == 0 ? 0 : 1;
  if (index == shownPicture_) return;
  shownPicture_ = index;
  image1_->setPixmap(QPixmap(QString::fromLatin1(kUnitPictures[index])));
}

void TForm1::chooseDirectory() {
  Board& link = session_.linkBoard();
  const Board::Handle dirH = link.contains(link_controls::kLogDir) ? link.handle(link_controls::kLogDir) : Board::kNone;
  Board& board = dirH != Board::kNone ? link : session_.mainBoard();
  const Board::Handle h = board.handle(link_controls::kLogDir);
  if (!board.get(h).enabled) return;
  const QString chosen = QFileDialog::getExistingDirectory(this, QString::fromUtf8("Katalog logów"),
                                                           QString::fromStdString(board.get(h).text));
  if (!chosen.isEmpty()) board.setText(h, chosen.toStdString());
}

void TForm1::onClick(const char* name, const std::function<void()>& action) {
  if (auto* button = find<QPushButton>(name))
    connect(button, &QPushButton::clicked, this, action);
  else if (auto* label = find<FramedLabel>(name))
    connect(label, &FramedLabel::clicked, this, action);
  else if (auto* box = find<QCheckBox>(name))
    connect(box, &QCheckBox::clicked, this, action);
  else if (auto* picture = find<PictureBox>(name))
    connect(picture, &PictureBox::clicked, this, action);
}

void TForm1::connectActions() {
  connectLinkBar();
  connectWindowsAndViews();
  connectUnitCommands();
  connectServiceControls();
  connectAnalogInputs();
  connectDriverKeyCopy();
  connectUnitPicture();
  connectConsoles();
}

// The link bar and the bottom line.
void TForm1::connectLinkBar() {
  MonitorSession& s = session_;
  onClick(link_controls::kConnectButton, [&s] { s.connectButtonClicked(); });
  connect(find<DropDownComboBox>(link_controls::kPortBox), &DropDownComboBox::aboutToShowPopup, this, [this] {
    session_.refreshPortList();
    linkBinder_->flush();
  });
  onClick(link_controls::kUsbPower, [&s] { s.link().UsbPowerButtonClick(); });
  onClick(main_controls::kReportButton, [this] { request(WindowRequest::Report); });
  onClick(main_controls::kDirectoryButton, [this] { chooseDirectory(); });
  onClick(main_controls::kWidthButton, [this] {
    const int w = session_.widthButtonClicked(width());
    if (isMaximized()) showNormal();
    resize(w, height());
  });
}

// The buttons that open the other windows, and the switch between the detailed and simple views.
void TForm1::connectWindowsAndViews() {
  MonitorSession& s = session_;
  for (const char* name : {main_controls::kCalibrationButton, main_controls::kSimpleCalibrationButton})
    onClick(name, [this] { request(WindowRequest::Calibration); });
  for (const char* name : {main_controls::kConfigurationButton, main_controls::kSimpleConfigurationButton})
    onClick(name, [this] { request(WindowRequest::Configuration); });
  onClick(main_controls::kSimpleViewButton, [&s] { s.showSimpleView(); });
  onClick(main_controls::kDetailedViewButton, [&s] { s.showDetailedView(); });
}

// Commands to the unit and small actions of both views.
void TForm1::connectUnitCommands() {
  MonitorSession& s = session_;
  onClick(main_controls::kLacCidCaption, [this] { session_.lacCidClicked(height(), width()); });
  onClick(main_controls::kOutputCaption, [&s] { s.outClicked(); });
  onClick(main_controls::kSimpleOutput, [&s] { s.simpleOutputClicked(); });
  for (const char* name : {main_controls::kBatteryCutButton, main_controls::kSimpleBatteryCutButton})
    onClick(name, [&s] { s.batteryDisconnectClicked(); });
  for (const char* name : {main_controls::kFirmwareUpdateButton, main_controls::kSimpleFirmwareUpdateButton})
    onClick(name, [&s] { s.firmwareUpdateClicked(); });
  onClick(main_controls::kLogistic1Button, [&s] { s.logisticClicked(1); });
  onClick(main_controls::kLogistic2Button, [&s] { s.logisticClicked(2); });
  onClick(main_controls::kTestEventButton, [&s] { s.testEventClicked(); });
  onClick(main_controls::kTachoState, [&s] { s.tachographTestClicked(); });
  onClick(main_controls::kSimpleTachoState, [&s] { s.tachographTestClicked(); });
  onClick(main_controls::kTachoDataButton, [&s] { s.tachographDataClicked(); });
  onClick(main_controls::kSimpleTachoRegistration, [&s] { s.tachographDataClicked(); });
  connect(find<PictureBox>(main_controls::kTachoPicture), &PictureBox::doubleClicked, this,
          [&s] { s.tachographDataClicked(); });
}

// The service buttons, and Enter in the free command box, which sends it like its button.
void TForm1::connectServiceControls() {
  MonitorSession& s = session_;
  const std::pair<const char*, ServiceButton> service[] = {
      {main_controls::kServiceModemButton, ServiceButton::Modem},
      {main_controls::kServiceGpsButton, ServiceButton::Gps},
      {main_controls::kServiceNoneButton, ServiceButton::None},
      {main_controls::kDbButton, ServiceButton::Db},
      {main_controls::kModemResetButton, ServiceButton::ModemReset},
      {main_controls::kTcpEndButton, ServiceButton::TcpEnd},
      {main_controls::kSleepButton, ServiceButton::Sleep},
      {main_controls::kFreeCommandButton, ServiceButton::FreeCommand},
      {main_controls::kServiceCountersButton, ServiceButton::Counters}};
  for (const auto& entry : service) {
    const ServiceButton button = entry.second;
    onClick(entry.first, [&s, button] { s.serviceButtonClicked(button); });
  }
  if (QLineEdit* debugLine = find<QComboBox>(main_controls::kDebugCommandBox)->lineEdit())
    connect(debugLine, &QLineEdit::returnPressed, this, [&s] { s.serviceButtonClicked(ServiceButton::Db); });
}

// The analog inputs' captions and temperature boxes, in both views.
void TForm1::connectAnalogInputs() {
  MonitorSession& s = session_;
  onClick(main_controls::kAnalog1Caption, [&s] { s.analogCaptionClicked(1); });
  onClick(main_controls::kAnalog2Caption, [&s] { s.analogCaptionClicked(2); });
  onClick(main_controls::kAnalog1AsTemperature, [&s] { s.analogBoxClicked(1); });
  onClick(main_controls::kAnalog2AsTemperature, [&s] { s.analogBoxClicked(2); });
  for (const char* name : {main_controls::kSimpleA1Caption, main_controls::kSimpleA1})
    onClick(name, [&s] { s.simpleAnalogClicked(1); });
  for (const char* name : {main_controls::kSimpleA2Caption, main_controls::kSimpleA2})
    onClick(name, [&s] { s.simpleAnalogClicked(2); });
}

// The driver key text to the clipboard.
void TForm1::connectDriverKeyCopy() {
  auto copyText = [this](const char* name) {
    const Board& board = session_.mainBoard();
    QGuiApplication::clipboard()->setText(QString::fromStdString(board.get(board.find(name)).text));
  };
  connect(find<FramedLabel>(main_controls::kDriverKey), &FramedLabel::doubleClicked, this,
          [copyText] { copyText(main_controls::kDriverKey); });
  onClick(main_controls::kSimpleIButton, [copyText] { copyText(main_controls::kSimpleIButton); });
}

// The unit picture: the other picture on a click, the manual on a double click. A click waits
// for the double-click interval, so a double click opens the manual without flipping the
// picture first (its second release is no click either).
void TForm1::connectUnitPicture() {
  auto* pictureClick = new QTimer(this);
  pictureClick->setObjectName(QStringLiteral("PictureClickTimer"));
  pictureClick->setSingleShot(true);
  connect(pictureClick, &QTimer::timeout, this, [this] {
    session_.pictureClicked();
    showPicture();
  });
  auto* inDoubleClick = new bool(false);
  connect(pictureClick, &QObject::destroyed, [inDoubleClick] { delete inDoubleClick; });
  connect(image1_, &PictureBox::clicked, this, [pictureClick, inDoubleClick] {
    if (*inDoubleClick) {
      *inDoubleClick = false;
      return;
    }
    pictureClick->start(QApplication::doubleClickInterval());
  });
  connect(image1_, &PictureBox::doubleClicked, this, [pictureClick, inDoubleClick] {
    pictureClick->stop();
    *inDoubleClick = true;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromLatin1(kManual))));
  });
}

// Consoles and lists cleared by a double click.
void TForm1::connectConsoles() {
  MonitorSession& s = session_;
  connect(memo1_, &ConsoleMemo::doubleClicked, this, [&s] { s.systemConsole().clear(); });
  connect(memo2_, &ConsoleMemo::doubleClicked, this, [&s] { s.textConsole().clear(); });
  connect(eventsView_, &EventListView::doubleClicked, this, [&s] { s.eventListDoubleClicked(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || widget->window() != this) break;
      auto* key = static_cast<QKeyEvent*>(event);
      HotKey hot;
      switch (key->key()) {
        case Qt::Key_F1: hot = HotKey::F1; break;
        case Qt::Key_F5: hot = HotKey::F5; break;
        case Qt::Key_F8: hot = HotKey::F8; break;
        case Qt::Key_F9: hot = HotKey::F9; break;
        default: return QMainWindow::eventFilter(watched, event);
      }
      // The four keys are the window's, whether or not their button is enabled.
      if (event->type() == QEvent::KeyPress) request(session_.hotKey(hot));
      event->accept();
      return true;
    }
    case QEvent::MouseButtonDblClick:
      if (watched == find<QPlainTextEdit>(main_controls::kLogisticMemo)->viewport()) {
        session_.sideMemoDoubleClicked();
        return true;
      }
      break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (watched->objectName() == QLatin1String(main_controls::kSimplePanel)) updateViews();
      break;
    case QEvent::ToolTip: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || widget->window() != this || widget->toolTip().isEmpty()) break;
      auto* help = static_cast<QHelpEvent*>(event);
      QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, kHintShowMs);
      return true;
    }
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
  session_.backgroundDoubleClicked();
  QMainWindow::mouseDoubleClickEvent(event);
}

}  // namespace vistrel
