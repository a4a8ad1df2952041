/*
 * Finds which processes have a serial device open by scanning the numeric entries under a proc
 * root and reading the links in each one's fd directory. It also checks by command name whether a
 * process runs. portHolderLines turns these findings into the technician's message. One overload
 * takes the holders and the ModemManager flag as arguments, so the wording can be built without a
 * real /proc. The other gathers both facts from the live system.
 */
#include "session/port_holders.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

constexpr char kModemManager[] = "ModemManager";
constexpr char kUdevRule[] = "/usr/lib/udev/rules.d/70-vistrel.rules";

bool isPid(const std::string& name) {
  // Only all-digit names of 1 to 9 characters count. This skips entries such as "self" and keeps
  // std::stoi below within int range, since 999999999 is below INT_MAX.
  if (name.empty() || name.size() > 9) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string commOf(const fs::path& processDir) {
  std::ifstream in(processDir / "comm");
  std::string name;
  // A missing or unreadable comm file yields an empty name, which portHolderLines shows as "?".
  std::getline(in, name);
  return name;
}

}  // namespace

std::vector<PortHolder> findPortHolders(const std::string& device, const std::string& procRoot) {
  std::vector<PortHolder> holders;
  if (device.empty()) return holders;
  std::error_code ec;
  std::vector<std::string> names{device};
  const fs::path resolved = fs::canonical(device, ec);
  // A /dev/serial/by-id link resolves to a different path than the one given, so both paths are
  // matched. When they are equal, only one name is kept.
  if (!ec && resolved.string() != device) names.push_back(resolved.string());

  fs::directory_iterator processes(procRoot, ec);
  if (ec) return holders;
  for (const fs::directory_entry& process : processes) {
    const std::string pidText = process.path().filename().string();
    if (!isPid(pidText)) continue;
    std::error_code fdError;
    fs::directory_iterator fds(process.path() / "fd", fdError);
    if (fdError) continue;  // another user's process: not ours to see
    for (const fs::directory_entry& fd : fds) {
      std::error_code linkError;
      const fs::path target = fs::read_symlink(fd.path(), linkError);
      // Descriptors whose link cannot be read are skipped rather than failing the scan.
      if (linkError) continue;
      bool match = false;
      for (const std::string& n : names) match = match || target.string() == n;
      if (!match) continue;
      holders.push_back({std::stoi(pidText), commOf(process.path())});
      // One match is enough; the break stops a process with several descriptors on the device from
      // being listed twice.
      break;
    }
  }
  return holders;
}

bool processRunning(std::string_view name, const std::string& procRoot) {
  std::error_code ec;
  fs::directory_iterator processes(procRoot, ec);
  if (ec) return false;
  for (const fs::directory_entry& process : processes) {
    if (!isPid(process.path().filename().string())) continue;
    // The comm file's first line must equal the name exactly; a prefix or a partial match does not
    // count.
    if (commOf(process.path()) == name) return true;
  }
  return false;
}

std::string portHolderLines(const std::string& device, const std::vector<PortHolder>& holders,
                            bool modemManagerRunning) {
  std::string out;
  bool modemManagerHolds = false;
  if (!holders.empty()) {
    out = "Port " + device + " jest zajęty przez: ";
    for (size_t i = 0; i < holders.size(); ++i) {
      if (i > 0) out += ", ";
      out += (holders[i].name.empty() ? std::string("?") : holders[i].name) + " (pid " +
             std::to_string(holders[i].pid) + ")";
      modemManagerHolds = modemManagerHolds || holders[i].name == kModemManager;
    }
    out += ". Zamknij ten program i połącz ponownie.";
  }
  // The ModemManager advice appears when ModemManager is seen holding the port, or when no holder
  // is visible and it runs, since its descriptors may be hidden from this user.
  if (modemManagerHolds || (holders.empty() && modemManagerRunning)) {
    if (!out.empty()) out += "\n";
    // The sentence suggesting ModemManager is added only when it was not already seen holding the
    // port.
    if (!modemManagerHolds) out += "Port może być zajęty przez ModemManager, który sprawdza nowe porty ACM/USB. ";
    out += std::string("Reguła udev pakietu (") + kUdevRule +
           ") odsuwa ModemManager od adaptera; po jej instalacji odłącz i podłącz adapter "
           "(sudo udevadm control --reload; sudo udevadm trigger) albo zatrzymaj go: sudo systemctl stop ModemManager.";
  }
  return out;
}

std::string portHolderLines(const std::string& device, const std::string& procRoot) {
  // Both facts are read from the same proc root, so a test tree can stand in for /proc.
  return portHolderLines(device, findPortHolders(device, procRoot), processRunning(kModemManager, procRoot));
}

}  // namespace vistrel
