/*
 * Builds the modeless Qt calibration window. Its widgets are named after calibration_controls and
 * bound by a BoardBinder to the core's board. Button clicks, check boxes and the F1, F2, F5 and
 * F10 keys are passed through act to the CalibrationCore actions. On each timer tick the core
 * advances, and refresh then copies the board into the title, the background, the table and the
 * graph. CalibrationCore owns all state; the window only mirrors the board and forwards input.
 */
#include "calibration/ui/tform3.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "calibration/calibration_controls.h"
#include "calibration/calibration_core.h"
#include "monitor/board_binder.h"
#include "monitor/form_builder.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"
#include "widgets/performance_graph.h"

namespace vistrel {
namespace {

namespace cc = calibration_controls;

// This matches the six cells of CalibrationRow::cells: number, fuel and the four readings.
constexpr int kTableColumns = 6;
// Board changes reach the widgets at most this often (a unit may stream several frames a second).
constexpr int kBoardRefreshMs = 50;

// The board holds table lines as tab-separated text. An empty line yields one empty cell.
std::vector<QString> splitCells(const std::string& line) {
  std::vector<QString> out;
  for (const QString& cell : QString::fromStdString(line).split('\t')) out.push_back(cell);
  return out;
}

void setPointSize(QWidget* w, int points, bool bold) {
  QFont f = w->font();
  f.setPointSize(points);
  f.setBold(bold);
  w->setFont(f);
}

}  // namespace

// binder_ must exist before any build step, since every FormBuilder works through it. bind(this)
// comes after all widgets are created. refresh runs before the timer so the first view already
// shows the board. When startTimer is false, the timer never calls Timer1Timer by itself. The
// application-wide event filter lets the window see function keys before its focused child does.
TForm3::TForm3(CalibrationCore& core, bool startTimer, QWidget* parent) : QDialog(parent), core_(core) {
  setObjectName(QString::fromLatin1(cc::kWindow));
  setModal(false);
  setSizeGripEnabled(true);
  binder_ = new BoardBinder(core_.board(), this);
  binder_->setMinimumFlushInterval(kBoardRefreshMs);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 6, 6, 6);
  v->setSpacing(6);
  v->addWidget(buildSources());
  auto* middle = new QHBoxLayout;
  middle->addWidget(buildTable(), 3);
  v->addLayout(middle, 3);
  v->addWidget(buildChart(), 2);
  v->addWidget(buildBottom());
  binder_->bind(this);

  connectActions();
  resize(kInitialWidth, kInitialHeight);
  refresh();

  timer_ = new QTimer(this);
  timer_->setInterval(CalibrationCore::kTimerIntervalMs);
  connect(timer_, &QTimer::timeout, this, &TForm3::Timer1Timer);
  if (startTimer) timer_->start();
  qApp->installEventFilter(this);
}

// The application-wide filter is removed here so qApp no longer calls a destroyed window.
TForm3::~TForm3() { qApp->removeEventFilter(this); }

QWidget* TForm3::buildSources() {
  FormBuilder b(*binder_, *binder_);
  auto* row = new QWidget(this);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);

  // The source boxes.
  QGroupBox* sources = b.group(cc::kSourcePanel, row);
  auto* boxes = new QVBoxLayout(sources);
  boxes->setSpacing(2);
  for (const char* name : {cc::kAin1Box, cc::kAin2Box, cc::kProbe1Box, cc::kProbe2Box})
    boxes->addWidget(b.check(name, sources));
  h->addWidget(sources);

  // The live readings, large enough to read from the tank's filler.
  auto* readings = new QFrame(row);
  readings->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(readings);
  grid->setHorizontalSpacing(12);
  const std::pair<const char*, const char*> pairs[] = {{cc::kAin1Caption, cc::kAin1Reading},
                                                       {cc::kAin2Caption, cc::kAin2Reading},
                                                       {cc::kProbe1Caption, cc::kProbe1Reading},
                                                       {cc::kProbe2Caption, cc::kProbe2Reading}};
  int column = 0;
  // Each source gets a caption in row 0 and a large value label in row 1, one grid column per
  // source in the order AIN1, AIN2, probe 1, probe 2.
  for (const auto& [caption, reading] : pairs) {
    grid->addWidget(b.label(caption, readings), 0, column, Qt::AlignHCenter);
    FramedLabel* value = b.label(reading, readings, "0000.00");
    setPointSize(value, 16, true);
    value->setAlignment(Qt::AlignCenter);
    grid->addWidget(value, 1, column);
    ++column;
  }
  FramedLabel* supply = b.label(cc::kSupply, readings, "Zasilanie=88.8V");
  // The supply label spans the two left columns of row 2, and the lamp with its caption takes the
  // two right columns.
  grid->addWidget(supply, 2, 0, 1, 2);
  auto* lampRow = new QHBoxLayout;
  lampRow->addStretch();
  LampShape* lamp = b.lamp(cc::kLamp, readings);
  lamp->setFixedSize(14, 14);
  lampRow->addWidget(lamp);
  lampRow->addWidget(b.label(cc::kLampCaption, readings));
  grid->addLayout(lampRow, 2, 2, 1, 2);
  h->addWidget(readings, 1);
  return row;
}

