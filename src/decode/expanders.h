// The RS-485 temperature and humidity expanders (block 'P' of the status frame): up to two records
// of inputs, output, an optional driver key and groups of temperature and humidity values, shown
// in the panel " RS-485 Expander: " (Label233 count, Label236 and Label237 one line each, with the
// full detail as the line's hint).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

struct DecodeContext;

// Decodes one expander record. The short text is " TEMP:%2d/%-2d" of good and all values (with
// ", " and the key text when a key is present); the detail text lists the inputs, the output, the
// key and every value, lines separated by "\r". Returns the bytes read, or 0 for a malformed record
// (a group of another kind than temperature or humidity: short text "????", detail "dataerror"; or
// a record running past the end of `record`).
size_t DecodeExpanderRecord(std::span<const uint8_t> record, std::string& shortText, std::string& detail);

// Block chain slot 8: 'P', the length L, flags G, then the records of the answering expanders;
// consumes L + 2. A malformed record shows "???" and consumes nothing. A block the payload cuts short
// is absent.
size_t DecodeExpanderBlock(std::span<const uint8_t> payload, size_t pos, DecodeContext& ctx);

// A detail text as a hint: each "\r" line break becomes "\r\n".
std::string expanderHint(std::string_view title, std::string_view detail);

}  // namespace vistrel
