// The controls of the configuration window ("Zmiana konfiguracji") as the core knows them: every
// list, box, spin, caption and panel with its start-up state, and the items of every list. The
// window's widgets, the configuration rules (ConfigForm), the summary text and the command line
// tool all name controls through the constants below; the board made from configCatalogue() is
// strict, so a name outside this table is a programming error.
//
// Board conventions for this window: a list's `position` is its selection (-1: none) and its
// `text` is the text it shows (the selected item, empty without a selection; the vehicle list
// `CaniCombo` can also hold a typed text); spins and address entries hold their number in `value`;
// boxes hold their state in `checked`; the tags are the product's remembered raw values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

class VehicleDatabase;

namespace config_controls {
inline constexpr char kWindow[] = "UstawieniaForm";  // caption "Zmiana konfiguracji"

// Input panels IN-1 to IN-4, UZBR, ZAPŁON.
inline constexpr char kIn1Panel[] = "Panel1";
inline constexpr char kIn2Panel[] = "Panel2";
inline constexpr char kIn3Panel[] = "Panel3";
inline constexpr char kIn4Panel[] = "Panel4";
inline constexpr char kUzbrPanel[] = "Panel5";
inline constexpr char kIgnPanel[] = "Panel6";
// Mode lists (TSW1..TSUZ); IN-2's has the eleventh position "LICZNIK".
inline constexpr char kIn1Mode[] = "ComboBox1";
inline constexpr char kIn2Mode[] = "ComboBox3";
inline constexpr char kIn3Mode[] = "ComboBox5";
inline constexpr char kIn4Mode[] = "ComboBox7";
inline constexpr char kUzbrMode[] = "ComboBox9";
// Polarity boxes (IIW1..IIUZ); the ignition's box is never shown.
inline constexpr char kIn1Polarity[] = "CheckBox1";
inline constexpr char kIn2Polarity[] = "CheckBox2";
inline constexpr char kIn3Polarity[] = "CheckBox3";
inline constexpr char kIn4Polarity[] = "CheckBox4";
inline constexpr char kUzbrPolarity[] = "CheckBox5";
inline constexpr char kIgnPolarity[] = "CheckBox6";
// Polarity texts beside the boxes ("alarm zasilaniem" / " alarm masą" ...).
inline constexpr char kIn1PolarityText[] = "PolarityText1";
inline constexpr char kIn2PolarityText[] = "PolarityText2";
inline constexpr char kIn3PolarityText[] = "PolarityText3";
inline constexpr char kIn4PolarityText[] = "PolarityText4";
inline constexpr char kUzbrPolarityText[] = "PolarityText5";
inline constexpr char kIgnPolarityText[] = "PolarityText6";
// Alarm (ON edge, IFxx) and return (OFF edge, IDxx) filter spins, 0 to 255.
inline constexpr char kIn1AlarmFilter[] = "CSpinEdit2";
inline constexpr char kIn1ReturnFilter[] = "CSpinEdit1";
inline constexpr char kIn2AlarmFilter[] = "CSpinEdit4";
inline constexpr char kIn2ReturnFilter[] = "CSpinEdit3";
inline constexpr char kIn3AlarmFilter[] = "CSpinEdit6";
inline constexpr char kIn3ReturnFilter[] = "CSpinEdit5";
inline constexpr char kIn4AlarmFilter[] = "CSpinEdit8";
inline constexpr char kIn4ReturnFilter[] = "CSpinEdit7";
inline constexpr char kUzbrAlarmFilter[] = "CSpinEdit10";
inline constexpr char kUzbrReturnFilter[] = "CSpinEdit9";
inline constexpr char kIgnAlarmFilter[] = "CSpinEdit12";
inline constexpr char kIgnReturnFilter[] = "CSpinEdit11";
// Output lists: alarm edge (OAxx) and return edge (OPxx), 139 positions each.
inline constexpr char kIn1AlarmOutput[] = "ComboBox2";
inline constexpr char kIn1ReturnOutput[] = "ComboBox11";
inline constexpr char kIn2AlarmOutput[] = "ComboBox4";
inline constexpr char kIn2ReturnOutput[] = "ComboBox12";
inline constexpr char kIn3AlarmOutput[] = "ComboBox6";
inline constexpr char kIn3ReturnOutput[] = "ComboBox13";
inline constexpr char kIn4AlarmOutput[] = "ComboBox8";
inline constexpr char kIn4ReturnOutput[] = "ComboBox14";
inline constexpr char kUzbrAlarmOutput[] = "ComboBox10";
inline constexpr char kUzbrReturnOutput[] = "ComboBox15";
inline constexpr char kIgnAlarmOutput[] = "ComboBox17";
inline constexpr char kIgnReturnOutput[] = "ComboBox18";
// Captions of the input panels: "IN-1:" ..., the row labels, "Filtr 125ms x", "Sterowanie wyjsciem".
inline constexpr char kIn1Caption[] = "CapIn1";
inline constexpr char kIn2Caption[] = "CapIn2";
inline constexpr char kIn3Caption[] = "CapIn3";
inline constexpr char kIn4Caption[] = "CapIn4";
inline constexpr char kUzbrCaption[] = "CapIn5";
inline constexpr char kIgnCaption[] = "CapIn6";
inline constexpr char kIn1AlarmRow[] = "CapAlarm1";
inline constexpr char kIn2AlarmRow[] = "CapAlarm2";
inline constexpr char kIn3AlarmRow[] = "CapAlarm3";
inline constexpr char kIn4AlarmRow[] = "CapAlarm4";
inline constexpr char kUzbrAlarmRow[] = "CapAlarm5";
inline constexpr char kIgnAlarmRow[] = "CapAlarm6";
inline constexpr char kIn1ReturnRow[] = "CapReturn1";
inline constexpr char kIn2ReturnRow[] = "CapReturn2";
inline constexpr char kIn3ReturnRow[] = "CapReturn3";
inline constexpr char kIn4ReturnRow[] = "CapReturn4";
inline constexpr char kUzbrReturnRow[] = "CapReturn5";
inline constexpr char kIgnReturnRow[] = "CapReturn6";
inline constexpr char kIn1FilterCaption[] = "CapFilter1";
inline constexpr char kIn2FilterCaption[] = "CapFilter2";
inline constexpr char kIn3FilterCaption[] = "CapFilter3";
inline constexpr char kIn4FilterCaption[] = "CapFilter4";
inline constexpr char kUzbrFilterCaption[] = "CapFilter5";
inline constexpr char kIgnFilterCaption[] = "CapFilter6";
inline constexpr char kIn1OutputCaption[] = "CapOutput1";
inline constexpr char kIn2OutputCaption[] = "CapOutput2";
inline constexpr char kIn3OutputCaption[] = "CapOutput3";
inline constexpr char kIn4OutputCaption[] = "CapOutput4";
inline constexpr char kUzbrOutputCaption[] = "CapOutput5";
inline constexpr char kIgnOutputCaption[] = "CapOutput6";
// Arming and ignition sources.
inline constexpr char kUzbrSource[] = "UzbrSourceCombo";
inline constexpr char kIgnSource[] = "IgnSourceCombo";

// Counter panel inside IN-2 (IN-2 at "LICZNIK").
inline constexpr char kCounterPanel[] = "Panel13";
inline constexpr char kCounterDividerCaption[] = "CapCounterDivider";  // "Dzielnik:"
inline constexpr char kCounterDivider[] = "CounterDividerValue";       // 1 to 1000
inline constexpr char kCounterFilterCaption[] = "CapCounterFilter";    // "Filtrowanie zakłóceń:"
inline constexpr char kCounterFilter[] = "CounterFilterCombo";
inline constexpr char kRpmCaption[] = "CapRpm";                // "Przelicz jako RPM"
inline constexpr char kRpmTimes256[] = "CapRpmTimes256";       // " x 256 /"
inline constexpr char kRpmDivider[] = "CounterMultiDivValue";  // 0 to 65535
inline constexpr char kRpmRatioText[] = "Label58";             // "= %d.%03d", "-- wylączony!! --", "x"
inline constexpr char kRatio11Button[] = "Ratio11Button";      // "1:1" -> 256
inline constexpr char kRatio12Button[] = "Ratio12Button";      // "1:2" -> 128
inline constexpr char kRatio21Button[] = "Ratio21Button";      // "2:1" -> 512
inline constexpr char kRatio41Button[] = "Ratio41Button";      // "4:1" -> 1024
inline constexpr char kRpmCalibrateButton[] = "SpeedButton2";  // "..." opens the RPM calibration
inline constexpr char kCounterLiveValue[] = "Label59";         // "... rpm", the live counter text

// Analog inputs.
inline constexpr char kAnalog1Panel[] = "Panel8";
inline constexpr char kAnalog2Panel[] = "Panel9";
inline constexpr char kAnalog1Label[] = "AIn1Label";  // "ANALOG-1: ", opens the profile menu
inline constexpr char kAnalog2Label[] = "AIn2Label";
inline constexpr char kAnalog1FilterCaption[] = "CapAIn1Filter";  // "Filtr:"
inline constexpr char kAnalog2FilterCaption[] = "CapAIn2Filter";
inline constexpr char kAnalog1MultiplierCaption[] = "CapAIn1Mult";  // "Mnożnik:"
inline constexpr char kAnalog2MultiplierCaption[] = "CapAIn2Mult";
inline constexpr char kAnalog1DelayCaption[] = "CapAIn1Delay";  // "opóźnienie [s]:"
inline constexpr char kAnalog2DelayCaption[] = "CapAIn2Delay";
inline constexpr char kAnalog1Filter[] = "AIn1Filtr";
inline constexpr char kAnalog2Filter[] = "AIn2Filtr";
inline constexpr char kAnalog1Multiplier[] = "AIn1Mnoznik";
inline constexpr char kAnalog2Multiplier[] = "AIn2Mnoznik";
inline constexpr char kAnalog1Delay[] = "AIn1Delay";  // tag: the last non-zero delay
inline constexpr char kAnalog2Delay[] = "AIn2Delay";
inline constexpr char kAnalog1Fire[] = "AIn1Fire";  // "Tylko w zaplonie"
inline constexpr char kAnalog2Fire[] = "AIn2Fire";

// RS485 and identification panel.
inline constexpr char kRs485Panel[] = "Panel7";
inline constexpr char kRs485Caption[] = "CapRs485";        // "Sondy cyfrowe RS485"
inline constexpr char kProbeIdsCaption[] = "CapProbeIds";  // "ID sondy 1:           2:"
inline constexpr char kProbeType[] = "R4SondaCombo";
inline constexpr char kProbe1Address[] = "R4SondaHex";
inline constexpr char kProbe2Address[] = "R4SondaHex2";
inline constexpr char kExpanderBox[] = "ExtBox";            // "Expander RS485"
inline constexpr char kExpanderIdsCaption[] = "CapExtIds";  // "ID 1:      :       ID 2:"
inline constexpr char kExpander1Address[] = "Ext1Hex";
inline constexpr char kExpander1Kind[] = "Ext1Combo";
inline constexpr char kExpander2Address[] = "Ext2Hex";
inline constexpr char kExpander2Kind[] = "Ext2Combo";
inline constexpr char kIdentCaption[] = "CapIdent";  // "Identyfikacja i autoryzacja"
inline constexpr char kAuthMode[] = "Wi1AuthCombo";
inline constexpr char kAuthIn1[] = "AuthIn1Check";        // "+wejscie IN1"
inline constexpr char kIdentOnFire[] = "IdentOnFireBox";  // "Tylko w zaplonie"
inline constexpr char kBiMode[] = "BiModeCheck";          // "Bi-Mode"
inline constexpr char kIbLedCaption[] = "CapIbLed";       // "Sygnalizacja IB-LED"
inline constexpr char kIbLed[] = "IbLedCombo";
inline constexpr char kLedInvert[] = "LedInvertCheck";  // "Inwersja IB LED"

// CAN panel.
inline constexpr char kCanPanel[] = "Panel10";
inline constexpr char kCan1Caption[] = "CapCan1";              // "CAN 1:"
inline constexpr char kVehicle[] = "CaniCombo";                // sorted vehicle list, text can be typed
inline constexpr char kVehicleDescription[] = "CaniOpisText";  // read-only description box
inline constexpr char kFuelMaxCaption[] = "CapFuelMax";        // "Pojemność baku [l]:"
inline constexpr char kFuelMax[] = "FuelMax";                  // 0 to 1999
inline constexpr char kFuelFilterCaption[] = "CapFuelFilter";  // "Usrednianie paliwa"
inline constexpr char kFuelFilter[] = "CaniFiltrCombo";
inline constexpr char kZezedoCan[] = "QT610Can";           // "Zezedo CAN DOZaz"
inline constexpr char kCanStateLabel[] = "CanStateLabel";  // live CAN line from status decoding

// Accelerometer panel.
inline constexpr char kAccPanel[] = "Panel11";              // "Akcelerometr 3D"
inline constexpr char kLevelButton[] = "SpeedButton1";      // "Poziomuj"
inline constexpr char kAccLabel[] = "AccLabel";             // live 3D angle reading
inline constexpr char kDetectCaption[] = "CapDetect";       // "Detekcja:"
inline constexpr char kAccidentBox[] = "WypadkiCheckBox";   // "Wypadku"
inline constexpr char kTiltBox[] = "PodniesienieCheckBox";  // "Przechylenia"
inline constexpr char kHitCaption[] = "CapHit";             // "Czułość uderzenia:"
inline constexpr char kHitBox[] = "HitBox";
inline constexpr char kMotionCaption[] = "CapMotion";  // "Detekcja ruchu"
inline constexpr char kMotionSensitivity[] = "CzuloscAccBox";
inline constexpr char kEcoCaption[] = "EcoDrivingLabel";  // "Eco-driving:"
inline constexpr char kEcoOnButton[] = "EcoOnButton";     // "Wlacz ECO"
inline constexpr char kEcoState[] = "A3dDirLabel";
inline constexpr char kCan2Panel[] = "Can2Panel";
inline constexpr char kCan2Caption[] = "CapCan2";       // "CAN 2:"
inline constexpr char kMobileEye[] = "MobileEyeCheck";  // "Mobile Eye"
inline constexpr char kTachograph[] = "TachoBox";       // "Tachograf"

// Car direction panel (eco-driving), driven by status decoding.
inline constexpr char kCarDirectionPanel[] = "CarDirectionPanel";
inline constexpr char kDirFrontCaption[] = "CapDirF";
inline constexpr char kDirLeftCaption[] = "CapDirL";
inline constexpr char kDirRightCaption[] = "CapDirR";
inline constexpr char kDirBackCaption[] = "CapDirB";
inline constexpr char kFrontBackBar[] = "FrontBackLine";
inline constexpr char kFrontBackValue[] = "FrontAccValue";
inline constexpr char kLeftRightBar[] = "LeftRightLine";
inline constexpr char kLeftRightValue[] = "LeftAccValue";
inline constexpr char kTopBottomBar[] = "TopBottomLine";
inline constexpr char kTopBottomValue[] = "DownAccValue";

// Output lock panel.
inline constexpr char kOutPanel[] = "Panel12";
inline constexpr char kOutCaption[] = "CapOut";          // "OUT:"
inline constexpr char kOutLockCaption[] = "CapOutLock";  // "Blokada sterowania wyjsciem ze zdarzen"
inline constexpr char kOutLock[] = "OutLocalBox";        // tag: the output settings (BTGP)
inline constexpr char kOutOnIn1[] = "OutEnableCheck";    // "Wyjscie na IN1"

// Bottom row.
inline constexpr char kReadButton[] = "Button1";       // "Odczyt"
inline constexpr char kWriteButton[] = "Button2";      // "Zapis ustawien"
inline constexpr char kCloseButton[] = "CloseButton";  // "Zamknij"
inline constexpr char kActivity[] = "Shape1";          // activity square
inline constexpr char kStatusLine[] = "StatusBar1";    // " Status: ..."
// Profiles: the configuration as read saved to a file, and a file loaded into the window.
inline constexpr char kSaveProfileButton[] = "SaveProfileButton";  // "Zapisz profil..."
inline constexpr char kLoadProfileButton[] = "LoadProfileButton";  // "Wczytaj profil..."
}  // namespace config_controls