QWidget* TForm3::buildTable() {
  FormBuilder b(*binder_, *binder_);
  auto* area = new QWidget(this);
  auto* h = new QHBoxLayout(area);
  h->setContentsMargins(0, 0, 0, 0);

  table_ = new QTableWidget(0, kTableColumns, area);
  // Cells are read-only and whole rows are selected. Rows change only through the core's board,
  // which refresh copies in.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->horizontalHeader()->setMinimumSectionSize(40);
  b.bind(table_, cc::kTable);
  h->addWidget(table_, 1);

  // Fuel field, top-up and the recording buttons.
  auto* controls = new QWidget(area);
  auto* g = new QGridLayout(controls);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(4);
  g->addWidget(b.label(cc::kFuelCaption, controls), 0, 0);
  auto* fuel = new QSpinBox(controls);
  // The fuel and top-up boxes are bound by name, so the core reads their values from the board
  // rather than from the widgets.
  fuel->setRange(0, kFuelMaximum);
  fuel->setAccelerated(true);
  setPointSize(fuel, 14, true);
  b.bind(fuel, cc::kFuel);
  g->addWidget(fuel, 0, 1);
  g->addWidget(b.label(cc::kTopUpCaption, controls), 1, 0);
  auto* step = new QSpinBox(controls);
  step->setRange(0, kTopUpMaximum);
  b.bind(step, cc::kTopUp);
  g->addWidget(step, 1, 1);
  g->addWidget(b.button(cc::kTopUpButton, controls), 2, 0, 1, 2);
  g->addWidget(b.button(cc::kEmptyTankButton, controls), 3, 0, 1, 2);
  QPushButton* record = b.button(cc::kRecordButton, controls);
  setPointSize(record, 11, true);
  // The record button is made bigger and bold, so it is the easiest target in the window.
  record->setMinimumHeight(record->sizeHint().height() + 10);
  g->addWidget(record, 4, 0, 1, 2);
  g->addWidget(b.button(cc::kDeleteLastButton, controls), 5, 0, 1, 2);
  g->addWidget(b.button(cc::kDeleteAllButton, controls), 6, 0, 1, 2);
  auto* total = new QHBoxLayout;
  total->addWidget(b.label(cc::kTotalCaption, controls));
  FramedLabel* totalValue = b.label(cc::kTotal, controls, "2000");
  setPointSize(totalValue, 11, true);
  total->addWidget(totalValue);
  total->addStretch();
  g->addLayout(total, 7, 0, 1, 2);
  g->setRowStretch(8, 1);
  h->addWidget(controls);
  return area;
}

