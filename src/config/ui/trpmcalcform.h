// TRpmCalcForm, the pulse/RPM calibration dialog ("kalibracja impuslow"): the technician types the
// engine speed (or pulses per minute) the unit should report now; "Oblicz" computes the counter
// divider from the divider in effect and the rate the unit measures, and closes with OK.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QSpinBox;

namespace vistrel {

class TRpmCalcForm : public QDialog {
  Q_OBJECT

 public:
  TRpmCalcForm(uint32_t divider, std::function<uint16_t()> measuredRate, QWidget* parent = nullptr);

  // "Oblicz": stays open while `RpmWanted` is 0, otherwise computes and accepts.
  void computeClicked();
  int32_t newDivider() const { return newDivider_; }
  QSpinBox* rpmWanted() const { return rpmWanted_; }

 private:
  uint32_t divider_;
  std::function<uint16_t()> measuredRate_;
  QSpinBox* rpmWanted_ = nullptr;
  QLabel* measured_ = nullptr;
  int32_t newDivider_ = -1;
};

}  // namespace vistrel
