// The event list of the simple view: one row per event line while the simple view is shown, with
// a running event number that counts every event from program start (also while the list is
// hidden). A plain model with a change notification; the GUI view draws it (rows on silver, the
// text red for events, black for route points, grey for the rest) and keeps the last row in view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/board.h"

namespace vistrel {

struct EventRow {
  uint64_t number = 0;      // "No."
  std::string timeAndDate;  // "Czas i data": a blank, the line's time, two blanks and its date
  std::string kind;         // "Typ": "EV", "TR" or empty
  std::string event;        // "Zdarzenie": the rest of the line after its date (all of an untimed line)
  int type = 0;             // the event type the row was added with
  Colour colour;            // text colour of the row
};

// Column captions and widths in pixels.
struct EventColumn {
  const char* caption;
  int width;
};
inline constexpr EventColumn kEventColumns[4] = {{"No.", 40}, {"Czas i data", 140}, {"Typ", 42}, {"Zdarzenie", 300}};
inline constexpr Colour kEventListBackground = colours::kSilver;
// The list scrolls by one row of this height after each append.
inline constexpr int kEventRowHeight = 22;

// Text colour of a row by its event type: red for events, black for route points, grey otherwise.
Colour eventRowColour(int type);

// The list keeps at most this many rows: a unit reporting events for days with the simple view
// shown would otherwise grow it without bound. On reaching it the oldest rows go, a step at a time.
inline constexpr size_t kMaxEventRows = 10000;
inline constexpr size_t kEventRowsDropStep = 1000;

class EventList {
 public:
  // Trimmed: the oldest rows were dropped (rows moved up), so a view shows the list anew.
  enum class Change { Appended, Cleared, Trimmed };
  using Listener = std::function<void(Change change)>;

  // The simple view's visibility: the list fills only while it is shown. Unset counts as hidden.
  void setSimpleViewShown(std::function<bool()> shown) { simpleViewShown_ = std::move(shown); }
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // Counts the event and, while the simple view is shown, appends its row (dropping the oldest
  // kEventRowsDropStep rows first when the list holds kMaxEventRows).
  void AddEventToList(std::string_view line, int type);
  // Empties the list (the user double-clicked it); the running count goes on.
  void clear();

  const std::vector<EventRow>& rows() const { return rows_; }
  uint64_t count() const { return count_; }

 private:
  std::vector<EventRow> rows_;
  uint64_t count_ = 0;
  std::function<bool()> simpleViewShown_;
  Listener listener_;
};

}  // namespace vistrel
