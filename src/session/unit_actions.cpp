// The main window's small actions on the unit and around it: the total fuel and GPS distance
// counters set through the counter dialog, the request for the SMS that updates the unit's own
// phone number, the web maps at the unit's position, and the information button with its links and
// the about window's vehicle list.
#include <string>

#include "common/format.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"

namespace vistrel {
namespace {

// Counter commands and their dialogs.
constexpr char kTotalFuelSet[] = "GPS?TOTALFUEL=%d";
constexpr char kTotalFuelClear[] = "GPS?TOTALFUEL";
constexpr char kTotalDistanceSet[] = "GPS?TOTALDIST=%d";
constexpr char kTotalFuelCaption[] = "Ustaw/wyczysc zużycie paliwa";
constexpr char kTotalFuelLabel[] = "Całkowite zużycie paliwa [L]:";
constexpr char kTotalFuelQuestion[] =
    "UWAGA! Licznik globalnego zużycia paliwa w nadajniku zostanie zmieniony/skasowany.\nPotwierdzasz operacje ?";
constexpr char kDistanceCaption[] = "Zmien licznik globalnego dystansu z GSP";
constexpr char kDistanceLabel[] = "Dystans GPS [km]";
constexpr int kCounterPollCap = 5;

// The own-number request.
constexpr char kWhoIsCommand[] = "GPS:WHOIS=A";
constexpr char kWhoIsQuestion[] = "Wyslac smsa uaktualniajacego numer wlasny urzadzenia ?";
constexpr char kWhoIsCaption[] = "Pytanie";

// Paths of the web addresses.
constexpr char kMapPath[] = "/maps?ll=%s,%s&hl=pl&q=%s,%s&z=14";
constexpr char kSecondMapPath[] = "/Mapa_Polski,1,%s,%s";
constexpr char kDownloadPath[] = "/upload/Programy/Vistrel.rar";
constexpr char kDatabasePath[] = "/upload/Programy/CarBase.vdb2";

// A coordinate text as it goes into an address: only what a number is written with.
std::string coordinate(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') out += c;
  }
  return out;
}

MessageRequest warningQuestion(std::string text, std::string caption) {
  MessageRequest q;
  q.text = std::move(text);
  q.caption = std::move(caption);
  q.icon = MessageIcon::Warning;
  q.buttons = MessageButtons::OkCancel;
  q.defaultAnswer = MessageAnswer::Cancel;
  return q;
}

}  // namespace

bool MonitorSession::activeUnit() const {
  // A replayed unit is only shown: its counters cannot be set.
  if (replaying()) return false;
  return (identity().known() && link_->LinkAlive()) || link_->DemoCode() != 0;
}

void MonitorSession::totalFuelClicked() {
  if (!activeUnit()) return;
  const int64_t current = main_.get(main_.handle(main_controls::kCanTotalFuelCaption)).tag;
  const int result = counterDialog_->RunCounterDialog(current, kTotalFuelCaption, true, kTotalFuelLabel);
  std::string command;
  if (result == kCounterSet) {
    command = strPrintf(kTotalFuelSet, static_cast<int>(counterDialog_->value()));
  } else if (result == kCounterReset) {
    command = kTotalFuelClear;
  } else {
    return;
  }
  // Clearing the fuel used is not undone easily: a second question.
  if (!options_.messages) return;
  if (options_.messages->show(warningQuestion(kTotalFuelQuestion, kCounterQuestionCaption)) != MessageAnswer::Ok)
    return;
  sendCommand(command, kCounterPollCap);
}

void MonitorSession::gpsDistanceClicked() {
  if (!activeUnit()) return;
  const int64_t current = main_.get(main_.handle(main_controls::kGpsDistanceCaption)).tag;
  const int result = counterDialog_->RunCounterDialog(current, kDistanceCaption, false, kDistanceLabel);
  if (result != kCounterSet) return;
  sendCommand(strPrintf(kTotalDistanceSet, static_cast<int>(counterDialog_->value())), kCounterPollCap);
}

void MonitorSession::phoneNumberClicked() {
  if (replaying() || !identity().known() || !link_->LinkAlive() || !options_.messages) return;
  if (options_.messages->show(warningQuestion(kWhoIsQuestion, kWhoIsCaption)) != MessageAnswer::Ok) return;
  link_->SendDeviceCommand(kWhoIsCommand);
}

std::string MonitorSession::webAddress(WebLink link) {
  const std::string lat = coordinate(main_.get(main_.handle(main_controls::kLat)).text);
  const std::string lon = coordinate(main_.get(main_.handle(main_controls::kLon)).text);
  switch (link) {
    case WebLink::Map:
      return hosts_.mapServer + strPrintf(kMapPath, lat.c_str(), lon.c_str(), lat.c_str(), lon.c_str());
    case WebLink::SecondMap: return hosts_.secondMapServer + strPrintf(kSecondMapPath, lon.c_str(), lat.c_str());
    case WebLink::WebPage: return hosts_.webPage;
    case WebLink::Download: return hosts_.downloadServer + kDownloadPath;
    case WebLink::Database: return hosts_.downloadServer + kDatabasePath;
  }
  return {};
}

bool MonitorSession::infoButtonClicked() {
  const char* const links[] = {main_controls::kLinkWebPage, main_controls::kLinkDownload, main_controls::kLinkDatabase};
  if (!main_.get(main_.handle(links[0])).visible) {
    for (const char* name : links) main_.setVisible(main_.handle(name), true);
    return false;
  }
  return true;
}

void MonitorSession::aboutWindowClosed() {
  for (const char* name : {main_controls::kLinkWebPage, main_controls::kLinkDownload, main_controls::kLinkDatabase})
    main_.setVisible(main_.handle(name), false);
}

std::vector<std::string> MonitorSession::aboutVehicleList() {
  return aboutVehicleListLines(main_.get(main_.handle(main_controls::kWindow)).text, sortedVehicleList(vehicles_));
}

void MonitorSession::prepareAboutWindow() {
  about_.setText(about_.handle(about_controls::kHistory), changeHistoryText());
  std::string list;
  for (const std::string& line : aboutVehicleList()) list += line + "\n";
  about_.setText(about_.handle(about_controls::kVehicleList), list);
}

}  // namespace vistrel
