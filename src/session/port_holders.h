// Who holds a serial device: when a port cannot be opened because another program has it (a
// terminal left open, or ModemManager probing every new ACM/USB modem port), the technician is
// told which program it is, as far as /proc shows it, and how to keep ModemManager away for good.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

struct PortHolder {
  int pid = 0;
  std::string name;  // the process's command name (/proc/<pid>/comm)
};

// Processes with the device open, found through the links in <procRoot>/<pid>/fd/. Only the
// processes whose descriptors the user may read are seen (not those of root or other users).
// The device matches by its path as given and by its resolved path (a /dev/serial/by-id link).
std::vector<PortHolder> findPortHolders(const std::string& device, const std::string& procRoot = "/proc");

// Whether a process of that command name runs (the names are readable for every process).
bool processRunning(std::string_view name, const std::string& procRoot = "/proc");

// The lines added to the port error for a device held by another program: the holders by name
// and pid, and for ModemManager (seen holding it, or running while the holder is hidden) the
// udev rule that keeps it away. Empty when nothing is known.
std::string portHolderLines(const std::string& device, const std::vector<PortHolder>& holders,
                            bool modemManagerRunning);

// The above from the live system: the holders of the device and whether ModemManager runs.
std::string portHolderLines(const std::string& device, const std::string& procRoot = "/proc");

}  // namespace vistrel