QWidget* TForm3::buildChart() {
  FormBuilder b(*binder_, *binder_);
  auto* area = new QWidget(this);
  auto* g = new QGridLayout(area);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(2);
  FramedLabel* top = b.label(cc::kChartTop, area, "999V");
  top->setAlignment(Qt::AlignRight | Qt::AlignTop);
  g->addWidget(top, 0, 0, Qt::AlignTop);
  FramedLabel* bottom = b.label(cc::kChartBottom, area, "999V");
  bottom->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  g->addWidget(bottom, 1, 0, Qt::AlignBottom);
  graph_ = new TMyPerformanceGraph(area);
  // The graph draws the core's ChartModel directly. The top and bottom labels mark the vertical
  // scale, and the right label marks the volume at the end of the x axis.
  graph_->setModel(&core_.chart());
  b.bind(graph_, cc::kChart);
  g->addWidget(graph_, 0, 1, 2, 1);
  FramedLabel* right = b.label(cc::kChartRight, area, "2000L");
  right->setAlignment(Qt::AlignRight);
  g->addWidget(right, 2, 1, Qt::AlignRight);
  g->setRowStretch(0, 1);
  g->setRowStretch(1, 1);
  g->setColumnStretch(1, 1);
  return area;
}

QWidget* TForm3::buildBottom() {
  FormBuilder b(*binder_, *binder_);
  auto* area = new QWidget(this);
  auto* v = new QVBoxLayout(area);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);
  auto* remarks = new QHBoxLayout;
  remarks->addWidget(b.label(cc::kRemarksCaption, area));
  QLineEdit* edit = b.edit(cc::kRemarks, area);
  // The remarks field is capped at kRemarksMaximum characters. A double-click on it is caught in
  // eventFilter.
  edit->setMaxLength(kRemarksMaximum);
  remarks->addWidget(edit, 1);
  v->addLayout(remarks);
  auto* buttons = new QHBoxLayout;
  QPushButton* save = b.button(cc::kSaveButton, area);
  setPointSize(save, 10, true);
  buttons->addWidget(save, 1);
  buttons->addWidget(b.button(cc::kExportCsvButton, area));
  v->addLayout(buttons);
  FramedLabel* status = b.label(cc::kStatusBar, area);
  status->setFrameShape(QFrame::StyledPanel);
  status->setFrameShadow(QFrame::Sunken);
  status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  v->addWidget(status);
  return area;
}

void TForm3::connectActions() {
  // Buttons are looked up by object name. onClick connects only when the button is found, and each
  // click runs the core action through act.
  auto onClick = [this](const char* name, auto action) {
    if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
      connect(button, &QPushButton::clicked, this, [this, action] { act(action); });
  };
  CalibrationCore& c = core_;
  onClick(cc::kRecordButton, [&c] { c.Button2Click(); });
  onClick(cc::kEmptyTankButton, [&c] { c.Button5Click(); });
  onClick(cc::kTopUpButton, [&c] { c.Button6Click(); });
  onClick(cc::kDeleteLastButton, [&c] { c.Button1Click(); });
  onClick(cc::kDeleteAllButton, [&c] { c.Button3Click(); });
  onClick(cc::kSaveButton, [&c] { c.Button4Click(); });
  connect(findChild<QPushButton*>(QString::fromLatin1(cc::kExportCsvButton)), &QPushButton::clicked, this,
          &TForm3::exportCsv);
  // The board holds the box's new state before the source-change action reads it.
  for (const char* name : {cc::kAin1Box, cc::kAin2Box, cc::kProbe1Box, cc::kProbe2Box})
    connect(findChild<QCheckBox*>(QString::fromLatin1(name)), &QCheckBox::clicked, this,
            [this] { act([this] { core_.RadioGroup1Click(); }); });
  // A click on the second probe's reading runs the same core action as the delete-last button.
  connect(findChild<FramedLabel*>(QString::fromLatin1(cc::kProbe2Reading)), &FramedLabel::clicked, this,
          [this] { act([this] { core_.Button1Click(); }); });
}

void TForm3::exportCsv() {
  const QString proposed = QString::fromStdString(core_.proposedCsvPath());
  const QString path =
      QFileDialog::getSaveFileName(this, QString::fromUtf8("Eksport CSV"), proposed, QString::fromUtf8("CSV (*.csv)"));
  // Cancelling the dialog gives an empty path, and then nothing is exported.
  if (!path.isEmpty()) core_.ExportCsv(path.toStdString());
}

