// The configuration read/write protocol: the three-stage read of the unit's configuration keys into
// CurrentConfig, the single write command, the unit's confirmation, the time-outs, the status line
// and the text console's log lines. It runs on behalf of the configuration window (ConfigForm owns
// the window's board; its populate fills the controls from each read stage and its write assembly
// builds the items) and lives for the whole program run, window open or not: an answer arriving
// after the window was closed still completes its stage.
//
// Requests and the write go out through one AnswerExchange, which counts the answer countdown on
// the window's 100 ms tick (ConfigTimerTick). Every 'X' answer the frame dispatcher does not give
// to the side memo arrives in HandleConfigAnswer, pending or not. The confirmations of a write are
// asked through the MessageSink (the window shows boxes; the command line tool asks on the
// terminal; tests answer them).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "config/config_form.h"
#include "config/config_parser.h"
#include "config/config_record.h"
#include "link/answer_exchange.h"

namespace vistrel {

class Consoles;

// Status texts and log lines of the exchanges.
inline constexpr char kStatusPrefix[] = " Status: ";
inline constexpr char kStatusReading[] = " Status: odczyt....";
inline constexpr char kStatusWriting[] = " Status: zapis....";
inline constexpr char kMsgReadOk[] = "Odczyt OK";
inline constexpr char kMsgWriteOk[] = "Zapis OK";
inline constexpr char kMsgRefused[] = "Odmowa dostepu";
inline constexpr char kMsgBadData[] = "Blad danych";
inline constexpr char kMsgNoAnswer[] = "Brak odpowiedzi";
inline constexpr char kMsgWriteError[] = "Blad zapisu!";
inline constexpr char kMsgFormError[] = "Blad ustawienia danych w formularzu";
inline constexpr char kMsgReadPlaceError[] = "Blad danych odczytu";
inline constexpr char kReadHeader[] = "----------------  ODCZYTANO KONFIGURACJE -----------------------";
inline constexpr char kWriteHeader[] = "----------------  ZAPISANO KONFIGURACJE -----------------------";
inline constexpr char kReadFooter[] = "----------------------------------------------------------------";  // 64
inline constexpr char kWriteFooter[] = "---------------------------------------------------------------";  // 63
inline constexpr char kWriteErrorLine[] = "-----  BŁĄD ZAPISU KONFIGURACJI --------";
inline constexpr char kWriteOkPrefix[] = "ZAP OK";
inline constexpr char kWriteErrorPrefix[] = "ZAP ER";
inline constexpr char kFuelTankQuestion[] =
    "UWAGA! Nie wprowadzono pojemnosci baku pojazdu! Dane dotyczace poziomu paliwa mogą byc bledne. Kontynuowac?";
inline constexpr char kWriteQuestion[] = "Uwaga! Nowa konifguracja zostanie wyslana. Potwierdzasz operacje ?";
inline constexpr char kWriteQuestionFuelReset[] =
    "Uwaga! Nowa konifguracja zostanie wyslana. Potwierdzasz operacje ?\n\nJesli instalujesz nowy nadajnik "
    "pamietaj o wyzerowaniu w nim calkowitego zużycia paliwa.";
inline constexpr char kQuestionCaption[] = "Ostrzezenie!!";

// Status line and caption colours.
inline constexpr Colour kStatusFailColour = Colour::rgb(255, 168, 168);
inline constexpr Colour kStatusOkColour = Colour::rgb(168, 255, 168);
inline constexpr Colour kStatusNeutralColour = Colour::defaultColour();
inline constexpr Colour kActivityNeutralColour = Colour::buttonFace();

// Results handed to FinishExchange: below 1 a failure.
inline constexpr int kResultReadOk = 1;
inline constexpr int kResultWriteOk = 2;
inline constexpr int kResultFormError = 0;
inline constexpr int kResultBadData = -1;
inline constexpr int kResultWriteError = -2;
inline constexpr int kResultNoAnswer = -3;

// What the protocol uses of the configuration window's rules (ConfigForm: see formOps).
struct ConfigFormOps {
  // Puts read group 1, 2 or 3 into the controls; returns how many values have no place.
  std::function<int(int group, const ConfigRecord& work, const ConfigUnit& unit)> populate;
  // Builds the write items from the controls, updating the configuration as it goes.
  std::function<ConfigWriteItems(ConfigRecord& current, const ConfigUnit& unit)> assemble;
  std::function<bool()> fuelTankWarningNeeded;
  std::function<bool()> fuelResetReminder;
  std::function<void()> clearFuelResetReminder;
};
ConfigFormOps formOps(ConfigForm& form);

struct ConfigProtocolDeps {
  Board* board = nullptr;           // required: the configuration window's board
  ConfigFormOps form;               // populate and write assembly
  Consoles* consoles = nullptr;     // the text console's log lines; none when null
  MessageSink* messages = nullptr;  // the write confirmations; without one nothing is written
  ExchangeLink link;                // SendDeviceCommand, remote mode, PollCountdown
  std::function<void()> sendStatusPoll;
  std::function<ConfigUnit()> unit;  // the identified unit's model letter, firmware, service mode
  // The summary text of the window as it stands (the protocol keeps it as ConfigSummary).
  std::function<std::string()> buildSummary;
};

class ConfigProtocol {
 public:
  explicit ConfigProtocol(ConfigProtocolDeps deps);
  ConfigProtocol(const ConfigProtocol&) = delete;
  ConfigProtocol& operator=(const ConfigProtocol&) = delete;

