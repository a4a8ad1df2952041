/*
 * Builds the console area's tool bar and three console memos, binds the tool bar widgets to the
 * board through the binder, and wires each console model to its memo through a View record. New
 * model lines are turned into strings at once and kept in the View's pending list. A single-shot
 * timer, started by the first such line, shows them all at most 250 ms later; search and the
 * stamps toggle flush them first. Record, replay and save ask a replaceable chooser (or a file
 * dialog) for a path in the link board's log directory, call the session, then flush the binder so
 * the buttons show the new board state at once. The destructor clears the link hooks this area
 * set, because the link outlives it.
 */
#include "monitor/console_area.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "common/messages.h"
#include "link/link_board.h"
#include "monitor/board_binder.h"
#include "monitor/plot_module.h"
#include "monitor/plot_window.h"
#include "session/console_tools.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"
#include "session/plot_series.h"
#include "widgets/console_memo.h"

namespace vistrel {
namespace {

// Longest wait before new console lines are shown.
constexpr int kConsoleRefreshMs = 250;
// Lines above the view that keep their text layouts (scrolling back a little lays nothing out).
constexpr int kLaidOutAboveView = 200;
// The search field's colour when the text is not in the console.
const QColor kNotFound(255, 200, 200);
// The caption of every error box this area shows: failed console saves, capture errors and the
// plots window failing to open.
constexpr char kSaveFailedCaption[] = "BLAD";

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// One shown console: its model, the lines not shown yet and the optional stamps.
struct ConsoleArea::View {
  // Not owned; set once by attach and read by every handler connected there.
  ConsoleModel* model = nullptr;
  // Null for the raw-bytes console, so its lines are never stamped and render() ignores the stamps
  // toggle for it.
  ConsoleStamps* stamps = nullptr;
  // Always the newest lines of the model, already converted with or without stamps as chosen when
  // they arrived; flushPending appends them to the memo.
  QStringList pending;
  // Counted in memo blocks: lowered when the model drops front lines and reset to 0 by render()
  // and by clearing.
  int laidOutFrom = 0;  // lines before this one have given their text layouts back
};

// The widgets are created and named before bind() so the binder finds them by objectName. The
// models are attached after the timer exists, and attach shows their present lines at once.
ConsoleArea::ConsoleArea(MonitorSession& session, BoardBinder& binder, QWidget* parent)
    : QWidget(parent), session_(session), binder_(binder) {
  namespace mc = main_controls;
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);

  // The tool bar.
  auto* bar = new QWidget(this);
  // Each objectName comes from main_controls and is the control name the binder looks up on the
  // board.
  bar->setObjectName(QString::fromLatin1(mc::kConsoleToolsPanel));
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(3);
  searchEdit_ = new QLineEdit(bar);
  searchEdit_->setObjectName(QString::fromLatin1(mc::kConsoleSearchEdit));
  searchEdit_->setClearButtonEnabled(true);
  searchEdit_->setPlaceholderText(QString::fromUtf8("Szukaj (Ctrl+F)"));
  searchEdit_->setMaximumWidth(220);
  auto* previous = new QPushButton(bar);
  previous->setObjectName(QString::fromLatin1(mc::kConsoleSearchPrevious));
  auto* next = new QPushButton(bar);
  next->setObjectName(QString::fromLatin1(mc::kConsoleSearchNext));
  for (QPushButton* b : {previous, next}) b->setMaximumWidth(26);
  stampsBox_ = new QCheckBox(bar);
  stampsBox_->setObjectName(QString::fromLatin1(mc::kConsoleStampsBox));
  rawButton_ = new QPushButton(bar);
  rawButton_->setObjectName(QString::fromLatin1(mc::kRawBytesButton));
  rawButton_->setCheckable(true);
  auto* save = new QPushButton(bar);
  save->setObjectName(QString::fromLatin1(mc::kSaveConsolesButton));
  h->addWidget(searchEdit_);
  h->addWidget(previous);
  h->addWidget(next);
  h->addSpacing(8);
  h->addWidget(stampsBox_);
  h->addWidget(rawButton_);
  h->addStretch(1);
  h->addWidget(save);
  plotsButton_ = new QPushButton(bar);
  plotsButton_->setObjectName(QString::fromLatin1(mc::kPlotsButton));
  h->addWidget(plotsButton_);
  // Recording and replaying captures.
  auto* record = new QPushButton(bar);
  record->setObjectName(QString::fromLatin1(mc::kRecordButton));
  record->setCheckable(true);
  auto* replay = new QPushButton(bar);
  replay->setObjectName(QString::fromLatin1(mc::kReplayButton));
  replay->setCheckable(true);
  auto* speed = new QComboBox(bar);
  speed->setObjectName(QString::fromLatin1(mc::kReplaySpeedBox));
  h->addSpacing(8);
  h->addWidget(record);
  h->addWidget(replay);
  h->addWidget(speed);
  v->addWidget(bar);

