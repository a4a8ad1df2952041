// Serial device discovery in sysfs and /dev, and the udev monitor for device changes.
#include "link/port_list.h"

#include <libudev.h>

#include <QSocketNotifier>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace vistrel {

namespace {

// One sysfs attribute, without the trailing newline; empty when missing. Attributes are short:
// at most 4 KiB is read.
std::string readAttribute(const fs::path& file) {
  // A missing or unreadable file gives an empty value.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string value(4096, '\0');
  in.read(value.data(), static_cast<std::streamsize>(value.size()));
  // gcount() is the number of bytes actually read, so the buffer shrinks to the attribute's
  // length; a longer file is cut at 4096 bytes.
  value.resize(static_cast<size_t>(in.gcount()));
  // Trailing newlines, carriage returns, spaces and NULs are stripped, so "0403\n" becomes "0403".
  while (!value.empty() &&
         (value.back() == '\n' || value.back() == '\r' || value.back() == ' ' || value.back() == '\0'))
    value.pop_back();
  return value;
}

// A KEY=value line of a uevent file.
std::string ueventValue(const fs::path& dir, std::string_view key) {
  // A missing uevent file leaves the stream failed, the loop never runs and the result is empty.
  std::ifstream in(dir / "uevent");
  std::string line;
  while (std::getline(in, line)) {
    // The key must be followed directly by '=', so "DEVNAME" matches "DEVNAME=ttyUSB0" (giving
    // "ttyUSB0") but not a longer key that starts with it; the first matching line wins.
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
      return line.substr(key.size() + 1);
  }
  return {};
}

// Only a directory whose uevent says DEVTYPE=usb_device counts; a missing uevent gives false.
bool isUsbDevice(const fs::path& dir) { return ueventValue(dir, "DEVTYPE") == "usb_device"; }

// Returns -1 for empty text, trailing characters, negative values or anything above 0xFFFF; with
// base 16, "0403" gives 1027 and "12x" gives -1.
int parseInt(const std::string& text, int base) {
  if (text.empty()) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, base);
  return (end && *end == '\0' && value >= 0 && value <= 0xFFFF) ? static_cast<int>(value) : -1;
}

fs::path resolved(const fs::path& p) {
  std::error_code ec;
  // Symlinks in the existing part of the path are resolved; on an error the path is only
  // normalized lexically, so two spellings of one node still compare equal.
  fs::path r = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

// The syspaths of a subsystem through libudev (the real tree only).
std::vector<std::string> udevSysPaths(const char* subsystem, const char* devtype) {
  std::vector<std::string> paths;
  struct udev* u = udev_new();
  if (!u) return paths;
  struct udev_enumerate* e = udev_enumerate_new(u);
  if (e) {
    udev_enumerate_add_match_subsystem(e, subsystem);
    if (devtype) udev_enumerate_add_match_property(e, "DEVTYPE", devtype);
    udev_enumerate_scan_devices(e);
    for (struct udev_list_entry* entry = udev_enumerate_get_list_entry(e); entry;
         entry = udev_list_entry_get_next(entry))
      paths.emplace_back(udev_list_entry_get_name(entry));
    // The enumeration is released before the context it was created from.
    udev_enumerate_unref(e);
  }
  udev_unref(u);
  return paths;
}

// The canonical targets of the entries of a sysfs class or bus directory.
std::vector<std::string> listedSysPaths(const fs::path& dir) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::error_code ec2;
    const fs::path target = fs::canonical(entry.path(), ec2);
    if (!ec2) paths.push_back(target.string());
  }
  return paths;
}

}  // namespace

// Walks both strings together. Runs of digits are compared by value: leading zeros are dropped, a
// longer run is larger, and runs of equal length compare as text. So "ttyUSB2" < "ttyUSB10",
// because "2" has 1 digit and "10" has 2. Other characters compare one by one.
bool naturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i])), db = std::isdigit(static_cast<unsigned char>(b[j]));
    if (da && db) {
      size_t ie = i, je = j;
      while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
      while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
      const std::string_view na = std::string_view(a).substr(i, ie - i), nb = std::string_view(b).substr(j, je - j);
      const size_t za = na.find_first_not_of('0'), zb = nb.find_first_not_of('0');
      // A run of only zeros becomes empty, so "00" and "0" have the same value.
      const std::string_view ta = za == std::string_view::npos ? "" : na.substr(za);
      const std::string_view tb = zb == std::string_view::npos ? "" : nb.substr(zb);
      if (ta.size() != tb.size()) return ta.size() < tb.size();
      if (ta != tb) return ta < tb;
      i = ie;
      j = je;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // When one string is used up, the one with less left sorts first, so "tty" < "ttyS0".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // equal but for leading zeros: a fixed order all the same
}

