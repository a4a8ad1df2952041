// Configuration profiles: a unit's configuration as read, saved to a text file so that it can be
// kept with the installation, compared with another unit's and written to a unit later.
//
// The file is plain text (CR LF line ends, like the program's other files):
//   ;Vistrel konfiguracja
//   ;MODEL=A                     the unit's model letter
//   ;FIRMWARE=3.55               its firmware version
//   ;SERIAL=100123               its serial number
//   ;TIME=20261212_201530        local time of the read
//   RPM=-1                       the counter's RPM divider as the unit reported it (-1: not reported)
//   IMAGE=0102...                the 110-byte configuration image, two hex digits per byte
//   TSW1=1                       every key of the image in answer order, in the key's syntax
//   ...
//   ;>Suma kontrolna =0000C118   the sum of the CRC-16/MODBUS of every line above (line feed
//                                included), modulo 65536
// A profile is read back only when the checksum is right and the key texts agree with the image,
// so a damaged or hand-edited file is refused instead of being written to a unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_form.h"
#include "config/config_record.h"

namespace vistrel {

struct ConfigProfile {
  ConfigRecord record;
  char modelLetter = 0;
  std::string firmware;  // "X.YZ" as the identification shows it
  std::string serial;
  std::string timeStamp;  // "%04d%02d%02d_%02d%02d%02d"
  int32_t rpmDivider = -1;

  // 256 x major + 16 x first minor digit + second minor digit; 0 when the text is not "X.YZ".
  uint16_t firmwareCode() const;
};

inline constexpr char kProfileTitle[] = ";Vistrel konfiguracja";
inline constexpr char kProfileChecksumPrefix[] = ";>Suma kontrolna =";
// Profiles are small; anything much larger is not one.
inline constexpr size_t kMaxProfileBytes = 64 * 1024;

// The profile's text with "\n" line ends (the file has CR LF).
std::string profileText(const ConfigProfile& profile);
// Writes the profile; false (with the reason in `error`) when the file cannot be written.
bool saveProfile(const std::string& path, const ConfigProfile& profile, std::string* error = nullptr);

struct ProfileLoad {
  bool ok = false;
  std::string error;  // why the profile was refused (names the line)
  ConfigProfile profile;
};
// Parses a profile's bytes (CR LF or LF line ends).
ProfileLoad parseProfile(std::string_view bytes);
ProfileLoad loadProfile(const std::string& path);

// One key whose value differs between two configurations, with both values in the key's syntax.
struct KeyDifference {
  std::string key;
  std::string before;
  std::string after;
  bool operator==(const KeyDifference&) const = default;
};
// Key by key, in answer order.
std::vector<KeyDifference> diffConfigs(const ConfigRecord& before, const ConfigRecord& after);
// "KEY: before -> after" lines.
std::string formatDifferences(const std::vector<KeyDifference>& differences);

// The unit a profile was read from, as the configuration window adapts to it.
ConfigUnit profileUnit(const ConfigProfile& profile, bool serviceMode);
// Puts a profile into the configuration window's controls through the three populate groups, as a
// read would. Returns how many values have no place in the controls ("Blad danych odczytu").
int PopulateFromProfile(ConfigForm& form, const ConfigProfile& profile, const ConfigUnit& unit);

}  // namespace vistrel
