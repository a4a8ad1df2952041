// Fuzz target: arbitrary bytes as "CarBase.vdb2". Unscrambles them, installs whatever payload
// comes out and exercises the lookups and texts over the installed list. Half the inputs are
// first made to pass the header and byte-sum checks (by scrambling them as a payload), so the
// list installation sees arbitrary record contents, not only rejected headers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vehicles/vehicle_database.h"
#include "vehicles/vehicle_database_builder.h"

namespace {

void exercise(vistrel::VehicleDatabase& db, std::span<const uint8_t> file) {
  vistrel::MemoryDatabaseFile source(file);
  vistrel::UnscrambledDatabase kept;
  const int code = vistrel::UnscrambleDatabaseFile(vistrel::kVehicleDatabaseMagic, &source, kept);
  if (code <= 0) return;
  if (static_cast<size_t>(code) != kept.payload().size()) __builtin_trap();
  db.installList(kept.payload());
  if (db.size() == 0) __builtin_trap();
  size_t lines = 0;
  for (const vistrel::VehicleRecord& r : db.records()) {
    if (db.findByName(r.name) < 0 || db.findByCode(r.code) < 0 || db.findByCanCode(r.canCode16(), r.codeByte52()) < 0) {
      __builtin_trap();
    }
    lines += vistrel::descriptionLines(r.description).size();
    lines += vistrel::busSpeedName(r.busSpeed).size();
    lines += vistrel::vehicleCodeText(r.code).size();
  }
  const std::string caption = vistrel::mainWindowCaption(true, true, db);
  lines += vistrel::aboutVehicleListLines(caption, vistrel::sortedVehicleList(db)).size();
  (void)lines;
  (void)vistrel::vehicleCsv(db.records());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  vistrel::VehicleDatabase db;
  exercise(db, input);
  // Keep generated files small enough for a fast run.
  if (size >= 5 && size <= 64 * 1024) {
    const std::vector<uint8_t> packed = vistrel::packVehiclePayload(input);
    vistrel::MemoryDatabaseFile source(packed);
    vistrel::UnscrambledDatabase kept;
    if (vistrel::UnscrambleDatabaseFile(vistrel::kVehicleDatabaseMagic, &source, kept) != static_cast<int>(size)) {
      __builtin_trap();
    }
    exercise(db, packed);
  }
  // The CSV parser reads outside text too.
  const vistrel::VehicleCsvParse parsed =
      vistrel::parseVehicleCsv(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.ok()) {
    const vistrel::VehicleCsvParse again = vistrel::parseVehicleCsv(vistrel::vehicleCsv(parsed.vehicles));
    if (!again.ok() || again.vehicles != parsed.vehicles) __builtin_trap();
  }
  return 0;
}
