#include "monitor/plot_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace vistrel {
namespace {

using Factory = QWidget* (*)(PlotSeries*, MessageSink*, QWidget*);

#ifndef VISTREL_PLOTS_DIR
#define VISTREL_PLOTS_DIR ""
#endif

}  // namespace

QWidget* createPlotWindow(PlotSeries& series, MessageSink* messages, QWidget* parent, std::string& error) {
  // Loaded once and kept for the rest of the run: the window lives until the program ends.
  static QLibrary* module = nullptr;
  if (!module) {
    // Beside the program (a build tree), then in the installed library directory, relative to
    // the program's directory (<prefix>/bin/../lib/vistrel).
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList places{programDir};
    if (const QString installed = QString::fromUtf8(VISTREL_PLOTS_DIR); !installed.isEmpty())
      places << programDir + QLatin1Char('/') + installed;
    QStringList reasons;
    for (const QString& dir : places) {
      auto* candidate = new QLibrary(dir + QStringLiteral("/libvistrel_plots.so"));
      if (candidate->load()) {
        module = candidate;
        break;
      }
      reasons << candidate->errorString();
      delete candidate;
    }
    if (!module) {
      error = reasons.join(QStringLiteral("; ")).toStdString();
      return nullptr;
    }
  }
  auto factory = reinterpret_cast<Factory>(module->resolve(kPlotWindowFactory));
  if (!factory) {
    error = module->errorString().toStdString();
    return nullptr;
  }
  return factory(&series, messages, parent);
}

}  // namespace vistrel
