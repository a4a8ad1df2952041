// An editable list box that tells, just before its list drops down, that the list may be refreshed
// (the port box lists the serial devices and adapters present at that moment).
#pragma once

#include <QComboBox>

namespace vistrel {

class DropDownComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    emit aboutToShowPopup();
    QComboBox::showPopup();
  }

 signals:
  void aboutToShowPopup();
};

}  // namespace vistrel
