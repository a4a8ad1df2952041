#include "session/main_controls.h"

#include <algorithm>
#include <array>

namespace vistrel {
namespace {

using K = ControlKind;

// Captions are the product's own texts; controls the product leaves unnamed carry names of ours
// (Cap... for static captions of the detailed view, SCap... for the simple view).
constexpr ControlSpec kControls[] = {
    {"Form1", K::Window, "GPS Vistrel"},

    // Identity bar.
    {"IdentityBar", K::Panel, ""},
    {"CapName", K::Label, "Name:"},
    {"Label120", K::Label, ""},
    {"CapVer", K::Label, "Ver:"},
    {"Label122", K::Label, ""},
    {"CapSerial", K::Label, "S/N:"},
    {"Label110", K::Label, ""},
    {"CapTel", K::Label, "Tel:"},
    {"Label112", K::Framed, ""},
    {"Label123", K::Label, ""},
    {"SpeedButton13", K::Button, "Odlaczenie baterii"},
    {"SpeedButton14", K::Button, "Aktualizuj ...", "Polaczenia nadajnika w sewererm aktualizacji firmware'u"},

    // Modem panel.
    {"Panel3", K::Panel, " Modem GSM "},
    {"CapModemState", K::Label, "Stan:"},
    {"Label19", K::Label, ""},
    {"CapCsq", K::Label, "Csq:"},
    {"Label21", K::Label, ""},
    {"CapGprs", K::Label, "Gprs"},
    {"Label107", K::Label, ""},
    {"CapOper", K::Label, "Oper:"},
    {"Label176", K::Label, ""},
    {"Label177", K::Label, ""},
    {"Label93", K::Label, "Lac/Cid"},
    {"Label94", K::Label, ""},
    {"Label231", K::Label, "Jamming!", {}, false},

    // I/O panel: eight input lamps with captions and alarm letters.
    {"Panel1", K::Panel, "  I/O  "},
    {"Shape1", K::Lamp, ""}, {"Label2", K::Label, "Zapłon ........"}, {"Label61", K::Label, ""},
    {"Label99", K::Label, ""},
    {"Shape2", K::Lamp, ""}, {"Label3", K::Label, "Sabotaz wewn."}, {"Label73", K::Label, ""},
    {"Shape3", K::Lamp, ""}, {"Label4", K::Label, "Sabotaz zewn."}, {"Label74", K::Label, ""},
    {"Shape4", K::Lamp, ""}, {"Label5", K::Label, "Uzbrojenie...."}, {"Label75", K::Label, ""},
    {"Label100", K::Label, ""},
    {"Shape5", K::Lamp, ""}, {"Label6", K::Label, "IN 1"}, {"Label76", K::Label, ""},
    {"Shape6", K::Lamp, ""}, {"Label7", K::Label, "IN 2"}, {"Label77", K::Label, ""},
    {"Shape7", K::Lamp, ""}, {"Label8", K::Label, "IN 3"}, {"Label78", K::Label, ""},
    {"Shape8", K::Lamp, ""}, {"Label9", K::Label, "IN 4"}, {"Label79", K::Label, ""},
    {"Label46", K::Framed, "OUT:", "Tymczasowa zmiana stanu wyjscia"},
    {"Shape9", K::Lamp, ""},
    {"Label101", K::Framed, "AIN1:",
     "AIN1: wartosc chwilowa (czarny napis)\nain1: wartosc usredniona jak dla serwera lub temperatura (fioletowy napis)\nKlikniecie przelacza tryb"},
    {"Label103", K::Label, ""},
    {"ShowAsTempIn1", K::CheckBox, "", "Pokaż jako temperature"},
    {"Label102", K::Framed, "AIN2:",
     "AIN2: wartosc chwilowa (czarny napis)\nain2: wartosc usredniona jak dla serwera lub temperatura (fioletowy napis)\nKlikniecie przelacza tryb"},
    {"Label104", K::Label, ""},
    {"ShowAsTempIn2", K::CheckBox, "", "Pokaż jako temperature"},
    {"CapCounter", K::Label, "Licznik:"},
    {"Label193", K::Label, ""},
    {"CapAccel3D", K::Label, " 3D: "},
    {"Label180", K::Label, ""},
    {"SpeedButton5", K::Button, "Kalibracja", "Kalibracja sond paliwa (F8)"},
    {"SpeedButton6", K::Button, "Utils...", "Konfiguracja nadajnika (F9)"},

    // USB power and eco-driving.
    {"Panel6", K::Panel, ""},
    {"CapUsb", K::Label, " Usb: "},
    {"Label43", K::Label, ""},
    {"EcoPanel", K::Panel, "", {}, false},
    {"CapEco", K::Label, "Eco: "},
    {"EcoStatus", K::Label, ""},

    // Supply panel.
    {"Panel2", K::Panel, " Napiecia "},
    {"CapSupply", K::Label, "Akumulator zewn.:"},
    {"Label12", K::Label, ""},
    {"CapBattery", K::Label, "Podtrzymanie wewn:"},
    {"Label13", K::Label, ""},
    {"Label14", K::Label, ""},
    {"Label44", K::Label, ""},

    // Driver authorization.
    {"Panel11", K::Panel, ""},
    {"CapAuth", K::Label, " Autoryzacja: "},
    {"Label189", K::Label, ""},
    {"Label42", K::Label, "ID: "},
    {"Label188", K::Label, ""},

    // Fuel probes.
    {"Panel12", K::Panel, "RS-485 - sondy cyfrowe:"},
    {"Label181", K::Label, ""},
    {"CapProbe1", K::Label, "1:"},
    {"Label194", K::Label, ""},
    {"CapProbe2", K::Label, "2:"},
    {"Label196", K::Label, ""},

    // GPS panel.
    {"Panel4", K::Panel, " GPS "},
    {"CapGpsPower", K::Label, "POWER:"},
    {"Label24", K::Label, ""},
    {"CapGpsState", K::Label, "Stan:"},
    {"Label26", K::Label, ""},
    {"CapGpsSat", K::Label, "Sat:"},
    {"Label96", K::Label, ""},
    {"CapGpsHdop", K::Label, "HDOP"},
    {"Label98", K::Label, ""},
    {"PositionGroup", K::Panel, " Dane GPS ostatniej pozycji "},
    {"CapLat", K::Label, "Lat:"},
    {"Label32", K::Label, ""},
    {"CapLon", K::Label, "Lon:"},
    {"Label33", K::Label, ""},
    {"CapCourse", K::Label, "Kurs:"},
    {"Label55", K::Label, ""},
    {"CapSpeed", K::Label, "Speed:"},
    {"Label56", K::Label, ""},
    {"CapAltitude", K::Label, "Altitude:"},
    {"Label106", K::Label, ""},
    {"CapFixSat", K::Label, "Sat:"},
    {"Label57", K::Label, ""},
    {"CapFixHdop", K::Label, "HDOP"},
    {"Label28", K::Label, ""},
    {"CapUtcDiff", K::Label, "UTC Diff:"},
    {"Label117", K::Label, ""},
    {"CapFixTime", K::Label, "Czas:"},
    {"Label52", K::Label, ""},
    {"Label53", K::Label, ""},
    {"SpeedButton2", K::Button, "Google maps", "Pokaż pozycje na mapie"},
    {"SpeedButton3", K::Button, "Mapa", "Pokaż pozycje na mapie Polski"},
    {"CheckBox5", K::CheckBox, ""},

    // Counters panel.
    {"Panel8", K::Panel, ""},
    {"CapTemperature", K::Label, "Temperatura:"},
    {"Label60", K::Label, ""},
    {"CapSinceReset", K::Label, "Czas od resetu urz.:"},
    {"Label64", K::Label, ""},
    {"CapToTest", K::Label, "Czas do testu okres.:"},
    {"Label71", K::Label, ""},
    {"CapCpuVcc", K::Label, "CPU Vcc:"},
    {"Label187", K::Label, ""},
    {"CapCpuSleep", K::Label, "CPU sleep:"},
    {"Label68", K::Label, ""},
    {"CapQueue", K::Label, "LOGER: Kolejka zdarzen:"},
    {"Label49", K::Label, ""},
    {"CapStartTime", K::Label, "Utc pocz:"},
    {"Label119", K::Label, ""},
    {"CapIndex", K::Label, "Index:"},
    {"Label115", K::Label, ""},
    {"Label116", K::Label, ""},
    {"CapUtcTime", K::Label, " Czas UTC: "},
    {"Label50", K::Label, ""},
    {"Label51", K::Label, ""},
    {"Label161", K::Label, "GPS Distance:"},
    {"Label162", K::Framed, "", "Zmien licznik globalnego dystansu z GSP"},
    {"Panel5", K::Panel, "", {}, false},
    {"CapPdp", K::Label, "Pdp act:"},
    {"Label89", K::Label, ""},
    {"CapSmsOut", K::Label, "SmsOut:"},
    {"Label90", K::Label, ""},
    {"CapTrack", K::Label, "Slad:"},
    {"Label66", K::Label, ""},
    {"CapAlarms", K::Label, "Alarmy:"},
    {"Label85", K::Label, ""},
    {"CapSystem", K::Label, "System:"},
    {"Label87", K::Label, ""},
    {"CapSession", K::Label, "Sess kB:"},
    {"Label39", K::Label, ""},
    {"CapTrace", K::Label, "Trace kB;"},
    {"Label179", K::Label, ""},
    {"CapTcpTry", K::Label, "TcpTry:"},
    {"Label182", K::Label, ""},
    {"CapDays", K::Label, "Dni:"},
    {"Label185", K::Label, ""},
    {"CapResets", K::Label, "Resety:"},
    {"Label92", K::Label, ""},
    {"Button4", K::Framed, "S", {}, false},

    // Temperature expanders.
    {"Panel14", K::Panel, ""},
    {"CapExpander", K::Label, " RS-485 Expander: "},
    {"Label233", K::Label, ""},
    {"CapExpander1", K::Label, "1:"},
    {"Label236", K::Label, ""},
    {"CapExpander2", K::Label, "2:"},
    {"Label237", K::Label, ""},

    // CAN header and J1708.
    {"Panel16", K::Panel, ""},
    {"CanLed", K::Lamp, ""},
    {"Label36", K::Label, " CAN "},
    {"Label125", K::Label, ""},
    {"J1708_Panel", K::Panel, "", {}, false},
    {"J1708_Led", K::Lamp, ""},
    {"J1708_Label", K::Label, "+ J1708"},
    {"StaticText1", K::Label, ""},

    // CAN data panel, shown while CAN data arrives.
    {"Panel10", K::Panel, "", {}, false},
    {"CapCanSpeed", K::Label, "Speed:"},
    {"Label135", K::Label, ""},
    {"CapCanAccel", K::Label, "Accel:"},
    {"Label136", K::Label, ""},
    {"Label128", K::Label, "    TFuel:   "},
    {"Label137", K::Framed, ""},
    {"CapCanLevel", K::Label, "F-level:"},
    {"Label138", K::Label, ""},
    {"CapCanRpm", K::Label, "RPM:"},
    {"Label139", K::Label, ""},
    {"Label131", K::Label, "Hours:"},
    {"Label140", K::Label, ""},
    {"CapCanDist", K::Label, "Dist:"},
    {"Label141", K::Label, ""},
    {"CapCanTemp", K::Label, "Temp:"},
    {"Label142", K::Label, ""},
    {"CapCanEco", K::Label, "Eco:"},
    {"Label143", K::Label, ""},
    {"CapTacho1", K::Label, "Tacho1:"},
    {"Label149", K::Label, ""},
    {"CapTacho2", K::Label, "Tacho2:"},
    {"Label150", K::Label, ""},
    {"CapAxe1", K::Label, "Axe 1:"},
    {"Label151", K::Label, ""},
    {"CapAxe2", K::Label, "Axe 2:"},
    {"Label144", K::Label, ""},
    {"CapAxe3", K::Label, "Axe 3:"},
    {"Label153", K::Label, ""},
    {"Label154", K::Label, "- Drv.door"},
    {"Label155", K::Label, "- Oth.door"},
    {"Label156", K::Label, "- Trunk"},
    {"Label157", K::Label, "- Ignition"},
    {"Label158", K::Label, "- CentrLock "},
    {"Label159", K::Label, "- AirCond."},
    {"Label160", K::Label, "- Rpm"},
    {"Label169", K::Label, "- Alarm"},

    // MobileEye and tachograph panels of the detailed view.
    {"MobileEyePanel", K::Panel, "", {}, false},
    {"CapMobileEye", K::Label, "MobileEye:"},
    {"MobileEyeLabel", K::Label, ""},
    {"MobileEyeStat2", K::Label, ""},
    {"TachoPanel", K::Panel, "", {}, false},
    {"CapTacho", K::Label, "Tachograf:"},
    {"TachoLabel", K::Framed, "-", "Wykonaj test podlaczenia tachografu"},
    {"TachoNrRej", K::Label, "Nr rej: "},
    {"TachoData", K::Framed, "Dane", "Test odczytu danych pojazdu z tachografu"},

    // Consoles.
    {"Memo1", K::Memo, ""},
    {"Memo2", K::Memo, ""},

    // Link bar.
    {"Panel7", K::Panel, ""},
    {"ComboBox2", K::ComboBox, "",
     "Port: urządzenie szeregowe (np. /dev/ttyUSB0), adapter USB, numer portu TCP (tryb zdalny) lub model demonstracyjny"},
    {"SpeedButton4", K::Toggle, "Połacz (F1)"},
    {"CheckBox4", K::CheckBox, "Auto"},
    {"UsbPowerButton", K::Toggle, "Zasil z usb"},
    {"KonfiguracjaPrio", K::CheckBox, "konfiguracja"},
    {"BitBtn1", K::Button, "Raport z instalacji  (F5)"},
    {"Label62", K::Label, "0"},
    {"Label17", K::Label, "Brak polaczenia !!!", {}, false},
    {"CheckBox2", K::CheckBox, "", "Wygaszanie podswietlenia zmienionych wartosci"},

    // Bottom line.
    {"RxClock1", K::Label, ""},
    {"CheckBox1", K::CheckBox, "Do pliku", "zapis loga do plikow: gps_system.log i gps_texts.log w wybranym katalogu"},
    {"DirectoryEdit1", K::Edit, "", "Sciezka do katalogu z plikami logow"},
    {"DirectoryButton", K::Button, "...", "Wybierz katalog logow"},
    {"SpeedButton1", K::Toggle, "<<"},
    {"Panel15", K::Panel, ""},
    {"InfoButton", K::Button, "?", "Informacje o programie"},
    {"LinkWebPage", K::Framed, "Strona programu", {}, false},
    {"LinkDownload", K::Framed, "Download", {}, false},
    {"LinkDatabase", K::Framed, "baza", {}, false},
    {"ServiceModemButton", K::Button, "Modem", {}, false},
    {"ServiceGpsButton", K::Button, "Gps", {}, false},
    {"ServiceNoneButton", K::Button, "----", {}, false},
    {"DbButton", K::Button, "Db", {}, false},
    {"ModemResetButton", K::Button, "M-reset", {}, false},
    {"TcpEndButton", K::Button, "TCP end", {}, false},
    {"SleepButton", K::Button, "Sleep", {}, false},
    {"ComboBox1", K::ComboBox, "", {}, false},
    {"ComboCmdButton", K::ComboBox, "", {}, false},
    {"CmButton", K::Button, "CM", {}, false},

    // View buttons.
    {"BitBtn3", K::Button, "Widok uproszczony..."},

    // Simple view.
    {"Panel13", K::Panel, "", {}, false},
    {"SCapName", K::Label, "Name:"},
    {"Label219", K::Label, ""},
    {"SCapTel", K::Label, "Tel:"},
    {"ExtLabel1", K::Label, ""},
    {"SCapVer", K::Label, "Ver:"},
    {"Label216", K::Label, ""},
    {"SCapSerial", K::Label, "S/N:"},
    {"Label217", K::Label, ""},
    {"SCapLink", K::Label, "POŁĄCZENIE:"},
    {"Simple_Link", K::Label, ""},
    {"SCapTime", K::Label, "CZAS NADAJNIKA:"},
    {"Simple_Time", K::Label, ""},
    {"SCapPower", K::Label, "ZASILANIE:"},
    {"Simple_Power", K::Label, ""},
    {"SCapBat", K::Label, "BATERIA:"},
    {"Simple_Bat", K::Label, ""},
    {"SCapGps", K::Label, "GPS:"},
    {"Simple_Gps", K::Label, ""},
    {"SCapGpsDist", K::Label, "DYSTANS GPS:"},
    {"Simple_GpsDist", K::Framed, "", "Zmien licznik globalnego dystansu z GSP"},
    {"SCapModem", K::Label, "GSM:"},
    {"Simple_Modem", K::Label, ""},
    {"SCapOper", K::Label, "OPERATOR:"},
    {"Simple_Oper", K::Label, ""},
    {"SCapTemp", K::Label, "TEMPERATURA:"},
    {"Simple_Temp", K::Label, ""},
    {"SCapIButton", K::Label, "IDENTYFIKACJA .  .  .  .  ."},
    {"Simple_IButton", K::Framed, ""},
    {"SCapAuth", K::Label, "AUTORYZACJA:  .   .  .  ."},
    {"Simple_Auth", K::Label, ""},
    {"SCapAcc", K::Label, "CZUJNIK POŁOŻENIA:  "},
    {"Simple_Acc", K::Label, ""},
    {"SCapR4851", K::Label, "SONDA CYFROWA-1:  "},
    {"Simple_R4851", K::Label, ""},
    {"SCapR4852", K::Label, "SONDA CYFROWA-2: "},
    {"Simple_R4852", K::Label, ""},
    {"SCapExtR4851", K::Label, "EXP-1:"},
    {"Simple_ExtR4851", K::Label, ""},
    {"SCapExtR4852", K::Label, "EXP-2:"},
    {"Simple_ExtR4852", K::Label, ""},
    {"Label210", K::Label, "CAN"},
    {"Simple_Can", K::Label, ""},
    {"Simple_CanCar", K::Label, ""},
    {"ImageCan", K::Picture, ""},
    {"Label223", K::Label, "Prędkość:"},
    {"Simple_Speed", K::Label, ""},
    {"Label224", K::Label, "Poziom paliwa:"},
    {"Simple_Fuel", K::Label, ""},
    {"Label225", K::Label, "Dystans:"},
    {"Simple_Dist", K::Label, ""},
    {"Label226", K::Label, "Obroty:"},
    {"Simple_Rpm", K::Label, ""},
    {"Label241", K::Label, "Zużycie paliwa:"},
    {"Simple_TotalFuel", K::Framed, ""},
    {"Label208", K::Framed, "WEJŚCIE ANALOGOWE-1: "},
    {"Simple_A1", K::Framed, ""},
    {"Label209", K::Framed, "WEJŚCIE ANALOGOWE-2: "},
    {"Simple_A2", K::Framed, ""},
    {"SCapIgn", K::Label, "ZAPŁON:"},
    {"Simple_Ign", K::Label, ""},
    {"SCapArm", K::Label, "UZBROJENIE:"},
    {"Simple_Arm", K::Label, ""},
    {"SCapOutput", K::Label, "WYJŚCIE:"},
    {"Simple_Output", K::Framed, "", "Tymczasowa zmiana stanu wyjscia"},
    {"SCapInputs", K::Label, "  ACC        UZB        WE1        WE2        WE3        WE4 "},
    {"AccShape", K::Lamp, ""},
    {"UzbShape", K::Lamp, ""},
    {"We1Shape", K::Lamp, ""},
    {"We2Shape", K::Lamp, ""},
    {"We3Shape", K::Lamp, ""},
    {"We4Shape", K::Lamp, ""},
    {"SCapInput", K::Label, "WEJŚCIA:"},
    {"Simple_Input", K::Label, ""},
    {"SCapSabot", K::Label, "SABOTAŻ  .  .  .  "},
    {"Simple_Sabot", K::Label, ""},
    {"SCapCnt", K::Label, "LICZNIK"},
    {"Simple_Cnt", K::Label, ""},
    {"Simply_EcoDriveLabel", K::Label, "Ecodriving:", {}, false},
    {"Simply_EcoDrive", K::Label, "", {}, false},
    {"J1708_Bevel", K::Panel, "", {}, false},
    {"J1708_Text", K::Label, "J1708:", {}, false},
    {"Simple_J1708", K::Label, "-", {}, false},
    {"BitBtn2", K::Button, "Zaawansowany..."},
    {"SpeedButton9", K::Button, "Konfiguracja (F9)"},
    {"SpeedButton8", K::Button, "Kalibracja sond (F8)"},
    {"LogisticButton", K::Button, "Logistyka 1"},
    {"SpeedButton10", K::Button, "2"},
    {"SpeedButton12", K::Button, "Odlaczenie baterii"},
    {"SpeedButton7", K::Button, "Aktualizuj firmware...", "Polaczenia nadajnika w sewererm aktualizacji firmware'u"},
    {"SpeedButton11", K::Button, "Zdarzenie TEST", {}, false},
    {"Image1", K::Picture, "", "Kliknij: drugi widok nadajnika, dwuklik: instrukcja"},
    {"Memo3", K::Memo, "", {}, false},
    {"MobileEyePanel2", K::Panel, "", {}, false},
    {"SCapMobileEye", K::Label, "MobileEye:"},
    {"MobileEyeStatus", K::Label, ""},
    {"MobileEyeStatus2", K::Label, ""},
    {"TachoPanel2", K::Panel, "", {}, false},
    {"Image17", K::Picture, "", "Test odczytu danych pojazdu z tachografu"},
    {"TachoLabel2", K::Framed, "-", "Wykonaj test podlaczenia tachografu"},
    {"TachoNrRej2", K::Framed, "Tachograf", "Test odczytu danych pojazdu z tachografu"},

    // Event list.
    {"EventsView", K::List, "", {}, false},
};

constexpr const char* kLamps[] = {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6",
                                  "Shape7", "Shape8", "Shape9", "AccShape", "UzbShape", "We1Shape",
                                  "We2Shape", "We3Shape", "We4Shape"};

}  // namespace

std::span<const ControlSpec> mainControlSpecs() { return kControls; }

const ControlSpec* findMainControl(std::string_view name) {
  const auto it = std::find_if(std::begin(kControls), std::end(kControls),
                               [&](const ControlSpec& s) { return s.name == name; });
  return it == std::end(kControls) ? nullptr : &*it;
}

void InstallMainControls(Board& board, Board* linkBoard) {
  for (const ControlSpec& spec : kControls) {
    if (linkBoard && linkBoard->contains(spec.name)) {
      // The link manager keeps this control; it gets the caption and hint here unless the link
      // manager already gave it its own.
      const Board::Handle h = linkBoard->find(spec.name);
      if (linkBoard->get(h).text.empty()) linkBoard->setText(h, spec.text);
      if (linkBoard->get(h).hint.empty()) linkBoard->setHint(h, spec.hint);
      continue;
    }
    Control& c = board.edit(spec.name);
    c.text = std::string(spec.text);
    c.hint = std::string(spec.hint);
    c.visible = spec.visible;
    c.framed = spec.kind == ControlKind::Framed;
  }
  // Input lamps start black: a lamp's tag holds the mask last painted, 0 = black.
  for (const char* lamp : kLamps) board.edit(lamp).background = colours::kBlack;
  board.edit("J1708_Led").background = colours::kWhite;

  for (const char* name : {"CapName", "CapVer", "CapSerial", "CapTel", "IdentityBar"})
    board.edit(name).background = mainColours::kIdentityBand;
  for (const char* name : {"Label120", "Label122", "Label110", "Label112", "Label123"}) {
    Control& c = board.edit(name);
    c.background = mainColours::kIdentityDark;
    c.font = colours::kWhite;
  }
  for (const char* name : {"CapName", "CapVer", "CapSerial", "CapTel"}) board.edit(name).font = colours::kWhite;

  board.edit("Panel13").background = mainColours::kSimplePanel;
  for (const char* name : {"MobileEyePanel", "TachoPanel", "MobileEyePanel2", "TachoPanel2"})
    board.edit(name).background = mainColours::kAccessoryPanel;
  board.edit("EventsView").background = colours::kSilver;
  if (!linkBoard || !linkBoard->contains("Label62")) board.edit("Label62").background = colours::kSilver;
  if (!linkBoard || !linkBoard->contains("Label17")) {
    Control& warning = board.edit("Label17");
    warning.background = colours::kRed;
    warning.font = colours::kWhite;
  }
  // Fading of highlighted values is on by default.
  if (!linkBoard || !linkBoard->contains("CheckBox2")) board.edit("CheckBox2").checked = true;
  // CAN flag rows start dimmed: nothing reported yet.
  for (const char* name : {"Label154", "Label155", "Label156", "Label157", "Label158", "Label159",
                           "Label160", "Label169"})
    board.edit(name).font = Colour::rgb(170, 170, 170);
}

}  // namespace vistrel
