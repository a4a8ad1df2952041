// TRaportForm, the report window ("Raport instalacji"): a modal window opened 30 pixels right of
// and below the main window, where the installer enters the vehicle and installation details
// beside the report text so far and the screenshot of the main window. Its widgets are named after
// the report catalogue and bound to the report board; every rule (colouring, checks, carry-over,
// the e-mail button) lives in the core's ReportForm. It is also the generator's window system:
// the screenshot of the main window, the modal showing and the mail program.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "report/report_generator.h"

class QLabel;
class QScrollArea;

namespace vistrel {

class BoardBinder;

class TRaportForm : public QDialog, public ReportWindow {
  Q_OBJECT

 public:
  // `mainWindow` is the window the screenshot shows and the report window opens next to.
  TRaportForm(ReportGenerator& generator, QWidget* mainWindow, QWidget* parent = nullptr);
  ~TRaportForm() override;

  // --- ReportWindow.
  RgbImage grabMainWindow() override;
  Choice showReportWindow(const RgbImage& screenshot) override;
  void openMailLink(const std::string& link, const std::vector<std::string>& attachments) override;

  // Replaces the desktop's mail program (tests record the link instead).
  std::function<void(const std::string& link, const std::vector<std::string>& attachments)> mailOpener;

  // Size of the stretched screenshot preview.
  static constexpr int kPreviewWidth = 317;
  static constexpr int kPreviewHeight = 213;
  // The report window's offset from the main window's top-left corner.
  static constexpr int kOffset = 30;

  bool previewStretched() const { return stretched_; }
  // The preview was clicked: stretched and actual size alternate.
  void togglePreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void saveClicked(Choice choice);
  // Applies what the binder leaves to the window: field backgrounds, the engine choice cleared.
  void refresh();
  void showPreview();
  template <class W = QWidget>
  W* find(const char* name) const {
    return findChild<W*>(QString::fromLatin1(name));
  }

  ReportGenerator& generator_;
  QPointer<QWidget> mainWindow_;
  BoardBinder* binder_ = nullptr;
  QScrollArea* previewArea_ = nullptr;
  QLabel* preview_ = nullptr;
  QImage screenshot_;
  bool stretched_ = true;
  Choice choice_ = Choice::Cancel;
};

}  // namespace vistrel
