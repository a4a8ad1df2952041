// Making an installation report (the main window's "Raport z instalacji  (F5)"): the checks before
// it, the report text from the main window's displays and the configuration summary, the report
// window, and then the files: the screenshot, the report text with its checksum, the two consoles,
// and the e-mail link to the report desk.
//
// The generator knows the rest of the program through three small interfaces: the unit and the
// main window (ReportSources), the configuration (ReportConfigSource) and the window system
// (ReportWindow: the modal window, the screenshot, the mail program).
#pragma once

#include <string>
#include <vector>

#include "common/board.h"
#include "common/clock.h"
#include "common/messages.h"
#include "report/report_file.h"
#include "report/report_form.h"
#include "report/report_jpeg.h"
#include "report/report_text.h"

namespace vistrel {

// The unit, the link and the main window as the report reads them.
class ReportSources {
 public:
  virtual ~ReportSources() = default;
  virtual const std::string& identityText() const = 0;  // empty: no unit identified
  virtual char modelLetter() const = 0;
  virtual char canType() const = 0;
  virtual bool linkAlive() const = 0;
  virtual char demoCode() const = 0;         // 0: no demonstration runs
  virtual bool driverKeyRead() const = 0;    // a key was read since the unit was identified
  virtual std::string workDir() const = 0;   // the log directory field
  virtual std::string hostName() const = 0;  // the computer's network name
  // Saves the two console panes (system first); returns the number of files written.
  virtual int saveConsoles(const std::string& systemFile, const std::string& textFile) = 0;
};

// The configuration: its summary text (empty until a read completes) and the read itself.
class ReportConfigSource {
 public:
  virtual ~ReportConfigSource() = default;
  virtual const std::string& summary() const = 0;
  virtual void startRead() = 0;
};

// The window system's part of a report.
class ReportWindow {
 public:
  enum class Choice { Cancel, Save, SaveAndMail };
  virtual ~ReportWindow() = default;
  // The main window's area as a 24-bit image (taken before the report window covers it).
  virtual RgbImage grabMainWindow() = 0;
  // Shows the report window modally over its prepared board, with the screenshot as preview, and
  // returns the button that closed it (a save button only closes it once the fields are complete).
  virtual Choice showReportWindow(const RgbImage& screenshot) = 0;
  // Hands the mail link to the desktop's mail program, with the files to attach where it can.
  virtual void openMailLink(const std::string& link, const std::vector<std::string>& attachments) = 0;
};

// What one press of the report button came to.
enum class ReportOutcome {
  ConfigReadStarted,  // no summary yet: the configuration read was started instead
  NoUnit,             // "Brak aktywnego urzadzenia"
  Cancelled,          // "Anuluj": nothing written
  WriteFailed,        // the report text could not be written
  Written,            // the report and the logs are written
};

inline constexpr char kNoUnitText[] = "Brak aktywnego urzadzenia";
inline constexpr char kWriteFailedText[] = "Bląd zapisu raportu";
inline constexpr char kWrittenText[] = "Raport zapisany";
inline constexpr char kWrittenCaption[] = "Zapis Ok";

struct ReportGeneratorDeps {
  Board* mainBoard = nullptr;  // the main window's displays
  ReportSources* sources = nullptr;
  ReportConfigSource* config = nullptr;  // none: every report starts with an empty summary
  MessageSink* messages = nullptr;
  const Clock* clock = nullptr;  // the system clock when null
};

class ReportGenerator {
 public:
  // `reportBoard` must hold the report window's catalogue.
  ReportGenerator(Board& reportBoard, ReportGeneratorDeps deps);
  ReportGenerator(const ReportGenerator&) = delete;
  ReportGenerator& operator=(const ReportGenerator&) = delete;

  ReportForm& form() { return form_; }
  Board& board() { return form_.board(); }
  void setWindow(ReportWindow* window) { window_ = window; }
  void setConfigSource(ReportConfigSource* config) { deps_.config = config; }
  void setMessageSink(MessageSink* messages);
  // The report desk's e-mail address (the mail link's recipient).
  void setReportDesk(std::string address) { reportDesk_ = std::move(address); }
  const std::string& reportDesk() const { return reportDesk_; }

  // The report button and F5.
  ReportOutcome BitBtn1Click();

  // A unit with a new serial number was identified.
  void newUnit() { form_.newUnit(); }

  // The last report's text, paths and mail link (kept until the next report begins).
  const ReportEntries& entries() const { return entries_; }
  const ReportPaths& paths() const { return paths_; }
  const std::string& mailLink() const { return mailLink_; }

 private:
  void message(const char* text, const char* caption, MessageIcon icon);

  ReportForm form_;
  ReportGeneratorDeps deps_;
  ReportWindow* window_ = nullptr;
  std::string reportDesk_;
  ReportEntries entries_;
  ReportPaths paths_;
  std::string mailLink_;
};

}  // namespace vistrel