  // The consoles.
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setChildrenCollapsible(false);
  // This order fixes memos_[0..2] as system, text and raw bytes; views_, searched_ and every loop
  // over 3 rely on it.
  const char* names[3] = {mc::kSystemConsole, mc::kTextConsole, mc::kRawBytesConsole};
  for (int i = 0; i < 3; ++i) {
    memos_[i] = new ConsoleMemo(split);
    memos_[i]->setObjectName(QString::fromLatin1(names[i]));
    memos_[i]->setMinimumHeight(48);
    // The filter lets eventFilter record which console last had the focus, the one that search()
    // looks in.
    memos_[i]->installEventFilter(this);
    split->setStretchFactor(i, 1);
  }
  memos_[0]->setToolTip(QString::fromUtf8("Konsola systemowa (dwuklik czyści)"));
  memos_[1]->setToolTip(QString::fromUtf8("Konsola tekstowa nadajnika (dwuklik czyści)"));
  memos_[2]->setToolTip(QString::fromUtf8("Surowe bajty odebrane od nadajnika (dwuklik czyści)"));
  v->addWidget(split, 1);

  // Binding applies each control's present board state and writes the user's edits into the board.
  // Because it is done before the connections below, Qt calls the binder's slots first.
  for (QWidget* w : std::initializer_list<QWidget*>{searchEdit_, previous, next, stampsBox_, rawButton_, save,
                                                    plotsButton_, record, replay, speed})
    binder_.bind(w);
  bar->setAutoFillBackground(false);
  binder_.bind(bar);
  // The raw-bytes console is not bound: a bound memo would take its text from the board.
  memos_[2]->setVisible(false);

  // The models.
  raw_ = std::make_unique<RawBytesConsole>(&localMsOfDay);
  stamps_[0] = new ConsoleStamps(session_.systemConsole(), &localMsOfDay, this);
  stamps_[1] = new ConsoleStamps(session_.textConsole(), &localMsOfDay, this);
  notes_ = new IgnoredFrameNotes(session_.systemConsole(), this);
  notes_->attach(session_.link());
  // Every received byte block reaches raw_ through this tap; the destructor sets it back to null.
  session_.link().receivedBytesTap = [this](std::span<const uint8_t> bytes) { raw_->received(bytes); };

  refresh_ = new QTimer(this);
  // Being single-shot and started only when idle, the first line of a burst sets the deadline:
  // lines keep arriving, yet none waits longer than 250 ms.
  refresh_->setSingleShot(true);
  refresh_->setInterval(kConsoleRefreshMs);
  connect(refresh_, &QTimer::timeout, this, &ConsoleArea::flushPending);
  // The timer is created first because the appended handlers that attach connects start it.
  attach(0, session_.systemConsole(), stamps_[0]);
  attach(1, session_.textConsole(), stamps_[1]);
  attach(2, raw_->console(), nullptr);
  // The window clears the system and text consoles on a double click; the raw bytes are this area's.
  connect(memos_[2], &ConsoleMemo::doubleClicked, this, [this] { raw_->console().clear(); });

