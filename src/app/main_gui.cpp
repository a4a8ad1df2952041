// vistrel: the GUI program. Options besides the product's start-up switches:
//   --port TEXT       the port box text at start (also $VISTREL_PORT), e.g. a simulator's pty
//   --connect         press "Połacz (F1)" once the window is up
//   --press NAME      click the button of that control name once the window is up (screenshots)
//   --settings FILE   the settings file instead of ~/.config/Vistrel/Vistrel.ini (also $VISTREL_SETTINGS)
// Environment for measuring (scripts/measure-gui):
//   VISTREL_REPORT_START=1        report the first paint's time and the resident memory then
//   VISTREL_CREATE_ALL_WINDOWS=1  right after the first paint, build every secondary window hidden
//                                 (as if each had been opened once) and report the resident memory
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QProxyStyle>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "calibration/ui/tform3.h"
#include "config/ui/tustawieniaform.h"
#include "link/command_line.h"
#include "link/link_board.h"
#include "monitor/console_area.h"
#include "monitor/message_box_sink.h"
#include "monitor/plot_window.h"
#include "monitor/tconowego_form.h"
#include "monitor/tform1.h"
#include "monitor/tform4.h"
#include "monitor/tform5.h"
#include "report/ui/traport_form.h"
#include "session/monitor_session.h"

namespace {

// Hints appear after half a second.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

std::string fromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

long residentKb() {
  long rssKb = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmRSS: %ld", &rssKb) == 1) break;
    std::fclose(f);
  }
  return rssKb;
}

// Reports the first paint of the window it watches, once, then runs `afterPaint` (if set) from
// the event loop.
class StartReport : public QObject {
 public:
  std::function<void()> afterPaint;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      const long long ns =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      std::fprintf(stderr, "vistrel: first paint at %lld ns, resident %ld kB\n", ns, residentKb());
      if (afterPaint) QTimer::singleShot(0, this, afterPaint);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

// Lays a hidden window out as its first showing would: styles every widget and sizes its
// layouts, so the memory measured is that of a window really built.
void buildHidden(QWidget* w) {
  if (!w) return;
  w->ensurePolished();
  for (QWidget* child : w->findChildren<QWidget*>()) child->ensurePolished();
  if (QLayout* layout = w->layout()) layout->activate();
}

// Builds every secondary window of the program hidden, as if each had been opened once, and
// reports the resident memory then. False when one of them could not be built.
bool createAllWindows(vistrel::TForm1& window) {
  std::string error;
  vistrel::PlotWindow* plots = window.consoleArea()->createPlots(error);
  if (!plots) std::fprintf(stderr, "vistrel: the plots window cannot be built: %s\n", error.c_str());
  const std::vector<QWidget*> windows = {window.counterForm(),
                                         window.wiringForm(),
                                         window.aboutForm(),
                                         window.calibrationWindow(),
                                         window.reportWindow(),
                                         window.configurationWindow(),
                                         plots};
  for (QWidget* w : windows) buildHidden(w);
  QCoreApplication::processEvents();
  std::fprintf(stderr, "vistrel: all windows created, resident %ld kB\n", residentKb());
  return plots != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Vistrel");
  QApplication::setApplicationName("Vistrel");
  QApplication::setStyle(new HintStyle);

  vistrel::TForm1Options formOptions;
  formOptions.portOverride = fromEnv("VISTREL_PORT");
  formOptions.settingsPath = fromEnv("VISTREL_SETTINGS");
  bool connect = false;
  QStringList press;  // buttons to press once the window is up (scripts and screenshots)
  std::vector<std::string> switches;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    const std::string arg = args[i].toStdString();
    if (arg == "--port" && i + 1 < args.size()) {
      formOptions.portOverride = args[++i].toStdString();
    } else if (arg == "--settings" && i + 1 < args.size()) {
      formOptions.settingsPath = args[++i].toStdString();
    } else if (arg == "--connect") {
      connect = true;
    } else if (arg == "--press" && i + 1 < args.size()) {
      press << args[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::printf(
          "usage: vistrel [--port TEXT] [--connect] [--press NAME] [--settings FILE] [+MVRQTZLKHWNEXDPAY] [+ACC3D] "
          "[+GPSCMD]\n");
      return 0;
    } else {
      switches.push_back(arg);
    }
  }

  vistrel::MessageBoxSink messages;
  vistrel::MonitorSessionOptions sessionOptions;
  sessionOptions.messages = &messages;
  sessionOptions.switches = switches;
  sessionOptions.exeDir = vistrel::ExeDir(argc > 0 ? argv[0] : "");
  sessionOptions.vehicleDatabaseAtStart = false;
  sessionOptions.beep = [] { QApplication::beep(); };
  vistrel::MonitorSession session(std::move(sessionOptions));

  vistrel::TForm1 window(session, formOptions);
  messages.setParent(&window);
  // VISTREL_REPORT_START=1: on the window's first paint, tell stderr the wall-clock time (ns since
  // the epoch) and the resident memory then (the secondary windows are not built yet).
  // VISTREL_CREATE_ALL_WINDOWS=1: then build them all hidden and tell the resident memory again
  // (scripts/measure-gui reads both).
  StartReport startReport;
  if (!fromEnv("VISTREL_CREATE_ALL_WINDOWS").empty()) startReport.afterPaint = [&window] { createAllWindows(window); };
  if (!fromEnv("VISTREL_REPORT_START").empty() || startReport.afterPaint) window.installEventFilter(&startReport);
  window.show();
  if (connect) {
    QTimer::singleShot(0, &window, [&session] {
      const std::string port = session.linkBoard().get(vistrel::link_controls::kPortBox).text;
      session.connectPort(port);
    });
  }
  for (const QString& name : press) {
    QTimer::singleShot(500, &window, [&window, name] {
      if (auto* button = window.findChild<QAbstractButton*>(name))
        button->click();
      else
        std::fprintf(stderr, "vistrel: no button %s to press\n", name.toLocal8Bit().constData());
    });
  }
  return app.exec();
}
