/*
 * Builds the calibration dialog and computes the new counter divider. The constructor lays out the
 * wanted-rate spin, the measured-rate label and the two buttons, and shows one reading from
 * measuredRate when a source is given. computeClicked reads the rate again and passes it, with the
 * divider given at construction and the wanted value, to RpmDividerFromMeasurement. It accepts
 * only on a nonnegative result, which newDivider then returns; until then newDivider stays -1.
 */
#include "config/ui/trpmcalcform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "config/config_form.h"

namespace vistrel {

TRpmCalcForm::TRpmCalcForm(uint32_t divider, std::function<uint16_t()> measuredRate, QWidget* parent)
    : QDialog(parent), divider_(divider), measuredRate_(std::move(measuredRate)) {
  setObjectName(QStringLiteral("TRpmCalcForm"));
  setWindowTitle(QStringLiteral("kalibracja impuslow"));
  setModal(true);
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("Wpisz ustawioną ilosc impulsow/obrotów na minutę"), this), 0, 0, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("i skalibruj nadajnik"), this), 1, 0, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("RPM/IPM"), this), 2, 0);
  rpmWanted_ = new QSpinBox(this);
  rpmWanted_->setObjectName(QStringLiteral("RpmWanted"));
  rpmWanted_->setRange(0, 65535);
  g->addWidget(rpmWanted_, 2, 1);
  measured_ = new QLabel(this);
  measured_->setObjectName(QStringLiteral("MeasuredRate"));
  g->addWidget(measured_, 2, 2);
  auto* compute = new QPushButton(QStringLiteral("Oblicz"), this);
  compute->setObjectName(QStringLiteral("ComputeButton"));
  compute->setAutoDefault(false);
  auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  // Cancel is the default button and Oblicz never becomes default, so Enter rejects the dialog
  // rather than computing.
  cancel->setDefault(true);
  g->addWidget(compute, 3, 1);
  g->addWidget(cancel, 3, 2);
  connect(compute, &QPushButton::clicked, this, &TRpmCalcForm::computeClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (measuredRate_) measured_->setText(QString::number(measuredRate_()));
}

void TRpmCalcForm::computeClicked() {
  // Without a rate source the measured value is 0.
  const uint16_t measured = measuredRate_ ? measuredRate_() : 0;
  measured_->setText(QString::number(measured));
  const int32_t divider = RpmDividerFromMeasurement(divider_, measured, static_cast<uint16_t>(rpmWanted_->value()));
  // A negative result keeps the dialog open with newDivider still -1, and the freshly read rate
  // stays shown.
  if (divider < 0) return;
  newDivider_ = divider;
  accept();
}

}  // namespace vistrel
