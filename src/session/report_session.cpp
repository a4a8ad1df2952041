/*
 * Builds the report window's board from the report catalogue and a ReportGenerator wired to the
 * monitor session through two small adapters. Sources answers the generator's questions from the
 * session's identity, link, accessories, log-directory control and consoles. Config forwards
 * summary and read requests to a ConfigProtocol. Both adapters hold references, so the session and
 * the protocol must outlive this object.
 */
#include "session/report_session.h"

#include <QSysInfo>

#include "config/config_protocol.h"
#include "link/link_board.h"
#include "report/report_controls.h"
#include "session/monitor_session.h"
#include "session/monitor_settings.h"

namespace vistrel {

class ReportSession::Sources : public ReportSources {
 public:
  explicit Sources(MonitorSession& s) : s_(s) {}
  const std::string& identityText() const override { return s_.identity().text; }
  char modelLetter() const override { return s_.identity().modelLetter; }
  char canType() const override { return s_.identity().canType; }
  bool linkAlive() const override { return s_.link().LinkAlive(); }
  char demoCode() const override { return s_.link().DemoCode(); }
  // The driver key counts as read once its counter reaches 1.
  bool driverKeyRead() const override { return s_.accessories().keyCounter >= 1; }
  // The work directory is whatever text the link board's log-directory control holds at the time
  // of the call.
  std::string workDir() const override { return s_.linkBoard().get(link_controls::kLogDir).text; }
  std::string hostName() const override { return QSysInfo::machineHostName().toStdString(); }
  int saveConsoles(const std::string& systemFile, const std::string& textFile) override {
    return s_.consoles().SaveConsoles(systemFile, textFile);
  }

 private:
  MonitorSession& s_;
};

class ReportSession::Config : public ReportConfigSource {
 public:
  explicit Config(ConfigProtocol& protocol) : protocol_(protocol) {}
  const std::string& summary() const override { return protocol_.ConfigSummary(); }
  void startRead() override { protocol_.StartConfigRead(); }

 private:
  ConfigProtocol& protocol_;
};

ReportSession::ReportSession(MonitorSession& session)
    : board_(reportCatalogue()), sources_(std::make_unique<Sources>(session)) {
  ReportGeneratorDeps deps;
  deps.mainBoard = &session.mainBoard();
  deps.sources = sources_.get();
  deps.messages = session.messages();
  deps.clock = &session.clock();
  // The generator receives only raw pointers to the board and the sources adapter, both owned by
  // this object.
  generator_ = std::make_unique<ReportGenerator>(board_, deps);
  generator_->setReportDesk(kDefaultReportDesk);
  // A unit with a new serial number starts the report window with empty vehicle fields.
  session.link().identification().addNewUnitHook([this](const DeviceIdentity&) { generator_->newUnit(); });
}

ReportSession::~ReportSession() = default;

void ReportSession::useConfig(ConfigProtocol& protocol) {
  // The adapter is owned here; the generator keeps only a raw pointer to it.
  config_ = std::make_unique<Config>(protocol);
  generator_->setConfigSource(config_.get());
}

}  // namespace vistrel
