// The controls of the report window (TRaportForm, "Raport instalacji"): the report text shown
// read-only, the vehicle and installation fields with their labels, the CAN connection place (only
// for units with the built-in CAN interface), the screenshot box and preview, and the three
// buttons. The core's board is built from this one table; the window's widgets are named after it.
#pragma once

#include <span>

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

namespace report_controls {
inline constexpr char kWindow[] = "RaportForm";      // caption "Raport instalacji"
inline constexpr char kReportText[] = "RaportMemo";  // the report text so far, read-only
inline constexpr char kMakeCaption[] = "LabelMarka";
inline constexpr char kMake[] = "MarkaEdit";  // required
inline constexpr char kModelCaption[] = "LabelModel";
inline constexpr char kModel[] = "ModelEdit";  // required
inline constexpr char kYearCaption[] = "LabelRocznik";
inline constexpr char kYear[] = "RocznikEdit";  // required, at most 4 characters
inline constexpr char kEngineCaption[] = "LabelSilnik";
inline constexpr char kEngine[] = "SilnikCombo";  // required choice
inline constexpr char kVinCaption[] = "LabelVin";
inline constexpr char kVin[] = "VinEdit";  // required
inline constexpr char kCapacityCaption[] = "LabelPojemnosc";
inline constexpr char kCapacity[] = "PojemnoscEdit";  // required, at most 4 characters
inline constexpr char kMileageCaption[] = "LabelPrzebieg";
inline constexpr char kMileage[] = "PrzebiegEdit";  // required
inline constexpr char kFuelLevelCaption[] = "LabelPoziom";
inline constexpr char kFuelLevel[] = "PoziomEdit";  // required, at most 3 characters
inline constexpr char kCanPanel[] = "CanPanel";     // shown for the built-in CAN interface only
inline constexpr char kCanCaption[] = "LabelCan";
inline constexpr char kCanNote[] = "LabelCanOpis";
inline constexpr char kCanPlace[] = "CanMemo";  // multi-line; required while shown
inline constexpr char kExtraCaption[] = "LabelOpis";
inline constexpr char kExtra[] = "OpisEdit";            // optional, one line; emptied at every opening
inline constexpr char kScreenshotBox[] = "ZrzutCheck";  // "Zapisz zrzut ekranu", persisted
inline constexpr char kPreview[] = "ZrzutImage";        // stretched to 317 x 213; a click toggles
inline constexpr char kSave[] = "ZapiszButton";         // "Zapisz"
inline constexpr char kSaveMail[] = "MailButton";       // "Zapisz i wygeneruj maila ", variant 'A' only
inline constexpr char kCancel[] = "AnulujButton";       // "Anuluj"
}  // namespace report_controls

// The report window's catalogue. For the one-line fields `maximum` is the longest text (0: no limit).
Catalogue reportCatalogue();
// The spec of one control of the report window, or nullptr.
const ControlSpec* findReportControl(std::string_view name);

// The engine choices, in list order.
inline constexpr const char* kEngineChoices[] = {"benzynowy", "wysokoprężny"};

}  // namespace vistrel
