/*
 * Mirrors a Board of named controls onto Qt widgets and carries user edits back into it. bind
 * looks up the board handle for a widget's object name, records the widget with its kind, connects
 * its edit signals to the board and applies the control's present state. The board's change
 * listener is set to scheduleFlush, which keeps at most one flush pending and spaces flushes at
 * least minInterval_ apart; flush takes the changed handles and applies each to every bound widget
 * that still exists. While the binder writes to widgets, applying_ and a QSignalBlocker keep those
 * writes from coming back into the board, and each apply helper touches only properties that
 * differ.
 */
#include "monitor/board_binder.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include "widgets/direction_bar.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"
#include "widgets/picture_box.h"

namespace vistrel {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Sets a palette colour only when it differs, so unchanged controls cause no repaint.
void setPaletteColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  if (w->palette().color(role) == colour) return;
  QPalette p = w->palette();
  p.setColor(role, colour);
  w->setPalette(p);
}

void setBold(QWidget* w, bool bold) {
  if (w->font().bold() == bold) return;
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

// Background of a label or panel: the default role means "no own background".
void setBackground(QWidget* w, const Colour& colour, QPalette::ColorRole role = QPalette::Window) {
  // A Default colour turns the own fill off; the palette still gets the window colour.
  const bool fill = colour.role != Colour::Role::Default;
  if (w->autoFillBackground() != fill) w->setAutoFillBackground(fill);
  setPaletteColour(w, role, BoardBinder::toQColor(colour, QApplication::palette(), true));
}

}  // namespace

BoardBinder::BoardBinder(Board& board, QObject* parent) : QObject(parent), board_(board) {
  board_.setChangeListener([this] { scheduleFlush(); });
  // Widgets take the present state when they are bound; earlier changes need no flush, and taking
  // them re-arms the change listener.
  board_.takeChanged();
}

BoardBinder::~BoardBinder() { board_.setChangeListener({}); }

// Rgb ignores the palette; Default falls back to the window colour for backgrounds and the window
// text colour otherwise.
QColor BoardBinder::toQColor(const Colour& colour, const QPalette& palette, bool background) {
  switch (colour.role) {
    case Colour::Role::Rgb: return QColor(colour.r, colour.g, colour.b);
    case Colour::Role::Window: return palette.color(QPalette::Window);
    case Colour::Role::ButtonFace: return palette.color(QPalette::Button);
    case Colour::Role::Default: break;
  }
  return background ? palette.color(QPalette::Window) : palette.color(QPalette::WindowText);
}

// The first match wins, so a QCheckBox is taken before the wider QAbstractButton; any widget
// matching none of these is treated as a plain frame.
BoardBinder::Type BoardBinder::typeOf(QWidget* w) {
  if (qobject_cast<FramedLabel*>(w)) return Type::Framed;
  if (qobject_cast<QLabel*>(w)) return Type::Label;
  if (qobject_cast<LampShape*>(w)) return Type::Lamp;
  if (qobject_cast<DirectionBar*>(w)) return Type::Bar;
  if (qobject_cast<PictureBox*>(w)) return Type::Picture;
  if (qobject_cast<QCheckBox*>(w)) return Type::CheckBox;
  if (qobject_cast<QAbstractButton*>(w)) return Type::Button;
  if (qobject_cast<QComboBox*>(w)) return Type::ComboBox;
  if (qobject_cast<QLineEdit*>(w)) return Type::Edit;
  if (qobject_cast<QSpinBox*>(w)) return Type::Spin;
  if (qobject_cast<QPlainTextEdit*>(w)) return Type::Memo;
  if (qobject_cast<QGroupBox*>(w)) return Type::Group;
  if (qobject_cast<QMainWindow*>(w) || qobject_cast<QDialog*>(w)) return Type::Window;
  if (qobject_cast<QAbstractItemView*>(w)) return Type::Other;
  return Type::Frame;
}

// A control counts as bound while at least one of its widgets still exists; deleted widgets read
// as null here.
std::vector<std::string> BoardBinder::unboundControls() const {
  std::vector<std::string> out;
  for (Board::Handle h = 0; h < board_.size(); ++h) {
    bool bound = false;
    if (h < byHandle_.size()) {
      for (const Bound& b : byHandle_[h]) bound = bound || !b.widget.isNull();
    }
    if (!bound) out.push_back(board_.controlName(h));
  }
  return out;
}