// Raising and activating brings an already open modeless window to the front instead of leaving it
// behind others.
void TForm3::showWindow() {
  show();
  raise();
  activateWindow();
}

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when the window is restored
  // after minimising. Skipping them means FormShow runs only when the program itself shows the
  // window.
  if (!event->spontaneous()) {
    core_.FormShow();
    refresh();
  }
}

void TForm3::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // As in showEvent, FormHide runs only for hides the program asked for, not for minimising.
  if (!event->spontaneous()) core_.FormHide();
}

// Each tick first lets the core advance, then mirrors whatever the board now holds.
void TForm3::Timer1Timer() {
  core_.Timer1Timer();
  refresh();
}

void TForm3::refresh() {
  // Flushing first pushes pending board changes into the bound widgets. The title, background and
  // table below are copied by hand, and each is set only when it differs, which avoids needless
  // repaints.
  binder_->flush();
  const Board& board = core_.board();

  // The caption with the unit's serial number, and the whole window flashing in the colour the
  // core gives it.
  const Control& window = board.get(board.find(cc::kWindow));
  if (windowTitle() != QString::fromStdString(window.text)) setWindowTitle(QString::fromStdString(window.text));
  const Colour bg = window.background;
  const QColor colour = BoardBinder::toQColor(bg, QApplication::palette(), true);
  if (palette().color(QPalette::Window) != colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // The Window palette colour paints only when the dialog fills its own background.
    setAutoFillBackground(true);
  }

  // The table: headers and rows as the board holds them; the newest row scrolled into view.
  const Control& table = board.get(board.find(cc::kTable));
  // Headers are rebuilt only when the board's header text changes.
  if (table.text != shownHeaders_) {
    shownHeaders_ = table.text;
    QStringList headers;
    for (const QString& h : splitCells(table.text)) headers << h;
    table_->setHorizontalHeaderLabels(headers);
  }
  if (table.items != shownRows_) {
    // The table scrolls to the board's position only when rows were added. Deleting rows leaves
    // the view where it is.
    const bool grew = table.items.size() > shownRows_.size();
    shownRows_ = table.items;
    table_->setRowCount(static_cast<int>(shownRows_.size()));
    for (int r = 0; r < static_cast<int>(shownRows_.size()); ++r) {
      const std::vector<QString> cells = splitCells(shownRows_[static_cast<size_t>(r)]);
      for (int c = 0; c < kTableColumns; ++c) {
        // A missing cell becomes empty text, so a shorter line clears what an existing item
        // showed.
        const QString text = c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : QString();
        QTableWidgetItem* item = table_->item(r, c);
        // Existing items are reused, and text is set only when it changed.
        if (!item) {
          item = new QTableWidgetItem;
          item->setTextAlignment(Qt::AlignCenter);
          table_->setItem(r, c, item);
        }
        if (item->text() != text) item->setText(text);
      }
    }
    if (grew && table.position >= 0 && table.position < table_->rowCount())
      table_->scrollToItem(table_->item(table.position, 0));
  }
  graph_->refresh();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      // The window sees F1, F2, F5 and F10 before its controls and keeps them.
      if (!widget || widget->window() != this) break;
      auto* key = static_cast<QKeyEvent*>(event);
      CalibrationKey k;
      switch (key->key()) {
        case Qt::Key_F1: k = CalibrationKey::F1; break;
        case Qt::Key_F2: k = CalibrationKey::F2; break;
        case Qt::Key_F5: k = CalibrationKey::F5; break;
        case Qt::Key_F10: k = CalibrationKey::F10; break;
        default: return QDialog::eventFilter(watched, event);
      }
      // A value typed into the fuel field counts before the key acts on it.
      if (event->type() == QEvent::KeyPress) {
        if (auto* spin = qobject_cast<QSpinBox*>(QApplication::focusWidget())) spin->interpretText();
        act([this, k] { core_.FormKeyDown(k); });
      }
      event->accept();
      return true;
    }
    case QEvent::MouseButtonDblClick:
      // The double-click on the remarks field is consumed here, so the core's action replaces the
      // edit's own double-click handling.
      if (widget && widget->objectName() == QLatin1String(cc::kRemarks)) {
        act([this] { core_.RemarksDoubleClicked(); });
        return true;
      }
      break;
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vistrel
