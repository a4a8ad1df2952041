// The status display of the main window's detailed view: how each value of the status snapshot
// becomes a label text, a lamp colour or a font style on the main window's board. A label that
// receives a new text turns red and fades back to black through FadeStep over the fade list built
// here. Control names are resolved to board handles once, when the view is created.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/board.h"
#include "decode/status_snapshot.h"

namespace vistrel {

class DetailedView {
 public:
  using Handle = Board::Handle;

  explicit DetailedView(Board& board);
  DetailedView(const DetailedView&) = delete;
  DetailedView& operator=(const DetailedView&) = delete;

  Board& board() { return board_; }

  // --- The displays of one status frame, in the order status decoding runs them ---------------
  // The eight input lamps with their captions and alarm letters.
  void showInputs(const StatusSnapshot& s);
  // The output lamp.
  void showOutput(const StatusSnapshot& s);
  // Modem state ("Stan:"), signal ("Csq:") and operator ("Oper:"); below firmware 1.91 the cell
  // and operator code labels are emptied.
  void showModem(const StatusSnapshot& s, uint32_t firmwareNumber);
  // USB power, battery protection, charging, counters, times, temperature, voltages.
  void showPowerAndCounters(const StatusSnapshot& s);
  // Armed and ignition texts, and the report button (enabled with the ignition on or in service mode).
  void showIgnition(const StatusSnapshot& s, bool serviceMode);
  // Event queue length (unchanged when the frame does not carry it).
  void showQueue(const StatusSnapshot& s);
  // Position, satellites, GPRS, GPS state and the bold mark of a fresh position.
  void showPosition(const StatusSnapshot& s);
  // Status block counters, logger indexes, UTC difference, start time.
  void showStatusBlock(const StatusSnapshot& s);
  // GPS distance and the jamming label (only from a frame with the extension).
  void showExtension(const StatusSnapshot& s);

  // Position freshness: bold position labels, marked on Panel4's tag (170 fresh, 85 stale).
  void MarkPositionFresh();
  void MarkPositionStale();

  // Analog input as a voltage, "%d.%02dV" of raw / 32 and the rest in hundredths.
  void showAnalogVoltage(int input, uint16_t raw);

  // Texts of the GSM cell ('O') and transfer statistics ('S') blocks and of the system block.
  void showCell(std::string_view lacCid, std::string_view operatorCode);
  void showTransfer(std::string_view session, std::string_view trace, std::string_view tcpTries, std::string_view days);
  void showSystem(std::string_view cpuSupply, std::string_view sensor3d);
  // The transfer block's counters (bytes of the session and the trace, TCP tries, hours since
  // the last transfer), each formatted only when its value or its label changed.
  void showTransferCounts(uint32_t sessionBytes, uint32_t traceBytes, uint32_t tcpTries, uint16_t hours);
  // The CAN data panel is shown exactly while the frame carried a CAN data block.
  void showCanPanel(bool canData);

  // The counter label (main_controls::kCounter), whose text the configuration window's counter display copies.
  Handle counterLabel() const { return label193_; }

  // The labels FadeStep fades, in order (a label listed twice fades twice). The CAN, MobileEye and
  // tachograph labels are included while their panels are shown. The span stays valid until the
  // next call.
  std::span<const Handle> fadeList();

  // Handle of a control of the main window's board (for the other decoders' caches).
  Handle handle(std::string_view name) { return board_.handle(name); }

 private:
  // A label whose text is formatted from raw values of the frame. Most fields of consecutive
  // status frames do not change: while the raw values (the key) and the label's text are those
  // of the last frame, the formatting is skipped, since ShowValue would change nothing.
  struct Formatted {
    uint64_t key[2] = {0, 0};
    bool known = false;
    uint8_t size = 0;
    char text[47];
  };
  template <typename Format>
  void showFormatted(Formatted& last, Handle label, uint64_t key0, uint64_t key1, Format&& format);

  Board& board_;

  // The formatted labels of showModem, showPowerAndCounters, showAnalogVoltage, showQueue,
  // showPosition, showStatusBlock, showTransferCounts and showExtension.
  Formatted trackPoints_, alarms_, systemEvents_, toTest_, sinceReset_, unitDate_, unitTime_, temperature_, supply_,
      battery_, analog_[2], queue_, course_, fixSatellites_, cpuSleep_, fixTime_, fixDate_, latitude_, longitude_,
      speed_, altitude_, hdop_, gpsSatellites_, gpsHdop_, sms_, pdp_, resets_, index1_, index2_, utcDiff_, startTime_,
      transferSession_, transferTrace_, transferTries_, transferDays_, modemState_, csq_, operator_, gpsDistance_;

  struct InputRow {
    Handle lamp, caption, letter;
    uint16_t mask;
  };
  InputRow inputs_[8];
  Handle shape9_, label46_;
  Handle label19_, label21_, label176_, label94_, label177_;
  Handle label43_, label44_, label14_, label66_, label85_, label87_, label71_, label64_, label50_, label51_, label60_,
      label12_, label13_, label103_, label104_;
  Handle label100_, label99_, bitBtn1_, label49_;
  Handle label55_, label57_, label68_, label52_, label53_, label32_, label33_, label56_, label106_, label28_, label96_,
      label98_, label107_, label26_, label24_;
  Handle panel4_;
  std::vector<Handle> positionLabels_;
  Handle label90_, label89_, label92_, label115_, label116_, label117_, label119_, label162_, label161_, label231_;
  Handle label39_, label179_, label182_, label185_, label187_, label180_;
  Handle panel10_, mobileEyePanel_, tachoPanel_, label193_;

  std::vector<Handle> fadeBase_, fadeCan_, fadeMobileEye_, fadeTacho_, fadeTail_;
  std::vector<Handle> fadeList_;
  int fadeKey_ = -1;  // panel visibility the fade list was built for
};

}  // namespace vistrel
