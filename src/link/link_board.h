// The link controls of the main window (its link bar and log controls), by their control names,
// and the texts the link shows in them. The link manager keeps their state in its board; the GUI
// binds the widgets of the same names to it.
#pragma once

#include "common/board.h"
#include "common/control_catalogue.h"
#include "session/main_controls.h"

namespace vistrel {

namespace link_controls {
inline constexpr char kConnectButton[] = "SpeedButton4";     // "Połacz (F1)", a toggle (checked = down)
inline constexpr char kPortBox[] = "ComboBox2";              // port box: text, list, colour, enabled
inline constexpr char kAuto[] = "CheckBox4";                 // "Auto": look for the family's adapter
inline constexpr char kUsbPower[] = "UsbPowerButton";        // "Zasil z usb": DTR of the serial port
inline constexpr char kKonfiguracja[] = "KonfiguracjaPrio";  // "konfiguracja": remote poll priority
inline constexpr char kWarning[] = "Label17";                // blinking "Brak polaczenia !!!"
inline constexpr char kFrameCounter[] = "Label62";           // frame counter
inline constexpr char kLogToFile[] = "CheckBox1";            // "Do pliku"
inline constexpr char kLogDir[] = "DirectoryEdit1";          // log directory (WorkDir)
// The panel a demonstration hides for the models without it (a main window control).
inline constexpr const char* kStatusPanel = main_controls::kCountersPanel;
}  // namespace link_controls

// The link bar's catalogue: the controls of the link manager's board, with their captions, hints
// and start-up visibility.
Catalogue linkCatalogue();
// The main window controls the link manager writes (identity line, sabotage caption, status
// panel): a link manager used without the main window keeps them on a board of this catalogue.
Catalogue linkWindowCatalogue();

inline constexpr char kCaptionConnectStart[] = "Połacz (F1)";
inline constexpr char kCaptionConnect[] = "Połacz";
inline constexpr char kCaptionPortOpen[] = "Port otwarty";
inline constexpr char kCaptionTcpServer[] = "TCP serwer";
inline constexpr char kCaptionTcpLinked[] = "TCP linked";
inline constexpr char kCaptionTcpClosed[] = "Polacz";
inline constexpr char kNoLinkWarning[] = "Brak polaczenia !!!";
inline constexpr char kPortErrorText[] = "Błąd portu COM!";
inline constexpr char kPortErrorCaption[] = "Bład!!!";
// A serial device name that does not begin with '/' is tried again under this prefix.
inline constexpr char kDevicePrefix[] = "/dev/";

namespace link_colours {
inline constexpr Colour kPortListening = colours::kYellow;
inline constexpr Colour kPortClientLinked = colours::kLime;
inline constexpr Colour kFrameCounterIdle = colours::kSilver;
inline constexpr Colour kFrameCounterFrame = colours::kLime;
}  // namespace link_colours

}  // namespace vistrel
