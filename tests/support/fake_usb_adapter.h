// Test fixture: an adapter library with adapters the test describes. An adapter either reports a
// tty node (its kernel driver serves it; the link must open the node as a serial port) or is
// driven directly: the test puts the unit's bytes into its receive queue and reads what the link
// wrote. Faults by name: the open fails, a write fails, the adapter is unplugged. The library
// counts open handles so a test can check that a link holds exactly one.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/usb_adapter.h"

namespace vistrel::test {

struct FakeAdapterDevice {
  std::string description;
  std::string ttyNode;  // empty: no kernel driver, driven directly
  bool openFails = false;
  int writeStatus = kUsbOk;    // status of the next writes
  bool unplugged = false;      // every operation reports the adapter gone; it leaves the list
  int settingStatus = kUsbOk;  // status of the line settings (rate, flow control, RTS, DTR)

  // Direct driving.
  std::deque<uint8_t> rx;  // bytes the unit sent, waiting in the adapter
  std::vector<uint8_t> written;
  uint32_t baud = 0;
  bool flowNone = false;
  bool rts = false;
  bool dtr = false;
  int opens = 0;        // how often it was opened
  int openHandles = 0;  // handles open now
};

class FakeUsbAdapterLibrary : public UsbAdapterLibrary {
 public:
  FakeAdapterDevice& add(std::string description, std::string ttyNode = {}) {
    auto device = std::make_shared<FakeAdapterDevice>();
    device->description = std::move(description);
    device->ttyNode = std::move(ttyNode);
    devices_.push_back(device);
    return *device;
  }
  FakeAdapterDevice& device(size_t i) { return *devices_.at(i); }

  int listAdapters(std::vector<UsbAdapterInfo>& adapters) override {
    ++listCalls;
    adapters.clear();
    for (const auto& d : devices_) {
      if (d->unplugged || adapters.size() == kMaxUsbAdapters) continue;
      UsbAdapterInfo info;
      info.description = d->description;
      info.vendorId = kFtdiVendorId;
      info.productId = 0x6001;
      adapters.push_back(info);
    }
    return kUsbOk;
  }

  int openByDescription(std::string_view description, std::unique_ptr<UsbAdapter>& handle) override {
    handle.reset();
    for (const auto& d : devices_) {
      if (d->unplugged || d->description != description) continue;
      if (d->openFails) return kUsbDeviceNotOpened;
      handle = std::make_unique<Handle>(d);
      return kUsbOk;
    }
    return kUsbDeviceNotFound;
  }

  int openHandles() const {
    int n = 0;
    for (const auto& d : devices_) n += d->openHandles;
    return n;
  }

  int listCalls = 0;

 private:
  class Handle : public UsbAdapter {
   public:
    explicit Handle(std::shared_ptr<FakeAdapterDevice> d) : d_(std::move(d)) {
      ++d_->opens;
      ++d_->openHandles;
    }
    ~Handle() override { --d_->openHandles; }
    int getTtyNode(std::string& node) override {
      if (d_->unplugged) return kUsbDeviceNotFound;
      node = d_->ttyNode;
      return kUsbOk;
    }
    int setBaudRate(uint32_t baud) override {
      return setting([&] { d_->baud = baud; });
    }
    int setFlowControlNone() override {
      return setting([&] { d_->flowNone = true; });
    }
    int setRts(bool on) override {
      return setting([&] { d_->rts = on; });
    }
    int setDtr(bool on) override {
      return setting([&] { d_->dtr = on; });
    }
    int getStatus(uint32_t& rx, uint32_t& tx) override {
      rx = tx = 0;
      if (gone()) return kUsbDeviceNotFound;
      rx = static_cast<uint32_t>(d_->rx.size());
      return kUsbOk;
    }
    int read(uint8_t* buffer, uint32_t count, uint32_t& got) override {
      got = 0;
      if (gone()) return kUsbDeviceNotFound;
      while (got < count && !d_->rx.empty()) {
        buffer[got++] = d_->rx.front();
        d_->rx.pop_front();
      }
      return kUsbOk;
    }
    int write(std::span<const uint8_t> bytes, uint32_t& written) override {
      written = 0;
      if (gone()) return kUsbDeviceNotFound;
      if (d_->writeStatus != kUsbOk) return d_->writeStatus;
      d_->written.insert(d_->written.end(), bytes.begin(), bytes.end());
      written = static_cast<uint32_t>(bytes.size());
      return kUsbOk;
    }

   private:
    bool gone() const { return d_->unplugged; }
    template <typename F>
    int setting(F&& apply) {
      if (gone()) return kUsbDeviceNotFound;
      if (d_->settingStatus != kUsbOk) return d_->settingStatus;
      apply();
      return kUsbOk;
    }
    std::shared_ptr<FakeAdapterDevice> d_;
  };

  std::vector<std::shared_ptr<FakeAdapterDevice>> devices_;
};

}  // namespace vistrel::test
