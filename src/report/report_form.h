// The rules of the report window (TRaportForm) on its board: what an opening shows and keeps, the
// colouring of the required fields, the checks of the save buttons, and the carry-over of the
// vehicle fields from one report to the next for the same unit. The window binds its widgets to
// the board and forwards the user's edits and clicks here.
#pragma once

#include <string>
#include <string_view>

#include "common/board.h"
#include "common/messages.h"
#include "report/report_text.h"

namespace vistrel {

// Background of a required field while it is empty.
inline constexpr Colour kRequiredEmpty = Colour::rgb(0xFF, 0x4F, 0x4F);
inline constexpr char kRequiredHint[] = "Wypelnij pole!";
inline constexpr char kIncompleteText[] = "Wprowadz pelny opis instalacji";
inline constexpr char kReportErrorCaption[] = "Błąd zapisu raportu";

// The unit the report is for, as the opening needs it.
struct ReportFormUnit {
  char modelLetter = 0;  // variant letter: the e-mail button is for 'A' only
  char canType = 0;      // CAN interface type: '5' is the built-in interface
};

class ReportForm {
 public:
  // The board must hold the report window's catalogue (see report_controls.h).
  explicit ReportForm(Board& board, MessageSink* messages = nullptr);
  ReportForm(const ReportForm&) = delete;
  ReportForm& operator=(const ReportForm&) = delete;

  Board& board() { return board_; }
  void setMessageSink(MessageSink* messages) { messages_ = messages; }

  // Prepares an opening: the report text so far, the extra description emptied, the e-mail button
  // for variant 'A' only; unless the fields carry over, the vehicle fields and the engine choice
  // emptied and the CAN connection place shown for the built-in CAN interface only. Every required
  // field is coloured.
  void open(const ReportEntries& reportSoFar, const ReportFormUnit& unit);

  // A field was edited (its new text is on the board): recolours it when it is a required one.
  void fieldChanged(std::string_view control);
  // Recolours every required field.
  void recolourAll();

  // Either save button: sets the carry-over flag, recolours, and checks the fields in the product's
  // order (make, model, VIN, engine, mileage, year, tank capacity, fuel level, CAN place when shown).
  // Returns the first empty field (the window gives it the focus and stays open, and the message
  // "Wprowadz pelny opis instalacji" is shown), or an empty view when all are filled. A field of
  // only blanks counts as filled.
  std::string_view saveClicked();

  // A unit with a new serial number was identified: the next opening starts with empty fields.
  void newUnit() { carryOver_ = false; }
  bool carryOver() const { return carryOver_; }

  // The details as entered.
  VehicleDetails details() const;

  // "Zapisz zrzut ekranu" (persisted with the main window's settings).
  bool saveScreenshot() const;
  void setSaveScreenshot(bool on);

 private:
  bool filled(Board::Handle h) const;
  void colour(Board::Handle h);
  std::string text(const char* name) const;

  Board& board_;
  MessageSink* messages_;
  bool carryOver_ = false;
};

}  // namespace vistrel
