// A USB adapter of the unit family driven directly (no kernel driver serves it as a tty): an open
// adapter handle with the link's line settings, read every 10 ms. A write the adapter refuses is
// remembered and stops the reading until the transport is opened again; an adapter that is gone
// (unplugged) is closed and reported as lost.
#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "link/transport.h"
#include "link/usb_adapter.h"

class QTimer;

namespace vistrel {

class UsbDirectTransport : public QObject, public Transport {
  Q_OBJECT

 public:
  explicit UsbDirectTransport(QObject* parent = nullptr);
  ~UsbDirectTransport() override;

  // A status the adapter gave for one of the line settings at open.
  struct SettingStatus {
    const char* operation;
    int status;
  };

  // Takes over an open handle: 115200 baud, no flow control, RTS and DTR on, then reads every
  // 10 ms. The statuses of the settings that did not succeed are returned (the link goes on).
  std::vector<SettingStatus> open(std::unique_ptr<UsbAdapter> handle);

  LinkTransport kind() const override { return LinkTransport::UsbDirect; }
  bool isOpen() const override { return handle_ != nullptr; }
  void write(std::span<const uint8_t> bytes) override;
  void close() override;

  // One pass of the read loop (the 10 ms timer; tests call it directly).
  void readTick();
  bool readTimerActive() const;
  // The status of the last write (0 = success).
  int lastWriteStatus() const { return writeStatus_; }

  static constexpr int kReadIntervalMs = 10;

 private:
  void gone();

  std::unique_ptr<UsbAdapter> handle_;
  QTimer* timer_ = nullptr;
  int writeStatus_ = kUsbOk;
  uint64_t generation_ = 0;
};

}  // namespace vistrel