  // Search.
  auto* find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WindowShortcut);
  connect(find, &QShortcut::activated, this, [this] {
    searchEdit_->setFocus(Qt::ShortcutFocusReason);
    searchEdit_->selectAll();
  });
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, nullptr, nullptr, Qt::WindowShortcut);
  connect(f3, &QShortcut::activated, this, [this] { searchNext(); });
  auto* shiftF3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this, nullptr, nullptr, Qt::WindowShortcut);
  connect(shiftF3, &QShortcut::activated, this, [this] { searchPrevious(); });
  searchEdit_->installEventFilter(this);
  connect(next, &QPushButton::clicked, this, [this] { searchNext(); });
  connect(previous, &QPushButton::clicked, this, [this] { searchPrevious(); });
  // Any edit of the search text drops the not-found colour by restoring the default palette.
  connect(searchEdit_, &QLineEdit::textChanged, this, [this] { searchEdit_->setPalette(QPalette()); });

  connect(stampsBox_, &QCheckBox::toggled, this, &ConsoleArea::setStamps);
  connect(rawButton_, &QPushButton::toggled, this, &ConsoleArea::setRawBytes);
  connect(save, &QPushButton::clicked, this, &ConsoleArea::saveClicked);

  // The plots' samples come from every decoded status frame, whether the window is open or not.
  plotSeries_ = std::make_unique<PlotSeries>(&systemMsSinceEpoch);
  plotFeed_ = std::make_unique<PlotFeed>(session_.link().dispatcher(), session_.decode().snapshot, *plotSeries_);
  connect(plotsButton_, &QPushButton::clicked, this, &ConsoleArea::showPlots);

  // The binder has put the user's choice on the board before these run.
  connect(record, &QPushButton::clicked, this, &ConsoleArea::recordClicked);
  connect(replay, &QPushButton::clicked, this, &ConsoleArea::replayClicked);
  connect(speed, &QComboBox::currentIndexChanged, this, [this] { session_.replaySpeedChosen(); });
}

// Nothing is shown when the text is empty or the session has no message sink.
void ConsoleArea::showCaptureError(const std::string& text) {
  MessageSink* messages = session_.messages();
  if (text.empty() || !messages) return;
  MessageRequest request;
  request.text = text;
  request.caption = kSaveFailedCaption;
  request.icon = MessageIcon::Error;
  messages->show(request);
}

// A click stops a running recording or starts a new one. flush() then applies the board changes at
// once, not on the next loop turn.
void ConsoleArea::recordClicked() {
  if (session_.recording()) {
    if (!session_.stopRecording()) showCaptureError("Zapis nagrania nie powiódł się; plik jest niepełny");
    binder_.flush();
    return;
  }
  Board& link = session_.linkBoard();
  // The suggested folder is the link board's log directory text, or the process working directory
  // when that is empty.
  std::string dir = link.get(link.handle(link_controls::kLogDir)).text;
  if (dir.empty()) dir = QDir::currentPath().toStdString();
  const std::string suggested =
      dir + "/zapis_" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")).toStdString() + ".cap";
  std::string path;
  // Tests set chooseRecordFile instead of the modal dialog. A cancelled choice (empty path) still
  // goes to startRecording, and any error it reports is shown.
  if (chooseRecordFile) {
    path = chooseRecordFile(suggested);
  } else {
    path = QFileDialog::getSaveFileName(window(), QString::fromUtf8("Nagrywaj"), qs(suggested),
                                        QString::fromUtf8("Zapisy sesji (*.cap)"))
               .toStdString();
  }
  std::string error;
  if (!session_.startRecording(path, error)) showCaptureError(error);
  binder_.flush();
}

