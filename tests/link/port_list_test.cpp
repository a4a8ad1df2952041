// Serial device discovery on a fake sysfs tree and the port box list.
#include "link/port_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_sysfs.h"

namespace vistrel {
namespace {

using test::fakeDevRoot;
using test::fakeSysRoot;

// SystemDevices reads the fake sysfs and dev trees, and only real serial ports come back, in the
// order the expected list gives: ttyACM0, then ttyS0, then ttyUSB0.
TEST(PortList, RealTtyDevicesOnly) {
  const SystemDevices devices(fakeSysRoot(), fakeDevRoot());
  const std::vector<TtyDevice> ttys = devices.ttyDevices();
  std::vector<std::string> names;
  for (const TtyDevice& t : ttys) names.push_back(t.name);
  // tty0 (virtual) and ttyS1 (a UART of type 0, no hardware) are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyUSB0"}));
  // This fatal check guards the indexing below, because ttys[2] would read past the end if fewer
  // entries came back.
  ASSERT_EQ(ttys.size(), 3u);
  EXPECT_EQ(ttys[2].devicePath, fakeDevRoot() + "/ttyUSB0");
  // Only the tail of the path is compared, so the check does not depend on where the fake sys root
  // sits.
  EXPECT_TRUE(ttys[2].usbDevicePath.ends_with("/usb1/1-2")) << ttys[2].usbDevicePath;
  EXPECT_TRUE(ttys[0].usbDevicePath.ends_with("/usb1/1-4")) << ttys[0].usbDevicePath;
  // An on-board UART reports an empty USB device path, not a missing entry.
  EXPECT_EQ(ttys[1].usbDevicePath, "") << "an on-board UART has no USB device";
  // The by-id names come back as full paths under the dev root's serial/by-id directory, not as
  // bare link names.
  EXPECT_EQ(ttys[2].byIdNames,
            (std::vector<std::string>{fakeDevRoot() + "/serial/by-id/usb-KORVEL_KORVEL_GPS_KV000123-if00-port0"}));
  EXPECT_TRUE(ttys[1].byIdNames.empty());
}

// Only devices are listed; the interface entries of the tree are not reported.
TEST(PortList, UsbDevicesWithTheirTtyNodes) {
  const SystemDevices devices(fakeSysRoot(), fakeDevRoot());
  const std::vector<UsbDeviceInfo> usb = devices.usbDevices();
  std::vector<std::string> products;
  for (const UsbDeviceInfo& d : usb) products.push_back(d.description);
  EXPECT_EQ(products, (std::vector<std::string>{"xHCI Host Controller", "KORVEL GPS", "FT232R USB UART",
                                                "u-blox GNSS receiver", "USB Keyboard"}))
      << "interfaces are not devices";
  const UsbDeviceInfo& korvel = usb[1];
  // The IDs come back as numbers, so they are compared with hex literals rather than with sysfs
  // text.
  EXPECT_EQ(korvel.vendorId, 0x0403);
  EXPECT_EQ(korvel.productId, 0x6001);
  EXPECT_EQ(korvel.serialNumber, "KV000123");
  EXPECT_EQ(korvel.busNumber, 1);
  EXPECT_EQ(korvel.deviceNumber, 5);
  EXPECT_EQ(korvel.ttyNodes, (std::vector<std::string>{fakeDevRoot() + "/ttyUSB0"}));
  // The FT232R entry has no driver bound in the fake tree, so it lists no tty nodes.
  EXPECT_TRUE(usb[2].ttyNodes.empty()) << "no kernel driver bound";
}

TEST(PortList, AdaptersFirstThenDevicesWithTheirByIdNames) {
  const SystemDevices devices(fakeSysRoot(), fakeDevRoot());
  // The list holds the adapter descriptions first, then each tty's device path followed at once by
  // its by-id names; ttyS0 has none, so ttyUSB0 comes straight after it.
  const std::vector<std::string> list = BuildPortList({"KORVEL GPS", "FT232R USB UART"}, devices.ttyDevices());
  const std::string d = fakeDevRoot();
  EXPECT_EQ(list,
            (std::vector<std::string>{"KORVEL GPS", "FT232R USB UART", d + "/ttyACM0",
                                      d + "/serial/by-id/usb-u-blox_AG_u-blox_GNSS_receiver-if00", d + "/ttyS0",
                                      d + "/ttyUSB0", d + "/serial/by-id/usb-KORVEL_KORVEL_GPS_KV000123-if00-port0"}));
  std::vector<std::string> many;
  for (int i = 0; i < 25; ++i) many.push_back("adapter " + std::to_string(i));
  // With 25 adapter names and no tty devices, only 20 entries come back.
  EXPECT_EQ(BuildPortList(many, {}).size(), 20u) << "at most 20 adapters";
}

TEST(PortList, ByIdNamesOfANodeOrOfAByIdName) {
  test::SysfsBuilder tree;
  tree.addByIdLink("usb-A-port0", "../../ttyUSB3");
  tree.addByIdLink("usb-B-port0", "../../ttyUSB4");
  tree.addByIdLink("usb-A-alias", "../../ttyUSB3");
  const SystemDevices devices(tree.sys(), tree.dev());
  // Both links that resolve to ttyUSB3 are returned, alias before port0, which is name order
  // rather than creation order; the link to ttyUSB4 is left out.
  EXPECT_EQ(
      devices.byIdNamesOf(tree.dev() + "/ttyUSB3"),
      (std::vector<std::string>{tree.dev() + "/serial/by-id/usb-A-alias", tree.dev() + "/serial/by-id/usb-A-port0"}));
  EXPECT_TRUE(devices.byIdNamesOf(tree.dev() + "/ttyUSB9").empty());
  // A dev root that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(SystemDevices(tree.sys(), tree.dev() + "/none").byIdNamesOf(tree.dev() + "/ttyUSB3").empty());
}

TEST(PortList, NaturalOrder) {
  std::vector<std::string> names = {"ttyUSB10", "ttyUSB2", "ttyS0", "ttyACM1", "ttyUSB02", "ttyACM0", "ttyUSB1"};
  // Digit runs compare by numeric value, so ttyUSB10 sorts after ttyUSB2, and ttyUSB02 lands
  // between ttyUSB1 and ttyUSB2.
  std::sort(names.begin(), names.end(), naturalLess);
  EXPECT_EQ(names,
            (std::vector<std::string>{"ttyACM0", "ttyACM1", "ttyS0", "ttyUSB1", "ttyUSB02", "ttyUSB2", "ttyUSB10"}));
  // Equal names are not less than each other, which std::sort needs from a comparator.
  EXPECT_FALSE(naturalLess("ttyUSB2", "ttyUSB2"));
}

TEST(PortList, TheRealTreeListsNoVirtualTerminals) {
  // Enumerated through libudev: whatever this machine has, virtual terminals and pseudo-terminals
  // have no device behind them and never appear.
  for (const TtyDevice& t : SystemDevices().ttyDevices()) {
    EXPECT_NE(t.name, "tty0");
    EXPECT_NE(t.name, "tty1");
    EXPECT_NE(t.name, "ptmx");
    // rfind with position 0 tests for a "/dev/" prefix.
    EXPECT_EQ(t.devicePath.rfind("/dev/", 0), 0u) << t.devicePath;
  }
}

TEST(DeviceWatcher, StartsAndStopsAnyNumberOfTimes) {
  DeviceWatcher watcher;
  // Whether start succeeds depends on the machine, so every later check is compared against this
  // first result rather than a fixed value.
  const bool started = watcher.start();  // needs netlink; a sandbox may refuse it
  EXPECT_EQ(watcher.watching(), started);
  EXPECT_EQ(watcher.start(), started) << "starting twice keeps one monitor";
  watcher.stop();
  EXPECT_FALSE(watcher.watching());
  // Stopping a watcher that is already stopped must leave it able to start again.
  watcher.stop();
  EXPECT_EQ(watcher.start(), started);
}

}  // namespace
}  // namespace vistrel