// Texts the rules put into controls.
namespace config_texts {
inline constexpr char kWindowCaption[] = "Zmiana konfiguracji";
inline constexpr char kAlarmOnSupply[] = "alarm zasilaniem";
inline constexpr char kAlarmOnGround[] = " alarm masą";
inline constexpr char kArmOnSupply[] = "uzbrojenie zasilaniem";
inline constexpr char kArmOnGround[] = "uzbrojenie masą";
inline constexpr char kRatioFormat[] = "= %d.%03d";
inline constexpr char kRatioOff[] = "-- wylączony!! --";
inline constexpr char kRatioOldFirmware[] = "x";
inline constexpr char kEcoOff[] = "-wylączony-";
inline constexpr char kSpeedLineFormat[] = "Speed=%s (%08X)";
inline constexpr char kCounterModeText[] = "LICZNIK";
}  // namespace config_texts

// List positions with a meaning of their own.
inline constexpr int kCounterModePosition = 10;   // IN-2 "LICZNIK"
inline constexpr int kOutputListSize = 139;       // output action lists
inline constexpr int kUzbrSourceServiceOnly = 2;  // the last two arming sources exist in service mode only

// Every control of the configuration window in table order, and its catalogue.
std::span<const ControlSpec> configControlSpecs();
Catalogue configCatalogue();

