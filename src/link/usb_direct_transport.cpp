// A USB adapter driven directly as a link transport.
#include "link/usb_direct_transport.h"

#include <QTimer>

#include <algorithm>

namespace vistrel {

// The timer belongs to this object and is started only by open.
UsbDirectTransport::UsbDirectTransport(QObject* parent) : QObject(parent) {
  timer_ = new QTimer(this);
  timer_->setInterval(kReadIntervalMs);
  connect(timer_, &QTimer::timeout, this, [this] { readTick(); });
}

UsbDirectTransport::~UsbDirectTransport() = default;

std::vector<UsbDirectTransport::SettingStatus> UsbDirectTransport::open(std::unique_ptr<UsbAdapter> handle) {
  // A previous handle is released first, so only one adapter is read at a time.
  close();
  handle_ = std::move(handle);
  std::vector<SettingStatus> failed;
  // With no handle the transport stays closed and the list is empty.
  if (!handle_) return failed;
  ++generation_;
  auto setting = [&failed](const char* operation, int status) {
    // Every setting is tried even after one fails; a refused RTS adds {"RTS", status} and the link
    // goes on.
    if (status != kUsbOk) failed.push_back({operation, status});
  };
  setting("baud rate", handle_->setBaudRate(115200));
  setting("flow control", handle_->setFlowControlNone());
  setting("RTS", handle_->setRts(true));
  setting("DTR", handle_->setDtr(true));
  // Cleared so that reading, paused by an earlier failed write, starts again with the new handle.
  writeStatus_ = kUsbOk;
  timer_->start();
  return failed;
}

bool UsbDirectTransport::readTimerActive() const { return timer_->isActive(); }

void UsbDirectTransport::write(std::span<const uint8_t> bytes) {
  if (!handle_ || bytes.empty()) return;
  uint32_t written = 0;
  const int before = writeStatus_;
  writeStatus_ = handle_->write(bytes, written);
  // An unplugged adapter closes the transport and is reported as lost, not as a write failure.
  if (writeStatus_ == kUsbDeviceNotFound) gone();
  // Reported when writing starts to fail; the failure stays until the transport is opened again.
  else if (writeStatus_ != kUsbOk && before == kUsbOk && events_.writeFailed)
    events_.writeFailed(writeStatus_);
}

void UsbDirectTransport::close() {
  // The bump lets a readTick loop see that a bytesArrived handler closed the transport.
  ++generation_;
  timer_->stop();
  handle_.reset();
}

void UsbDirectTransport::gone() {
  close();
  if (events_.lost) events_.lost();
}

void UsbDirectTransport::readTick() {
  // Reading is paused while the last write failed.
  if (!handle_ || writeStatus_ != kUsbOk) return;
  uint32_t rx = 0, tx = 0;
  const int status = handle_->getStatus(rx, tx);
  if (status == kUsbDeviceNotFound) {
    gone();
    return;
  }
  if (status != kUsbOk) return;
  const uint64_t generation = generation_;
  uint8_t buffer[4096];
  // Reads until the reported count is used up; rx = 5000 gives reads of 4096 and 904 bytes.
  while (rx > 0 && handle_ && writeStatus_ == kUsbOk && generation == generation_) {
    uint32_t got = 0;
    const int st = handle_->read(buffer, std::min<uint32_t>(rx, sizeof buffer), got);
    if (st == kUsbDeviceNotFound) {
      gone();
      return;
    }
    if (st != kUsbOk || got == 0) break;
    // The min keeps rx from wrapping if the adapter returns more than it reported.
    rx -= std::min(rx, got);
    if (events_.bytesArrived) events_.bytesArrived(std::span<const uint8_t>(buffer, got));
  }
}

}  // namespace vistrel
