/*
 * Holds the main window's control table and the routine that applies it to a board. Each entry
 * gives a control's name, kind, caption, hint and whether it starts visible. mainControlSpecs and
 * mainCatalogue expose the same table. InstallMainControls copies each entry onto the board in
 * table order and then applies fixed colours, font colours and check states to chosen controls, so
 * those later assignments override anything the table loop left. Entries written with {} as hint
 * and false as the next field start hidden, such as kJamming, kEcoPanel, the CAN data panel and
 * the service buttons.
 */
#include "session/main_controls.h"

namespace vistrel {
namespace {

using K = ControlKind;
using namespace main_controls;

// Captions are the product's own texts; controls the product leaves unnamed carry names of ours
// (Cap... for static captions of the detailed view, SCap... for the simple view).
constexpr ControlSpec kControls[] = {
    {kWindow, K::Window, "GPS Vistrel"},

    // Identity bar.
    {kIdentityBar, K::Panel, ""},
    {kModelNameCaption, K::Label, "Name:"},
    {kModelName, K::Label, ""},
    {kFirmwareCaption, K::Label, "Ver:"},
    {kFirmware, K::Label, ""},
    {kSerialCaption, K::Label, "S/N:"},
    {kSerial, K::Label, ""},
    {kPhoneCaption, K::Label, "Tel:"},
    {kPhone, K::Framed, ""},
    {kInfoLine, K::Label, ""},
    {kBatteryCutButton, K::Button, "Odlaczenie baterii"},
    {kFirmwareUpdateButton, K::Button, "Aktualizuj ...", "Polaczenia nadajnika w sewererm aktualizacji firmware'u"},

    // Modem panel.
    {kModemPanel, K::Panel, " Modem GSM "},
    {kModemStateCaption, K::Label, "Stan:"},
    {kModemState, K::Label, ""},
    {kCsqCaption, K::Label, "Csq:"},
    {kCsq, K::Label, ""},
    {kGprsCaption, K::Label, "Gprs"},
    {kGprs, K::Label, ""},
    {kOperatorCaption, K::Label, "Oper:"},
    {kOperator, K::Label, ""},
    {kOperatorCode, K::Label, ""},
    {kLacCidCaption, K::Label, "Lac/Cid"},
    {kLacCid, K::Label, ""},
    {kJamming, K::Label, "Jamming!", {}, false},

    // I/O panel: eight input lamps with captions and alarm letters.
    {kIoPanel, K::Panel, "  I/O  "},
    {kIgnitionLamp, K::Lamp, ""},
    {kIgnitionCaption, K::Label, "Zapłon ........"},
    {kIgnitionAlarm, K::Label, ""},
    {kIgnitionState, K::Label, ""},
    {kInternalSabotageLamp, K::Lamp, ""},
    {kInternalSabotageCaption, K::Label, "Sabotaz wewn."},
    {kInternalSabotageAlarm, K::Label, ""},
    {kExternalSabotageLamp, K::Lamp, ""},
    {kExternalSabotageCaption, K::Label, "Sabotaz zewn."},
    {kExternalSabotageAlarm, K::Label, ""},
    {kArmingLamp, K::Lamp, ""},
    {kArmingCaption, K::Label, "Uzbrojenie...."},
    {kArmingAlarm, K::Label, ""},
    {kArmingState, K::Label, ""},
    {kInput1Lamp, K::Lamp, ""},
    {kInput1Caption, K::Label, "IN 1"},
    {kInput1Alarm, K::Label, ""},
    {kInput2Lamp, K::Lamp, ""},
    {kInput2Caption, K::Label, "IN 2"},
    {kInput2Alarm, K::Label, ""},
    {kInput3Lamp, K::Lamp, ""},
    {kInput3Caption, K::Label, "IN 3"},
    {kInput3Alarm, K::Label, ""},
    {kInput4Lamp, K::Lamp, ""},
    {kInput4Caption, K::Label, "IN 4"},
    {kInput4Alarm, K::Label, ""},
    {kOutputCaption, K::Framed, "OUT:", "Tymczasowa zmiana stanu wyjscia"},
    {kOutputLamp, K::Lamp, ""},
    {kAnalog1Caption, K::Framed, "AIN1:",
     "AIN1: wartosc chwilowa (czarny napis)\nain1: wartosc usredniona jak dla serwera lub temperatura (fioletowy "
     "napis)\nKlikniecie przelacza tryb"},
    {kAnalog1, K::Label, ""},
    {kAnalog1AsTemperature, K::CheckBox, "", "Pokaż jako temperature"},
    {kAnalog2Caption, K::Framed, "AIN2:",
     "AIN2: wartosc chwilowa (czarny napis)\nain2: wartosc usredniona jak dla serwera lub temperatura (fioletowy "
     "napis)\nKlikniecie przelacza tryb"},
    {kAnalog2, K::Label, ""},
    {kAnalog2AsTemperature, K::CheckBox, "", "Pokaż jako temperature"},
    {kCounterCaption, K::Label, "Licznik:"},
    {kCounter, K::Label, ""},
    {kAccel3DCaption, K::Label, " 3D: "},
    {kAccel3D, K::Label, ""},
    {kCalibrationButton, K::Button, "Kalibracja", "Kalibracja sond paliwa (F8)"},
    {kConfigurationButton, K::Button, "Utils...", "Konfiguracja nadajnika (F9)"},

    // USB power and eco-driving.
    {kUsbPanel, K::Panel, ""},
    {kUsbCaption, K::Label, " Usb: "},
    {kUsb, K::Label, ""},
    {kEcoPanel, K::Panel, "", {}, false},
    {kEcoCaption, K::Label, "Eco: "},
    {kEco, K::Label, ""},

    // Supply panel.
    {kSupplyPanel, K::Panel, " Napiecia "},
    {kSupplyCaption, K::Label, "Akumulator zewn.:"},
    {kSupply, K::Label, ""},
    {kBatteryCaption, K::Label, "Podtrzymanie wewn:"},
    {kBattery, K::Label, ""},
    {kChargeState, K::Label, ""},
    {kProtection, K::Label, ""},

    // Driver authorization.
    {kAuthorizationPanel, K::Panel, ""},
    {kAuthorizationCaption, K::Label, " Autoryzacja: "},
    {kAuthorization, K::Label, ""},
    {kDriverKeyCaption, K::Label, "ID: "},
    {kDriverKey, K::Label, ""},

    // Fuel probes.
    {kProbePanel, K::Panel, "RS-485 - sondy cyfrowe:"},
    {kProbeCount, K::Label, ""},
    {kProbe1Caption, K::Label, "1:"},
    {kProbe1, K::Label, ""},
    {kProbe2Caption, K::Label, "2:"},
    {kProbe2, K::Label, ""},

    // GPS panel.
    {kGpsPanel, K::Panel, " GPS "},
    {kGpsPowerCaption, K::Label, "POWER:"},
    {kGpsPower, K::Label, ""},
    {kGpsStateCaption, K::Label, "Stan:"},
    {kGpsState, K::Label, ""},
    {kGpsSatCaption, K::Label, "Sat:"},
    {kGpsSat, K::Label, ""},
    {kGpsHdopCaption, K::Label, "HDOP"},
    {kGpsHdop, K::Label, ""},
    {kPositionGroup, K::Panel, " Dane GPS ostatniej pozycji "},
    {kLatCaption, K::Label, "Lat:"},
    {kLat, K::Label, ""},
    {kLonCaption, K::Label, "Lon:"},
    {kLon, K::Label, ""},
    {kCourseCaption, K::Label, "Kurs:"},
    {kCourse, K::Label, ""},
    {kSpeedCaption, K::Label, "Speed:"},
    {kSpeed, K::Label, ""},
    {kAltitudeCaption, K::Label, "Altitude:"},
    {kAltitude, K::Label, ""},
    {kFixSatCaption, K::Label, "Sat:"},
    {kFixSat, K::Label, ""},
    {kFixHdopCaption, K::Label, "HDOP"},
    {kFixHdop, K::Label, ""},
    {kUtcDiffCaption, K::Label, "UTC Diff:"},
    {kUtcDiff, K::Label, ""},
    {kFixTimeCaption, K::Label, "Czas:"},
    {kFixTime, K::Label, ""},
    {kFixDate, K::Label, ""},
    {kGoogleMapsButton, K::Button, "Google maps", "Pokaż pozycje na mapie"},
    {kMapButton, K::Button, "Mapa", "Pokaż pozycje na mapie Polski"},
    {kGpsBox, K::CheckBox, ""},

    // Counters panel.
    {kCountersPanel, K::Panel, ""},
    {kTemperatureCaption, K::Label, "Temperatura:"},
    {kTemperature, K::Label, ""},
    {kSinceResetCaption, K::Label, "Czas od resetu urz.:"},
    {kSinceReset, K::Label, ""},
    {kToTestCaption, K::Label, "Czas do testu okres.:"},
    {kToTest, K::Label, ""},
    {kCpuVccCaption, K::Label, "CPU Vcc:"},
    {kCpuVcc, K::Label, ""},
    {kCpuSleepCaption, K::Label, "CPU sleep:"},
    {kCpuSleep, K::Label, ""},
    {kQueueCaption, K::Label, "LOGER: Kolejka zdarzen:"},
    {kQueue, K::Label, ""},
    {kStartTimeCaption, K::Label, "Utc pocz:"},
    {kStartTime, K::Label, ""},
    {kIndexCaption, K::Label, "Index:"},
    {kIndex1, K::Label, ""},
    {kIndex2, K::Label, ""},
    {kUnitTimeCaption, K::Label, " Czas UTC: "},
    {kUnitDate, K::Label, ""},
    {kUnitTime, K::Label, ""},
    {kGpsDistanceCaption, K::Label, "GPS Distance:"},
    {kGpsDistance, K::Framed, "", "Zmien licznik globalnego dystansu z GSP"},
    {kServiceCountersPanel, K::Panel, "", {}, false},
    {kPdpCaption, K::Label, "Pdp act:"},
    {kPdp, K::Label, ""},
    {kSmsOutCaption, K::Label, "SmsOut:"},
    {kSmsOut, K::Label, ""},
    {kTrackCaption, K::Label, "Slad:"},
    {kTrack, K::Label, ""},
    {kAlarmsCaption, K::Label, "Alarmy:"},
    {kAlarms, K::Label, ""},
    {kSystemCaption, K::Label, "System:"},
    {kSystem, K::Label, ""},
    {kSessionCaption, K::Label, "Sess kB:"},
    {kSession, K::Label, ""},
    {kTraceCaption, K::Label, "Trace kB;"},
    {kTrace, K::Label, ""},
    {kTcpTryCaption, K::Label, "TcpTry:"},
    {kTcpTry, K::Label, ""},
    {kDaysCaption, K::Label, "Dni:"},
    {kDays, K::Label, ""},
    {kResetsCaption, K::Label, "Resety:"},
    {kResets, K::Label, ""},
    {kServiceCountersButton, K::Framed, "S", {}, false},

    // Temperature expanders.
    {kExpanderPanel, K::Panel, ""},
    {kExpanderCaption, K::Label, " RS-485 Expander: "},
    {kExpanderCount, K::Label, ""},
    {kExpander1Caption, K::Label, "1:"},
    {kExpander1, K::Label, ""},
    {kExpander2Caption, K::Label, "2:"},
    {kExpander2, K::Label, ""},

    // CAN header and J1708.
    {kCanHeaderPanel, K::Panel, ""},
    {kCanLamp, K::Lamp, ""},
    {kCanCaption, K::Label, " CAN "},
    {kCanVehicle, K::Label, ""},
    {kJ1708Panel, K::Panel, "", {}, false},
    {kJ1708Lamp, K::Lamp, ""},
    {kJ1708Caption, K::Label, "+ J1708"},
    {kCanState, K::Label, ""},

    // CAN data panel, shown while CAN data arrives.
    {kCanPanel, K::Panel, "", {}, false},
    {kCanSpeedCaption, K::Label, "Speed:"},
    {kCanSpeed, K::Label, ""},
    {kCanAccelCaption, K::Label, "Accel:"},
    {kCanAccel, K::Label, ""},
    {kCanTotalFuelCaption, K::Label, "    TFuel:   "},
    {kCanTotalFuel, K::Framed, ""},
    {kCanFuelLevelCaption, K::Label, "F-level:"},
    {kCanFuelLevel, K::Label, ""},
    {kCanRpmCaption, K::Label, "RPM:"},
    {kCanRpm, K::Label, ""},
    {kCanHoursCaption, K::Label, "Hours:"},
    {kCanHours, K::Label, ""},
    {kCanDistanceCaption, K::Label, "Dist:"},
    {kCanDistance, K::Label, ""},
    {kCanTemperatureCaption, K::Label, "Temp:"},
    {kCanTemperature, K::Label, ""},
    {kCanFuelRateCaption, K::Label, "Eco:"},
    {kCanFuelRate, K::Label, ""},
    {kCanExtra1, K::Label, ""},
    {kCanExtra2, K::Label, ""},
    {kCanTacho1Caption, K::Label, "Tacho1:"},
    {kCanTacho1, K::Label, ""},
    {kCanTacho2Caption, K::Label, "Tacho2:"},
    {kCanTacho2, K::Label, ""},
    {kCanAxle1Caption, K::Label, "Axe 1:"},
    {kCanAxle1, K::Label, ""},
    {kCanAxle2Caption, K::Label, "Axe 2:"},
    {kCanAxle2, K::Label, ""},
    {kCanAxle3Caption, K::Label, "Axe 3:"},
    {kCanAxle3, K::Label, ""},
    {kCanDriverDoor, K::Label, "- Drv.door"},
    {kCanOtherDoor, K::Label, "- Oth.door"},
    {kCanTrunk, K::Label, "- Trunk"},
    {kCanIgnition, K::Label, "- Ignition"},
    {kCanCentralLock, K::Label, "- CentrLock "},
    {kCanAirCondition, K::Label, "- AirCond."},
    {kCanRpmFlag, K::Label, "- Rpm"},
    {kCanAlarm, K::Label, "- Alarm"},

    // MobileEye and tachograph panels of the detailed view.
    {kMobileEyePanel, K::Panel, "", {}, false},
    {kMobileEyeCaption, K::Label, "MobileEye:"},
    {kMobileEyeState, K::Label, ""},
    {kMobileEyeState2, K::Label, ""},
    {kTachoPanel, K::Panel, "", {}, false},
    {kTachoCaption, K::Label, "Tachograf:"},
    {kTachoState, K::Framed, "-", "Wykonaj test podlaczenia tachografu"},
    {kTachoRegistration, K::Label, "Nr rej: "},
    {kTachoDataButton, K::Framed, "Dane", "Test odczytu danych pojazdu z tachografu"},

    // Consoles.
    {kSystemConsole, K::Memo, ""},
    {kTextConsole, K::Memo, ""},
    {kConsoleToolsPanel, K::Panel, ""},
    {kConsoleSearchEdit, K::Edit, "", "Szukaj w konsolach (Ctrl+F); Enter: następne, Shift+Enter: poprzednie"},
    {kConsoleSearchPrevious, K::Button, "<", "Poprzednie (Shift+F3)"},
    {kConsoleSearchNext, K::Button, ">", "Następne (F3)"},
    {kConsoleStampsBox, K::CheckBox, "Czas ms", "Czas odebrania linii w konsolach (pliki logów bez zmian)"},
    {kRawBytesButton, K::Toggle, "Hex", "Surowe bajty odebrane od nadajnika"},
    {kRawBytesConsole, K::Memo, "", {}, false},
    {kSaveConsolesButton, K::Button, "Zapisz konsole...", "Zapisz obie konsole do plików"},
    {kPlotsButton, K::Button, "Wykresy...", "Wykresy napięć, wejść analogowych, sond RS-485 i prędkości"},
    {kRecordButton, K::Toggle, "Nagrywaj...", "Nagrywaj bajty odebrane od nadajnika do pliku zapisu"},
    {kReplayButton, K::Toggle, "Odtwórz zapis...", "Odtwórz zapis sesji w oknie zamiast nadajnika"},
    {kReplaySpeedBox, K::ComboBox, "1x", "Tempo odtwarzania zapisu"},

    // Link bar.
    {kLinkPanel, K::Panel, ""},
    {kReportButton, K::Button, "Raport z instalacji  (F5)"},
    {kFadeBox, K::CheckBox, "", "Wygaszanie podswietlenia zmienionych wartosci"},

    // Bottom line.
    {kClock, K::Label, ""},
    {kDirectoryButton, K::Button, "...", "Wybierz katalog logow"},
    {kWidthButton, K::Toggle, "<<"},
    {kInfoPanel, K::Panel, ""},
    {kInfoButton, K::Button, "?", "Informacje o programie"},
    {kLinkWebPage, K::Framed, "Strona programu", {}, false},
    {kLinkDownload, K::Framed, "Download", {}, false},
    {kLinkDatabase, K::Framed, "baza", {}, false},
    {kServiceModemButton, K::Button, "Modem", {}, false},
    {kServiceGpsButton, K::Button, "Gps", {}, false},
    {kServiceNoneButton, K::Button, "----", {}, false},
    {kDbButton, K::Button, "Db", {}, false},
    {kModemResetButton, K::Button, "M-reset", {}, false},
    {kTcpEndButton, K::Button, "TCP end", {}, false},
    {kSleepButton, K::Button, "Sleep", {}, false},
    {kDebugCommandBox, K::ComboBox, "", {}, false},
    {kFreeCommandBox, K::ComboBox, "", {}, false},
    {kFreeCommandButton, K::Button, "CM", {}, false},

    // View buttons.
    {kSimpleViewButton, K::Button, "Widok uproszczony..."},

    // Simple view.
    {kSimplePanel, K::Panel, "", {}, false},
    {kSimpleModelNameCaption, K::Label, "Name:"},
    {kSimpleModelName, K::Label, ""},
    {kSimplePhoneCaption, K::Label, "Tel:"},
    {kSimplePhone, K::Label, ""},
    {kSimpleFirmwareCaption, K::Label, "Ver:"},
    {kSimpleFirmware, K::Label, ""},
    {kSimpleSerialCaption, K::Label, "S/N:"},
    {kSimpleSerial, K::Label, ""},
    {kSimpleLinkCaption, K::Label, "POŁĄCZENIE:"},
    {kSimpleLink, K::Label, ""},
    {kSimpleTimeCaption, K::Label, "CZAS NADAJNIKA:"},
    {kSimpleTime, K::Label, ""},
    {kSimplePowerCaption, K::Label, "ZASILANIE:"},
    {kSimplePower, K::Label, ""},
    {kSimpleBatCaption, K::Label, "BATERIA:"},
    {kSimpleBat, K::Label, ""},
    {kSimpleGpsCaption, K::Label, "GPS:"},
    {kSimpleGps, K::Label, ""},
    {kSimpleGpsDistCaption, K::Label, "DYSTANS GPS:"},
    {kSimpleGpsDist, K::Framed, "", "Zmien licznik globalnego dystansu z GSP"},
    {kSimpleModemCaption, K::Label, "GSM:"},
    {kSimpleModem, K::Label, ""},
    {kSimpleOperCaption, K::Label, "OPERATOR:"},
    {kSimpleOper, K::Label, ""},
    {kSimpleTempCaption, K::Label, "TEMPERATURA:"},
    {kSimpleTemp, K::Label, ""},
    {kSimpleIButtonCaption, K::Label, "IDENTYFIKACJA .  .  .  .  ."},
    {kSimpleIButton, K::Framed, ""},
    {kSimpleAuthCaption, K::Label, "AUTORYZACJA:  .   .  .  ."},
    {kSimpleAuth, K::Label, ""},
    {kSimpleAccCaption, K::Label, "CZUJNIK POŁOŻENIA:  "},
    {kSimpleAcc, K::Label, ""},
    {kSimpleR4851Caption, K::Label, "SONDA CYFROWA-1:  "},
    {kSimpleR4851, K::Label, ""},
    {kSimpleR4852Caption, K::Label, "SONDA CYFROWA-2: "},
    {kSimpleR4852, K::Label, ""},
    {kSimpleExtR4851Caption, K::Label, "EXP-1:"},
    {kSimpleExtR4851, K::Label, ""},
    {kSimpleExtR4852Caption, K::Label, "EXP-2:"},
    {kSimpleExtR4852, K::Label, ""},
    {kSimpleCanCaption, K::Label, "CAN"},
    {kSimpleCan, K::Label, ""},
    {kSimpleCanCar, K::Label, ""},
    {kSimpleCanPicture, K::Picture, ""},
    {kSimpleSpeedCaption, K::Label, "Prędkość:"},
    {kSimpleSpeed, K::Label, ""},
    {kSimpleFuelCaption, K::Label, "Poziom paliwa:"},
    {kSimpleFuel, K::Label, ""},
    {kSimpleDistCaption, K::Label, "Dystans:"},
    {kSimpleDist, K::Label, ""},
    {kSimpleRpmCaption, K::Label, "Obroty:"},
    {kSimpleRpm, K::Label, ""},
    {kSimpleTotalFuelCaption, K::Label, "Zużycie paliwa:"},
    {kSimpleTotalFuel, K::Framed, ""},
    {kSimpleA1Caption, K::Framed, "WEJŚCIE ANALOGOWE-1: "},
    {kSimpleA1, K::Framed, ""},
    {kSimpleA2Caption, K::Framed, "WEJŚCIE ANALOGOWE-2: "},
    {kSimpleA2, K::Framed, ""},
    {kSimpleIgnCaption, K::Label, "ZAPŁON:"},
    {kSimpleIgn, K::Label, ""},
    {kSimpleArmCaption, K::Label, "UZBROJENIE:"},
    {kSimpleArm, K::Label, ""},
    {kSimpleOutputCaption, K::Label, "WYJŚCIE:"},
    {kSimpleOutput, K::Framed, "", "Tymczasowa zmiana stanu wyjscia"},
    {kSimpleLampCaptions, K::Label, "  ACC        UZB        WE1        WE2        WE3        WE4 "},
    {kSimpleIgnitionLamp, K::Lamp, ""},
    {kSimpleArmingLamp, K::Lamp, ""},
    {kSimpleInput1Lamp, K::Lamp, ""},
    {kSimpleInput2Lamp, K::Lamp, ""},
    {kSimpleInput3Lamp, K::Lamp, ""},
    {kSimpleInput4Lamp, K::Lamp, ""},
    {kSimpleInputCaption, K::Label, "WEJŚCIA:"},
    {kSimpleInput, K::Label, ""},
    {kSimpleSabotCaption, K::Label, "SABOTAŻ  .  .  .  "},
    {kSimpleSabot, K::Label, ""},
    {kSimpleCntCaption, K::Label, "LICZNIK"},
    {kSimpleCnt, K::Label, ""},
    {kSimpleEcoDriveCaption, K::Label, "Ecodriving:", {}, false},
    {kSimpleEcoDrive, K::Label, "", {}, false},
    {kSimpleJ1708Panel, K::Panel, "", {}, false},
    {kSimpleJ1708Caption, K::Label, "J1708:", {}, false},
    {kSimpleJ1708, K::Label, "-", {}, false},
    {kDetailedViewButton, K::Button, "Zaawansowany..."},
    {kSimpleConfigurationButton, K::Button, "Konfiguracja (F9)"},
    {kSimpleCalibrationButton, K::Button, "Kalibracja sond (F8)"},
    {kLogistic1Button, K::Button, "Logistyka 1"},
    {kLogistic2Button, K::Button, "2"},
    {kSimpleBatteryCutButton, K::Button, "Odlaczenie baterii"},
    {kSimpleFirmwareUpdateButton, K::Button, "Aktualizuj firmware...",
     "Polaczenia nadajnika w sewererm aktualizacji firmware'u"},
    {kTestEventButton, K::Button, "Zdarzenie TEST", {}, false},
    {kUnitPicture, K::Picture, "", "Kliknij: drugi widok nadajnika, dwuklik: instrukcja"},
    {kLogisticMemo, K::Memo, "", {}, false},
    {kSimpleMobileEyePanel, K::Panel, "", {}, false},
    {kSimpleMobileEyeCaption, K::Label, "MobileEye:"},
    {kSimpleMobileEye, K::Label, ""},
    {kSimpleMobileEye2, K::Label, ""},
    {kSimpleTachoPanel, K::Panel, "", {}, false},
    {kTachoPicture, K::Picture, "", "Test odczytu danych pojazdu z tachografu"},
    {kSimpleTachoState, K::Framed, "-", "Wykonaj test podlaczenia tachografu"},
    {kSimpleTachoRegistration, K::Framed, "Tachograf", "Test odczytu danych pojazdu z tachografu"},

    // Event list.
    {kEventList, K::List, "", {}, false},
};

// Every lamp that gets the black starting background: the eight I/O input lamps, the output lamp,
// and the six lamps of the simple view, fifteen in all. kCanLamp is not listed, so its background
// is not set here. kJ1708Lamp is also missing from the list because it is painted white below
// instead. A lamp added to the table must be added here to start black.
constexpr const char* kLamps[] = {kIgnitionLamp,     kInternalSabotageLamp, kExternalSabotageLamp, kArmingLamp,
                                  kInput1Lamp,       kInput2Lamp,           kInput3Lamp,           kInput4Lamp,
                                  kOutputLamp,       kSimpleIgnitionLamp,   kSimpleArmingLamp,     kSimpleInput1Lamp,
                                  kSimpleInput2Lamp, kSimpleInput3Lamp,     kSimpleInput4Lamp};

}  // namespace

// Returns a view over the whole control table, in table order, for code that walks the specs
// without building a catalogue.
std::span<const ControlSpec> mainControlSpecs() { return kControls; }

// The catalogue pairs the window's name with the same table, so a board built from it has exactly
// these controls.
Catalogue mainCatalogue() { return Catalogue{kWindow, kControls}; }

// Only text, hint, visibility and the framed flag are taken from the table. Backgrounds, font
// colours and check states are written only for the controls named below. Calling this again
// therefore puts back every caption, hint and visibility, and resets the fade box to checked. It
// does not change other controls' check states or colours set since.
void InstallMainControls(Board& board) {
  // Each control is reached through the board by its table name, so the table's names must match
  // the board's.
  for (const ControlSpec& spec : kControls) {
    Control& c = board.edit(spec.name);
    c.text = std::string(spec.text);
    c.hint = std::string(spec.hint);
    c.visible = spec.visible;
    // Only Framed entries get the frame, such as the phone field, the OUT and AIN captions and the
    // GPS distance field. Every other kind is set unframed, which clears a frame set earlier.
    c.framed = spec.kind == ControlKind::Framed;
  }
  // Input lamps start black: a lamp's tag holds the mask last painted, 0 = black.
  for (const char* lamp : kLamps) board.edit(lamp).background = colours::kBlack;
  // The J1708 lamp starts white rather than black.
  board.edit(kJ1708Lamp).background = colours::kWhite;

  // The identity bar panel itself and its four captions share the band colour.
  for (const char* name : {kModelNameCaption, kFirmwareCaption, kSerialCaption, kPhoneCaption, kIdentityBar})
    board.edit(name).background = mainColours::kIdentityBand;
  // The five value labels of the identity bar, including the info line, get the dark identity
  // colour with white text, so they stand out from their captions.
  for (const char* name : {kModelName, kFirmware, kSerial, kPhone, kInfoLine}) {
    Control& c = board.edit(name);
    c.background = mainColours::kIdentityDark;
    c.font = colours::kWhite;
  }
  // The captions also get white text, on the band background set above. The two assignments touch
  // different fields, so their order does not matter.
  for (const char* name : {kModelNameCaption, kFirmwareCaption, kSerialCaption, kPhoneCaption})
    board.edit(name).font = colours::kWhite;

  // Only the simple view's main panel gets this colour; its nested panels keep the board's
  // defaults unless set below.
  board.edit(kSimplePanel).background = mainColours::kSimplePanel;
  // The MobileEye and tachograph panels of both views share one accessory colour, so a view switch
  // keeps their look.
  for (const char* name : {kMobileEyePanel, kTachoPanel, kSimpleMobileEyePanel, kSimpleTachoPanel})
    board.edit(name).background = mainColours::kAccessoryPanel;
  // The event list starts silver, and it is hidden by its table entry.
  board.edit(kEventList).background = colours::kSilver;
  // Fading of highlighted values is on by default.
  board.edit(kFadeBox).checked = true;
  // CAN flag rows start dimmed: nothing reported yet.
  for (const char* name : {kCanDriverDoor, kCanOtherDoor, kCanTrunk, kCanIgnition, kCanCentralLock, kCanAirCondition,
                           kCanRpmFlag, kCanAlarm})
    board.edit(name).font = Colour::rgb(170, 170, 170);
}

}  // namespace vistrel
