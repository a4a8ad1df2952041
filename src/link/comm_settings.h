// The line settings of the serial port component and their translation into a Linux terminal
// record. The translation is a pure function so that every setting (and every setting Linux cannot
// do) is tested without a device; comm_termios2.cpp moves the record in and out of the driver.
#pragma once

#include <array>
#include <cstdint>

namespace vistrel {

enum TBaudRate {
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200,
  br128000,
  br256000
};
enum TParity { paNone, paOdd, paEven, paMark, paSpace };
enum TStopBits { sb10, sb15, sb20 };
enum TDataBits { da4, da5, da6, da7, da8 };
enum TFlowControl { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };

// Options of the line settings, combined as a bit set (TCommOptions).
enum TCommOption : uint8_t {
  coParityCheck = 0x01,     // parity checking on
  coDsrSensitivity = 0x02,  // ignore received bytes while DSR is low
  coIgnoreXOff = 0x04,      // keep sending after this side sent XOFF
  coErrorChar = 0x08,       // replace bytes with parity errors by ErrorChar
  coNullStrip = 0x10,       // discard received zero bytes
};
using TCommOptions = uint8_t;

// The special characters of the line (a persistent sub-object of the port in the product).
struct TCommEventChars {
  uint8_t XOnChar = 17;
  uint8_t XOffChar = 19;
  uint8_t ErrorChar = 0;
  uint8_t EofChar = 0;
  uint8_t EvtChar = 0;
  bool operator==(const TCommEventChars&) const = default;
};

// Bits per second of each TBaudRate.
uint32_t baudRateValue(TBaudRate rate);

// Everything the line-settings update takes from the component's properties.
struct CommLineSettings {
  TBaudRate baudRate = br9600;
  TParity parity = paNone;
  TStopBits stopBits = sb10;
  TDataBits dataBits = da8;
  TCommOptions options = 0;
  TFlowControl flowControl = fcDefault;
  TCommEventChars eventChars;
};

// A terminal record in the kernel's termios2 layout, free of both <termios.h> and
// <asm/termbits.h> so that either side can use it. speed is the output and input speed in bits
// per second (the kernel's BOTHER form carries any rate).
struct PortTermios {
  static constexpr int kNccs = 19;
  uint32_t iflag = 0;
  uint32_t oflag = 0;
  uint32_t cflag = 0;
  uint32_t lflag = 0;
  uint8_t line = 0;
  std::array<uint8_t, kNccs> cc{};
  uint32_t speed = 0;
  bool operator==(const PortTermios&) const = default;
};

// Overwrites in `record` what the component sets: raw byte transport (no echo, no line editing,
// no output processing, modem lines ignored for opening, receiver on, a read returns as soon as one
// byte is there), speed, data bits, parity, stop bits, the XON/XOFF characters, the options and,
// except for fcDefault, the flow control. Every other field stays as the driver reported it.
// Returns 0, or EINVAL for a setting Linux cannot do: 4 data bits, 1.5 stop bits other than with
// 5 data bits (where the UART's "two" stop bits are one and a half), DSR sensitivity, null
// stripping, an error character other than 0 (Linux replaces a byte with a parity error by 0).
// DTR/DSR flow control, which no Linux line does, leaves the flow control as it is (as fcDefault).
int applyLineSettings(const CommLineSettings& settings, PortTermios& record);

// True when the driver kept what applyLineSettings asked for: data bits, parity, stop bits and a
// speed within 3 % (adapters round odd rates to what their clock divider can do).
bool lineSettingsTaken(const PortTermios& wanted, const PortTermios& readBack);

// Moves a record in and out of the driver (TCGETS2/TCSETS2 with BOTHER). Return 0 or errno.
int readPortTermios(int fd, PortTermios& record);
int writePortTermios(int fd, const PortTermios& record);

}  // namespace vistrel
