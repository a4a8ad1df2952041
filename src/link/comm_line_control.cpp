// The tty driver's modem-line, break and error-counter functions.
#include "link/comm_line_control.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace vistrel {

// Bits of ModemLine go straight to TIOCMGET, TIOCMBIS and TIOCMBIC, so the build stops if they
// ever differ from the kernel's.
static_assert(kModemDtr == TIOCM_DTR && kModemRts == TIOCM_RTS && kModemCts == TIOCM_CTS && kModemCd == TIOCM_CD &&
                  kModemRi == TIOCM_RI && kModemDsr == TIOCM_DSR,
              "modem line bits must be the kernel's");

int PosixLineControl::getModemLines(int fd, int& lines) { return ioctl(fd, TIOCMGET, &lines) == 0 ? 0 : errno; }

// TIOCMBIS sets and TIOCMBIC clears only the bits given in lines; the other modem lines keep their
// state.
int PosixLineControl::setModemLines(int fd, int lines, bool on) {
  return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &lines) == 0 ? 0 : errno;
}

int PosixLineControl::setBreak(int fd, bool on) { return ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0 ? 0 : errno; }

int PosixLineControl::getErrorCounts(int fd, LineErrorCounts& counts) {
  serial_icounter_struct ic{};
  // On failure counts is left untouched.
  if (ioctl(fd, TIOCGICOUNT, &ic) != 0) return errno;
  // The counters are cumulative; TComm only checks each for a change, never its size.
  counts.frame = static_cast<uint32_t>(ic.frame);
  counts.overrun = static_cast<uint32_t>(ic.overrun);
  counts.parity = static_cast<uint32_t>(ic.parity);
  counts.brk = static_cast<uint32_t>(ic.brk);
  counts.bufOverrun = static_cast<uint32_t>(ic.buf_overrun);
  return 0;
}

PosixLineControl& PosixLineControl::instance() {
  // One shared object, built on first use, serves every TComm given no line control.
  static PosixLineControl control;
  return control;
}

}  // namespace vistrel