// Trailing slashes are stripped, but a lone "/" is kept. "/sys/" becomes "/sys", so isRealTree
// still recognizes it.
SystemDevices::SystemDevices(std::string sysRoot, std::string devRoot)
    : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {
  while (sysRoot_.size() > 1 && sysRoot_.back() == '/') sysRoot_.pop_back();
  while (devRoot_.size() > 1 && devRoot_.back() == '/') devRoot_.pop_back();
}

std::vector<std::string> SystemDevices::ttySysPaths() const {
  if (isRealTree()) return udevSysPaths("tty", nullptr);
  return listedSysPaths(fs::path(sysRoot_) / "class" / "tty");
}

std::vector<std::string> SystemDevices::usbSysPaths() const {
  if (isRealTree()) return udevSysPaths("usb", "usb_device");
  std::vector<std::string> paths = listedSysPaths(fs::path(sysRoot_) / "bus" / "usb" / "devices");
  // The bus listing is filtered down to the entries whose uevent says usb_device.
  std::erase_if(paths, [](const std::string& p) { return !isUsbDevice(p); });
  return paths;
}

std::vector<TtyDevice> SystemDevices::ttyDevices() const {
  std::vector<TtyDevice> ttys;
  std::error_code ec;
  // The canonical root is where the parent walk below stops, so it never climbs out of a fake
  // tree.
  const fs::path root = fs::weakly_canonical(sysRoot_, ec);
  for (const std::string& sysPath : ttySysPaths()) {
    const fs::path dir(sysPath);
    // A tty without a device behind it is a virtual terminal or a pseudo-terminal.
    if (!fs::exists(dir / "device", ec)) continue;
    // A UART of type 0 is a placeholder the serial driver registers without hardware.
    if (readAttribute(dir / "type") == "0") continue;
    TtyDevice tty;
    tty.name = dir.filename().string();
    tty.sysPath = sysPath;
    // DEVNAME is used when present; otherwise the directory name is. With the device root "/dev"
    // and "ttyUSB0" the node is "/dev/ttyUSB0".
    std::string node = ueventValue(dir, "DEVNAME");
    if (node.empty()) node = tty.name;
    tty.devicePath = devRoot_ + "/" + node;
    // Climbs from the tty toward the root and keeps the nearest USB device ancestor. In a tree
    // like .../1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0 the interface 1-1:1.0 is passed over and 1-1 is
    // taken.
    for (fs::path p = dir.parent_path(); !p.empty() && p != root && p != p.root_path(); p = p.parent_path()) {
      if (isUsbDevice(p)) {
        tty.usbDevicePath = p.string();
        break;
      }
    }
    // The by-id directory is listed once for each tty.
    tty.byIdNames = byIdNamesOf(tty.devicePath);
    ttys.push_back(std::move(tty));
  }
  std::sort(ttys.begin(), ttys.end(),
            [](const TtyDevice& a, const TtyDevice& b) { return naturalLess(a.name, b.name); });
  return ttys;
}

std::vector<UsbDeviceInfo> SystemDevices::usbDevices() const {
  // The ttys are listed once up front. Each USB device then collects the ttys whose usbDevicePath
  // equals its own sysPath, which needs both listings to use the same path form.
  const std::vector<TtyDevice> ttys = ttyDevices();
  std::vector<UsbDeviceInfo> devices;
  for (const std::string& sysPath : usbSysPaths()) {
    const fs::path dir(sysPath);
    UsbDeviceInfo info;
    info.sysPath = sysPath;
    const int vendor = parseInt(readAttribute(dir / "idVendor"), 16);
    const int product = parseInt(readAttribute(dir / "idProduct"), 16);
    // A missing or unparsable ID becomes 0.
    info.vendorId = static_cast<uint16_t>(vendor < 0 ? 0 : vendor);
    info.productId = static_cast<uint16_t>(product < 0 ? 0 : product);
    info.description = readAttribute(dir / "product");
    info.serialNumber = readAttribute(dir / "serial");
    // A missing bus or device number stays -1.
    info.busNumber = parseInt(readAttribute(dir / "busnum"), 10);
    info.deviceNumber = parseInt(readAttribute(dir / "devnum"), 10);
    // The ttys are already in natural name order, so ttyNodes keeps that order.
    for (const TtyDevice& tty : ttys)
      if (tty.usbDevicePath == sysPath) info.ttyNodes.push_back(tty.devicePath);
    devices.push_back(std::move(info));
  }
  std::sort(devices.begin(), devices.end(),
            [](const UsbDeviceInfo& a, const UsbDeviceInfo& b) { return naturalLess(a.sysPath, b.sysPath); });
  return devices;
}

