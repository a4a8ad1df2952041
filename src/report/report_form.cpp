/*
 * Applies the report window's rules to its board. open fills in the text and resets fields; colour
 * and recolourAll paint empty required fields red with a hint; saveClicked checks them in
 * kCheckOrder; details reads back what was entered. carryOver_ links these calls: saveClicked sets
 * it, newUnit clears it, and open empties the vehicle fields only while it is false.
 */
#include "report/report_form.h"

#include "report/report_controls.h"

namespace vistrel {
namespace {

using namespace report_controls;

// The required fields in the order the save buttons check them.
constexpr const char* kCheckOrder[] = {kMake, kModel, kVin, kEngine, kMileage, kYear, kCapacity, kFuelLevel, kCanPlace};
// The vehicle fields an opening empties while the fields do not carry over.
constexpr const char* kVehicleFields[] = {kMake, kModel, kYear, kVin, kCapacity, kMileage, kFuelLevel, kCanPlace};

constexpr char kBuiltInCan = '5';
constexpr char kMailVariant = 'A';

}  // namespace

ReportForm::ReportForm(Board& board, MessageSink* messages) : board_(board), messages_(messages) {
  Control& engine = board_.edit(kEngine);
  engine.items.assign(std::begin(kEngineChoices), std::end(kEngineChoices));
  // -1 means no engine is chosen; filled and details treat any position outside the items as
  // empty.
  engine.position = -1;
  board_.setChecked(board_.handle(kScreenshotBox), true);
}

std::string ReportForm::text(const char* name) const { return board_.get(board_.find(name)).text; }

bool ReportForm::filled(Board::Handle h) const {
  const Control& c = board_.get(h);
  // The engine combo counts as filled only with a valid choice; every other field counts as filled
  // with any text, so blanks alone count.
  if (board_.controlName(h) == kEngine) return c.position >= 0 && c.position < static_cast<int>(c.items.size());
  return !c.text.empty();
}

void ReportForm::colour(Board::Handle h) {
  const bool ok = filled(h);
  board_.setBackground(h, ok ? Colour::defaultColour() : kRequiredEmpty);
  board_.setHint(h, ok ? "" : kRequiredHint);
}

void ReportForm::recolourAll() {
  // This includes the CAN place even while its panel is hidden, so that field may be red without
  // being seen.
  for (const char* name : kCheckOrder) colour(board_.handle(name));
}

void ReportForm::fieldChanged(std::string_view control) {
  for (const char* name : kCheckOrder) {
    if (control == name) colour(board_.handle(name));
  }
}

void ReportForm::open(const ReportEntries& reportSoFar, const ReportFormUnit& unit) {
  std::string shown;
  // The entries are joined as they are, with nothing added between them.
  for (const std::string& entry : reportSoFar) shown += entry;
  board_.setText(board_.handle(kReportText), shown);
  board_.setText(board_.handle(kExtra), "");
  board_.setEnabled(board_.handle(kSaveMail), unit.modelLetter == kMailVariant);
  // Carrying over also keeps the CAN panel's visibility from the previous opening; it is set only
  // on this branch.
  if (!carryOver_) {
    for (const char* name : kVehicleFields) board_.setText(board_.handle(name), "");
    Control& engine = board_.edit(kEngine);
    engine.position = -1;
    engine.text.clear();
    board_.setVisible(board_.handle(kCanPanel), unit.canType == kBuiltInCan);
  }
  recolourAll();
}

std::string_view ReportForm::saveClicked() {
  // This is set before the check, so even a save refused for an empty field keeps the fields for
  // the next opening.
  carryOver_ = true;
  recolourAll();
  const bool canShown = board_.get(board_.handle(kCanPanel)).visible;
  for (const char* name : kCheckOrder) {
    // A hidden CAN place is never required.
    if (name == std::string_view(kCanPlace) && !canShown) continue;
    if (filled(board_.handle(name))) continue;
    if (messages_) {
      MessageRequest request;
      request.text = kIncompleteText;
      request.caption = kReportErrorCaption;
      request.icon = MessageIcon::Warning;
      messages_->show(request);
    }
    // The view points at the static name from kCheckOrder, so it stays valid after the call.
    return name;
  }
  return {};
}

VehicleDetails ReportForm::details() const {
  VehicleDetails d;
  d.make = text(kMake);
  d.model = text(kModel);
  d.year = text(kYear);
  const Control& engine = board_.get(board_.find(kEngine));
  if (engine.position >= 0 && engine.position < static_cast<int>(engine.items.size()))
    d.engine = engine.items[static_cast<size_t>(engine.position)];
  d.vin = text(kVin);
  d.tankCapacity = text(kCapacity);
  d.mileage = text(kMileage);
  d.fuelLevel = text(kFuelLevel);
  d.canPlaceShown = board_.get(board_.find(kCanPanel)).visible;
  // The CAN text is copied even when its panel is hidden; canPlaceShown records whether the panel
  // was visible.
  d.canPlace = text(kCanPlace);
  d.extra = text(kExtra);
  return d;
}

bool ReportForm::saveScreenshot() const { return board_.get(board_.find(kScreenshotBox)).checked; }

void ReportForm::setSaveScreenshot(bool on) { board_.setChecked(board_.handle(kScreenshotBox), on); }

}  // namespace vistrel
