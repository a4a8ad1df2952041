/*
 * Loads and saves the main window's settings in an INI file through QSettings, and moves them
 * between the settings struct and the boards' controls. readMainSettings starts from the
 * MainSettings defaults and overrides only keys that are present and well-formed. Group 1 is read
 * before group 2, so where both hold a key (log directory, two boxes, geometry) a valid group 2
 * value wins. writeMainSettings writes the shared keys to both groups. collectMainSettings reads
 * the controls into a struct and applyMainSettings writes it back; fitting the geometry to the
 * screen is left to fitGeometry.
 */
#include "session/monitor_settings.h"
#include "link/link_board.h"
#include "session/main_controls.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace vistrel {
namespace {

// Section of group 1 (QSettings writes it as "[.]": '/' separates groups) and of group 2.
constexpr char kGroup1[] = "./";
constexpr char kGroup2[] = "TForm1";
constexpr char kHostsGroup[] = "Hosts";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Writes into whichever group is open, so it is called once per group.
void writeGeometry(QSettings& s, const WindowGeometry& g) {
  s.setValue("Left", g.left);
  s.setValue("Top", g.top);
  s.setValue("Width", g.width);
  s.setValue("Height", g.height);
  s.setValue("WindowState", g.state);
}

// The settings file is edited by hand and copied between machines: a value of the wrong type
// ("Width=wide", "Panel13.Visible=maybe") is ignored and the default kept.
bool readInt(QSettings& s, const char* key, int& out) {
  // A missing key returns false and leaves out untouched. The value is trimmed text parsed as an
  // int, so " 800 " gives 800, while "wide" returns false with out unchanged.
  if (!s.contains(key)) return false;
  bool ok = false;
  const int v = s.value(key).toString().trimmed().toInt(&ok);
  if (ok) out = v;
  return ok;
}

// Matching is case-insensitive on "true"/"1" and "false"/"0". For example "TRUE" gives true, and
// "maybe" or an absent key gives the fallback.
bool readBool(QSettings& s, const char* key, bool fallback) {
  if (!s.contains(key)) return fallback;
  const QString v = s.value(key).toString().trimmed().toLower();
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return fallback;
}

// Width and Height must both parse and be positive. Otherwise the previous geometry is returned
// unchanged, so a group without a valid size does not replace one read earlier. Left, Top and
// WindowState are optional and default to 0, and an out-of-range state falls back to 0.
std::optional<WindowGeometry> readGeometry(QSettings& s, std::optional<WindowGeometry> previous) {
  WindowGeometry g;
  if (!readInt(s, "Width", g.width) || !readInt(s, "Height", g.height)) return previous;
  if (g.width <= 0 || g.height <= 0) return previous;
  readInt(s, "Left", g.left);
  readInt(s, "Top", g.top);
  readInt(s, "WindowState", g.state);
  if (g.state < 0 || g.state > 2) g.state = 0;
  return g;
}

}  // namespace

WindowGeometry fitGeometry(WindowGeometry g, const ScreenArea& available, int minimumWidth, int minimumHeight) {
  if (available.width <= 0 || available.height <= 0) return g;
  // The lower bound is min(minimum, area), so clamp's low never exceeds its high. For example,
  // with a 1000-wide area and minimum 1200 the width becomes 1000.
  g.width = std::clamp(g.width, std::min(minimumWidth, available.width), available.width);
  g.height = std::clamp(g.height, std::min(minimumHeight, available.height), available.height);
  // Positions as 64-bit sums: a hand-edited Left=2147483647 must not overflow.
  const int64_t right = int64_t{available.left} + available.width - g.width;
  const int64_t bottom = int64_t{available.top} + available.height - g.height;
  g.left = static_cast<int>(std::clamp<int64_t>(g.left, available.left, right));
  g.top = static_cast<int>(std::clamp<int64_t>(g.top, available.top, bottom));
  return g;
}

MessageRequest settingsNotSavedMessage(const std::string& path) {
  MessageRequest m;
  m.text = "Nie można zapisać ustawień programu do pliku:\n" + path +
           "\nSprawdź prawa zapisu do pliku i katalogu. Ustawienia z tej sesji nie zostaną zapamiętane.";
  m.caption = "UWAGA";
  m.icon = MessageIcon::Warning;
  return m;
}

