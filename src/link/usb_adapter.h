// USB serial adapters of the unit family, reached through an adapter library: list the attached
// adapters with their descriptions (the USB product string), open one by description, ask for
// the tty node its kernel driver serves it under (the product's "COM port number"), or drive it
// directly: line settings, DTR/RTS, receive queue, reads of one byte, writes, close.
//
// Every operation returns a status: 0 (kUsbOk) is success, as with the vendor's own library. An
// adapter with a tty node is served through the serial port component under that node; only an
// adapter without a kernel driver is driven directly.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

enum UsbStatus : int {
  kUsbOk = 0,
  kUsbInvalidHandle = 1,
  kUsbDeviceNotFound = 2,   // no such adapter, or it was unplugged
  kUsbDeviceNotOpened = 3,  // the adapter exists but cannot be opened (busy, no permission)
  kUsbIoError = 4,
  kUsbInvalidParameter = 6,
  kUsbNotSupported = 17,  // the operation is not available on this handle
  kUsbOtherError = 18,
};

// The adapter list holds at most this many adapters; descriptions at most 63 characters (64 with
// the terminator in the vendor's record).
inline constexpr size_t kMaxUsbAdapters = 20;
inline constexpr size_t kMaxUsbDescription = 63;

struct UsbAdapterInfo {
  std::string description;   // USB product string
  std::string serialNumber;  // USB serial string (at most 15 characters in the vendor's record)
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string location;  // where the adapter sits (a sysfs path on Linux)
};

// One open adapter handle. Destroying it closes the handle.
class UsbAdapter {
 public:
  virtual ~UsbAdapter() = default;
  // The tty node the kernel driver serves the adapter under ("/dev/ttyUSB0"); an empty node
  // (with kUsbOk) when it has none, which means it is to be driven directly.
  virtual int getTtyNode(std::string& node) = 0;
  virtual int setBaudRate(uint32_t baud) = 0;
  virtual int setFlowControlNone() = 0;
  virtual int setRts(bool on) = 0;
  virtual int setDtr(bool on) = 0;
  // Bytes waiting in the receive queue and in the transmit queue.
  virtual int getStatus(uint32_t& rxBytes, uint32_t& txBytes) = 0;
  // Reads up to `count` bytes that are already in the receive queue; `got` tells how many.
  virtual int read(uint8_t* buffer, uint32_t count, uint32_t& got) = 0;
  virtual int write(std::span<const uint8_t> bytes, uint32_t& written) = 0;
};

class UsbAdapterLibrary {
 public:
  virtual ~UsbAdapterLibrary() = default;
  // The attached adapters (at most kMaxUsbAdapters), in a stable order.
  virtual int listAdapters(std::vector<UsbAdapterInfo>& adapters) = 0;
  // Opens the first adapter whose description equals `description`.
  virtual int openByDescription(std::string_view description, std::unique_ptr<UsbAdapter>& handle) = 0;
};

// A status in words, for the system console.
inline const char* UsbStatusText(int status) {
  switch (status) {
    case kUsbOk: return "OK";
    case kUsbInvalidHandle: return "invalid handle";
    case kUsbDeviceNotFound: return "device not found";
    case kUsbDeviceNotOpened: return "device not opened";
    case kUsbIoError: return "I/O error";
    case kUsbInvalidParameter: return "invalid parameter";
    case kUsbNotSupported: return "not supported";
    case kUsbOtherError: return "other error";
    default: return "unknown status";
  }
}

// The description of the unit family's own adapter, opened by the "Auto" box.
inline constexpr char kKorvelAdapter[] = "KORVEL GPS";

// USB vendor and product ids of the FTDI family of adapter chips.
inline constexpr uint16_t kFtdiVendorId = 0x0403;
inline constexpr uint16_t kFtdiProductIds[] = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};

}  // namespace vistrel