// The items of the fixed lists, in order.
std::vector<std::string> modeListItems(bool withCounter);  // 10 positions, 11 with "LICZNIK"
std::vector<std::string> outputListItems();                // the 139 output actions
// The output action code of a list position (0-10 as is, 11-138 as position + 117), and the list
// position of a code (-1 for 11 to 127, which have none).
int outputCodeOfPosition(int position);
int outputPositionOfCode(int code);

// Fills every fixed list of the window with its items, in order (mode and output lists, sources,
// analog filters and multipliers, identification, IB-LED, probes, expanders, CAN filter,
// accelerometer lists, counter filter). The arming source list gets all eight positions; the showing
// sequence shortens it outside service mode. Selections are left as they are.
void FillConfigLists(Board& board);

// The vehicle list filler: clears `CaniCombo` and adds the names of the vehicle records from the
// first one up to the first record with an empty name, kept sorted as the list shows them.
void FillVehicleList(Board& board, const VehicleDatabase& database);

// Selects a list position (or -1) and keeps the shown text in step; out-of-range positions select
// nothing.
void SelectListPosition(Board& board, Board::Handle list, int position);
// Selects the entry whose text equals `text` (the typed or chosen text stays shown even when no
// entry matches, as an editable list does). Returns the position, or -1.
int SelectListText(Board& board, Board::Handle list, std::string_view text);

}  // namespace vistrel
