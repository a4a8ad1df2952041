// Adapter listing through sysfs, tty-node handles, and direct access through libftdi.
#include "link/usb_adapter_linux.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <deque>

namespace vistrel {

namespace {

bool isFtdiFamily(const UsbDeviceInfo& device) {
  if (device.vendorId != kFtdiVendorId) return false;
  return std::find(std::begin(kFtdiProductIds), std::end(kFtdiProductIds), device.productId) !=
         std::end(kFtdiProductIds);
}

// A handle of an adapter that its kernel driver serves as a tty: the link opens the tty node with
// the serial port component and closes this handle; the direct operations are not available
// while the kernel driver owns the device.
class TtyNodeAdapter : public UsbAdapter {
 public:
  explicit TtyNodeAdapter(std::string node) : node_(std::move(node)) {}
  int getTtyNode(std::string& node) override {
    node = node_;
    return kUsbOk;
  }
  int setBaudRate(uint32_t) override { return kUsbNotSupported; }
  int setFlowControlNone() override { return kUsbNotSupported; }
  int setRts(bool) override { return kUsbNotSupported; }
  int setDtr(bool) override { return kUsbNotSupported; }
  int getStatus(uint32_t& rx, uint32_t& tx) override {
    rx = tx = 0;
    return kUsbNotSupported;
  }
  int read(uint8_t*, uint32_t, uint32_t& got) override {
    got = 0;
    return kUsbNotSupported;
  }
  int write(std::span<const uint8_t>, uint32_t& written) override {
    written = 0;
    return kUsbNotSupported;
  }

 private:
  std::string node_;
};

// libftdi's and libusb's error codes as adapter statuses.
int statusOf(int ftdiResult) {
  if (ftdiResult >= 0) return kUsbOk;
  if (ftdiResult == LIBUSB_ERROR_NO_DEVICE || ftdiResult == -666) return kUsbDeviceNotFound;
  return kUsbIoError;
}

// An adapter driven through libftdi. libftdi offers no descriptor to wait on, so the link's 10 ms
// read loop asks for the receive queue: getStatus pulls what the chip has into a local queue
// (the chip answers within its latency time even when it has nothing), read takes from it.
class FtdiAdapter : public UsbAdapter {
 public:
  explicit FtdiAdapter(ftdi_context* ctx) : ctx_(ctx) {}
  ~FtdiAdapter() override {
    // The detach mode makes libftdi give the device back to its kernel driver on close.
    ftdi_usb_close(ctx_);
    ftdi_free(ctx_);
  }
  int getTtyNode(std::string& node) override {
    node.clear();
    return kUsbOk;
  }
  int setBaudRate(uint32_t baud) override { return statusOf(ftdi_set_baudrate(ctx_, static_cast<int>(baud))); }
  int setFlowControlNone() override { return statusOf(ftdi_setflowctrl(ctx_, SIO_DISABLE_FLOW_CTRL)); }
  int setRts(bool on) override { return statusOf(ftdi_setrts(ctx_, on ? 1 : 0)); }
  int setDtr(bool on) override { return statusOf(ftdi_setdtr(ctx_, on ? 1 : 0)); }
  int getStatus(uint32_t& rx, uint32_t& tx) override {
    tx = 0;
    if (queue_.size() < kQueueLimit) {
      uint8_t chunk[kChunk];
      const int n = ftdi_read_data(ctx_, chunk, sizeof chunk);
      if (n < 0 && n != LIBUSB_ERROR_TIMEOUT) {
        rx = static_cast<uint32_t>(queue_.size());
        return statusOf(n);
      }
      if (n > 0) queue_.insert(queue_.end(), chunk, chunk + n);
    }
    rx = static_cast<uint32_t>(queue_.size());
    return kUsbOk;
  }
  int read(uint8_t* buffer, uint32_t count, uint32_t& got) override {
    got = 0;
    while (got < count && !queue_.empty()) {
      buffer[got++] = queue_.front();
      queue_.pop_front();
    }
    return kUsbOk;
  }
  int write(std::span<const uint8_t> bytes, uint32_t& written) override {
    written = 0;
    const int n = ftdi_write_data(ctx_, bytes.data(), static_cast<int>(bytes.size()));
    if (n < 0) return statusOf(n);
    written = static_cast<uint32_t>(n);
    return kUsbOk;
  }

 private:
  // libftdi keeps reading while the chip keeps delivering, until the request is filled: a small
  // request bounds how long one call holds the main thread (256 bytes take about 22 ms at
  // 115200 baud) and still takes in more than the line brings between two 10 ms calls.
  static constexpr size_t kChunk = 256;
  static constexpr size_t kQueueLimit = 64 * 1024;
  ftdi_context* ctx_;
  std::deque<uint8_t> queue_;
};

}  // namespace

LinuxUsbAdapterLibrary::LinuxUsbAdapterLibrary(SystemDevices devices) : devices_(std::move(devices)) {}

std::vector<UsbDeviceInfo> LinuxUsbAdapterLibrary::adapterDevices() const {
  std::vector<UsbDeviceInfo> adapters;
  for (UsbDeviceInfo& device : devices_.usbDevices()) {
    if (device.description.empty()) continue;
    if (!isFtdiFamily(device) && device.ttyNodes.empty()) continue;
    if (device.description.size() > kMaxUsbDescription) device.description.resize(kMaxUsbDescription);
    adapters.push_back(std::move(device));
    if (adapters.size() == kMaxUsbAdapters) break;
  }
  return adapters;
}

int LinuxUsbAdapterLibrary::listAdapters(std::vector<UsbAdapterInfo>& adapters) {
  adapters.clear();
  for (const UsbDeviceInfo& device : adapterDevices()) {
    UsbAdapterInfo info;
    info.description = device.description;
    info.serialNumber = device.serialNumber.substr(0, 15);
    info.vendorId = device.vendorId;
    info.productId = device.productId;
    info.location = device.sysPath;
    adapters.push_back(std::move(info));
  }
  return kUsbOk;
}

int LinuxUsbAdapterLibrary::openByDescription(std::string_view description, std::unique_ptr<UsbAdapter>& handle) {
  handle.reset();
  for (const UsbDeviceInfo& device : adapterDevices()) {
    if (device.description != description) continue;
    if (!device.ttyNodes.empty()) {
      handle = std::make_unique<TtyNodeAdapter>(device.ttyNodes.front());
      return kUsbOk;
    }
    return OpenFtdiAdapter(device, handle);
  }
  return kUsbDeviceNotFound;
}

int OpenFtdiAdapter(const UsbDeviceInfo& device, std::unique_ptr<UsbAdapter>& handle) {
  handle.reset();
  if (device.busNumber < 0 || device.deviceNumber < 0) return kUsbDeviceNotFound;
  ftdi_context* ctx = ftdi_new();
  if (!ctx) return kUsbOtherError;
  ctx->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
  const int rc =
      ftdi_usb_open_bus_addr(ctx, static_cast<uint8_t>(device.busNumber), static_cast<uint8_t>(device.deviceNumber));
  if (rc < 0) {
    ftdi_free(ctx);
    return rc == -3 ? kUsbDeviceNotFound : kUsbDeviceNotOpened;
  }
  // Short latency and read timeout: the read loop runs every 10 ms on the main thread.
  ftdi_set_latency_timer(ctx, 2);
  ctx->usb_read_timeout = 50;
  ctx->usb_write_timeout = 1000;
  handle = std::make_unique<FtdiAdapter>(ctx);
  return kUsbOk;
}

}  // namespace vistrel
