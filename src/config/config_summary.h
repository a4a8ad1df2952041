// The configuration summary: a few lines of plain text describing the configuration as the
// configuration window shows it (inputs, counter, analog inputs, output lock, accelerometer,
// identification, RS485 probes and expander, CAN). It is logged after every read and confirmed
// write and kept for the installation report. Lines are separated by CR LF; the text has no line
// end after its last piece unless the CAN vehicle description supplied one.
#pragma once

#include <string>

#include "common/board.h"

namespace vistrel {

// The summary of the configuration window's board as it stands.
std::string BuildConfigSummary(Board& board);

}  // namespace vistrel
