// The one confirmation before a configuration write: the settings the write will change in the
// unit (the control's caption, the key, the value as read and the value to be written) above the
// write question ("Uwaga! Nowa konifguracja zostanie wyslana. Potwierdzasz operacje ?", or its
// longer form reminding to zero the unit's total fuel use). OK sends, Cancel (the default, so an
// Enter pressed by habit sends nothing) leaves the unit as it is.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vistrel {

struct PendingChange;

class WriteConfirmDialog : public QDialog {
  Q_OBJECT

 public:
  WriteConfirmDialog(const std::vector<PendingChange>& changes, const std::string& question, QWidget* parent = nullptr);

  // For tests: the list (one row per change), the texts shown and the two buttons.
  QTreeWidget* changeList() const { return list_; }
  QString summaryText() const;
  QString questionText() const;
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QTreeWidget* list_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* question_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vistrel