// Mirrors recordClicked: a running replay is stopped, otherwise a capture chosen from the log
// directory is started.
void ConsoleArea::replayClicked() {
  if (session_.replaying()) {
    session_.stopReplay();
    binder_.flush();
    return;
  }
  Board& link = session_.linkBoard();
  std::string dir = link.get(link.handle(link_controls::kLogDir)).text;
  if (dir.empty()) dir = QDir::currentPath().toStdString();
  std::string path;
  if (chooseReplayFile) {
    path = chooseReplayFile(dir);
  } else {
    path = QFileDialog::getOpenFileName(window(), QString::fromUtf8("Odtwórz zapis"), qs(dir),
                                        QString::fromUtf8("Zapisy sesji (*.cap);;Wszystkie pliki (*)"))
               .toStdString();
  }
  std::string error;
  if (!session_.startReplay(path, error)) showCaptureError(error);
  binder_.flush();
}

// The window is created only once. A failure leaves plotWindow_ null, so the next call tries
// again.
PlotWindow* ConsoleArea::createPlots(std::string& error) {
  if (!plotWindow_)
    plotWindow_ = static_cast<PlotWindow*>(createPlotWindow(*plotSeries_, session_.messages(), this, error));
  return plotWindow_;
}

void ConsoleArea::showPlots() {
  std::string error;
  if (!createPlots(error)) {
    showCaptureError("Nie można otworzyć wykresów: " + error);
    return;
  }
  // raise and activateWindow bring an already open window to the front as well.
  plotWindow_->show();
  plotWindow_->raise();
  plotWindow_->activateWindow();
}

ConsoleArea::~ConsoleArea() {
  // The feed is reset first, so it no longer writes into plotSeries_ while the rest of the area is
  // torn down.
  plotFeed_.reset();
  // The link outlives the window: its slots must not reach this area after it is gone.
  session_.link().receivedBytesTap = nullptr;
  session_.link().receiver().setDropSink(nullptr);
  session_.link().dispatcher().handlers().staleFrame = nullptr;
}

// Renders the model's present lines at once, then follows its appended, removedFront and cleared
// signals. The captured View pointer stays valid because views_ owns it for the area's life.
void ConsoleArea::attach(int index, ConsoleModel& model, ConsoleStamps* stamps) {
  views_[index] = std::make_unique<View>();
  View* view = views_[index].get();
  view->model = &model;
  view->stamps = stamps;
  render(index);
  connect(&model, &ConsoleModel::appended, this, [this, view](int first, int count) {
    for (int i = first; i < first + count && i < static_cast<int>(view->model->lineCount()); ++i) {
      const auto line = static_cast<size_t>(i);
      // Whether a line is stamped is decided when it arrives; setStamps re-renders so older lines
      // match.
      view->pending << qs(stampsOn_ && view->stamps ? view->stamps->stampedLine(line) : view->model->lines()[line]);
    }
    if (!refresh_->isActive()) refresh_->start();
  });
  // The model drops its oldest lines; the memo shows them first (pending lines are the newest).
  // Under a flood the model may drop more lines than the memo has shown yet: the rest come off
  // the pending lines, so memo and pending together never hold more than the model.
  connect(&model, &ConsoleModel::removedFront, this, [this, index, view](int count) {
    ConsoleMemo* memo = memos_[index];
    QTextDocument* doc = memo->document();
    // An empty document still has one block, so it counts as zero shown lines.
    const int shown = doc->isEmpty() ? 0 : doc->blockCount();
    view->laidOutFrom = std::max(0, view->laidOutFrom - count);
    // Example: 100 shown, 130 dropped clears the memo and takes the first 30 pending lines; 100
    // dropped clears the memo and leaves pending untouched.
    if (count >= shown) {
      memo->clear();
      view->pending.erase(view->pending.begin(),
                          view->pending.begin() + std::min<qsizetype>(count - shown, view->pending.size()));
      return;
    }
    // A console scrolled back keeps showing the same lines.
    QScrollBar* bar = memo->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const int value = bar->value();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::Start);
    // Moving count blocks from the start selects the oldest count lines with their separators, so
    // removing the selection leaves no empty leading line.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
    cursor.removeSelectedText();
    // Example: a bar at 500 with 20 lines removed goes to 480, never below 0.
    bar->setValue(atEnd ? bar->maximum() : std::max(0, value - count));
  });
  connect(&model, &ConsoleModel::cleared, this, [this, index, view] {
    view->laidOutFrom = 0;
    view->pending.clear();
    memos_[index]->clear();
  });
}

