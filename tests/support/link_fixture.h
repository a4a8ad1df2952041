// Test fixture for the link manager: a link over a fake adapter library, a fake sysfs tree and
// modem lines a pseudo-terminal lacks, with tick-by-tick driving of the supervision and the
// identification a fake unit answers polls with.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/link_manager.h"
#include "support/fake_sysfs.h"
#include "support/fake_usb_adapter.h"
#include "support/frame_builder.h"

namespace vistrel::test {

inline void pump() { QCoreApplication::processEvents(); }

// Modem lines of a pseudo-terminal, which has none of its own.
class FakeLine : public SerialLineControl {
 public:
  int getModemLines(int, int& out) override {
    out = lines;
    return 0;
  }
  int setModemLines(int, int bits, bool on) override {
    if (fail) return fail;
    lines = on ? (lines | bits) : (lines & ~bits);
    return 0;
  }
  int setBreak(int, bool) override { return 0; }
  int getErrorCounts(int, LineErrorCounts& counts) override {
    counts = {};
    return 0;
  }
  bool dtr() const { return lines & kModemDtr; }
  bool rts() const { return lines & kModemRts; }
  int lines = 0;
  int fail = 0;  // errno of every modem-line change
};

inline const std::string kIdent =
    "RE-600:3.44:+48601234567:123456:Firma Testowa Sp. z o.o.:44701020501010000A:4:029344:0000B5A6:1:";

class Link : public ::testing::Test {
 protected:
  explicit Link(SystemDevices devices = SystemDevices(fakeSysRoot(), fakeDevRoot())) {
    LinkManagerDeps deps;
    deps.messages = &messages;
    deps.usb = &usb;
    deps.devices = std::move(devices);
    deps.lineControl = &line;
    deps.beep = [this] { ++beeps; };
    deps.watchDevices = false;
    link = std::make_unique<LinkManager>(std::move(deps));
  }

  void connectTo(const std::string& text) {
    link->board().edit("ComboBox2").text = text;
    link->setConnectButton(true);
  }
  void release() { link->setConnectButton(false); }
  const Control& c(const char* name) { return link->board().get(name); }

  // Runs `count` supervision ticks (numbered from 1 after the last call), calling `afterTick`
  // after each; returns the numbers of the ticks that sent a poll.
  std::vector<int> runTicks(int count, const std::function<void(int)>& afterTick = {}) {
    std::vector<int> polls;
    for (int i = 0; i < count; ++i) {
      const uint32_t before = link->pollsSent();
      link->SupervisionTick();
      ++tick;
      if (link->pollsSent() != before) polls.push_back(tick);
      if (afterTick) afterTick(tick);
    }
    return polls;
  }

  // The identification frame answering the latest poll.
  Bytes answer() { return unitFrame('S', 'K', link->builder().StatusPollId(), kIdent + ":"); }

  FakeUsbAdapterLibrary usb;
  RecordingMessageSink messages;
  FakeLine line;
  int beeps = 0;
  int tick = 0;
  std::unique_ptr<LinkManager> link;
};

}  // namespace vistrel::test