  // --- The window's operations.
  void StartConfigRead();
  void StartConfigWrite();
  // An 'X' answer (payload text up to its first zero byte, cp1250) with the frame's subkind.
  void HandleConfigAnswer(std::string_view payload, char subkind);
  // The window's 100 ms timer. It is needed only while an answer is awaited (tickNeeded); the
  // owner of the timer may stop it otherwise and start it again on exchangeStarted.
  void ConfigTimerTick();
  bool tickNeeded() const { return exchange_.pending(); }
  std::function<void()> exchangeStarted;
  void FinishExchange(int result, std::string_view message);
  // "Poziomuj" and "Wlacz ECO": fixed commands; they hold the next status poll back.
  void LevelButtonClick();
  void EcoOnButtonClick();

  // --- Hooks of the link: every frame turns the activity indicator green; a lost link turns it
  // red and ends a pending exchange.
  void linkActivity();
  void linkLost();
  // A unit with another serial number identified itself.
  void clearSummary() { ConfigSummary_.clear(); }

  // --- State.
  const ConfigRecord& CurrentConfig() const { return CurrentConfig_; }
  bool ConfigLoaded() const { return ConfigLoaded_; }
  int ReadStage() const { return ReadStage_; }
  int AnswerCountdown() const { return exchange_.countdown(); }
  int ConfigErrorCount() const { return ConfigErrorCount_; }
  const std::string& ConfigSummary() const { return ConfigSummary_; }
  int32_t RpmDividerInEffect() const { return RpmDividerInEffect_; }
  int32_t RpmDividerSent() const { return RpmDividerSent_; }
  enum class Operation { None, Read, Write };
  Operation activeOperation() const { return active_; }
  // The result of the last FinishExchange (0 before any), and whether populate found values
  // without a place during the last read.
  int lastResult() const { return lastResult_; }
  bool lastReadHadPlaceErrors() const { return readPlaceErrors_; }
  // The write command last sent (for logs and tests); empty before any.
  const std::string& lastWriteCommand() const { return lastWrite_; }
  AnswerExchange& exchange() { return exchange_; }

  // Called with the status line's text each time it is set (the command line tool prints it).
  std::function<void(const std::string&)> statusShown;
  // Called after each FinishExchange with its result.
  std::function<void(int result)> finished;

 private:
  void onReport(const ExchangeReport& report);
  void handleAnswer(std::string_view payload, char subkind);
  void readStageAnswer(std::string_view payload);
  void setStatus(std::string_view text, Colour colour);
  void setButtonsForExchange();
  void logSummary(const char* header, const char* footer);
  void statusPoll();
  ConfigUnit unit() const;

  ConfigProtocolDeps deps_;
  AnswerExchange exchange_;
  Board& board_;
  Board::Handle statusH_, readH_, writeH_, activityH_;
  ConfigRecord CurrentConfig_;
  bool ConfigLoaded_ = false;
  int ReadStage_ = 0;
  int ConfigErrorCount_ = 0;
  std::string ConfigSummary_;
  int32_t RpmDividerInEffect_ = -1;
  int32_t RpmDividerSent_ = -1;
  ReadAnswerShape stage3_ = ReadAnswerShape::Stage3WithRpm;
  Operation active_ = Operation::None;
  int lastResult_ = 0;
  bool readPlaceErrors_ = false;
  std::string lastWrite_;
};

}  // namespace vistrel
