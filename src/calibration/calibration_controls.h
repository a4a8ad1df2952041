// The controls of the calibration window (TForm3): the source boxes with their live readings, the
// supply, the "Pomiar" lamp, the measurement table, the fuel and top-up fields, the remarks, the
// total, the chart with its scale labels and the buttons. The core's board is built from this one
// table; the window's widgets are named after it.
#pragma once

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

namespace calibration_controls {
inline constexpr char kWindow[] = "Form3";               // caption "Tablica kalibracji"; flashes green
inline constexpr char kSourcePanel[] = "RadioGroup1";    // the four source boxes; flashes grey
inline constexpr char kAin1Box[] = "CheckBoxAin1";       // "Wejscie AIN1"
inline constexpr char kAin2Box[] = "CheckBoxAin2";       // "Wejscie AIN2"
inline constexpr char kProbe1Box[] = "CheckBoxRs485_1";  // "RS485(1)"
inline constexpr char kProbe2Box[] = "CheckBoxRs485_2";  // "RS485(2)"
inline constexpr char kAin1Caption[] = "CapAin1";        // caption of a live reading, shown while selected
inline constexpr char kAin2Caption[] = "CapAin2";
inline constexpr char kProbe1Caption[] = "CapRs485_1";
inline constexpr char kProbe2Caption[] = "CapRs485_2";
inline constexpr char kAin1Reading[] = "ReadingAin1";  // live reading, coloured by its stability
inline constexpr char kAin2Reading[] = "ReadingAin2";
inline constexpr char kProbe1Reading[] = "ReadingRs485_1";
inline constexpr char kProbe2Reading[] = "ReadingRs485_2";  // a click deletes the last row
inline constexpr char kSupply[] = "SupplyLabel";            // "Zasilanie=%d.%01dV"
inline constexpr char kLamp[] = "Shape1";                   // the "Pomiar" lamp
inline constexpr char kLampCaption[] = "CapPomiar";         // "Pomiar"
inline constexpr char kTable[] = "ListView1";               // rows in `items` (cells joined by tabs), headers in `text`
inline constexpr char kFuelCaption[] = "CapFuel";
inline constexpr char kFuel[] = "FuelEdit";  // whole litres, 0 to 2000
inline constexpr char kTopUpCaption[] = "CapTopUp";
inline constexpr char kTopUp[] = "TopUpSpin";                  // top-up step, 0 to 100
inline constexpr char kTopUpButton[] = "Button6";              // "dolej>> (F2)"
inline constexpr char kRecordButton[] = "Button2";             // "Dodaj pomiar (F5)"
inline constexpr char kEmptyTankButton[] = "Button5";          // "Pusty bak (F1)"
inline constexpr char kDeleteLastButton[] = "Button1";         // "< Usun  ostatni"
inline constexpr char kDeleteAllButton[] = "Button3";          // "Czysc wszystko"
inline constexpr char kSaveButton[] = "Button4";               // "--- Generuj raport (F10) ---"
inline constexpr char kExportCsvButton[] = "ExportCsvButton";  // "Eksport CSV..."
inline constexpr char kRemarksCaption[] = "CapRemarks";        // "Dodatkowy opis:"
inline constexpr char kRemarks[] = "RemarksEdit";              // at most 100 characters; double click empties it
inline constexpr char kTotalCaption[] = "CapTotal";            // "Suma litrów:"
inline constexpr char kTotal[] = "TotalLabel";                 // the largest fuel volume of the table
inline constexpr char kChart[] = "PerformanceGraph1";          // the scrolling bar chart (drawn from the chart model)
inline constexpr char kChartTop[] = "ChartScaleTop";           // (scale >> 5) + "V"
inline constexpr char kChartBottom[] = "ChartScaleBottom";     // "0V"
inline constexpr char kChartRight[] = "ChartVolumeRight";      // top + "L"
inline constexpr char kStatusBar[] = "StatusBar1";             // the unit's identification text
}  // namespace calibration_controls

// The calibration window's catalogue.
Catalogue calibrationCatalogue();

// Limits of the fields.
inline constexpr int kFuelMaximum = 2000;
inline constexpr int kTopUpMaximum = 100;
inline constexpr int kTopUpDefault = 5;
inline constexpr int kRemarksMaximum = 100;

}  // namespace vistrel
