#include "decode/event_list.h"

namespace vistrel {
namespace {

// The fields of an event line "* <time>  <date> <event>": the time has one or two hour digits and
// server-link lines put three blanks around the date, so the line is split at its blanks, not at
// fixed character positions.
struct LineFields {
  std::string_view time, date, event;
  bool timed = false;  // the line begins with a time and a date
};

LineFields splitLine(std::string_view line) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && line[i] == ' ') ++i;
  };
  auto word = [&] {
    const size_t from = i;
    while (i < line.size() && line[i] != ' ') ++i;
    return line.substr(from, i - from);
  };
  LineFields f;
  skipBlanks();
  if (i < line.size() && line[i] == '*') ++i;
  skipBlanks();
  const size_t start = i;
  f.time = word();
  skipBlanks();
  f.date = word();
  skipBlanks();
  f.timed = f.time.find(':') != std::string_view::npos && f.date.find('-') != std::string_view::npos;
  f.event = f.timed ? line.substr(i) : line.substr(start);
  if (!f.timed) f.time = f.date = {};
  return f;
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
  const LineFields f = splitLine(line);
  if (f.timed) row.timeAndDate = " " + std::string(f.time) + "  " + std::string(f.date);
  row.kind = type == 0 ? "EV" : type == 1 ? "TR" : "";
  row.event = std::string(f.event);
  row.type = type;
  row.colour = eventRowColour(type);
  if (rows_.size() >= kMaxEventRows) {
    const size_t drop = rows_.size() - kMaxEventRows + kEventRowsDropStep;
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(drop));
    if (listener_) listener_(Change::Trimmed);
  }
  rows_.push_back(std::move(row));
  if (listener_) listener_(Change::Appended);
}

void EventList::clear() {
  rows_.clear();
  if (listener_) listener_(Change::Cleared);
}

}  // namespace vistrel
