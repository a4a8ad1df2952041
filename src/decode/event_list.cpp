#include "decode/event_list.h"

namespace vistrel {
namespace {

// A part of the line by character positions, empty where the line is shorter.
std::string part(std::string_view line, size_t from, size_t count = std::string_view::npos) {
  if (from >= line.size()) return {};
  return std::string(line.substr(from, count));
}

}  // namespace

Colour eventRowColour(int type) {
  if (type == 0) return colours::kRed;
  if (type == 1) return colours::kBlack;
  return colours::kGrey;
}

void EventList::AddEventToList(std::string_view line, int type) {
  ++count_;
  if (!simpleViewShown_ || !simpleViewShown_()) return;
  EventRow row;
  row.number = count_;
  row.timeAndDate = part(line, 1, 21);
  row.kind = type == 0 ? "EV" : type == 1 ? "TR" : "";
  row.event = part(line, 23);
  row.type = type;
  row.colour = eventRowColour(type);
  rows_.push_back(std::move(row));
  if (listener_) listener_(Change::Appended);
}

void EventList::clear() {
  rows_.clear();
  if (listener_) listener_(Change::Cleared);
}

}  // namespace vistrel
