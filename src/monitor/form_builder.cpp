/*
 * Creates each kind of widget the main window uses and sets its look, then names it after its
 * control and binds it through bind(), which picks the binder. A name that the link binder's board
 * contains goes to the link binder; any other name goes to the main one. Widgets are owned by
 * their Qt parent, and the builder holds both binders only by reference, so it must not outlive
 * them.
 */
#include "monitor/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "monitor/board_binder.h"
#include "widgets/framed_label.h"
#include "widgets/lamp_shape.h"
#include "widgets/panel_group_box.h"
#include "widgets/picture_box.h"

namespace vistrel {

// A name that both boards contain goes to the link binder.
BoardBinder& FormBuilder::binderFor(const char* name) { return link_.board().contains(name) ? link_ : main_; }

void FormBuilder::bind(QWidget* widget, const char* name) {
  // Set before bind(widget): the binder is handed only the widget, so the name must already be on
  // it.
  widget->setObjectName(QString::fromLatin1(name));
  binderFor(name).bind(widget);
}

FramedLabel* FormBuilder::label(const char* name, QWidget* parent, const char* sample) {
  auto* w = new FramedLabel(parent);
  if (sample) w->setMinimumText(QString::fromUtf8(sample));
  bind(w, name);
  return w;
}

LampShape* FormBuilder::lamp(const char* name, QWidget* parent) {
  auto* w = new LampShape(parent);
  bind(w, name);
  return w;
}

QPushButton* FormBuilder::button(const char* name, QWidget* parent) {
  auto* w = new QPushButton(parent);
  // Tab focus only, so a mouse click does not move keyboard focus to the button, and it is never
  // made an automatic default button.
  w->setFocusPolicy(Qt::TabFocus);
  w->setAutoDefault(false);
  bind(w, name);
  return w;
}

QPushButton* FormBuilder::toggle(const char* name, QWidget* parent) {
  auto* w = new QPushButton(parent);
  // Same as button() but checkable, so a click flips its checked state.
  w->setCheckable(true);
  w->setFocusPolicy(Qt::TabFocus);
  w->setAutoDefault(false);
  bind(w, name);
  return w;
}

QCheckBox* FormBuilder::check(const char* name, QWidget* parent) {
  auto* w = new QCheckBox(parent);
  bind(w, name);
  return w;
}

QComboBox* FormBuilder::combo(const char* name, QWidget* parent, bool editable) {
  auto* w = new QComboBox(parent);
  w->setEditable(editable);
  // NoInsert: text typed into an editable box never adds an entry to its list.
  w->setInsertPolicy(QComboBox::NoInsert);
  w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  bind(w, name);
  return w;
}

QLineEdit* FormBuilder::edit(const char* name, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  bind(w, name);
  return w;
}

QGroupBox* FormBuilder::group(const char* name, QWidget* parent) {
  // Callers get a QGroupBox, but the widget created is the project's PanelGroupBox.
  auto* w = new PanelGroupBox(parent);
  bind(w, name);
  return w;
}

QFrame* FormBuilder::frame(const char* name, QWidget* parent) {
  auto* w = new QFrame(parent);
  // Every frame made here gets the same sunken, styled panel look.
  w->setFrameShape(QFrame::StyledPanel);
  w->setFrameShadow(QFrame::Sunken);
  bind(w, name);
  return w;
}

PictureBox* FormBuilder::picture(const char* name, QWidget* parent) {
  auto* w = new PictureBox(parent);
  bind(w, name);
  return w;
}

}  // namespace vistrel
