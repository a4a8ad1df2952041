#include "config/config_service.h"

#include "config/config_summary.h"
#include "link/link_manager.h"

namespace vistrel {

// Forwards the protocol's questions to whatever sink is installed at the time they are asked.
class ConfigService::Messages : public MessageSink {
 public:
  explicit Messages(ConfigService& owner) : owner_(owner) {}
  MessageAnswer show(const MessageRequest& request) override {
    return owner_.messages_ ? owner_.messages_->show(request) : MessageAnswer::Cancel;
  }

 private:
  ConfigService& owner_;
};

ConfigService::ConfigService(LinkManager& link, const VehicleDatabase& vehicles, MessageSink* messages,
                             bool serviceMode)
    : link_(link), messages_(messages), serviceMode_(serviceMode), sink_(std::make_unique<Messages>(*this)) {
  form_ = std::make_unique<ConfigForm>(vehicles);
  ConfigProtocolDeps deps;
  deps.board = &form_->board();
  deps.form = formOps(*form_);
  deps.consoles = &link.consoles();
  deps.messages = sink_.get();
  deps.link.sendCommand = [&link](std::string_view command) { link.SendDeviceCommand(command); };
  deps.link.remoteMode = [&link] { return link.remoteMode(); };
  // The configuration window's hold-back is the link's own rule (20 ticks remote, 4 otherwise),
  // the only figures the configuration exchanges use.
  deps.link.setPollCountdown = [&link](uint8_t) { link.SetPollAfterConfigCommand(); };
  deps.sendStatusPoll = [&link] { link.SendStatusPoll(); };
  deps.unit = [this] { return unit(); };
  deps.buildSummary = [this] { return BuildConfigSummary(form_->board()); };
  protocol_ = std::make_unique<ConfigProtocol>(std::move(deps));

  FrameHandlers& handlers = link.dispatcher().handlers();
  handlers.configAnswer = [this](const FrameView& frame) {
    protocol_->HandleConfigAnswer(frame.text(), frame.subkind);
  };
  handlers.linkActivity = [this] { protocol_->linkActivity(); };
  link.linkNotAliveHooks.push_back([this] { protocol_->linkLost(); });
  // A connection that ends or is replaced answers nothing more: a pending read or write ends now.
  link.connectionEndedHooks.push_back([this] { protocol_->linkLost(); });
  link.identification().addNewUnitHook([this](const DeviceIdentity&) { protocol_->clearSummary(); });
}

ConfigService::~ConfigService() = default;

ConfigUnit ConfigService::unit() const {
  ConfigUnit u;
  const DeviceIdentity& id = link_.identity();
  u.modelLetter = link_.DemoCode() ? link_.DemoCode() : id.modelLetter;
  u.firmwareCode = id.firmwareCode;
  u.serviceMode = serviceMode_;
  return u;
}

void ConfigService::show() {
  form_->Show(unit());
  protocol_->StartConfigRead();
  form_->clearFuelResetReminder();
}

}  // namespace vistrel
