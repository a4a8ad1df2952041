#include "report/report_generator.h"

#include "report/report_mail.h"

namespace vistrel {
namespace {

constexpr size_t kSerialPos = 25;
constexpr size_t kSerialLength = 6;

std::string serialOf(const std::string& identity) {
  return identity.size() > kSerialPos ? identity.substr(kSerialPos, kSerialLength) : std::string();
}

}  // namespace

ReportGenerator::ReportGenerator(Board& reportBoard, ReportGeneratorDeps deps)
    : form_(reportBoard, deps.messages), deps_(deps) {
  if (!deps_.clock) deps_.clock = &systemClock();
}

void ReportGenerator::setMessageSink(MessageSink* messages) {
  deps_.messages = messages;
  form_.setMessageSink(messages);
}

void ReportGenerator::message(const char* text, const char* caption, MessageIcon icon) {
  if (!deps_.messages) return;
  MessageRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  deps_.messages->show(request);
}

ReportOutcome ReportGenerator::BitBtn1Click() {
  ReportSources& src = *deps_.sources;
  // 1. Without the configuration summary the configuration is read first; the installer presses
  // the button again once it has arrived.
  if (!deps_.config || deps_.config->summary().empty()) {
    if (deps_.config) deps_.config->startRead();
    return ReportOutcome::ConfigReadStarted;
  }
  // 2. A unit must answer, or a demonstration run.
  const bool unitActive = !src.identityText().empty() && src.linkAlive();
  if (!unitActive && src.demoCode() == 0) {
    message(kNoUnitText, kReportErrorCaption, MessageIcon::Warning);
    return ReportOutcome::NoUnit;
  }
  // 3. The moment, the per-unit directory and the four paths.
  const std::string identity = src.identityText();
  const std::string serial = serialOf(identity);
  const CivilTime now = deps_.clock->localNow();
  paths_ = reportPaths(src.workDir(), serial, now);
  ensureReportDirectory(paths_.directory);
  // 4. The report text from what the main window shows now.
  ReportContext context;
  context.reportPath = paths_.text;
  context.screenshotPath = paths_.screenshot;
  context.hostName = src.hostName();
  context.identityText = identity;
  context.serial = serial;
  context.modelLetter = src.modelLetter();
  context.localTime = now;
  context.driverKeyRead = src.driverKeyRead();
  context.configSummary = deps_.config->summary();
  entries_ = BuildReportEntries(*deps_.mainBoard, context);
  mailLink_.clear();

  // 5. The report window, with the main window's picture taken before it covers it.
  form_.open(entries_, ReportFormUnit{src.modelLetter(), src.canType()});
  if (!window_) return ReportOutcome::Cancelled;
  const RgbImage screenshot = window_->grabMainWindow();
  const ReportWindow::Choice choice = window_->showReportWindow(screenshot);
  if (choice == ReportWindow::Choice::Cancel) return ReportOutcome::Cancelled;

  // 6. The files: the screenshot first (a failure is skipped), then the report text.
  const bool withScreenshot = form_.saveScreenshot() && writeJpegFile(paths_.screenshot, screenshot);
  for (std::string& entry : BuildVehicleEntries(form_.details())) entries_.push_back(std::move(entry));
  if (WriteReportFile(paths_.text, entries_) != kReportWritten) {
    message(kWriteFailedText, kReportErrorCaption, MessageIcon::Warning);
    return ReportOutcome::WriteFailed;
  }
  if (choice == ReportWindow::Choice::SaveAndMail) {
    mailLink_ = reportMailLink(reportDesk_, serial, identity, entries_).link;
    std::vector<std::string> attachments{paths_.text};
    if (withScreenshot) attachments.push_back(paths_.screenshot);
    window_->openMailLink(mailLink_, attachments);
  }
  src.saveConsoles(paths_.systemLog, paths_.textLog);
  message(kWrittenText, kWrittenCaption, MessageIcon::Information);
  return ReportOutcome::Written;
}

}  // namespace vistrel
