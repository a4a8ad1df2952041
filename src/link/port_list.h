// The computer's serial devices: the tty devices that exist (USB serial adapters, ACM modems,
// on-board UARTs that are really there), the USB devices above them and their /dev/serial/by-id
// names, read from sysfs and /dev. Both roots are configurable so that tests run on a fake tree;
// on the real /sys the devices are enumerated through libudev, on any other root by listing the
// tree the same way. A watcher reports device arrivals and removals through a udev monitor.
#pragma once

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace vistrel {

struct TtyDevice {
  std::string name;                    // "ttyUSB0"
  std::string devicePath;              // the node: device root + "/" + DEVNAME, "/dev/ttyUSB0"
  std::string sysPath;                 // canonical sysfs path of the tty
  std::string usbDevicePath;           // sysfs path of the USB device above it; empty when none
  std::vector<std::string> byIdNames;  // "/dev/serial/by-id/..." names pointing at the node
};

struct UsbDeviceInfo {
  std::string sysPath;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string description;   // the USB product string
  std::string serialNumber;  // the USB serial string
  int busNumber = -1;        // busnum / devnum, for opening the device directly
  int deviceNumber = -1;
  std::vector<std::string> ttyNodes;  // device paths of the tty devices below it, in order
};

class SystemDevices {
 public:
  SystemDevices() : SystemDevices("/sys", "/dev") {}
  SystemDevices(std::string sysRoot, std::string devRoot);

  const std::string& sysRoot() const { return sysRoot_; }
  const std::string& devRoot() const { return devRoot_; }
  bool isRealTree() const { return sysRoot_ == "/sys"; }

  // The tty devices that stand for hardware, sorted by name (ttyACM0 < ttyS0 < ttyUSB0 <
  // ttyUSB10). Virtual terminals and placeholder UARTs (type 0) are left out.
  std::vector<TtyDevice> ttyDevices() const;
  // The USB devices (not their interfaces), each with the tty nodes below it.
  std::vector<UsbDeviceInfo> usbDevices() const;
  // The /dev/serial/by-id names that point at a device node path (compared after resolving
  // both; a path that does not exist matches nothing).
  std::vector<std::string> byIdNamesOf(const std::string& devicePath) const;

 private:
  std::vector<std::string> ttySysPaths() const;
  std::vector<std::string> usbSysPaths() const;

  std::string sysRoot_;
  std::string devRoot_;
};

// The port box list: the adapters' descriptions first (at most 20), then each tty device path
// followed by its /dev/serial/by-id names.
std::vector<std::string> BuildPortList(const std::vector<std::string>& adapterDescriptions,
                                       const std::vector<TtyDevice>& ttys);

// Natural order of device names: digit runs compare by value ("ttyUSB2" < "ttyUSB10").
bool naturalLess(const std::string& a, const std::string& b);

// Reports changes of the tty and USB devices (a cable pulled or plugged) through a udev monitor.
// Without a monitor (no netlink access, a fake tree) it reports nothing; the link manager also
// retries on its supervision tick.
class DeviceWatcher : public QObject {
  Q_OBJECT

 public:
  explicit DeviceWatcher(QObject* parent = nullptr);
  ~DeviceWatcher() override;
  // Starts watching; false when no monitor could be set up.
  bool start();
  void stop();
  bool watching() const { return monitor_ != nullptr; }

 signals:
  void devicesChanged();

 private:
  void onReadable();

  struct udev* udev_ = nullptr;
  struct udev_monitor* monitor_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vistrel
