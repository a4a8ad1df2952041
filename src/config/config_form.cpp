#include "config/config_form.h"

#include "vehicles/vehicle_database.h"

namespace vistrel {

ConfigForm::ConfigForm(const VehicleDatabase& vehicles) : vehicles_(vehicles), board_(configCatalogue()) {
  FillConfigLists(board_);
  FillVehicleList();
}

void ConfigForm::FillVehicleList() { vistrel::FillVehicleList(board_, vehicles_); }
void ConfigForm::Show(const ConfigUnit& unit) { unit_ = unit; }
int ConfigForm::PopulateGroup(int, const ConfigRecord&, const ConfigUnit&) { return 0; }
ConfigWriteItems ConfigForm::AssembleWrite(ConfigRecord&, const ConfigUnit&) { return {}; }
bool ConfigForm::FuelTankWarningNeeded() const { return false; }
void ConfigForm::ControlChanged(Board::Handle) {}
void ConfigForm::PolarityClick(int) {}
void ConfigForm::ReturnFilterChange(Board::Handle) {}
void ConfigForm::ListChange(Board::Handle) {}
void ConfigForm::RatioButtonClick(int) {}
void ConfigForm::CounterMultiDivValueChange() {}
void ConfigForm::SetRpmDivider(int) {}
void ConfigForm::ExtBoxClick() {}
void ConfigForm::R4SondaComboChange() {}
void ConfigForm::AnalogDelayChange(int) {}
void ConfigForm::AnalogFireClick(int) {}
void ConfigForm::ApplyAnalogProfile(int, int) {}
void ConfigForm::OutLocalBoxClick() {}
void ConfigForm::Wi1AuthComboChange() {}
void ConfigForm::MobileEyeCheckClick() {}
void ConfigForm::TachoBoxClick() {}
void ConfigForm::CaniComboChange() {}

}  // namespace vistrel
