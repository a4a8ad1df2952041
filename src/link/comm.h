// TComm: the serial port component (the published form of TThreadComm). It opens a tty by name,
// applies the line settings, reads and writes bytes and reports port events to handlers on the Qt
// main thread. Received bytes are noticed by a socket notifier on the descriptor; modem-line and
// line-error events by a short poll of the modem lines and the driver's error counters (PollTick,
// driven by a timer while the port is open, callable by tests). No thread is involved, so Close
// never waits for anyone and may be called from inside any handler.
//
// Errors are raised as ECommError with the component's messages ("... (Error: %d)"). Read, Write
// and the queue counts report a closed port with -1 and never raise.
//
// On Linux: the device is opened O_RDWR|O_NOCTTY|O_NONBLOCK|O_CLOEXEC and held with flock and
// TIOCEXCL; the driver sizes its own queues, so ReadBufSize and WriteBufSize are advice only; the
// timeouts are kept by Read and Write themselves and cannot be refused. evRxFlag is never raised:
// the event character cannot be seen before the bytes are read. A setting the driver does not
// keep (read back after every change) raises kMsgDcb with EINVAL.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "link/comm_line_control.h"
#include "link/comm_settings.h"

class QSocketNotifier;
class QTimer;

namespace vistrel {

// Port events with their bit in the event masks.
enum TCommEventType : uint32_t {
  evRxChar = 0x01,
  evRxFlag = 0x02,
  evTxEmpty = 0x04,
  evCts = 0x08,
  evDsr = 0x10,
  evRlsd = 0x20,
  evBreak = 0x40,
  evError = 0x80,
  evRing = 0x100,
};
using TCommEventTypes = uint32_t;
constexpr TCommEventTypes kAllCommEvents = 0x1FF;

// Line error flags passed to OnError and OnComStatEvent.
enum CommLineError : uint32_t {
  ceRxOver = 0x0001,    // the driver's input queue overflowed
  ceOverrun = 0x0002,   // a byte was lost in the UART
  ceRxParity = 0x0004,  // parity error
  ceFrame = 0x0008,     // framing error
  ceBreak = 0x0010,     // break received
};

class ECommError : public std::runtime_error {
 public:
  ECommError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Messages of the raised errors; "%d" takes the error code (-1 or the errno).
inline constexpr const char* kMsgPortAlreadyOpen = "Port already assigned (open) (Error: %d)";
inline constexpr const char* kMsgBuffers = "Error initializing Read/Write Buffers (Error: %d)";
inline constexpr const char* kMsgDcb = "Error updating DataControlBlock (Error: %d)";
inline constexpr const char* kMsgTimeouts = "Error updating CommTimeouts (Error: %d)";
inline constexpr const char* kMsgEscape = "EscapeCommFunction failure (Error: %d)";
inline constexpr const char* kMsgNotOpen = "Port not open (Error: %d)";

class TComm {
 public:
  using NotifyEvent = std::function<void(TComm& sender)>;
  using ErrorEvent = std::function<void(TComm& sender, uint32_t errors)>;
  using RxCharEvent = std::function<void(TComm& sender, int count)>;
  using ComStatEvent = std::function<void(TComm& sender, uint32_t events, uint32_t errors, int inQue, int outQue)>;

  // lineControl: modem lines, break and error counters; the tty driver's when null.
  explicit TComm(SerialLineControl* lineControl = nullptr);
  ~TComm();  // closes the port first
  TComm(const TComm&) = delete;
  TComm& operator=(const TComm&) = delete;

  // --- Properties (names as published). Setters of the line settings apply them at once while
  // the port is open and raise kMsgDcb when the driver refuses; the new value is kept either way.
  const std::string& DeviceName() const { return deviceName_; }
  void setDeviceName(const std::string& name);  // ignored while open
  uint16_t ReadBufSize() const { return readBufSize_; }
  void setReadBufSize(uint16_t size);  // ignored while open
  uint16_t WriteBufSize() const { return writeBufSize_; }
  void setWriteBufSize(uint16_t size);  // ignored while open
  TCommEventTypes MonitorEvents() const { return monitorEvents_; }
  void setMonitorEvents(TCommEventTypes events);  // ignored while open
  TBaudRate BaudRate() const { return settings_.baudRate; }
  void setBaudRate(TBaudRate rate);
  TParity Parity() const { return settings_.parity; }
  void setParity(TParity parity);
  TStopBits StopBits() const { return settings_.stopBits; }
  void setStopBits(TStopBits bits);
  TDataBits DataBits() const { return settings_.dataBits; }
  void setDataBits(TDataBits bits);
  TCommOptions Options() const { return settings_.options; }
  void setOptions(TCommOptions options);
  TFlowControl FlowControl() const { return settings_.flowControl; }
  void setFlowControl(TFlowControl flow);
  const TCommEventChars& EventChars() const { return settings_.eventChars; }
  void setEventChars(const TCommEventChars& chars);