// Joins the platform's generic config directory with the relative file path.
std::string defaultSettingsPath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(config).filePath("Vistrel/Vistrel.ini").toStdString();
}

MainSettings readMainSettings(const std::string& path) {
  MainSettings m;
  // A missing file reads as empty, so every field keeps its default.
  QSettings s(qs(path), QSettings::IniFormat);
  s.beginGroup(kGroup1);
  m.widthButtonDown = readBool(s, "SpeedButton1.Down", m.widthButtonDown);
  m.widthButtonCaption = s.value("SpeedButton1.Caption", qs(m.widthButtonCaption)).toString().toStdString();
  m.logDirectory = s.value("DirectoryEdit1.Text", qs(m.logDirectory)).toString().toStdString();
  // ComboBox2.Items is read as a string list and appended to portItems, which starts empty.
  for (const QString& item : s.value("ComboBox2.Items").toStringList()) m.portItems.push_back(item.toStdString());
  m.fading = readBool(s, "CheckBox2.Checked", m.fading);
  m.logToFile = readBool(s, "CheckBox1.Checked", m.logToFile);
  m.autoAdapter = readBool(s, "CheckBox4.Checked", m.autoAdapter);
  m.simpleView = readBool(s, "Panel13.Visible", m.simpleView);
  m.eventsVisible = readBool(s, "EventsView.Visible", m.eventsVisible);
  m.geometry = readGeometry(s, m.geometry);
  s.endGroup();

  s.beginGroup(kGroup2);
  // Group 2 repeats the log directory, fading and logToFile; when present, its values override
  // group 1's.
  m.port = s.value("ComboBox2.Text", qs(m.port)).toString().toStdString();
  m.logDirectory = s.value("DirectoryEdit1.Text", qs(m.logDirectory)).toString().toStdString();
  m.fading = readBool(s, "CheckBox2.Checked", m.fading);
  m.logToFile = readBool(s, "CheckBox1.Checked", m.logToFile);
  m.usbPower = readBool(s, "UsbPowerButton.Down", m.usbPower);
  m.geometry = readGeometry(s, m.geometry);
  s.endGroup();

  s.beginGroup(kGroup1);
  // This key is read with QVariant::toBool rather than readBool, in group 1 reopened after group
  // 2.
  m.saveScreenshot = s.value("RaportForm.ZrzutCheck.Checked", m.saveScreenshot).toBool();
  s.endGroup();

  s.beginGroup(kHostsGroup);
  // A missing host key takes the header default. An empty value in the file is kept as empty and
  // becomes the default again only when written.
  m.firmwareServer = s.value("FirmwareServer", kDefaultFirmwareServer).toString().toStdString();
  m.mapServer = s.value("MapServer", kDefaultMapServer).toString().toStdString();
  m.secondMapServer = s.value("SecondMapServer", kDefaultSecondMapServer).toString().toStdString();
  m.webPage = s.value("WebPage", kDefaultWebPage).toString().toStdString();
  m.downloadServer = s.value("DownloadServer", kDefaultDownloadServer).toString().toStdString();
  m.reportDesk = s.value("ReportDesk", kDefaultReportDesk).toString().toStdString();
  s.endGroup();
  return m;
}

