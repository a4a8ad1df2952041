// Fuzz target: identification payloads as a unit (or anything on the line) may send them. The
// payload is copied into a buffer of exactly its size, so a read past the text is caught; the
// identity line, new-unit detection and the derived values run as for a frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/board.h"
#include "link/device_identity.h"
#include "link/identification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vistrel::Board board{"main"};
  static vistrel::Identification identification(board);
  static int newUnits = 0;
  static bool hooked = false;
  if (!hooked) {
    identification.addNewUnitHook([](const vistrel::DeviceIdentity&) { ++newUnits; });
    hooked = true;
  }
  const std::vector<uint8_t> payload(data, data + size);
  identification.HandleIdentificationPayload(payload);
  const vistrel::DeviceIdentity& id = identification.identity();
  if (id.text.size() > vistrel::kMaxIdentityText) __builtin_trap();
  if (id.extensionCode < -1 || id.extensionCode > 0xFFFFFFFFll) __builtin_trap();
  (void)id.serial();
  (void)id.nameLine();
  return 0;
}
