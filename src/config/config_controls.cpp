/*
 * Describes every control of the unit configuration window in one constexpr table of ControlSpec
 * entries, and fills that window's drop-down lists on a Board. configControlSpecs and
 * configCatalogue hand out the table. FillConfigLists and FillVehicleList then give the list
 * controls their items through board.edit, and the selection helpers keep each list's position and
 * shown text in agreement. The output lists map a list position to a one-byte output code.
 * outputCodeOfPosition and outputPositionOfCode convert between the two.
 */
#include "config/config_controls.h"

#include <algorithm>
#include <array>

#include "common/format.h"
#include "vehicles/vehicle_database.h"

namespace vistrel {
namespace {

using K = ControlKind;
namespace c = config_controls;

// Hint of both ANALOG labels; each hint constant below is likewise shared by a pair of table
// entries, so both members of the pair show the same text.
constexpr char kAnalogProfileHint[] = "Profile ustawien wejscia analogowego...";
// Hint of both probe address spins. As elsewhere in the table, "\r\n" splits it into lines.
constexpr char kProbeAddressHint[] =
    "Dla sondy Aplisens adres rozgłoszenowy = 255, typowo = 1\r\nDla sondy Technoton adres (1-99) na nalepce "
    "sondy\r\nGdy brak sondy - wpisac 0";
// Hint of both expander address spins.
constexpr char kExpanderAddressHint[] =
    "Adres Expandera RS-485, \r\n- typowo =1, \r\n- rozgloszeniowy 255, \r\n- extender wylaczony =0\r\nUWAGA! "
    "Expander pracuje na predkosci 57600bps";
// Hint of both analog multiplier lists.
constexpr char kMultiplierHint[] = "Mnożnik wartosci wysylanej na serwer";
// Hint of both analog delay spins, whose table entries also carry the tag value 10.
constexpr char kDelayHint[] = "Czas opóźnienia analizy wejscia od wlaczenia zaplonu";

// Spin ranges.
constexpr double kByteMax = 255;

// Captions are the product's own texts; controls the product leaves unnamed carry names of ours
// (Cap... for static captions, PolarityText... for the texts beside the polarity boxes).
constexpr ControlSpec kControls[] = {
    {c::kWindow, K::Window, config_texts::kWindowCaption},

    // IN-1.
    {c::kIn1Panel, K::Panel, ""},
    {c::kIn1Caption, K::Label, "IN-1:"},
    {c::kIn1Mode, K::ComboBox, ""},
    {c::kIn1Polarity, K::CheckBox, ""},
    {c::kIn1PolarityText, K::Label, "Alarm - "},
    {c::kIn1AlarmRow, K::Label, "ALARM->"},
    {c::kIn1ReturnRow, K::Label, "POWROT->"},
    {c::kIn1FilterCaption, K::Label, "Filtr 125ms x"},
    {c::kIn1OutputCaption, K::Label, "Sterowanie\r\n   wyjsciem"},
    {c::kIn1AlarmFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn1ReturnFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn1AlarmOutput, K::ComboBox, ""},
    {c::kIn1ReturnOutput, K::ComboBox, ""},
    // IN-2 with the counter panel.
    {c::kIn2Panel, K::Panel, ""},
    {c::kIn2Caption, K::Label, "IN-2:"},
    {c::kIn2Mode, K::ComboBox, ""},
    {c::kIn2Polarity, K::CheckBox, ""},
    {c::kIn2PolarityText, K::Label, "Alarm - "},
    {c::kIn2AlarmRow, K::Label, "ALARM->"},
    {c::kIn2ReturnRow, K::Label, "POWROT->"},
    {c::kIn2FilterCaption, K::Label, "Filtr 125ms x"},
    {c::kIn2OutputCaption, K::Label, "Sterowanie\r\n   wyjsciem"},
    {c::kIn2AlarmFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn2ReturnFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn2AlarmOutput, K::ComboBox, ""},
    {c::kIn2ReturnOutput, K::ComboBox, ""},
    {c::kCounterPanel, K::Panel, "", "", false},
    {c::kCounterDividerCaption, K::Label, "Dzielnik:"},
    {c::kCounterDivider, K::Spin, "", "", true, true, 0, 1, 1000},
    {c::kCounterFilterCaption, K::Label, "Filtrowanie zakłóceń:"},
    {c::kCounterFilter, K::ComboBox, ""},
    {c::kRpmCaption, K::Label, "Przelicz jako RPM"},
    {c::kRpmTimes256, K::Label, " x 256 /"},
    {c::kRpmDivider, K::Spin, "",
     "Użyj licznika do pomiaru ilości impulsóww na minutę. \r\nJeśli przelicznik ==0, to wartosc jest zwiekszana "
     "przy kazdym impulsie (działa jako zwykły licznik).\r\nJeśli przelicznik !=0, to wysyłana jest ilość impulsów "
     "na minutę, przetworzona dodatkowo w/g wzoru:\r\n         wartość= (wartość * 256) / przelicznik\r\nDla "
     "wartości 1:1, przelicznik należy ustawić = 256\r\nAby uzyc kalibrowania wartosci RPM, nalezy zapisac "
     "konfigurację z przelicznikiem roznym od zera. A potem uzyć przycisku [...]",
     true, true, 0, 0, 65535},
    {c::kRpmRatioText, K::Label, "="},
    {c::kRatio11Button, K::Button, "1:1", "Ustaw wspolczynnik 1:1\r\n1 impuls = 1 RPM (IPM)"},
    {c::kRatio12Button, K::Button, "1:2", "Ustaw współczynnik 1:2 \r\n1 impuls = 2 RPM (IPM)"},
    {c::kRatio21Button, K::Button, "2:1", "Ustaw współczynnik 2:1\r\n2 impulsy = 1 RPM (IPM)"},
    {c::kRatio41Button, K::Button, "4:1", "Ustaw współczynnik 4:1\r\n4 impulsy = 1 RPM (IPM)"},
    {c::kRpmCalibrateButton, K::Button, "...", "Kalibracja przelicznika impuslów na RPM (IPM)"},
    {c::kCounterLiveValue, K::Label, "... rpm",
     "Aktualna wartość RPM/licznika\r\nUWAGA! Dla RPM jest to wartość uwzgledniająca przelicznik zapisany w "
     "konfiguracji nadajnika.\r\nPomiar jest wartościa usrednioną z ostatnich 8 sekund",
     false},
    // IN-3, IN-4.
    {c::kIn3Panel, K::Panel, ""},
    {c::kIn3Caption, K::Label, "IN-3:"},
    {c::kIn3Mode, K::ComboBox, ""},
    {c::kIn3Polarity, K::CheckBox, ""},
    {c::kIn3PolarityText, K::Label, "Alarm - "},
    {c::kIn3AlarmRow, K::Label, "ALARM->"},
    {c::kIn3ReturnRow, K::Label, "POWROT->"},
    {c::kIn3FilterCaption, K::Label, "Filtr 125ms x"},
    {c::kIn3OutputCaption, K::Label, "Sterowanie\r\n   wyjsciem"},
    {c::kIn3AlarmFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn3ReturnFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn3AlarmOutput, K::ComboBox, ""},
    {c::kIn3ReturnOutput, K::ComboBox, ""},
    {c::kIn4Panel, K::Panel, ""},
    {c::kIn4Caption, K::Label, "IN-4:"},
    {c::kIn4Mode, K::ComboBox, ""},
    {c::kIn4Polarity, K::CheckBox, ""},
    {c::kIn4PolarityText, K::Label, "Alarm - "},
    {c::kIn4AlarmRow, K::Label, "ALARM->"},
    {c::kIn4ReturnRow, K::Label, "POWROT->"},
    {c::kIn4FilterCaption, K::Label, "Filtr 125ms x"},
    {c::kIn4OutputCaption, K::Label, "Sterowanie\r\n   wyjsciem"},
    {c::kIn4AlarmFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn4ReturnFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIn4AlarmOutput, K::ComboBox, ""},
    {c::kIn4ReturnOutput, K::ComboBox, ""},
    // UZBR.
    {c::kUzbrPanel, K::Panel, ""},
    {c::kUzbrCaption, K::Label, "UZBR:"},
    {c::kUzbrMode, K::ComboBox, ""},
    {c::kUzbrPolarity, K::CheckBox, ""},
    {c::kUzbrPolarityText, K::Label, "Uzbrojenie - "},
    {c::kUzbrAlarmRow, K::Label, "ON ->"},
    {c::kUzbrReturnRow, K::Label, "OFF ->"},
    {c::kUzbrFilterCaption, K::Label, "Filtr 125ms x"},
    {c::kUzbrOutputCaption, K::Label, "Sterowanie\r\n   wyjsciem"},
    {c::kUzbrAlarmFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kUzbrReturnFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kUzbrAlarmOutput, K::ComboBox, ""},
    {c::kUzbrReturnOutput, K::ComboBox, ""},
    {c::kUzbrSource, K::ComboBox, ""},
    // ZAPŁON: its polarity box and text are never shown.
    {c::kIgnPanel, K::Panel, ""},
    {c::kIgnCaption, K::Label, "ZAPŁON"},
    {c::kIgnSource, K::ComboBox, ""},
    {c::kIgnPolarity, K::CheckBox, "", "", false},
    {c::kIgnPolarityText, K::Label, "Alarm - ", "", false},
    {c::kIgnAlarmRow, K::Label, "ON ->"},
    {c::kIgnReturnRow, K::Label, "OFF ->"},
    {c::kIgnFilterCaption, K::Label, "Filtr 125ms x"},
    {c::kIgnOutputCaption, K::Label, "Sterowanie\r\n   wyjsciem"},
    {c::kIgnAlarmFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIgnReturnFilter, K::Spin, "", "", true, true, 0, 0, kByteMax},
    {c::kIgnAlarmOutput, K::ComboBox, ""},
    {c::kIgnReturnOutput, K::ComboBox, ""},

    // Analog inputs; the delay spins remember their last non-zero delay in the tag (10 at first).
    {c::kAnalog1Panel, K::Panel, ""},
    {c::kAnalog1Label, K::Framed, "ANALOG-1: ", kAnalogProfileHint},
    {c::kAnalog1FilterCaption, K::Label, "Filtr:"},
    {c::kAnalog1Filter, K::ComboBox, ""},
    {c::kAnalog1MultiplierCaption, K::Label, "Mnożnik:"},
    {c::kAnalog1Multiplier, K::ComboBox, "", kMultiplierHint},
    {c::kAnalog1DelayCaption, K::Label, "opóźnienie [s]:", "", false},
    {c::kAnalog1Delay, K::Spin, "", kDelayHint, false, true, 10, 0, kByteMax},
    {c::kAnalog1Fire, K::CheckBox, "Tylko w zaplonie", "Pomiar tylko w czasie wlączonego zaplonu"},
    {c::kAnalog2Panel, K::Panel, ""},
    {c::kAnalog2Label, K::Framed, "ANALOG-2: ", kAnalogProfileHint},
    {c::kAnalog2FilterCaption, K::Label, "Filtr:"},
    {c::kAnalog2Filter, K::ComboBox, ""},
    {c::kAnalog2MultiplierCaption, K::Label, "Mnożnik:"},
    {c::kAnalog2Multiplier, K::ComboBox, "", kMultiplierHint},
    {c::kAnalog2DelayCaption, K::Label, "opóźnienie [s]:", "", false},
    {c::kAnalog2Delay, K::Spin, "", kDelayHint, false, true, 10, 0, kByteMax},
    {c::kAnalog2Fire, K::CheckBox, "Tylko w zaplonie", "Pomir wejscia tylko jesli wlączony jest zaplon"},

    // RS485 and identification.
    {c::kRs485Panel, K::Panel, ""},
    {c::kRs485Caption, K::Label, "Sondy cyfrowe RS485"},
    {c::kProbeType, K::ComboBox, ""},
    {c::kProbeIdsCaption, K::Label, "ID sondy 1:           2:"},
    {c::kProbe1Address, K::Spin, "", kProbeAddressHint, true, true, 0, 0, kByteMax},
    {c::kProbe2Address, K::Spin, "", kProbeAddressHint, true, true, 0, 0, kByteMax},
    {c::kExpanderBox, K::CheckBox, "Expander RS485", "UWAGA! Extender pracuje na predkosci 57600bps"},
    {c::kExpanderIdsCaption, K::Label, "ID 1:      :       ID 2:"},
    {c::kExpander1Address, K::Spin, "", kExpanderAddressHint, true, true, 0, 0, kByteMax},
    {c::kExpander1Kind, K::ComboBox, ""},
    {c::kExpander2Address, K::Spin, "", kExpanderAddressHint, true, true, 0, 0, kByteMax},
    {c::kExpander2Kind, K::ComboBox, ""},
    {c::kIdentCaption, K::Label, "Identyfikacja i autoryzacja"},
    {c::kAuthMode, K::ComboBox, "", "Weryfikcja w nadajniku identyfikatora przylozonej pastylki/karty"},
    {c::kAuthIn1, K::CheckBox, "+wejscie IN1",
     "Włączenie autoryzacji wejściem IN1 \r\n(autoryzacja POWROTEM w/g ustawien wejscia IN1)"},
    {c::kIdentOnFire, K::CheckBox, "Tylko w zaplonie",
     "Odpytywanie o pastylkę bedzie tylko w zapłonie, az do pierwszej identyfikacji\r\nPierwszy kod po włączeniu "
     "zapłonu zostanie zapamiętany i do wylaczeniu zaplonu nie bedzie kolejnych odpytań. "},
    {c::kBiMode, K::CheckBox, "Bi-Mode", "Tryb bistabliny autoryzacji - włącz-wyłącz"},
    {c::kIbLedCaption, K::Label, "Sygnalizacja IB-LED"},
    {c::kIbLed, K::ComboBox, "", "Weryfikcja w nadajniku identyfikatora przylozonej pastylki"},
    {c::kLedInvert, K::CheckBox, "Inwersja IB LED", "Odwrocenie sterowania wyjsciem IB LED"},

    // CAN.
    {c::kCanPanel, K::Panel, ""},
    {c::kCan1Caption, K::Label, "CAN 1:"},
    {c::kVehicle, K::ComboBox, ""},
    {c::kVehicleDescription, K::Memo, ""},
    {c::kFuelMaxCaption, K::Label, "Pojemność baku [l]:"},
    {c::kFuelMax, K::Spin, "", "", true, true, 0, 0, 1999},
    {c::kFuelFilterCaption, K::Label, "Usrednianie paliwa"},
    {c::kFuelFilter, K::ComboBox, "", "Filtrowanie poziomu paliwa w CAN"},
    {c::kZezedoCan, K::CheckBox, "Zezedo CAN DOZaz"},
    {c::kCanStateLabel, K::Label, ""},

    // Accelerometer.
    {c::kAccPanel, K::Panel, "Akcelerometr 3D"},
    {c::kLevelButton, K::Button, "Poziomuj", "Zapamietaj poziom zamontowania urzadzenia"},
    {c::kAccLabel, K::Label, "??"},
    {c::kDetectCaption, K::Label, "Detekcja:"},
    {c::kAccidentBox, K::CheckBox, "Wypadku", "uruchomienie detekcji wypadków"},
    {c::kTiltBox, K::CheckBox, "Przechylenia", "Uruchomienie detekcji przechylenia pojazdu"},
    {c::kHitCaption, K::Label, "Czułość uderzenia:"},
    {c::kHitBox, K::ComboBox, ""},
    {c::kMotionCaption, K::Label, "Detekcja ruchu"},
    {c::kMotionSensitivity, K::ComboBox, ""},
    {c::kEcoCaption, K::Label, "Eco-driving:"},
    {c::kEcoOnButton, K::Button, "Wlacz ECO", "Komenda uaktywnienia eco-drivingu w nadajniku"},
    {c::kEcoState, K::Label, ""},
    {c::kCan2Panel, K::Panel, ""},
    {c::kCan2Caption, K::Label, "CAN 2:"},
    {c::kMobileEye, K::CheckBox, "Mobile Eye",
     "UWAGA! Do pracy MobileEye wymagana jest  skonfigurowanie \r\nnadajnika do pracy z magistralą CAN pojazdu."},
    {c::kTachograph, K::CheckBox, "Tachograf",
     "UWAGA! Do współpracy VO-660 z Tachografem wymagane jest  \r\nsknfigurowanie nadajnika do pracy z magistralą "
     "CAN pojazdu."},

    // Car direction.
    {c::kCarDirectionPanel, K::Panel, ""},
    {c::kDirFrontCaption, K::Label, "F"},
    {c::kDirLeftCaption, K::Label, "L"},
    {c::kDirRightCaption, K::Label, "R"},
    {c::kDirBackCaption, K::Label, "B"},
    {c::kFrontBackBar, K::Bar, ""},
    {c::kFrontBackValue, K::Label, ""},
    {c::kLeftRightBar, K::Bar, ""},
    {c::kLeftRightValue, K::Label, ""},
    {c::kTopBottomBar, K::Bar, ""},
    {c::kTopBottomValue, K::Label, ""},

    // Output lock; the tag holds the output settings (bit 0: control by events allowed).
    {c::kOutPanel, K::Panel, ""},
    {c::kOutCaption, K::Label, "OUT:"},
    {c::kOutLockCaption, K::Label, "Blokada\r\nsterowania \r\nwyjsciem \r\nze zdarzen"},
    {c::kOutLock, K::CheckBox, "",
     "Jesli zaznaczone to\r\nsterowanie wyjsciem bedzie \r\ndostepne tylko ze zdarzenia \r\nautoryzacji ", true, true,
     1},
    {c::kOutOnIn1, K::CheckBox, "Wyjscie na IN1",
     "Uaktywnienie wyjscia na IN1 (DA-200).\r\n(dziala wtedy jak standardowe wyjscie \r\nnadajnikow QT-xxx)"},

    // Bottom row.
    {c::kReadButton, K::Button, "Odczyt"},
    {c::kWriteButton, K::Button, "Zapis ustawien"},
    {c::kCloseButton, K::Button, "Zamknij"},
    {c::kSaveProfileButton, K::Button, "Zapisz profil...", "Zapisz do pliku konfiguracje odczytana z nadajnika"},
    {c::kLoadProfileButton, K::Button, "Wczytaj profil...",
     "Wczytaj konfiguracje z pliku do formularza.\r\nDo nadajnika trafi dopiero po przycisku [Zapis ustawien]"},
    {c::kActivity, K::Lamp, ""},
    {c::kStatusLine, K::Label, ""},
};

// Mode entries in list order. The counter mode must stay last, because modeListItems drops exactly
// the last entry for every input except IN-2. With it the list has 11 entries; without it, 10.
constexpr std::array<std::string_view, 11> kModeItems = {"NIEAKTYWNE",
                                                         "GDY UZBROJONY",
                                                         "24H",
                                                         "W ZAPŁONIE",
                                                         "BEZ ZAPŁONU",
                                                         "ROZBROJONY",
                                                         "ZAUTORYZOWANY",
                                                         "NIEZAUTORYZOWANY",
                                                         "WLACZONY SILNIK",
                                                         "WYŁĄCZONY SILNIK",
                                                         config_texts::kCounterModeText};

// Output codes 0 to 10, where the list position equals the code. outputListItems appends 128 timed
// entries after these, at positions 11 to 138.
constexpr std::array<std::string_view, 11> kOutputFirstItems = {"brak sterowania",
                                                                "krótkie zwarcie x 1",
                                                                "krótkie zwarcie x 2",
                                                                "krótkie zwarcie x 3",
                                                                "krótkie zwarcie x 4",
                                                                "krótkie zwarcie x 5",
                                                                "zwarcie na 10 sekund",
                                                                "dlugie zwarcie x 1",
                                                                "zwarcie na czas w konifguracji",
                                                                "rozwarcie",
                                                                "zwarcie na stałe"};

// Copies a braced list of literals into the owned std::vector<std::string> that setItems takes.
std::vector<std::string> items(std::initializer_list<std::string_view> list) {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (std::string_view s : list) out.emplace_back(s);
  return out;
}

// Replaces a list's items and keeps the selection consistent. A position past the new end becomes
// -1, and the shown text is rewritten from the selected item, or emptied when nothing is selected.
// Example: position 5 with a new list of 4 items gives position -1 and an empty text, while
// position 2 keeps its place and takes the text of the new item 2.
void setItems(Board& board, std::string_view name, std::vector<std::string> list) {
  const Board::Handle h = board.handle(name);
  Control& ctl = board.edit(h);
  ctl.items = std::move(list);
  if (ctl.position >= static_cast<int>(ctl.items.size())) ctl.position = -1;
  ctl.text = ctl.position >= 0 ? ctl.items[static_cast<size_t>(ctl.position)] : std::string();
}

}  // namespace

// The table is a namespace-scope constexpr array, so the span stays valid for the life of the
// program.
std::span<const ControlSpec> configControlSpecs() { return kControls; }

// Pairs the window name with the same table that configControlSpecs returns.
Catalogue configCatalogue() { return Catalogue{config_controls::kWindow, kControls}; }

// Example: withCounter false copies entries 0 to 9 of kModeItems and leaves out
// config_texts::kCounterModeText; true copies all 11.
std::vector<std::string> modeListItems(bool withCounter) {
  std::vector<std::string> out(kModeItems.begin(), kModeItems.end() - (withCounter ? 0 : 1));
  return out;
}

// Builds 139 entries: the 11 fixed ones, then one for each second count from 2 to 129.
std::vector<std::string> outputListItems() {
  std::vector<std::string> out(kOutputFirstItems.begin(), kOutputFirstItems.end());
  // Codes 128 to 255 close the output for code - 126 seconds; one-digit counts keep a space.
  for (int seconds = 2; seconds <= 129; ++seconds) {
    // Example: seconds 9 gives "zwarcie na 9 sek" at position 18 (code 135), and seconds 10 gives
    // "zwarcie na 10sek" at position 19 (code 136).
    out.push_back(seconds < 10 ? strPrintf("zwarcie na %d sek", seconds) : strPrintf("zwarcie na %dsek", seconds));
  }
  return out;
}

// Positions 0 to 10 are codes 0 to 10, and later positions are offset by 117. Example: position 11
// gives code 128 and position 138 gives 255. Any position outside [0, kOutputListSize), including
// -1 for no selection, gives -1, so codes 11 to 127 are never produced.
int outputCodeOfPosition(int position) {
  if (position < 0 || position >= kOutputListSize) return -1;
  // This is the same offset as code - 117 in outputPositionOfCode: the first timed entry (2
  // seconds, code 128) sits at index 11 = 128 - 117.
  return position <= 10 ? position : position + 117;
}

// Inverse of outputCodeOfPosition: code 128 gives position 11 and code 255 gives 138. Codes 11 to
// 127, and anything outside 0 to 255, have no list entry and give -1.
int outputPositionOfCode(int code) {
  if (code >= 0 && code <= 10) return code;
  if (code >= 128 && code <= 255) return code - 117;
  return -1;
}

// Gives every fixed list control its items, finding each one by its table name through
// board.handle, so the names used here must be those in kControls. Because setItems keeps a
// position that is still in range, calling this again leaves such a selection in place and
// rewrites its shown text from the new items.
void FillConfigLists(Board& board) {
  namespace cc = config_controls;
  // IN-1, IN-3, IN-4 and UZBR get the 10-entry mode list without the counter mode. Only IN-2
  // offers it, and only IN-2 has the counter panel in the table.
  for (const char* name : {cc::kIn1Mode, cc::kIn3Mode, cc::kIn4Mode, cc::kUzbrMode}) {
    setItems(board, name, modeListItems(false));
  }
  setItems(board, cc::kIn2Mode, modeListItems(true));
  // All twelve output lists, alarm and return for each of the six inputs, get the same 139
  // entries, each from its own outputListItems call.
  for (const char* name : {cc::kIn1AlarmOutput, cc::kIn1ReturnOutput, cc::kIn2AlarmOutput, cc::kIn2ReturnOutput,
                           cc::kIn3AlarmOutput, cc::kIn3ReturnOutput, cc::kIn4AlarmOutput, cc::kIn4ReturnOutput,
                           cc::kUzbrAlarmOutput, cc::kUzbrReturnOutput, cc::kIgnAlarmOutput, cc::kIgnReturnOutput}) {
    setItems(board, name, outputListItems());
  }
  // List entries are matched by position, so reordering or inserting an entry changes which
  // position each text stands for. Spacing inside and at the end of the texts is part of them, and
  // SelectListText matches it exactly.
  setItems(
      board, cc::kUzbrSource,
      items({"UZBRAJANIE WYŁĄCZONE", "POBIERANE Z WEJŚCIA", "POBIERANE Z CAN", "ZAWSZE WŁĄCZONE", "niestandardowo....",
             "POBIERANE Z WEJSCIA ZAPŁONU", "POBIERANE Z DETEKTORA RUCHU", "POBIERANE Z AUTORYZACJI"}));
  setItems(board, cc::kIgnSource, items({"POBIERANY Z WEJŚCIA ", "POBIERANY Z DETEKTORA RUCHU", "POBIERANY Z CAN"}));
  // Both analog inputs get the same seven filter entries, each as a separate copy.
  for (const char* name : {cc::kAnalog1Filter, cc::kAnalog2Filter}) {
    setItems(board, name,
             items({"FiItr standardowy", "Fiitr 16 sekund", "Fiitr 32 sekundy", "Fiitr 64 sekundy", "Filtr >90 sekund ",
                    "Maksymalny > 5 minut", "- niestandardowy -"}));
  }
  // Eight multiplier entries, at positions 0 to 7.
  for (const char* name : {cc::kAnalog1Multiplier, cc::kAnalog2Multiplier}) {
    setItems(board, name, items({"brak ", " x 2", " x 3", " x 4", " x 5", " x 6", " x 7", " x 8"}));
  }
  setItems(board, cc::kAuthMode,
           items({"----- wyłączone  -----------", "tylko Identyfikacja", "Autoryzacja i brak sterowania wyjściem",
                  "Autoryzacja i zwarcie wyjścia", "Autoryzacja i rozwarcie wyjścia", "---  niestandardowo..."}));
  // IB-LED patterns 1, 3, 7, 15, 17, 33, 81, 97, 79 for positions 1 to 9.
  setItems(board, cc::kIbLed,
           items({"----- wyłączone sterowanie -----", "sygnalizacja 1", "sygnalizacja 2", "sygnalizacja 3",
                  "sygnalizacja 4", "sygnalizacja 5", "sygnalizacja 6", "sygnalizacja 7", "sygnalizacja 8",
                  "sygnalizacja 9", "--- niestandardowo..."}));
  // Six probe-type entries, at positions 0 to 5.
  setItems(board, cc::kProbeType,
           items({"----- brak -----------", "Aplisens 57600bps", "Aplisens   4800bps", "Technoton 19200bps",
                  "UL202 (ultradzwiekowa)", " ??????"}));
  for (const char* name : {cc::kExpander1Kind, cc::kExpander2Kind}) {
    setItems(board, name, items({"TEMP", "--?\?\?--", "---------"}));
  }
  setItems(board, cc::kFuelFilter, items({"Filtr 4sek", "Filtr 16sek (*)", "Filtr 32sek", "Filtr 64sek"}));
  // Eleven entries: the digits 1 to 9 appear at positions 1 to 9, with one entry on each side of
  // them.
  setItems(board, cc::kMotionSensitivity,
           items({"-- wyłączona --", "czułość 1 (najmniejsza)", "czułość 2", "czułość 3  ", "czułość 4 ", "czułość 5 ",
                  "czułość 6 (typowo)", "czułość 7", "czułość 8", "czułość 9 (najwieksza)", "niestandardowa..."}));
  // Ten entries; position n carries the digit n for n from 1 to 9.
  setItems(board, cc::kHitBox,
           items({"- wylaczone- ", "1 (najmniejsza)", "2", "3", "4", "5", "6", "7 (typowo)", "8", "9 (najwieksza)"}));
  // Five counter-filter entries, at positions 0 to 4.
  setItems(board, cc::kCounterFilter,
           items({"wylaczony", "eliminacja impulsow <~1us", "eliminacja impulsow <~10us",
                  "najwieksza filtracja zakłóceń", "niestandardowo..."}));
}

// Refills the vehicle list from sortedVehicleList without touching the shown text; only the
// position is derived again from it. A vehicle still in the database stays selected at its new
// index, and one that is gone keeps its text with position -1.
void FillVehicleList(Board& board, const VehicleDatabase& database) {
  const Board::Handle h = board.handle(config_controls::kVehicle);
  std::vector<std::string> names = sortedVehicleList(database);
  // Taken as a copy before board.edit, so the search below does not depend on the reference
  // returned by get.
  const std::string shown = board.get(h).text;
  Control& ctl = board.edit(h);
  ctl.items = std::move(names);
  // The list is refilled: the shown text stays and selects its entry again when there is one.
  const auto it = std::find(ctl.items.begin(), ctl.items.end(), shown);
  ctl.position = it == ctl.items.end() ? -1 : static_cast<int>(it - ctl.items.begin());
}

// Selects by index. An index outside the items becomes -1 with an empty text; for example, with 3
// items, position 7 gives -1 and "". When the position and text already match, it returns before
// board.edit, so selecting the current entry again edits nothing.
void SelectListPosition(Board& board, Board::Handle list, int position) {
  const Control& now = board.get(list);
  if (position < 0 || position >= static_cast<int>(now.items.size())) position = -1;
  const std::string text = position >= 0 ? now.items[static_cast<size_t>(position)] : std::string();
  if (now.position == position && now.text == text) return;
  Control& ctl = board.edit(list);
  ctl.position = position;
  ctl.text = text;
}

// Selects by exact text. A text that is not among the items is still shown, with position -1, and
// the return value tells the caller which case happened. As in SelectListPosition, board.edit is
// reached only when the position or the text changes.
int SelectListText(Board& board, Board::Handle list, std::string_view text) {
  const Control& now = board.get(list);
  const auto it = std::find(now.items.begin(), now.items.end(), text);
  const int position = it == now.items.end() ? -1 : static_cast<int>(it - now.items.begin());
  // The text is compared as well as the position, because two different unknown texts both have
  // position -1, and switching between them must still update the control.
  if (now.position != position || now.text != text) {
    Control& ctl = board.edit(list);
    ctl.position = position;
    ctl.text = std::string(text);
  }
  return position;
}

}  // namespace vistrel