bool writeMainSettings(const std::string& path, const MainSettings& m) {
  QSettings s(qs(path), QSettings::IniFormat);
  s.beginGroup(kGroup1);
  s.setValue("SpeedButton1.Down", m.widthButtonDown);
  s.setValue("SpeedButton1.Caption", qs(m.widthButtonCaption));
  s.setValue("DirectoryEdit1.Text", qs(m.logDirectory));
  QStringList items;
  for (const std::string& item : m.portItems) items << qs(item);
  // Stored as a QStringList, which readMainSettings reads back with toStringList.
  s.setValue("ComboBox2.Items", items);
  s.setValue("CheckBox2.Checked", m.fading);
  s.setValue("CheckBox1.Checked", m.logToFile);
  s.setValue("CheckBox4.Checked", m.autoAdapter);
  s.setValue("Panel13.Visible", m.simpleView);
  s.setValue("EventsView.Visible", m.eventsVisible);
  // Geometry is written only when set, so an unset geometry leaves whatever the file already had.
  if (m.geometry) writeGeometry(s, *m.geometry);
  s.endGroup();

  s.beginGroup(kGroup2);
  s.setValue("ComboBox2.Text", qs(m.port));
  s.setValue("DirectoryEdit1.Text", qs(m.logDirectory));
  s.setValue("CheckBox2.Checked", m.fading);
  s.setValue("CheckBox1.Checked", m.logToFile);
  s.setValue("UsbPowerButton.Down", m.usbPower);
  if (m.geometry) writeGeometry(s, *m.geometry);
  s.endGroup();

  s.beginGroup(kGroup1);
  s.setValue("RaportForm.ZrzutCheck.Checked", m.saveScreenshot);
  s.endGroup();

  s.beginGroup(kHostsGroup);
  // Empty host fields are written as their defaults, so the file always names each host.
  s.setValue("FirmwareServer", qs(m.firmwareServer.empty() ? kDefaultFirmwareServer : m.firmwareServer));
  s.setValue("MapServer", qs(m.mapServer.empty() ? kDefaultMapServer : m.mapServer));
  s.setValue("SecondMapServer", qs(m.secondMapServer.empty() ? kDefaultSecondMapServer : m.secondMapServer));
  s.setValue("WebPage", qs(m.webPage.empty() ? kDefaultWebPage : m.webPage));
  s.setValue("DownloadServer", qs(m.downloadServer.empty() ? kDefaultDownloadServer : m.downloadServer));
  s.setValue("ReportDesk", qs(m.reportDesk.empty() ? kDefaultReportDesk : m.reportDesk));
  s.endGroup();
  // sync() flushes to disk, and status() afterwards is what reports a failed write, for example a
  // read-only file.
  s.sync();
  return s.status() == QSettings::NoError;
}

// Starts from base, so any field whose control is on neither board keeps its base value. The link
// board is searched before the main board.
MainSettings collectMainSettings(const Board& main, const Board& link, MainSettings m) {
  // A control lives on the link board when the link manager keeps it, else on the main board.
  auto get = [&](std::string_view name) -> const Control* {
    Board::Handle h = link.find(name);
    if (h != Board::kNone) return &link.get(h);
    h = main.find(name);
    return h != Board::kNone ? &main.get(h) : nullptr;
  };
  if (const Control* c = get(main_controls::kWidthButton)) {
    m.widthButtonDown = c->checked;
    m.widthButtonCaption = c->text;
  }
  if (const Control* c = get(link_controls::kLogDir)) m.logDirectory = c->text;
  if (const Control* c = get(link_controls::kPortBox)) {
    m.portItems = c->items;
    m.port = c->text;
  }
  if (const Control* c = get(main_controls::kFadeBox)) m.fading = c->checked;
  if (const Control* c = get(link_controls::kLogToFile)) m.logToFile = c->checked;
  if (const Control* c = get(link_controls::kAuto)) m.autoAdapter = c->checked;
  // simpleView and eventsVisible come from visibility, not from a checked state.
  if (const Control* c = get(main_controls::kSimplePanel)) m.simpleView = c->visible;
  if (const Control* c = get(main_controls::kEventList)) m.eventsVisible = c->visible;
  if (const Control* c = get(link_controls::kUsbPower)) m.usbPower = c->checked;
  return m;
}

void applyMainSettings(const MainSettings& m, Board& main, Board& link) {
  // The link board is preferred whenever it holds the name; otherwise the main board is edited.
  auto edit = [&](std::string_view name) -> Control& {
    return link.contains(name) ? link.edit(name) : main.edit(name);
  };
  auto& width = edit(main_controls::kWidthButton);
  width.checked = m.widthButtonDown;
  // An empty caption is replaced with "<<", the struct's default caption.
  width.text = m.widthButtonCaption.empty() ? "<<" : m.widthButtonCaption;
  edit(link_controls::kLogDir).text = m.logDirectory;
  Control& port = edit(link_controls::kPortBox);
  port.items = m.portItems;
  port.text = m.port;
  edit(main_controls::kFadeBox).checked = m.fading;
  edit(link_controls::kLogToFile).checked = m.logToFile;
  edit(link_controls::kAuto).checked = m.autoAdapter;
  // saveScreenshot, the hosts and the geometry are not applied to any control here.
  edit(link_controls::kUsbPower).checked = m.usbPower;
  // Panel13 and EventsView are applied by showing the view (which also sets the other controls).
}

}  // namespace vistrel
