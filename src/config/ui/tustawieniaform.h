// TUstawieniaForm, the configuration window ("Zmiana konfiguracji"): a modal dialog created once at
// start and only hidden when closed. Its widgets are named after the configuration catalogue and
// bound to the core's board; every user change goes to the window's rules (ConfigForm), the
// buttons and the 100 ms timer to the read/write protocol. No rule lives here.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;
class QTimer;

namespace vistrel {

class BoardBinder;
class ConfigService;
struct DeviceIdentity;
struct PendingChange;
class FormBuilder;

class TUstawieniaForm : public QDialog {
  Q_OBJECT

 public:
  // `startTimer` false: tests call Timer1Timer themselves.
  TUstawieniaForm(ConfigService& service, bool startTimer, QWidget* parent = nullptr);
  ~TUstawieniaForm() override;

  ConfigService& service() { return service_; }
  BoardBinder& binder() { return *binder_; }

  // Opens the window modally for the identified unit: the showing sequence, then the read.
  void showWindow();
  // The window's 100 ms timer: the protocol's answer countdown and the activity square.
  void Timer1Timer();
  // The analog profile menu entry chosen for input 1 or 2 (the menu calls it; tests too).
  void analogProfileChosen(int input, int entry);

  // The measured pulse rate for the RPM calibration dialog (status decoding keeps it).
  std::function<uint16_t()> measuredPulseRate;
  // The identified unit, for the profile's firmware and serial number (none: left empty).
  std::function<const DeviceIdentity*()> identity;
  // Called after the window was closed (the main window sends a status poll).
  std::function<void()> closed;
  // Opens the RPM calibration dialog; tests replace it to answer without a modal loop. Returns the
  // divider computed, or -1 when the dialog was cancelled.
  std::function<int32_t(int32_t dividerInEffect)> runRpmDialog;

  // The one confirmation of a write: the changes it would make to the unit beside the write
  // question (the shorter one or the one with the fuel reset reminder); true sends. The fuel tank
  // warning comes before it as a question of its own. Tests replace it.
  std::function<bool(const std::vector<PendingChange>& changes, const std::string& question)> confirmWrite;
  // The profile file to save to (`save`) or load from; empty when the user cancelled. Tests replace it.
  std::function<std::string(bool save)> chooseProfilePath;
  // "Zapis ustawien": the write with its confirmations, the write question shown with the changes.
  void writeClicked();
  void saveProfileClicked();
  void loadProfileClicked();

  // The part of the screen the window may take (the screen's free area; tests give their own).
  std::function<QRect()> availableArea;
  // Sizes the window to its groups within the free area and keeps it inside that area; the groups
  // scroll when the area is smaller than they need.
  void fitToScreen();

  // Persisted control values: restored when the window is first shown, saved at the program's end.
  void restoreSettings(const std::string& path);
  bool saveSettings(const std::string& path);

  static constexpr int kTimerIntervalMs = 100;

 protected:
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kGroupMargin = 6;
  static constexpr int kGroupSpacing = 6;

  QWidget* buildInput(FormBuilder& b, size_t index, QWidget* parent);
  QWidget* buildCounter(FormBuilder& b, QWidget* parent);
  QWidget* buildAnalog(FormBuilder& b, int input, QWidget* parent);
  QWidget* buildRs485(FormBuilder& b, QWidget* parent);
  QWidget* buildCan(FormBuilder& b, QWidget* parent);
  QWidget* buildAccelerometer(FormBuilder& b, QWidget* parent);
  QWidget* buildOutputLock(FormBuilder& b, QWidget* parent);
  QWidget* buildBottom(FormBuilder& b);
  void connectChanges();
  void openRpmDialog();
  void openAnalogMenu(int input, const QPoint& globalPos);
  // Places the shown groups for a width: the input panels three (else two, else one) to a row,
  // the other groups' columns below them, side by side as far as the width allows.
  void arrange(int width);
  std::vector<bool> shownGroups() const;
  void refitIfGroupsChanged();

  ConfigService& service_;
  BoardBinder* binder_ = nullptr;
  QTimer* timer_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* groups_ = nullptr;  // the scrolled groups: the input grid above the feature grid
  QGridLayout* inputGrid_ = nullptr;
  QGridLayout* featureGrid_ = nullptr;
  std::vector<QWidget*> inputPanels_;     // IN-1 to IN-4, UZBR, ZAPŁON
  std::vector<QWidget*> featureColumns_;  // the other groups, one column of panels each
  std::vector<QWidget*> columnPanels_;    // the panels of those columns
  QWidget* bottom_ = nullptr;
  std::vector<bool> arranged_;  // the groups shown when they were last arranged
  QSize fitted_;                // what the groups wanted when the window was last fitted
  bool refitPending_ = false;
};

}  // namespace vistrel
