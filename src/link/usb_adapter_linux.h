// The adapter library on Linux. Adapters are the USB devices of the FTDI family and every USB
// device that has a tty node below it, each listed under its USB product string read from sysfs
// (which works without the udev daemon). An adapter whose kernel driver is bound is opened as a
// handle that only reports its tty node: the link then serves it through the serial port
// component. An adapter without a tty node is driven directly through libftdi; the kernel driver
// is detached while it is open and re-attached when it is closed.
#pragma once

#include "link/port_list.h"
#include "link/usb_adapter.h"

namespace vistrel {

class LinuxUsbAdapterLibrary : public UsbAdapterLibrary {
 public:
  explicit LinuxUsbAdapterLibrary(SystemDevices devices = SystemDevices());

  int listAdapters(std::vector<UsbAdapterInfo>& adapters) override;
  int openByDescription(std::string_view description, std::unique_ptr<UsbAdapter>& handle) override;

  const SystemDevices& devices() const { return devices_; }

 private:
  // The USB devices that count as adapters: FTDI family or with a tty node, with a description.
  std::vector<UsbDeviceInfo> adapterDevices() const;

  SystemDevices devices_;
};

// Opens an adapter without a kernel driver directly (libftdi), by its bus and device number.
int OpenFtdiAdapter(const UsbDeviceInfo& device, std::unique_ptr<UsbAdapter>& handle);

}  // namespace vistrel
