// The counter block 'L' of the status frame: the unit's pulse counter and the engine speed or
// pulse rate it measures on an input (Label193, the counter line of the simple view and the
// configuration window), with the optional eco-driving group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vistrel {

struct DecodeContext;

// The length of an 'L' block with these flags: 2 plus 4 (bit 0), 4 (bit 1), 4 (bit 2), 3 (bit 3),
// 2 (bit 4) and 2 (bit 6); bits 5 and 7 carry no field.
size_t counterBlockLength(uint8_t flags);

// Block chain slot 9 (the measured pulse rate was reset to 0 before it). Without the block the
// counter text is emptied and the eco display hidden. A block the payload cuts short is absent.
size_t DecodeCounterBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

}  // namespace vistrel
