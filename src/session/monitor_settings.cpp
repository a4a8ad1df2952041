#include "session/monitor_settings.h"
#include "link/link_board.h"
#include "session/main_controls.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace vistrel {
namespace {

// Section of group 1 (QSettings writes it as "[.]": '/' separates groups) and of group 2.
constexpr char kGroup1[] = "./";
constexpr char kGroup2[] = "TForm1";
constexpr char kHostsGroup[] = "Hosts";

QString qs(const std::string& s) { return QString::fromStdString(s); }

void writeGeometry(QSettings& s, const WindowGeometry& g) {
  s.setValue("Left", g.left);
  s.setValue("Top", g.top);
  s.setValue("Width", g.width);
  s.setValue("Height", g.height);
  s.setValue("WindowState", g.state);
}

std::optional<WindowGeometry> readGeometry(QSettings& s, std::optional<WindowGeometry> previous) {
  if (!s.contains("Width") || !s.contains("Height")) return previous;
  WindowGeometry g;
  g.left = s.value("Left", 0).toInt();
  g.top = s.value("Top", 0).toInt();
  g.width = s.value("Width", g.width).toInt();
  g.height = s.value("Height", g.height).toInt();
  g.state = s.value("WindowState", 0).toInt();
  if (g.width <= 0 || g.height <= 0) return previous;
  return g;
}

}  // namespace

std::string defaultSettingsPath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(config).filePath("Vistrel/Vistrel.ini").toStdString();
}

MainSettings readMainSettings(const std::string& path) {
  MainSettings m;
  QSettings s(qs(path), QSettings::IniFormat);
  s.beginGroup(kGroup1);
  m.widthButtonDown = s.value("SpeedButton1.Down", m.widthButtonDown).toBool();
  m.widthButtonCaption = s.value("SpeedButton1.Caption", qs(m.widthButtonCaption)).toString().toStdString();
  m.logDirectory = s.value("DirectoryEdit1.Text", qs(m.logDirectory)).toString().toStdString();
  for (const QString& item : s.value("ComboBox2.Items").toStringList()) m.portItems.push_back(item.toStdString());
  m.fading = s.value("CheckBox2.Checked", m.fading).toBool();
  m.logToFile = s.value("CheckBox1.Checked", m.logToFile).toBool();
  m.autoAdapter = s.value("CheckBox4.Checked", m.autoAdapter).toBool();
  m.simpleView = s.value("Panel13.Visible", m.simpleView).toBool();
  m.eventsVisible = s.value("EventsView.Visible", m.eventsVisible).toBool();
  m.geometry = readGeometry(s, m.geometry);
  s.endGroup();

  s.beginGroup(kGroup2);
  m.port = s.value("ComboBox2.Text", qs(m.port)).toString().toStdString();
  m.logDirectory = s.value("DirectoryEdit1.Text", qs(m.logDirectory)).toString().toStdString();
  m.fading = s.value("CheckBox2.Checked", m.fading).toBool();
  m.logToFile = s.value("CheckBox1.Checked", m.logToFile).toBool();
  m.usbPower = s.value("UsbPowerButton.Down", m.usbPower).toBool();
  m.geometry = readGeometry(s, m.geometry);
  s.endGroup();

  s.beginGroup(kGroup1);
  m.saveScreenshot = s.value("RaportForm.ZrzutCheck.Checked", m.saveScreenshot).toBool();
  s.endGroup();

  s.beginGroup(kHostsGroup);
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
  s.setValue("ComboBox2.Items", items);
  s.setValue("CheckBox2.Checked", m.fading);
  s.setValue("CheckBox1.Checked", m.logToFile);
  s.setValue("CheckBox4.Checked", m.autoAdapter);
  s.setValue("Panel13.Visible", m.simpleView);
  s.setValue("EventsView.Visible", m.eventsVisible);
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
  s.setValue("FirmwareServer", qs(m.firmwareServer.empty() ? kDefaultFirmwareServer : m.firmwareServer));
  s.setValue("MapServer", qs(m.mapServer.empty() ? kDefaultMapServer : m.mapServer));
  s.setValue("SecondMapServer", qs(m.secondMapServer.empty() ? kDefaultSecondMapServer : m.secondMapServer));
  s.setValue("WebPage", qs(m.webPage.empty() ? kDefaultWebPage : m.webPage));
  s.setValue("DownloadServer", qs(m.downloadServer.empty() ? kDefaultDownloadServer : m.downloadServer));
  s.setValue("ReportDesk", qs(m.reportDesk.empty() ? kDefaultReportDesk : m.reportDesk));
  s.endGroup();
  s.sync();
  return s.status() == QSettings::NoError;
}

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
  if (const Control* c = get(main_controls::kSimplePanel)) m.simpleView = c->visible;
  if (const Control* c = get(main_controls::kEventList)) m.eventsVisible = c->visible;
  if (const Control* c = get(link_controls::kUsbPower)) m.usbPower = c->checked;
  return m;
}

void applyMainSettings(const MainSettings& m, Board& main, Board& link) {
  auto edit = [&](std::string_view name) -> Control& {
    return link.contains(name) ? link.edit(name) : main.edit(name);
  };
  auto& width = edit(main_controls::kWidthButton);
  width.checked = m.widthButtonDown;
  width.text = m.widthButtonCaption.empty() ? "<<" : m.widthButtonCaption;
  edit(link_controls::kLogDir).text = m.logDirectory;
  Control& port = edit(link_controls::kPortBox);
  port.items = m.portItems;
  port.text = m.port;
  edit(main_controls::kFadeBox).checked = m.fading;
  edit(link_controls::kLogToFile).checked = m.logToFile;
  edit(link_controls::kAuto).checked = m.autoAdapter;
  edit(link_controls::kUsbPower).checked = m.usbPower;
  // Panel13 and EventsView are applied by showing the view (which also sets the other controls).
}

}  // namespace vistrel