  // --- Event handlers, each optional, all called on the main thread in this order for one set
  // of events: OnBreak, OnCts, OnDsr, OnError, OnRing, OnRlsd, OnRxChar, OnRxFlag, OnTxEmpty,
  // OnComStatEvent. Once Close ran (also from inside a handler) no further handler is called.
  NotifyEvent OnBreak, OnCts, OnDsr, OnRing, OnRlsd, OnRxFlag, OnTxEmpty;
  ErrorEvent OnError;
  RxCharEvent OnRxChar;  // with the number of bytes waiting; never with 0
  ComStatEvent OnComStatEvent;
  // The device hung up (USB adapter unplugged, far side of a pty closed, driver I/O error).
  // Reported once; event delivery has stopped and the port stays open until Close.
  NotifyEvent OnHangUp;

  // --- Operations.
  // Opens DeviceName exclusively. When the device is missing, busy or not a terminal the port
  // stays closed and nothing is raised (the caller checks Enabled). Raises kMsgPortAlreadyOpen
  // when open, kMsgTimeouts or kMsgDcb when the line cannot be set up (the device is then closed).
  void Open();
  // Why the last Open left the port closed (the errno: ENOENT missing, EACCES no permission,
  // EBUSY held by another program, ENOTTY not a terminal); 0 after a successful Open.
  int OpenError() const { return openError_; }
  // Stops event delivery, empties both queues and closes the device. Nothing on a closed port.
  void Close();
  bool Enabled() const { return fd_ >= 0; }
  // Bytes written, 0 on an immediate failure, -1 when closed. Waits while the driver's output
  // queue is full, for at most the write timeout of the baud rate.
  int Write(const void* buffer, int count);
  // Bytes read, -1 when closed. Clears the line error state first; with count 0 nothing more
  // happens. Returns at once with what is waiting; waits up to 1 s only for bytes not yet there.
  int Read(void* buffer, int count);
  int InQueCount();   // bytes waiting to be read; -1 when closed
  int OutQueCount();  // bytes not yet sent; -1 when closed
  void PurgeIn();     // discards received bytes; nothing when closed
  void PurgeOut();    // discards unsent bytes; nothing when closed
  // Raise kMsgNotOpen when closed, kMsgEscape with the errno when the driver refuses.
  void SetDTRState(bool on);
  void SetRTSState(bool on);
  void SetXONState(bool on);    // on: resume output as if XON arrived; off: suspend as if XOFF
  void SetBREAKState(bool on);  // sets or clears break, then empties both queues
  // n = 1 CTS, 2 DSR, 3 RING, 4 RLSD (carrier): true if that line is on; false otherwise.
  bool GetModemState(int n);
  // n = 2 waiting for DSR, 3 for RLSD, 4 XOFF received, 5 XOFF sent, other: waiting for CTS.
  bool GetComState(int n);
  void CheckOpen() const;  // raises kMsgPortAlreadyOpen when the port is open

  // --- Event machinery, public so that tests can drive it without timers.
  // The port's event handling for one set of events: reads and clears the line error state and
  // calls the handlers of the monitored events among `events`.
  void DoEvents(TCommEventTypes events);
  // One poll of the modem lines, error counters and output queue; raises the events found. The
  // poll runs only while something needs it: a handler of those events (assign them before Open),
  // or received bytes parked until the queue changes. A port fed by OnRxChar alone is woken by its
  // bytes, not by the clock.
  void PollTick();
  bool polling() const;
  static constexpr int kPollIntervalMs = 50;
  // Read timeout of Read, in ms (the product's read total constant).
  static constexpr int kReadTimeoutMs = 1000;
  // Write timeout in ms per byte for the current baud rate.
  int writeTimeoutPerByteMs() const;
  int fd() const { return fd_; }

 private:
  void applySettings();  // raises kMsgDcb
  void settingChanged();
  uint32_t clearLineErrors(int* inQue, int* outQue);
  uint32_t absorbCounts(const LineErrorCounts& now);
  void onReadable();
  void hangUp();
  void parkRx(int count);
  bool pollNeeded() const;
  void detachEvents();
  void escape(int result) const;

  SerialLineControl* line_;
  std::string deviceName_ = "Com2";
  uint16_t readBufSize_ = 4096;
  uint16_t writeBufSize_ = 2048;
  TCommEventTypes monitorEvents_ = kAllCommEvents;
  CommLineSettings settings_;

  int fd_ = -1;
  int openError_ = 0;
  bool delivering_ = false;  // events are reported (false after a hang-up or Close)
  bool inRxHandler_ = false;
  bool rxParked_ = false;  // bytes left unread by OnRxChar: wait for more before reporting
  int parkedCount_ = 0;
  uint64_t generation_ = 0;  // changes with every Open and Close
  LineErrorCounts lastCounts_;
  bool countsKnown_ = false;
  uint32_t pendingErrors_ = 0;
  int lastModem_ = 0;
  bool modemKnown_ = false;
  int lastOutQue_ = 0;
  QSocketNotifier* notifier_ = nullptr;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace vistrel
