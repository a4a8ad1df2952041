/*
 * Declares the link bar's controls and the main-window controls the link manager writes as two
 * spec tables, and wraps each in a catalogue from which a board is built.
 */
#include "link/link_board.h"

#include "link/identification.h"

namespace vistrel {
namespace {

using K = ControlKind;
using namespace link_controls;

// Each entry gives a control's name, kind, caption and hint; the warning's trailing false keeps it
// hidden at start-up until supervision shows it.
constexpr ControlSpec kLinkControls[] = {
    {kPortBox, K::ComboBox, "",
     "Port: urządzenie szeregowe (np. /dev/ttyUSB0), adapter USB, numer portu TCP (tryb zdalny) lub model "
     "demonstracyjny"},
    {kConnectButton, K::Toggle, "Połacz (F1)"},
    {kAuto, K::CheckBox, "Auto"},
    {kUsbPower, K::Toggle, "Zasil z usb"},
    {kKonfiguracja, K::CheckBox, "konfiguracja"},
    {kFrameCounter, K::Label, "0"},
    {kWarning, K::Label, "Brak polaczenia !!!", {}, false},
    {kLogToFile, K::CheckBox, "Do pliku", "zapis loga do plikow: gps_system.log i gps_texts.log w wybranym katalogu"},
    {kLogDir, K::Edit, "", "Sciezka do katalogu z plikami logow"},
};

// These carry only names and kinds, with no captions, because the identification and the
// demonstration fill them at run time.
constexpr ControlSpec kLinkWindowControls[] = {
    {identity_controls::kName, K::Label},
    {identity_controls::kVersion, K::Label},
    {identity_controls::kPhone, K::Framed},
    {identity_controls::kSerial, K::Label},
    {identity_controls::kNameLine, K::Label},
    {identity_controls::kSabotage2, K::Label},
    {kStatusPanel, K::Panel},
};

}  // namespace

Catalogue linkCatalogue() { return Catalogue{"link bar", kLinkControls}; }
// Filed under the main window's name, so a board built from it holds the same control names as the
// real window.
Catalogue linkWindowCatalogue() { return Catalogue{main_controls::kWindow, kLinkWindowControls}; }

}  // namespace vistrel
