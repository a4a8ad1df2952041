// Creates the main window's widgets by control name: each widget gets the control's name as its
// objectName and is bound to the board that keeps the control (the link manager's board for the
// link controls, the main window's board for the rest), so captions and states come from the core.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vistrel {

class BoardBinder;
class FramedLabel;
class LampShape;
class PictureBox;

class FormBuilder {
 public:
  FormBuilder(BoardBinder& main, BoardBinder& link) : main_(main), link_(link) {}

  // A label; `sample` reserves room for a typical value so columns stay steady.
  FramedLabel* label(const char* name, QWidget* parent, const char* sample = nullptr);
  LampShape* lamp(const char* name, QWidget* parent);
  QPushButton* button(const char* name, QWidget* parent);
  QPushButton* toggle(const char* name, QWidget* parent);
  QCheckBox* check(const char* name, QWidget* parent);
  QComboBox* combo(const char* name, QWidget* parent, bool editable);
  QLineEdit* edit(const char* name, QWidget* parent);
  QGroupBox* group(const char* name, QWidget* parent);
  QFrame* frame(const char* name, QWidget* parent);
  PictureBox* picture(const char* name, QWidget* parent);

  // Names and binds a widget created elsewhere.
  void bind(QWidget* widget, const char* name);

 private:
  BoardBinder& binderFor(const char* name);

  BoardBinder& main_;
  BoardBinder& link_;
};

}  // namespace vistrel
