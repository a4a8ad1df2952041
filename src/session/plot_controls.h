// The controls of the live plots window ("Wykresy"): three charts (voltages, RS-485 probes,
// speed), the pause toggle, CSV export and clearing, and the sample count.
#pragma once

#include "common/control_catalogue.h"

namespace vistrel {

namespace plot_controls {
inline constexpr char kWindow[] = "WykresyForm";
inline constexpr char kVoltageChart[] = "VoltageChart";  // supply, backup battery, AIN1, AIN2
inline constexpr char kProbeChart[] = "ProbeChart";      // RS-485 fuel probes 1 and 2
inline constexpr char kSpeedChart[] = "SpeedChart";      // speed
inline constexpr char kPauseButton[] = "PauseButton";
inline constexpr char kExportButton[] = "ExportButton";
inline constexpr char kClearButton[] = "ClearButton";
inline constexpr char kSampleCount[] = "SampleCount";
}  // namespace plot_controls

Catalogue plotCatalogue();

}  // namespace vistrel
