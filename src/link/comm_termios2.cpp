// Moves a terminal record in and out of the tty driver with TCGETS2/TCSETS2. Kept apart from
// every file that includes <termios.h>: the kernel's <asm/termbits.h> defines the same names.
// Standard rates are set with their own speed code; the others (14400, 56000, 128000, 256000) as
// BOTHER with the rate in bits per second.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "link/comm_settings.h"

namespace vistrel {

namespace {
struct SpeedCode {
  uint32_t bps;
  unsigned code;
};
constexpr SpeedCode kSpeedCodes[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};
static_assert(PortTermios::kNccs == NCCS, "PortTermios must match the kernel's termios2");

unsigned speedCode(uint32_t bps) {
  for (const auto& s : kSpeedCodes)
    if (s.bps == bps) return s.code;
  return BOTHER;
}
}  // namespace

int readPortTermios(int fd, PortTermios& record) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  record.iflag = t.c_iflag;
  record.oflag = t.c_oflag;
  record.cflag = t.c_cflag;
  record.lflag = t.c_lflag;
  record.line = t.c_line;
  std::memcpy(record.cc.data(), t.c_cc, NCCS);
  // The driver keeps the effective output rate here whatever form it was set in.
  record.speed = t.c_ospeed;
  return 0;
}

int writePortTermios(int fd, const PortTermios& record) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  t.c_iflag = record.iflag;
  t.c_oflag = record.oflag;
  t.c_lflag = record.lflag;
  t.c_line = record.line;
  std::memcpy(t.c_cc, record.cc.data(), NCCS);
  // Input speed follows the output speed (no separate input code).
  t.c_cflag = (record.cflag & ~static_cast<unsigned>(CBAUD | CIBAUD)) | speedCode(record.speed);
  t.c_ispeed = record.speed;
  t.c_ospeed = record.speed;
  if (ioctl(fd, TCSETS2, &t) != 0) return errno;
  return 0;
}

}  // namespace vistrel
