// The translation of the port's line settings into a Linux terminal record (pure, no device).
#include "link/comm_settings.h"

#include <termios.h>

#include <cerrno>
#include <cstdlib>

namespace vistrel {

namespace {
constexpr uint32_t kBaudValues[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                    19200, 38400, 56000, 57600, 115200, 128000, 256000};
// How far an adapter may round an odd rate and still count as having taken it.
constexpr uint32_t kSpeedTolerancePercent = 3;
// The bits of the record that the settings decide and that the driver must keep.
constexpr uint32_t kCheckedCflag = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr uint32_t kCheckedIflag = IXON | IXOFF | INPCK;
}  // namespace

uint32_t baudRateValue(TBaudRate rate) {
  const auto i = static_cast<size_t>(rate);
  return i < std::size(kBaudValues) ? kBaudValues[i] : 9600;
}

int applyLineSettings(const CommLineSettings& s, PortTermios& t) {
  // Data bits.
  uint32_t size;
  switch (s.dataBits) {
    case da5: size = CS5; break;
    case da6: size = CS6; break;
    case da7: size = CS7; break;
    case da8: size = CS8; break;
    default: return EINVAL;  // no UART driver of Linux sends 4 data bits
  }
  // Stop bits. A UART told "two" stop bits sends one and a half with 5 data bits, so that
  // combination is the only way to get 1.5, and 2 is impossible with 5 data bits.
  bool twoStop;
  switch (s.stopBits) {
    case sb10: twoStop = false; break;
    case sb15:
      if (s.dataBits != da5) return EINVAL;
      twoStop = true;
      break;
    case sb20:
      if (s.dataBits == da5) return EINVAL;
      twoStop = true;
      break;
    default: return EINVAL;
  }
  // Parity: mark and space are the sticky parity of CMSPAR (PARODD chooses mark).
  uint32_t parity;
  switch (s.parity) {
    case paNone: parity = 0; break;
    case paOdd: parity = PARENB | PARODD; break;
    case paEven: parity = PARENB; break;
    case paMark: parity = PARENB | CMSPAR | PARODD; break;
    case paSpace: parity = PARENB | CMSPAR; break;
    default: return EINVAL;
  }
  // Options Linux has no counterpart for. A byte with a parity error is read as 0 when parity
  // checking is on, so an error character of 0 is what the driver does anyway; keeping on
  // sending after our own XOFF is what Linux always does.
  if (s.options & (coDsrSensitivity | coNullStrip)) return EINVAL;
  if ((s.options & coErrorChar) && s.eventChars.ErrorChar != 0) return EINVAL;

  // Raw byte transport, as a Windows serial port always is.
  t.iflag &= ~static_cast<uint32_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXANY |
                                    IMAXBEL | IGNPAR | INPCK);
  t.oflag &= ~static_cast<uint32_t>(OPOST);
  t.lflag &= ~static_cast<uint32_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.cflag &= ~static_cast<uint32_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  t.cflag |= size | parity | (twoStop ? CSTOPB : 0u) | CREAD | CLOCAL;
  if (s.options & coParityCheck) t.iflag |= INPCK;

  switch (s.flowControl) {
    case fcNone:
      t.iflag &= ~static_cast<uint32_t>(IXON | IXOFF);
      t.cflag &= ~static_cast<uint32_t>(CRTSCTS);
      break;
    case fcCTS:
      t.iflag &= ~static_cast<uint32_t>(IXON | IXOFF);
      t.cflag |= CRTSCTS;
      break;
    case fcSoftware:
      t.iflag |= IXON | IXOFF;
      t.cflag &= ~static_cast<uint32_t>(CRTSCTS);
      break;
    // fcDefault: the flow control stays as the driver reported it. fcDTR too: no Linux line
    // does DTR/DSR handshaking, and refusing it would make every later settings update fail
    // while the component keeps the value, so it is accepted and leaves the line as it is.
    default: break;
  }

  t.cc[VSTART] = s.eventChars.XOnChar;
  t.cc[VSTOP] = s.eventChars.XOffChar;
  t.cc[VEOF] = s.eventChars.EofChar;
  // A read returns as soon as one byte is there; read() returning 0 then means hang-up.
  t.cc[VMIN] = 1;
  t.cc[VTIME] = 0;
  t.speed = baudRateValue(s.baudRate);
  return 0;
}

bool lineSettingsTaken(const PortTermios& wanted, const PortTermios& readBack) {
  if ((wanted.cflag & kCheckedCflag) != (readBack.cflag & kCheckedCflag)) return false;
  if ((wanted.iflag & kCheckedIflag) != (readBack.iflag & kCheckedIflag)) return false;
  const auto diff =
      static_cast<uint64_t>(std::llabs(static_cast<long long>(wanted.speed) - static_cast<long long>(readBack.speed)));
  return diff * 100 <= static_cast<uint64_t>(wanted.speed) * kSpeedTolerancePercent;
}

}  // namespace vistrel
