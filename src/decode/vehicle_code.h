// The CAN vehicle code of the status frame: the unit names the vehicle model it reads by a code
// byte and a variant byte, which the CAN header shows as the model's name from the vehicle
// database (Label125 with the description as its hint, and the simple view's Simple_CanCar).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vistrel {

struct DecodeContext;

// Block chain slot 10, run for every frame. With SystemFlags bit 2 set it consumes the code and
// variant bytes: code 0 shows "  --"; another code or variant than the vehicle on show is looked up
// by 16-bit code and the record's byte at offset 52 (name and description, or "nieznany"); the
// vehicle on show is not looked up again. Without bit 2 the code is cleared and, unless the interface type is
// '2' (whose module program text stays), the CAN header's vehicle texts are emptied. Two bytes cut
// short by the payload's end count as absent.
size_t DecodeVehicleCode(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

}  // namespace vistrel
