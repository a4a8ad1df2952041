// The two digital fuel probes on the unit's RS-485 bus (block 'R' of the status frame): their
// readings in the panel "RS-485 - sondy cyfrowe:" (Label194, Label196, count Label181) and the raw
// values handed on to the fuel probe calibration (StatusSnapshot::probeReading).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

struct DecodeContext;

// One probe's text: "%c%d" of '!' (error bit 15 set) or a blank and the level in bits 14-0.
std::string probeReadingText(uint16_t reading);

// Block chain slot 7: 'R', flags, then 2 bytes per present reading (probe 1 first). The readings
// are reset to "no reading" first; without the block the three labels show one blank. A block the
// payload cuts short is absent.
size_t DecodeFuelProbeBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

}  // namespace vistrel