// Rebuilds the whole memo from the model. Pending lines are already in the model, so they are
// dropped rather than shown twice; every block is new, so laidOutFrom restarts at 0.
void ConsoleArea::render(int index) {
  View& view = *views_[index];
  QStringList lines;
  const size_t n = view.model->lineCount();
  lines.reserve(static_cast<qsizetype>(n));
  for (size_t i = 0; i < n; ++i)
    lines << qs(stampsOn_ && view.stamps ? view.stamps->stampedLine(i) : view.model->lines()[i]);
  view.pending.clear();
  view.laidOutFrom = 0;
  memos_[index]->setPlainText(lines.join('\n'));
  memos_[index]->verticalScrollBar()->setValue(memos_[index]->verticalScrollBar()->maximum());
}

void ConsoleArea::appendShown(int index, const QStringList& lines) {
  ConsoleMemo* memo = memos_[index];
  QScrollBar* bar = memo->verticalScrollBar();
  // Following the newest line only while the user has not scrolled back (or selected text).
  const bool follow = bar->value() >= bar->maximum();
  const int value = bar->value();
  const QTextCursor selection = memo->textCursor();
  QTextCursor end(memo->document());
  end.movePosition(QTextCursor::End);
  // A new block is inserted only after existing text, so the first lines of an empty memo do not
  // start with a blank line.
  if (!memo->document()->isEmpty()) end.insertBlock();
  end.insertText(lines.join('\n'));
  // The user's cursor or selection moves with the text only when it touches the end. Setting it
  // back scrolls to it first, so an unmoved cursor is left alone.
  if (memo->textCursor() != selection) memo->setTextCursor(selection);
  bar->setValue(follow ? bar->maximum() : value);
  // Run after each append, because the view may have moved further down.
  releaseHiddenLayouts(index);
}

void ConsoleArea::releaseHiddenLayouts(int index) {
  // A shown line keeps its text layout; a console of thousands of lines needs only the layouts of
  // the lines in view. Lines more than a screenful above the view give theirs back (a line
  // scrolled back to is laid out again).
  ConsoleMemo* memo = memos_[index];
  View& view = *views_[index];
  const int upTo = memo->firstShownLine() - kLaidOutAboveView;
  if (upTo <= view.laidOutFrom) return;
  QTextBlock block = memo->document()->findBlockByNumber(view.laidOutFrom);
  for (int n = view.laidOutFrom; n < upTo && block.isValid(); ++n, block = block.next()) block.clearLayout();
  view.laidOutFrom = upTo;
}

void ConsoleArea::flushPending() {
  // Stopping the timer on a direct call lets the next appended line start a fresh interval.
  refresh_->stop();
  for (int i = 0; i < 3; ++i) {
    if (views_[i]->pending.isEmpty()) continue;
    const QStringList lines = views_[i]->pending;
    views_[i]->pending.clear();
    appendShown(i, lines);
  }
}

