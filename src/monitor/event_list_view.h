// The event list of the simple view (EventsView): a report-style list with grid lines, whole-row
// selection and no editing, on silver, with the columns "No.", "Czas i data", "Typ", "Zdarzenie".
// Rows come from the core's EventList; the text of a row is red for events, black for route points
// and grey for the rest. Each new row is scrolled into view, a double click clears the list, and
// the last column takes the width the other three leave (less 10 pixels).
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <QTimer>

#include "decode/event_list.h"

namespace vistrel {

class EventListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // New rows are shown together at most every kRefreshMs (a fast unit does not scroll the list
  // once per event).
  static constexpr int kRefreshMs = 250;
  explicit EventListModel(EventList& list, QObject* parent = nullptr);
  // Shows the rows appended since the last refresh now.
  void showNewRows();
  ~EventListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void rowAppended();

 private:
  void changed(EventList::Change change);

  EventList& list_;
  int shownRows_ = 0;
  QTimer refresh_;
};

class EventListView : public QTableView {
  Q_OBJECT

 public:
  explicit EventListView(QWidget* parent = nullptr);
  void setEventModel(EventListModel* model);

 signals:
  void doubleClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void fitLastColumn();
};

}  // namespace vistrel
