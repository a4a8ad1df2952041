// The main window's persisted settings: what is saved when the program ends and restored when it
// starts, in the program's INI-style settings file (~/.config/Vistrel/Vistrel.ini unless a path is
// given). Two groups of properties, each stored together with the window's position, size and
// state: group 1 in section "./" (width button, log directory, port list, the three boxes, the
// view shown and the event list), group 2 in the window's section "TForm1" (last port, log
// directory, two boxes, USB power). Also the service hosts section (update server).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/messages.h"

namespace vistrel {

// Web addresses (scheme and host) of the map services, the maker's page and the download server.
inline constexpr char kDefaultMapServer[] = "https://maps.google.com";
inline constexpr char kDefaultSecondMapServer[] = "https://mapa.vistrel.example";
inline constexpr char kDefaultWebPage[] = "https://www.vistrel.example/nadajniki";
inline constexpr char kDefaultDownloadServer[] = "https://www.vistrel.example";
// The e-mail address of the maker's installation report desk (the report mail's recipient).
inline constexpr char kDefaultReportDesk[] = "raporty@vistrel.example";

struct WindowGeometry {
  int left = 0, top = 0, width = 1200, height = 735;
  // 0 normal, 1 minimized, 2 maximized.
  int state = 0;
  bool operator==(const WindowGeometry&) const = default;
};

struct MainSettings {
  // Group 1.
  bool widthButtonDown = false;
  std::string widthButtonCaption = "<<";
  std::string logDirectory;
  std::vector<std::string> portItems;
  bool fading = true;
  bool logToFile = false;
  bool autoAdapter = false;
  bool simpleView = false;
  bool eventsVisible = false;
  // Group 2.
  std::string port;
  bool usbPower = false;
  std::optional<WindowGeometry> geometry;
  // Hosts of the services the program links to, overridable in the file.
  std::string firmwareServer;
  std::string mapServer = kDefaultMapServer;              // "Google maps" at the unit's position
  std::string secondMapServer = kDefaultSecondMapServer;  // the second map button's web map
  std::string webPage = kDefaultWebPage;                  // "Strona programu": the maker's page
  std::string downloadServer = kDefaultDownloadServer;    // "Download" and "baza"
  std::string reportDesk = kDefaultReportDesk;            // the installation report's mail recipient
  // The report window's "Zapisz zrzut ekranu", kept with the main window's settings.
  bool saveScreenshot = true;

  bool operator==(const MainSettings&) const = default;
};

// The host of the firmware update server unless the settings name another.
inline constexpr char kDefaultFirmwareServer[] = "update.vistrel.example";

// The default settings file: ~/.config/Vistrel/Vistrel.ini (QSettings IniFormat, user scope).
std::string defaultSettingsPath();

// A rectangle of the screen, in the window system's pixels.
struct ScreenArea {
  int left = 0, top = 0, width = 0, height = 0;
};

// The restored geometry made to fit the screen's available area: the size at least the window's
// minimum and at most the area, the position so that the whole window lies on it. An empty area
// leaves the geometry as it is.
WindowGeometry fitGeometry(WindowGeometry g, const ScreenArea& available, int minimumWidth, int minimumHeight);

// The message shown, once, when the settings cannot be written (a read-only file or directory).
MessageRequest settingsNotSavedMessage(const std::string& path);

// Reads the file; missing keys keep their defaults, so a missing file gives the defaults. Values of
// the wrong type are ignored.
MainSettings readMainSettings(const std::string& path);
// Writes both groups. Returns false when the file could not be written.
bool writeMainSettings(const std::string& path, const MainSettings& settings);

// The settings as the boards show them (the link controls live on the link board, the rest on the
// main board) and back. Geometry is the window's business and is not touched.
MainSettings collectMainSettings(const Board& main, const Board& link, MainSettings base = {});
void applyMainSettings(const MainSettings& settings, Board& main, Board& link);

}  // namespace vistrel
