/*
 * Describes the calibration window's controls as one constant table: each entry gives a control
 * id, its kind and caption, and optionally a hint, two flags and three numbers, with omitted
 * trailing fields taking ControlSpec's defaults. calibrationCatalogue wraps the table under the
 * name "Form3". Of the four input rows, only the AIN1 caption and reading leave the first flag at
 * its default; the other rows set it to false.
 */
#include "calibration/calibration_controls.h"

namespace vistrel {
namespace {

using K = ControlKind;
using namespace calibration_controls;

// The list entry's text carries its six column headings separated by tabs; only the two spin
// entries carry the trailing numbers, 0, 0, 2000 for fuel and 0, 0, 100 for the top-up step.
constexpr ControlSpec kControls[] = {
    {kWindow, K::Window, "Tablica kalibracji"},
    {kSourcePanel, K::Panel, " Źródło pomiaru "},
    {kAin1Box, K::CheckBox, "Wejscie AIN1"},
    {kAin2Box, K::CheckBox, "Wejscie AIN2"},
    {kProbe1Box, K::CheckBox, "RS485(1)"},
    {kProbe2Box, K::CheckBox, "RS485(2)"},
    {kAin1Caption, K::Label, "AIN1 [V]:"},
    {kAin2Caption, K::Label, "AIN2 [V]:", {}, false},
    {kProbe1Caption, K::Label, "RS485(1):", {}, false},
    {kProbe2Caption, K::Label, "RS485(2):", {}, false},
    {kAin1Reading, K::Label, "??"},
    {kAin2Reading, K::Label, "??", {}, false},
    {kProbe1Reading, K::Label, "??", {}, false},
    {kProbe2Reading, K::Framed, "??", "Klikniecie usuwa ostatni pomiar", false},
    {kSupply, K::Label, "Zasilanie:"},
    {kLamp, K::Lamp, ""},
    {kLampCaption, K::Label, "Pomiar"},
    {kTable, K::List, "Nr\tPaliwo [Litr]\tAIN1 [V]\tAIN2 [V]\tR485(1)\tR485(2)"},
    {kFuelCaption, K::Label, "Paliwo [Litr]:"},
    {kFuel, K::Spin, "", "Ilosc paliwa w baku (cale litry)", true, true, 0, 0, 2000},
    {kTopUpCaption, K::Label, "Krok dolewania [Litr]:"},
    {kTopUp, K::Spin, "", "O tyle litrow zwieksza pole paliwa przycisk dolej>>", true, true, 0, 0, 100},
    {kTopUpButton, K::Button, "dolej>> (F2)"},
    {kRecordButton, K::Button, "Dodaj pomiar (F5)", {}, true, false},
    {kEmptyTankButton, K::Button, "Pusty bak (F1)"},
    {kDeleteLastButton, K::Button, "< Usun  ostatni"},
    {kDeleteAllButton, K::Button, "Czysc wszystko"},
    {kSaveButton, K::Button, "--- Generuj raport (F10) ---"},
    {kExportCsvButton, K::Button, "Eksport CSV...", "Tablica jako plik CSV dla arkusza lub platformy flotowej"},
    {kRemarksCaption, K::Label, "Dodatkowy opis:"},
    {kRemarks, K::Edit, "", "Podwojne klikniecie czysci opis"},
    {kTotalCaption, K::Label, "Suma litrów:"},
    {kTotal, K::Label, ""},
    {kChart, K::Chart, ""},
    {kChartTop, K::Label, "12V"},
    {kChartBottom, K::Label, "0V"},
    {kChartRight, K::Label, ""},
    {kStatusBar, K::Label, ""},
};

}  // namespace

// Returns a Catalogue over the static array, which lives for the whole program.
Catalogue calibrationCatalogue() { return Catalogue{"Form3", kControls}; }

}  // namespace vistrel
