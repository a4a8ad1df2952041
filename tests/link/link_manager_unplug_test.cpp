// The link manager when the cable of an open device is pulled and plugged back: the dead
// descriptor is released, the link is shown lost, and the same device is opened again when it
// comes back (same path, same /dev/serial/by-id name, or the same adapter description).
#include "link/link_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/demo_mode.h"
#include "support/link_fixture.h"
#include "support/pty_pair.h"
#include "support/tcp_client.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::Link;
using test::PtyPair;
using test::pump;
using test::TcpClient;
using test::unitFrame;
using test::waitUntil;

// --- A cable pulled and plugged back -------------------------------------------------------------

TEST_F(Link, AHungUpPortIsClosedAndShownLost) {
  PtyPair unit;
  connectTo(unit.slaveName());
  runTicks(3);
  unit.closeMaster();
  ASSERT_TRUE(waitUntil([&] { return link->waitingForDevice(); }));
  EXPECT_FALSE(link->Comm1().Enabled()) << "the dead descriptor is released: nothing can fire any more";
  EXPECT_EQ(link->Comm1().fd(), -1);
  EXPECT_FALSE(link->LinkAlive());
  EXPECT_TRUE(c("SpeedButton4").checked) << "the button stays down";
  EXPECT_FALSE(c("ComboBox2").enabled);
  EXPECT_FALSE(c("UsbPowerButton").enabled) << "no serial port whose DTR it could drive";
  test::spinEvents(20);
  EXPECT_TRUE(runTicks(40).empty()) << "nothing to poll";
  EXPECT_TRUE(c("Label17").visible);
  EXPECT_EQ(c("Label17").text, "Brak polaczenia !!!");
  EXPECT_TRUE(link->waitingForDevice()) << "the dead pty does not open again";

  release();
  EXPECT_FALSE(link->waitingForDevice());
  EXPECT_EQ(c("SpeedButton4").text, "Połacz");
  EXPECT_TRUE(c("ComboBox2").enabled);
  runTicks(5);
  EXPECT_FALSE(c("Label17").visible);
  EXPECT_FALSE(link->Comm1().Enabled());
}

TEST_F(Link, TheSameDeviceIsReopenedWhenItComesBack) {
  test::TempDir dir;
  const std::string name = dir.file("ttyUNIT");
  auto first = std::make_unique<PtyPair>();
  std::filesystem::create_symlink(first->slaveName(), name);
  connectTo(name);
  ASSERT_TRUE(link->Comm1().Enabled());
  first->closeMaster();
  ASSERT_TRUE(waitUntil([&] { return link->waitingForDevice(); }));
  runTicks(10);
  EXPECT_TRUE(link->waitingForDevice());
  EXPECT_FALSE(c("UsbPowerButton").enabled);

  PtyPair second;
  std::filesystem::remove(name);
  std::filesystem::create_symlink(second.slaveName(), name);
  for (int i = 0; i < 5 && link->waitingForDevice(); ++i) runTicks(1);
  ASSERT_FALSE(link->waitingForDevice());
  EXPECT_TRUE(link->Comm1().Enabled());
  EXPECT_EQ(link->Comm1().DeviceName(), name);
  EXPECT_TRUE(c("SpeedButton4").checked);
  EXPECT_TRUE(c("UsbPowerButton").enabled) << "the serial port is open again";
  // Polling resumes without a click, as after a connect just before the tick that reopened it.
  EXPECT_EQ(link->PollCountdown(), 7);
  const int reopenedAt = tick;
  EXPECT_EQ(runTicks(9), std::vector<int>{reopenedAt + 8});
  EXPECT_EQ(second.receive(47).size(), 47u);
}

TEST_F(Link, AnUnpluggedAdapterIsReopenedByItsDescription) {
  test::FakeAdapterDevice& adapter = usb.add("KORVEL GPS");
  connectTo("KORVEL GPS");
  adapter.unplugged = true;
  link->UsbReadTick();
  EXPECT_TRUE(link->waitingForDevice());
  EXPECT_EQ(usb.openHandles(), 0);
  EXPECT_FALSE(link->usbReadTimerActive());
  runTicks(6);
  EXPECT_TRUE(c("Label17").visible);
  EXPECT_TRUE(c("SpeedButton4").checked);

  adapter.unplugged = false;
  for (int i = 0; i < 5 && link->waitingForDevice(); ++i) runTicks(1);
  EXPECT_FALSE(link->waitingForDevice());
  EXPECT_EQ(usb.openHandles(), 1);
  EXPECT_EQ(adapter.opens, 2);
  EXPECT_TRUE(link->usbReadTimerActive());
  EXPECT_EQ(link->PollCountdown(), 44) << "45, less the tick that reopened it";
}

// The tree is built before the link that reads it.
struct TreeHolder {
  test::SysfsBuilder builder;
};

class ByIdLink : private TreeHolder, public Link {
 protected:
  ByIdLink() : Link(SystemDevices(builder.sys(), builder.dev())) {}
  test::SysfsBuilder& tree() { return builder; }
};

TEST_F(ByIdLink, AnAdapterBackUnderAnotherNodeIsFoundByItsByIdName) {
  const std::string dev = tree().dev();
  auto first = std::make_unique<PtyPair>();
  std::filesystem::create_symlink(first->slaveName(), dev + "/ttyUSB7");
  tree().addByIdLink("usb-KORVEL_KORVEL_GPS_KV1-if00-port0", "../../ttyUSB7");
  connectTo(dev + "/ttyUSB7");
  ASSERT_TRUE(link->Comm1().Enabled());

  // Unplugged: the node and its by-id name go away; plugged back it becomes ttyUSB8.
  first->closeMaster();
  ASSERT_TRUE(waitUntil([&] { return link->waitingForDevice(); }));
  std::filesystem::remove(dev + "/ttyUSB7");
  std::filesystem::remove(dev + "/serial/by-id/usb-KORVEL_KORVEL_GPS_KV1-if00-port0");
  runTicks(5);
  EXPECT_TRUE(link->waitingForDevice());

  PtyPair second;
  std::filesystem::create_symlink(second.slaveName(), dev + "/ttyUSB8");
  tree().addByIdLink("usb-KORVEL_KORVEL_GPS_KV1-if00-port0", "../../ttyUSB8");
  runTicks(5);
  ASSERT_FALSE(link->waitingForDevice());
  EXPECT_EQ(link->Comm1().DeviceName(), dev + "/serial/by-id/usb-KORVEL_KORVEL_GPS_KV1-if00-port0");
  link->SendDeviceCommand("GPS:TESTZ");
  EXPECT_EQ(second.receive(55).size(), 55u);
}

}  // namespace
}  // namespace vistrel
