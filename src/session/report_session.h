// The installation report for a program run: the report window's board and rules and the report
// generator, bound to the monitor session (the identified unit, the link, the main window's
// displays, the consoles, the log directory) and to the configuration (its summary and read).
// Created with the session and kept until the program ends; the window binds its widgets to board()
// and installs itself as the generator's ReportWindow.
#pragma once

#include <memory>
#include <string>

#include "common/board.h"
#include "report/report_generator.h"

namespace vistrel {

class ConfigProtocol;
class MonitorSession;

class ReportSession {
 public:
  explicit ReportSession(MonitorSession& session);
  ~ReportSession();
  ReportSession(const ReportSession&) = delete;
  ReportSession& operator=(const ReportSession&) = delete;

  Board& board() { return board_; }
  ReportForm& form() { return generator_->form(); }
  ReportGenerator& generator() { return *generator_; }
  // The configuration whose summary the report includes and whose read it starts. Until one is
  // set every press of the report button only asks for the read.
  void useConfig(ConfigProtocol& protocol);
  // The report button and F5.
  ReportOutcome BitBtn1Click() { return generator_->BitBtn1Click(); }

 private:
  class Sources;
  class Config;
  Board board_;
  std::unique_ptr<Sources> sources_;
  std::unique_ptr<Config> config_;
  std::unique_ptr<ReportGenerator> generator_;
};

}  // namespace vistrel
