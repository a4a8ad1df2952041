/*
 * Presents the core's EventList as a four-column, read-only Qt table whose shown row count can lag
 * the list: appends are gathered by a single-shot timer and inserted together, while any other
 * change resets the whole model at once. EventListModel registers itself as the list's listener in
 * its constructor and clears that listener in its destructor, so the list stops calling it once it
 * is gone. EventListView shows the model with fixed row heights and whole-row selection. It
 * scrolls to the bottom on each batched insert, gives the last column the width left over and
 * turns a left double click into its own signal.
 */
#include "monitor/event_list_view.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace vistrel {

EventListModel::EventListModel(EventList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
  // Rows already in the list at construction are shown at once, not inserted later.
  shownRows_ = static_cast<int>(list_.rows().size());
  // Single-shot: the first unshown append starts it, and appends arriving while it runs join the
  // same batch, so views get at most one insert per kRefreshMs.
  refresh_.setSingleShot(true);
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &EventListModel::showNewRows);
  list_.setListener([this](EventList::Change change) { changed(change); });
}

EventListModel::~EventListModel() { list_.setListener({}); }

void EventListModel::changed(EventList::Change change) {
  const int rows = static_cast<int>(list_.rows().size());
  // Anything but an append, or a list that shrank below the shown count (e.g. 10 shown, list now
  // 3), resets instead, so no shown row points past the list; a pending batch is dropped as well.
  if (change != EventList::Change::Appended || rows < shownRows_) {
    refresh_.stop();
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
    return;
  }
  if (rows > shownRows_ && !refresh_.isActive()) refresh_.start();
}

void EventListModel::showNewRows() {
  const int rows = static_cast<int>(list_.rows().size());
  // The timer can fire after a reset has already taken in the new rows; then there is nothing to
  // insert.
  if (rows <= shownRows_) return;
  // E.g. 5 rows shown and the list at 8: rows 5..7 are inserted, and the count becomes 8 between
  // the begin and end calls.
  beginInsertRows({}, shownRows_, rows - 1);
  shownRows_ = rows;
  endInsertRows();
  emit rowAppended();
}

int EventListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int EventListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant EventListModel::data(const QModelIndex& index, int role) const {
  // Rows past shownRows_ exist in the list but have not been announced to views, so they are never
  // read here.
  if (!index.isValid() || index.row() >= shownRows_) return {};
  const EventRow& row = list_.rows()[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case 0: return QString::number(row.number);
        case 1: return QString::fromStdString(row.timeAndDate);
        case 2: return QString::fromStdString(row.kind);
        case 3: return QString::fromStdString(row.event);
        default: return {};
      }
    case Qt::ForegroundRole: return QColor(row.colour.r, row.colour.g, row.colour.b);
    case Qt::BackgroundRole: return QColor(kEventListBackground.r, kEventListBackground.g, kEventListBackground.b);
    default: return {};
  }
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
    return QString::fromUtf8(kEventColumns[section].caption);
  return {};
}

EventListView::EventListView(QWidget* parent) : QTableView(parent) {
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kEventRowHeight);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor(kEventListBackground.r, kEventListBackground.g, kEventListBackground.b));
  setPalette(p);
}

void EventListView::setEventModel(EventListModel* model) {
  setModel(model);
  // Widths are set after setModel, once the header has the model's four sections.
  for (int i = 0; i < 4; ++i) setColumnWidth(i, kEventColumns[i].width);
  connect(model, &EventListModel::rowAppended, this, [this] { scrollToBottom(); });
  fitLastColumn();
}

void EventListView::fitLastColumn() {
  if (!model()) return;
  const int others = kEventColumns[0].width + kEventColumns[1].width + kEventColumns[2].width;
  // E.g. a 900-pixel view with the other columns at 60, 140 and 100 gives the last 590; a very
  // narrow view still gets 40.
  const int last = width() - others - 10;
  setColumnWidth(3, std::max(last, 40));
}

void EventListView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  fitLastColumn();
}

void EventListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A left double click is consumed here and never reaches QTableView's handling; other buttons
  // keep the default behaviour.
  if (event->button() == Qt::LeftButton) {
    emit doubleClicked();
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

}  // namespace vistrel