void BoardBinder::bind(QWidget* widget) {
  const std::string name = widget->objectName().toStdString();
  const Board::Handle h = board_.handle(name);
  // Grows the table to fit the handle; several widgets may share one handle.
  if (byHandle_.size() <= h) byHandle_.resize(h + 1);
  const Type type = typeOf(widget);
  byHandle_[h].push_back(Bound{widget, type});
  // Plain text, so control text is never read as rich text.
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setTextFormat(Qt::PlainText);

  // User edits go into the board at once.
  if (auto* box = qobject_cast<QAbstractButton*>(widget); box && box->isCheckable()) {
    connect(box, &QAbstractButton::toggled, this, [this, h](bool on) {
      // Writes to the board only for user edits, not while the binder itself applies state.
      if (!applying_) board_.setChecked(h, on);
    });
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    connect(combo, &QComboBox::currentTextChanged, this, [this, h](const QString& text) {
      if (!applying_) board_.setText(h, text.toStdString());
    });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, h](int index) {
      // The position is written only when it differs from the board's.
      if (!applying_ && board_.get(h).position != index) board_.edit(h).position = index;
    });
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    connect(edit, &QLineEdit::textChanged, this, [this, h](const QString& text) {
      if (!applying_) board_.setText(h, text.toStdString());
    });
  }
  if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
    connect(spin, &QSpinBox::valueChanged, this, [this, h](int value) {
      if (!applying_ && board_.get(h).value != value) board_.edit(h).value = value;
    });
  }
  // The initial state goes to the new widget at once, under the same guard as a flush.
  applying_ = true;
  apply(byHandle_[h].back(), board_.get(h));
  applying_ = false;
}

void BoardBinder::scheduleFlush() {
  if (flushQueued_) return;
  flushQueued_ = true;
  // Before the first flush the wait counts as elapsed, so the first flush is queued at once; with
  // minInterval_ 50 and a flush 20 ms ago, the next runs in 30 ms.
  const qint64 since = lastFlush_.isValid() ? lastFlush_.elapsed() : minInterval_;
  if (since >= minInterval_)
    QMetaObject::invokeMethod(this, &BoardBinder::flush, Qt::QueuedConnection);
  else
    QTimer::singleShot(static_cast<int>(minInterval_ - since), this, &BoardBinder::flush);
}

void BoardBinder::flush() {
  // Cleared first, so changes made during this flush schedule another one.
  flushQueued_ = false;
  const std::vector<Board::Handle> changed = board_.takeChanged();
  if (changed.empty()) return;
  ++flushes_;
  // The spacing clock restarts only when something was applied.
  lastFlush_.start();
  applying_ = true;
  for (Board::Handle h : changed) {
    // Handles past the table have no widget yet; bind gives them their state later.
    if (h >= byHandle_.size()) continue;
    const Control& c = board_.get(h);
    for (const Bound& bound : byHandle_[h])
      if (bound.widget) apply(bound, c);
  }
  applying_ = false;
}

namespace {

QColor fontColour(const Control& c) { return BoardBinder::toQColor(c.font, QApplication::palette(), false); }

// Labels (QLabel or FramedLabel): text, font colour, background and weight.
template <typename Label>
void applyLabel(Label* label, const Control& c) {
  const QString text = qs(c.text);
  if (label->text() != text) label->setText(text);
  setPaletteColour(label, QPalette::WindowText, fontColour(c));
  setBackground(label, c.background);
  setBold(label, c.bold);
}

// Buttons and check boxes: caption, down/ticked state, caption colour and weight.
void applyButton(QAbstractButton* button, const Control& c) {
  const QString text = qs(c.text);
  if (button->text() != text) button->setText(text);
  // Only checkable buttons follow the board's checked state.
  if (button->isCheckable() && button->isChecked() != c.checked) button->setChecked(c.checked);
  setPaletteColour(button, QPalette::ButtonText, fontColour(c));
  setBold(button, c.bold);
}

// Combo boxes: the list (replaced only when it differs), the typed text of an editable box or the
// position of a fixed one, and the field colour.
void applyCombo(QComboBox* combo, const Control& c) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(c.items.size()));
  for (const std::string& item : c.items) items << qs(item);
  QStringList current;
  for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
  // The list is replaced only when an item or the count differs, which keeps the selection of an
  // unchanged list.
  if (current != items) {
    combo->clear();
    combo->addItems(items);
  }
  if (combo->isEditable()) {
    if (combo->currentText() != qs(c.text)) combo->setEditText(qs(c.text));
  } else if (c.position >= 0 && c.position < combo->count() && combo->currentIndex() != c.position) {
    combo->setCurrentIndex(c.position);
  }
  setPaletteColour(combo, QPalette::Base,
                   c.background.role == Colour::Role::Default
                       ? QApplication::palette().color(QPalette::Base)
                       : BoardBinder::toQColor(c.background, QApplication::palette(), true));
}

