// The live plots window is built in a module of its own (libvistrel_plots.so) with Qt Charts and
// the OpenGL libraries Qt Charts needs: the program loads them when the plots are first opened,
// so a start without plots neither maps nor relocates them.
#pragma once

#include <string>

class QWidget;

namespace vistrel {

class MessageSink;
class PlotSeries;

// The name of the module's entry point: QWidget* (PlotSeries*, MessageSink*, QWidget* parent).
inline constexpr char kPlotWindowFactory[] = "vistrel_create_plot_window";

// Creates the plots window from the module, looked for beside the program and then in the
// installed library directory (relative to the program's). nullptr, with the reason in `error`,
// when it cannot be loaded.
QWidget* createPlotWindow(PlotSeries& series, MessageSink* messages, QWidget* parent, std::string& error);

}  // namespace vistrel
