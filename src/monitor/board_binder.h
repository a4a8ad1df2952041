// Keeps the widgets of a window in step with a control board, both ways. A widget is bound by its
// objectName (= the control name). Board changes are collected and applied to the widgets once
// per event-loop turn (a burst of frames costs one repaint); user edits of check boxes, toggle
// buttons, edits and combo boxes are written into the board at once.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

#include "common/board.h"

class QWidget;
class QColor;
class QPalette;

namespace vistrel {

class BoardBinder : public QObject {
  Q_OBJECT

 public:
  explicit BoardBinder(Board& board, QObject* parent = nullptr);
  ~BoardBinder() override;

  Board& board() { return board_; }

  // Binds a widget to the control named by its objectName, applies the control's present state
  // and follows the user's edits. A widget can be bound to one board only.
  void bind(QWidget* widget);
  // Controls of the board that no widget shows, in board order: a window must bind every control
  // of its catalogue, so a control left out of the layout is found by a test, not by a user.
  std::vector<std::string> unboundControls() const;
  // Applies every pending board change now (normally done by the queued flush).
  void flush();
  // Number of flushes that applied at least one change (for measurements and tests).
  uint64_t flushCount() const { return flushes_; }
  // Changes reach the widgets on the next event-loop turn, but not sooner than this many
  // milliseconds after the previous flush: a unit streaming dozens of frames a second costs a
  // bounded number of repaints. 0: every turn.
  void setMinimumFlushInterval(int ms) { minInterval_ = ms; }

  // The colour a board colour stands for on a widget with the given palette role defaults.
  static QColor toQColor(const Colour& colour, const QPalette& palette, bool background);

 private:
  enum class Type : uint8_t {
    Label,
    Framed,
    Lamp,
    Bar,
    Picture,
    Button,
    CheckBox,
    ComboBox,
    Edit,
    Spin,
    Memo,
    Group,
    Frame,
    Window,
    Other
  };
  struct Bound {
    QPointer<QWidget> widget;
    Type type;
  };

  void apply(const Bound& bound, const Control& c);
  void scheduleFlush();
  static Type typeOf(QWidget* widget);

  Board& board_;
  std::vector<std::vector<Bound>> byHandle_;
  bool flushQueued_ = false;
  int minInterval_ = 0;
  QElapsedTimer lastFlush_;
  bool applying_ = false;
  uint64_t flushes_ = 0;
};

}  // namespace vistrel