// Spin edits: the range comes from the catalogue (a spin without one keeps the widget's own).
void applySpin(QSpinBox* spin, const Control& c) {
  // The range is set only when maximum exceeds minimum; with 0 and 0 the widget keeps its own.
  if (c.maximum > c.minimum) spin->setRange(static_cast<int>(c.minimum), static_cast<int>(c.maximum));
  // NaN fails the self-comparison and becomes 0; other values are clamped to the int range before
  // the cast, so 3e10 becomes 2147483647.
  const double v = c.value == c.value ? std::clamp(c.value, -2147483648.0, 2147483647.0) : 0;
  if (spin->value() != static_cast<int>(v)) spin->setValue(static_cast<int>(v));
}

void applyMemo(QPlainTextEdit* memo, const Control& c) {
  const QString text = qs(c.text);
  if (memo->toPlainText() != text) {
    memo->setPlainText(text);
    // The cursor goes to the end only when the text was replaced.
    memo->moveCursor(QTextCursor::End);
  }
}

}  // namespace

void BoardBinder::apply(const Bound& bound, const Control& c) {
  QWidget* w = bound.widget;
  // Blocks the widget's signals, so the edit handlers connected in bind do not fire while state is
  // applied.
  const QSignalBlocker block(w);
  if (bound.type != Type::Window) {
    // isHidden equal to visible means the two disagree.
    if (w->isHidden() == c.visible) w->setVisible(c.visible);
    if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  }
  const QString hint = qs(c.hint);
  if (w->toolTip() != hint) w->setToolTip(hint);

  switch (bound.type) {
    case Type::Framed: {
      auto* label = static_cast<FramedLabel*>(w);
      label->setFramed(c.framed);
      applyLabel(label, c);
      break;
    }
    case Type::Label: applyLabel(static_cast<QLabel*>(w), c); break;
    case Type::Lamp:
      static_cast<LampShape*>(w)->setColour(toQColor(c.background, QApplication::palette(), true));
      break;
    case Type::Bar:
      // The bar's start step is the control's position, its length in steps the value.
      static_cast<DirectionBar*>(w)->setBar(c.position,
                                            static_cast<int>(std::clamp(c.value == c.value ? c.value : 0, 0.0, 1000.0)),
                                            toQColor(c.background, QApplication::palette(), true));
      break;
    // A picture takes only visibility, enabled state and hint.
    case Type::Picture: break;
    case Type::Button:
    case Type::CheckBox: applyButton(static_cast<QAbstractButton*>(w), c); break;
    case Type::ComboBox: applyCombo(static_cast<QComboBox*>(w), c); break;
    case Type::Edit: {
      auto* edit = static_cast<QLineEdit*>(w);
      if (edit->text() != qs(c.text)) edit->setText(qs(c.text));
      break;
    }
    case Type::Spin: applySpin(static_cast<QSpinBox*>(w), c); break;
    case Type::Memo: applyMemo(static_cast<QPlainTextEdit*>(w), c); break;
    case Type::Group: {
      auto* group = static_cast<QGroupBox*>(w);
      if (group->title() != qs(c.text)) group->setTitle(qs(c.text));
      setBackground(w, c.background);
      break;
    }
    case Type::Frame: setBackground(w, c.background); break;
    case Type::Window:
      if (w->windowTitle() != qs(c.text)) w->setWindowTitle(qs(c.text));
      break;
    // Item views get the background in the field colour role.
    case Type::Other: setBackground(w, c.background, QPalette::Base); break;
  }
}

}  // namespace vistrel
