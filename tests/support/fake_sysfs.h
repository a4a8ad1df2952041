// Test fixture: the fake sysfs tree and /dev of tests/data/sysfs, and a writable tree built in a
// temporary directory for cases the fixed tree does not have (many adapters, devices that come
// and go).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace vistrel::test {

inline std::string fakeSysRoot() { return std::string(VISTREL_TEST_DATA) + "/sysfs/sys"; }
inline std::string fakeDevRoot() { return std::string(VISTREL_TEST_DATA) + "/sysfs/dev"; }

// A sysfs tree in a temporary directory: USB devices with a product string, optionally with a
// ttyUSB child, and /dev/serial/by-id links.
class SysfsBuilder {
 public:
  SysfsBuilder() {
    std::filesystem::create_directories(sys() + "/class/tty");
    std::filesystem::create_directories(sys() + "/bus/usb/devices");
    std::filesystem::create_directories(dev() + "/serial/by-id");
  }
  std::string sys() const { return dir_.path() + "/sys"; }
  std::string dev() const { return dir_.path() + "/dev"; }

  // A USB device "1-<port>" with vendor/product ids and a product string; with a tty child
  // ttyName when it is not empty.
  void addUsb(int port, const std::string& product, const std::string& ttyName = {}, const std::string& vid = "0403",
              const std::string& pid = "6001") {
    const std::string name = "1-" + std::to_string(port);
    const std::string dir = sys() + "/devices/usb1/" + name;
    write(dir + "/uevent", "DEVTYPE=usb_device\n");
    write(dir + "/idVendor", vid + "\n");
    write(dir + "/idProduct", pid + "\n");
    write(dir + "/product", product + "\n");
    write(dir + "/busnum", "1\n");
    write(dir + "/devnum", std::to_string(port + 1) + "\n");
    std::filesystem::create_directory_symlink("../../../devices/usb1/" + name, sys() + "/bus/usb/devices/" + name);
    if (!ttyName.empty()) {
      const std::string tty = dir + "/" + name + ":1.0/" + ttyName + "/tty/" + ttyName;
      write(tty + "/uevent", "DEVNAME=" + ttyName + "\n");
      std::filesystem::create_directory_symlink("../../../" + ttyName, tty + "/device");
      std::filesystem::create_directory_symlink(
          "../../devices/usb1/" + name + "/" + name + ":1.0/" + ttyName + "/tty/" + ttyName,
          sys() + "/class/tty/" + ttyName);
    }
  }
  void addByIdLink(const std::string& linkName, const std::string& target) {
    std::filesystem::create_symlink(target, dev() + "/serial/by-id/" + linkName);
  }

  static void write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
  }

 private:
  TempDir dir_;
};

}  // namespace vistrel::test