std::vector<std::string> SystemDevices::byIdNamesOf(const std::string& devicePath) const {
  std::vector<std::string> names;
  // A missing by-id directory gives no names.
  const fs::path dir = fs::path(devRoot_) / "serial" / "by-id";
  const fs::path wanted = resolved(devicePath);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::error_code ec2;
    // Entries that are not symlinks, or whose link cannot be read, are skipped.
    if (!entry.is_symlink(ec2)) continue;
    const fs::path target = fs::read_symlink(entry.path(), ec2);
    if (ec2) continue;
    // A relative target is taken from the by-id directory, so "../../ttyUSB0" under
    // /dev/serial/by-id resolves to /dev/ttyUSB0.
    const fs::path full = target.is_absolute() ? target : dir / target;
    if (resolved(full) == wanted) names.push_back(entry.path().string());
  }
  // Names are sorted in plain text order, not natural order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> BuildPortList(const std::vector<std::string>& adapterDescriptions,
                                       const std::vector<TtyDevice>& ttys) {
  constexpr size_t kMaxAdapters = 20;
  std::vector<std::string> list;
  // Descriptions past the twentieth are dropped.
  for (size_t i = 0; i < adapterDescriptions.size() && i < kMaxAdapters; ++i) list.push_back(adapterDescriptions[i]);
  for (const TtyDevice& tty : ttys) {
    list.push_back(tty.devicePath);
    // Each tty's by-id names come directly after its own device path.
    list.insert(list.end(), tty.byIdNames.begin(), tty.byIdNames.end());
  }
  return list;
}

// --- DeviceWatcher -------------------------------------------------------------------------------

DeviceWatcher::DeviceWatcher(QObject* parent) : QObject(parent) {}

// stop() releases the notifier before the monitor and the context.
DeviceWatcher::~DeviceWatcher() { stop(); }

bool DeviceWatcher::start() {
  // A second start while monitoring does nothing and reports success.
  if (monitor_) return true;
  udev_ = udev_new();
  if (!udev_) return false;
  // Events processed by the udev daemon come after the /dev node and its links exist; without the
  // daemon the kernel's own events are the only source.
  const char* source = fs::exists("/run/udev/control") ? "udev" : "kernel";
  monitor_ = udev_monitor_new_from_netlink(udev_, source);
  if (monitor_) {
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device");
    // If receiving cannot be enabled, the monitor is released and treated as never created.
    if (udev_monitor_enable_receiving(monitor_) < 0) {
      udev_monitor_unref(monitor_);
      monitor_ = nullptr;
    }
  }
  if (!monitor_) {
    // The context is released as well, so a failed start leaves all three pointers null.
    udev_unref(udev_);
    udev_ = nullptr;
    return false;
  }
  // The notifier is a child of this object and fires when the monitor's descriptor becomes
  // readable.
  notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
  return true;
}

void DeviceWatcher::stop() {
  // The notifier goes first, so it never watches the descriptor of a released monitor. Because
  // every pointer is nulled, stop can be called any number of times.
  delete notifier_;
  notifier_ = nullptr;
  if (monitor_) udev_monitor_unref(monitor_);
  monitor_ = nullptr;
  if (udev_) udev_unref(udev_);
  udev_ = nullptr;
}

void DeviceWatcher::onReadable() {
  if (!monitor_) return;
  bool any = false;
  // The monitor's socket is non-blocking: receive until it is empty.
  while (struct udev_device* device = udev_monitor_receive_device(monitor_)) {
    // The events' contents are not examined; each one is only released.
    udev_device_unref(device);
    any = true;
  }
  // One signal is emitted for the whole batch, however many events were drained.
  if (any) emit devicesChanged();
}

}  // namespace vistrel
