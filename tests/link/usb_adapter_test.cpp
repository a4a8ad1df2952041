// The Linux adapter library on a fake sysfs tree: which USB devices are adapters, their
// descriptions, and how each is opened.
#include "link/usb_adapter_linux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_sysfs.h"

namespace vistrel {
namespace {

using test::fakeDevRoot;
using test::fakeSysRoot;

std::vector<std::string> descriptions(UsbAdapterLibrary& library) {
  std::vector<UsbAdapterInfo> adapters;
  EXPECT_EQ(library.listAdapters(adapters), kUsbOk);
  std::vector<std::string> out;
  for (const UsbAdapterInfo& a : adapters) out.push_back(a.description);
  return out;
}

TEST(LinuxUsbAdapters, FtdiFamilyAndDevicesWithATtyNodeAreAdapters) {
  LinuxUsbAdapterLibrary library(SystemDevices(fakeSysRoot(), fakeDevRoot()));
  // Not the root hub and not the keyboard: neither FTDI nor a serial device.
  EXPECT_EQ(descriptions(library), (std::vector<std::string>{"KORVEL GPS", "FT232R USB UART", "u-blox GNSS receiver"}));
  std::vector<UsbAdapterInfo> adapters;
  library.listAdapters(adapters);
  EXPECT_EQ(adapters[0].serialNumber, "KV000123");
  EXPECT_EQ(adapters[0].vendorId, kFtdiVendorId);
}

TEST(LinuxUsbAdapters, AnAdapterWithATtyNodeReportsItsNode) {
  LinuxUsbAdapterLibrary library(SystemDevices(fakeSysRoot(), fakeDevRoot()));
  std::unique_ptr<UsbAdapter> handle;
  ASSERT_EQ(library.openByDescription("KORVEL GPS", handle), kUsbOk);
  ASSERT_NE(handle, nullptr);
  std::string node;
  EXPECT_EQ(handle->getTtyNode(node), kUsbOk);
  EXPECT_EQ(node, fakeDevRoot() + "/ttyUSB0");
  // Its kernel driver owns the device: it is not driven directly.
  uint32_t written = 0;
  const uint8_t byte = 0x55;
  EXPECT_EQ(handle->write({&byte, 1}, written), kUsbNotSupported);
  EXPECT_EQ(written, 0u);

  ASSERT_EQ(library.openByDescription("u-blox GNSS receiver", handle), kUsbOk);
  handle->getTtyNode(node);
  EXPECT_EQ(node, fakeDevRoot() + "/ttyACM0");
}

TEST(LinuxUsbAdapters, OpeningFailures) {
  LinuxUsbAdapterLibrary library(SystemDevices(fakeSysRoot(), fakeDevRoot()));
  std::unique_ptr<UsbAdapter> handle;
  EXPECT_EQ(library.openByDescription("NO SUCH ADAPTER", handle), kUsbDeviceNotFound);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(library.openByDescription("USB Keyboard", handle), kUsbDeviceNotFound) << "not an adapter";
  // Without a kernel driver the adapter is opened directly by its bus address; the fake tree's
  // device is not on this machine's bus, so the open fails cleanly.
  EXPECT_NE(library.openByDescription("FT232R USB UART", handle), kUsbOk);
  EXPECT_EQ(handle, nullptr);
}

TEST(LinuxUsbAdapters, AtMostTwentyAndDescriptionsOf63Characters) {
  test::SysfsBuilder tree;
  for (int i = 0; i < 25; ++i) tree.addUsb(i + 1, "Adapter " + std::to_string(i + 1), "ttyUSB" + std::to_string(i));
  tree.addUsb(40, std::string(80, 'D'), "ttyUSB40", "10c4", "ea60");
  LinuxUsbAdapterLibrary library(SystemDevices(tree.sys(), tree.dev()));
  const std::vector<std::string> list = descriptions(library);
  ASSERT_EQ(list.size(), kMaxUsbAdapters);
  EXPECT_EQ(list.front(), "Adapter 1");
  EXPECT_EQ(list.back(), "Adapter 20");

  test::SysfsBuilder small;
  small.addUsb(1, std::string(80, 'D'), "ttyUSB0", "10c4", "ea60");
  small.addUsb(2, "", "ttyUSB1");
  LinuxUsbAdapterLibrary library2(SystemDevices(small.sys(), small.dev()));
  EXPECT_EQ(descriptions(library2), (std::vector<std::string>{std::string(63, 'D')}))
      << "an adapter without a description cannot be opened by one and is not listed";
}

}  // namespace
}  // namespace vistrel
