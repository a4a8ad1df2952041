/*
 * Keeps the report window's controls in one constexpr table, which both the board's catalogue and
 * the name lookup read. Each entry gives the widget name, its kind and its caption; the preview
 * also has a hint.
 */
#include "report/report_controls.h"

#include <algorithm>
#include <iterator>

namespace vistrel {
namespace {

using K = ControlKind;
using namespace report_controls;

constexpr ControlSpec kControls[] = {
    {kWindow, K::Window, "Raport instalacji"},
    {kReportText, K::Memo, ""},
    {kMakeCaption, K::Label, "Marka"},
    {kMake, K::Edit, ""},
    {kModelCaption, K::Label, "Model"},
    {kModel, K::Edit, ""},
    {kYearCaption, K::Label, "Rocznik"},
    {kYear, K::Edit, "", {}, true, true, 0, 0, 4},
    {kEngineCaption, K::Label, "Silnik"},
    {kEngine, K::ComboBox, ""},
    {kVinCaption, K::Label, "VIN:"},
    {kVin, K::Edit, ""},
    {kCapacityCaption, K::Label, "Pojemnosc baku\npaliwa [litry]"},
    {kCapacity, K::Edit, "", {}, true, true, 0, 0, 4},
    {kMileageCaption, K::Label, "Przebieg [km]"},
    {kMileage, K::Edit, ""},
    {kFuelLevelCaption, K::Label, "Poziom paliwa [%]"},
    {kFuelLevel, K::Edit, "", {}, true, true, 0, 0, 3},
    {kCanPanel, K::Panel, "", {}, false},
    {kCanCaption, K::Label, "Miejsce podlaczenia sie do magistrali CAN:"},
    {kCanNote, K::Label, "(lokalizacja zlącza, kolory przewodów, numery pinów)"},
    {kCanPlace, K::Memo, ""},
    {kExtraCaption, K::Label, "Dodatkowy opis:"},
    {kExtra, K::Edit, ""},
    {kScreenshotBox, K::CheckBox, "Zapisz zrzut ekranu"},
    {kPreview, K::Picture, "", "Klikniecie: rozmiar rzeczywisty / dopasowany"},
    {kSave, K::Button, "Zapisz"},
    {kSaveMail, K::Button, "Zapisz i wygeneruj maila ", {}, true, false},
    {kCancel, K::Button, "Anuluj"},
};

}  // namespace

Catalogue reportCatalogue() { return Catalogue{kWindow, kControls}; }

const ControlSpec* findReportControl(std::string_view name) {
  // This is a linear search by name, and the first match wins. The returned pointer points into
  // the static table, so it stays valid for the whole run.
  const auto it =
      std::find_if(std::begin(kControls), std::end(kControls), [&](const ControlSpec& s) { return s.name == name; });
  return it == std::end(kControls) ? nullptr : &*it;
}

}  // namespace vistrel
