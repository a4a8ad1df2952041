// The main window's service controls (shown with the service switch): the raw "switch uart to"
// commands of the "Modem", "Gps", "----" and "Db" buttons and of the debug list, the modem reset,
// TCP end and sleep commands, the "S" label with the service counters, and the free command box.
#include <array>
#include <vector>

#include "session/main_controls.h"
#include "session/monitor_session.h"

namespace vistrel {
namespace {

// Raw service commands: the prefix, CR, "switch uart to", the suffix and a terminating zero byte.
constexpr char kRawPrefix[] = "vbrk\rswitch uart to";
constexpr std::array<uint8_t, 4> kModemSuffix = {'G', 0xC0, 'M', 0xC8};
constexpr std::array<uint8_t, 4> kGpsSuffix = {'M', 0xC0, 'G', 0xC1};
constexpr std::array<uint8_t, 4> kNoneSuffix = {'G', 0xC0, 'M', 0xC0};

constexpr const char* kDebugList[] = {":0    PowerExt1=OFF",
                                      ":1    PowerExt1=ON",
                                      ":2    PowerExt2=OFF",
                                      ":3    PowerExt2=ON",
                                      ":4    PowerUsb=OFF",
                                      ":5    PowerUsb=ON",
                                      ":a    Stan ladowarki",
                                      ":m   Utc zmiany stanu TCP",
                                      ":x    Utc zmiany stanu Odciecia Aku",
                                      ":C   CAN1 Highspeed ON",
                                      ":c   CAN1 Highspeed OFF",
                                      ":V   CAN2 Highspeed ON",
                                      ":v   CAN2 Highspeed OFF",
                                      ":B   IBLED HIGH",
                                      ":b   IBLED LOW",
                                      ":D   IBDATA HIGH",
                                      ":d    IBDATA LOW",
                                      ":L    RS485 listen enable",
                                      ":l     RS485 listen disable",
                                      ":S    RS485 out enable",
                                      ":s     RS485 out disable",
                                      ":P    RS485 pull enable",
                                      ":p     RS485 pull disable",
                                      ":I     1-Wire stan",
                                      ":y    AcuInt Off",
                                      ":Y    TestAcu",
                                      ":X    PowerDown",
                                      ":Z    Show Accel.3D",
                                      "F:    szybkie ladowanie",
                                      "f:     wolne ladowanie",
                                      "u:    stack",
                                      "O:  wyjscie zwarte",
                                      "o:  wyjscie rozwarte",
                                      "*:  debug"};

std::vector<uint8_t> rawCommand(std::span<const uint8_t> suffix) {
  std::vector<uint8_t> bytes(kRawPrefix, kRawPrefix + sizeof(kRawPrefix) - 1);
  bytes.insert(bytes.end(), suffix.begin(), suffix.end());
  bytes.push_back(0);
  return bytes;
}

}  // namespace

void MonitorSession::fillServiceLists() {
  Control& debug = main_.edit(main_controls::kDebugCommandBox);
  debug.items.assign(std::begin(kDebugList), std::end(kDebugList));
  debug.text = debug.items.front();
  Control& free = main_.edit(main_controls::kFreeCommandBox);
  free.items = {"GPS:TCPNOW:" + firmwareServer_ + ",6001",
                "GPS:TCPNOW:" + firmwareServer_ + ",6003",
                "GPS:ODC:GRI1,GRP1,GRI2,GRP2,GREN,GSEN,XP01,XP02,XP07,XP11,XP21,XP31,XP41",
                "GPS:GPS=10",
                "GPS:TRACE=10",
                "GPS?INFO:%@ %^:%.:%!:%W%_:%S:%e:%i:%w:%o:%v %F %q",
                "GPS?ODC:",
                "GPS?ZAP:",
                "GPS:STATUS",
                "GPS:WHOIS",
                "GPS:ODC:ZBEP,ZBEE,ZBEO,ZBIE,ZBIO",
                ""};
  free.text = free.items.front();
}

bool MonitorSession::rawServiceAllowed() const {
  return switches_.ServiceMode && (link_->Comm1().Enabled() || link_->usbAdapterOpen());
}

bool MonitorSession::serviceButtonClicked(ServiceButton button) {
  if (replaying()) return false;
  switch (button) {
    case ServiceButton::Modem:
    case ServiceButton::Gps:
    case ServiceButton::None: {
      if (!rawServiceAllowed()) return false;
      const auto& suffix = button == ServiceButton::Modem ? kModemSuffix
                           : button == ServiceButton::Gps ? kGpsSuffix
                                                          : kNoneSuffix;
      link_->SendToDevice(rawCommand(suffix));
      return true;
    }
    case ServiceButton::Db: {
      if (!rawServiceAllowed()) return false;
      // The debug list's text: after ':' only its command character, otherwise the whole text.
      const std::string& text = main_.get(main_.handle(main_controls::kDebugCommandBox)).text;
      std::vector<uint8_t> suffix{'D'};
      if (!text.empty() && text.front() == ':') {
        if (text.size() > 1) suffix.push_back(static_cast<uint8_t>(text[1]));
      } else {
        suffix.insert(suffix.end(), text.begin(), text.end());
      }
      link_->SendToDevice(rawCommand(suffix));
      return true;
    }
    case ServiceButton::ModemReset:
    case ServiceButton::TcpEnd:
    case ServiceButton::Sleep: {
      // These need the serial port itself.
      if (!link_->Comm1().Enabled()) return false;
      const char* command = button == ServiceButton::ModemReset ? "GPS:RESETMDM"
                            : button == ServiceButton::TcpEnd   ? "GPS:TCPEND"
                                                                : "GPS:SLEEP";
      sendCommand(command, 5);
      return true;
    }
    case ServiceButton::FreeCommand: {
      // The first click shows the box; later clicks send its text.
      const Board::Handle box = main_.handle(main_controls::kFreeCommandBox);
      if (!main_.get(box).visible) {
        main_.setVisible(box, true);
        return false;
      }
      const std::string text = main_.get(box).text;
      if (text.empty()) return false;
      sendCommand(text, 10);
      return true;
    }
    case ServiceButton::Counters: {
      // "S": the first click shows the service counters, renames the label "X" and lifts it by its
      // own height (value -1, in label heights, which the window applies); later clicks send the
      // raw 'X' command.
      const Board::Handle label = main_.handle(main_controls::kServiceCountersButton);
      if (main_.get(label).text != "X") {
        main_.setVisible(main_.handle(main_controls::kServiceCountersPanel), true);
        main_.setText(label, "X");
        main_.edit(label).value = kServiceLabelLift;
        return false;
      }
      if (!rawServiceAllowed()) return false;
      const std::array<uint8_t, 1> suffix = {'X'};
      link_->SendToDevice(rawCommand(suffix));
      return true;
    }
  }
  return false;
}

}  // namespace vistrel
