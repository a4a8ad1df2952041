// The serial line functions a pseudo-terminal does not have: modem lines, break and the driver's
// line error counters. The port component reaches them only through this interface, so tests can
// put a fake line behind a pty and the real tty driver is used otherwise.
#pragma once

#include <cstdint>

namespace vistrel {

// Modem line bits, the values of the kernel's TIOCM_* flags.
enum ModemLine : int {
  kModemDtr = 0x002,
  kModemRts = 0x004,
  kModemCts = 0x020,
  kModemCd = 0x040,  // carrier detect (RLSD)
  kModemRi = 0x080,  // ring indicator
  kModemDsr = 0x100,
};

// Cumulative counters of the driver (TIOCGICOUNT), counted since the device was opened.
struct LineErrorCounts {
  uint32_t frame = 0;
  uint32_t overrun = 0;  // the UART's receive register was overwritten
  uint32_t parity = 0;
  uint32_t brk = 0;         // breaks received
  uint32_t bufOverrun = 0;  // the driver's input queue was full
  bool operator==(const LineErrorCounts&) const = default;
};

class SerialLineControl {
 public:
  virtual ~SerialLineControl() = default;
  // Each returns 0 or the errno of the failed call (ENOTTY where the driver lacks the function).
  virtual int getModemLines(int fd, int& lines) = 0;                // TIOCMGET
  virtual int setModemLines(int fd, int lines, bool on) = 0;        // TIOCMBIS / TIOCMBIC
  virtual int setBreak(int fd, bool on) = 0;                        // TIOCSBRK / TIOCCBRK
  virtual int getErrorCounts(int fd, LineErrorCounts& counts) = 0;  // TIOCGICOUNT
};

// The tty driver's own functions.
class PosixLineControl : public SerialLineControl {
 public:
  int getModemLines(int fd, int& lines) override;
  int setModemLines(int fd, int lines, bool on) override;
  int setBreak(int fd, bool on) override;
  int getErrorCounts(int fd, LineErrorCounts& counts) override;
  static PosixLineControl& instance();
};

}  // namespace vistrel