bool ConsoleArea::search(bool backward) {
  // Flushed first so the search also covers lines still waiting to be shown.
  flushPending();
  const QString needle = searchEdit_->text();
  if (needle.isEmpty()) return false;
  ConsoleMemo* memo = memos_[searched_];
  // A focus last given to the raw console, now hidden, falls back to the system console and is
  // remembered.
  if (!memo->isVisible() && searched_ == 2) memo = memos_[searched_ = 0];
  const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = memo->find(needle, flags);
  if (!found) {
    // Round the end of the console and try once more.
    QTextCursor c(memo->document());
    // Wrapping: a forward search restarts at the start, a backward one at the end.
    c.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor before = memo->textCursor();
    memo->setTextCursor(c);
    found = memo->find(needle, flags);
    // When the second try fails too, the user's cursor and selection are restored.
    if (!found) memo->setTextCursor(before);
  }
  if (found) {
    memo->ensureCursorVisible();
    searchEdit_->setPalette(QPalette());
  } else {
    QPalette p = searchEdit_->palette();
    p.setColor(QPalette::Base, kNotFound);
    searchEdit_->setPalette(p);
  }
  return found;
}

bool ConsoleArea::searchNext() { return search(false); }
bool ConsoleArea::searchPrevious() { return search(true); }

void ConsoleArea::setStamps(bool on) {
  // Pending lines are shown before render() rebuilds, and only consoles 0 and 1 are rebuilt
  // because the raw console has no stamps.
  if (on == stampsOn_) return;
  flushPending();
  stampsOn_ = on;
  render(0);
  render(1);
}

void ConsoleArea::setRawBytes(bool on) {
  // The raw bytes are shown in a fixed-pitch font, looked up when they are first shown.
  if (on && !rawFontSet_) {
    rawFontSet_ = true;
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(font().pointSize());
    memos_[2]->setFont(mono);
  }
  // The model is enabled, the memo shown and the board control made visible together, from the
  // same flag.
  raw_->setEnabled(on);
  memos_[2]->setVisible(on);
  Board& board = binder_.board();
  board.setVisible(board.handle(main_controls::kRawBytesConsole), on);
  // Hiding the raw console moves the searched console back to the system one.
  if (!on && searched_ == 2) searched_ = 0;
}

bool ConsoleArea::saveConsoles(const std::string& base) {
  const auto [systemFile, textFile] = consoleFileNames(base);
  // The count written decides the message: 2 is success, 0 names the system file, any other count
  // names the text file.
  const int written = session_.consoles().SaveConsoles(systemFile, textFile);
  if (written == 2) return true;
  if (MessageSink* messages = session_.messages()) {
    MessageRequest request;
    request.text = "Nie można zapisać pliku " + (written == 0 ? systemFile : textFile);
    request.caption = kSaveFailedCaption;
    request.icon = MessageIcon::Error;
    messages->show(request);
  }
  return false;
}

void ConsoleArea::saveClicked() {
  Board& link = session_.linkBoard();
  std::string dir = link.get(link.handle(link_controls::kLogDir)).text;
  if (dir.empty()) dir = QDir::currentPath().toStdString();
  const std::string suggested =
      dir + "/konsole_" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")).toStdString();
  std::string base;
  if (chooseSaveBase) {
    base = chooseSaveBase(suggested);
  } else {
    base = QFileDialog::getSaveFileName(window(), QString::fromUtf8("Zapisz konsole"), qs(suggested),
                                        QString::fromUtf8("Logi konsol (*.log)"))
               .toStdString();
  }
  // An empty base, such as a cancelled dialog, saves nothing.
  if (!base.empty()) saveConsoles(base);
}

bool ConsoleArea::eventFilter(QObject* watched, QEvent* event) {
  // A memo gaining the focus becomes the console searched next; the event is not consumed.
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < 3; ++i)
      if (watched == memos_[i]) searched_ = i;
  }
  if (watched == searchEdit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter searches forward and Shift+Enter backward; the key is consumed so the line edit does
    // not handle it too.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      search((key->modifiers() & Qt::ShiftModifier) != 0);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // Escape hands the focus back to the console being searched.
      memos_[searched_]->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vistrel
