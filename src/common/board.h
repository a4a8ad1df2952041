// Control boards: the state of a window's named controls, kept in the core.
//
// The product's display rules are stated in terms of named controls (a label's text, a lamp's
// colour, a caption greyed with tag 1, a panel hidden). Each window has one Board holding a Control
// record per control name; decoders and window logic write to it, tests read it by name, the
// command line tool dumps it as JSON, and the GUI binds real widgets (objectName = control name) to
// it and repaints only the controls marked changed.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_catalogue.h"

namespace vistrel {

// A colour as the product gives it (red, green, blue), or one of the system colour roles.
struct Colour {
  enum class Role : uint8_t { Rgb, Default, Window, ButtonFace };
  Role role = Role::Rgb;
  uint8_t r = 0, g = 0, b = 0;

  static constexpr Colour rgb(uint8_t r, uint8_t g, uint8_t b) { return Colour{Role::Rgb, r, g, b}; }
  static constexpr Colour defaultColour() { return Colour{Role::Default, 0, 0, 0}; }
  static constexpr Colour window() { return Colour{Role::Window, 0, 0, 0}; }
  static constexpr Colour buttonFace() { return Colour{Role::ButtonFace, 0, 0, 0}; }
  // From the packed colour value used for tags: red in the low byte, then green, then blue.
  static constexpr Colour fromValue(uint32_t v) {
    return rgb(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16));
  }
  // The packed colour value (red (255, 0, 0) is 255). Roles pack as 0.
  constexpr uint32_t value() const {
    return role == Role::Rgb
               ? (static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16)
               : 0;
  }
  // "#RRGGBB", or the role name: "default", "window", "buttonface".
  std::string name() const;
  constexpr bool operator==(const Colour&) const = default;
};

namespace colours {
inline constexpr Colour kBlack = Colour::rgb(0, 0, 0);
inline constexpr Colour kWhite = Colour::rgb(255, 255, 255);
inline constexpr Colour kRed = Colour::rgb(255, 0, 0);
inline constexpr Colour kGreen = Colour::rgb(0, 128, 0);
inline constexpr Colour kLime = Colour::rgb(0, 255, 0);
inline constexpr Colour kYellow = Colour::rgb(255, 255, 0);
inline constexpr Colour kGrey = Colour::rgb(128, 128, 128);
inline constexpr Colour kSilver = Colour::rgb(192, 192, 192);
inline constexpr Colour kNavy = Colour::rgb(0, 0, 128);
inline constexpr Colour kPurple = Colour::rgb(128, 0, 128);
inline constexpr Colour kBlue = Colour::rgb(0, 0, 210);
inline constexpr Colour kLightBlue = Colour::rgb(193, 207, 255);
}  // namespace colours

struct Control {
  std::string text;                             // caption or value text, UTF-8
  std::string hint;                             // tooltip, UTF-8
  Colour font = colours::kBlack;                // font colour
  Colour background = Colour::defaultColour();  // background / brush colour (lamps)
  int64_t tag = 0;                              // the product's integer tag
  bool visible = true;
  bool enabled = true;
  bool bold = false;
  bool checked = false;             // check boxes, toggle buttons (down)
  bool framed = false;              // framed clickable labels
  std::vector<std::string> items;   // list and combo box entries
  int position = -1;                // selected item, or a bar's start
  double value = 0;                 // spin value, or a bar's length
  double minimum = 0, maximum = 0;  // spin range (from the catalogue)
};

// Thrown (in builds with assertions) when code resolves a name its window's catalogue lacks.
struct UnknownControl : std::logic_error {
  using std::logic_error::logic_error;
};

class Board {
 public:
  using Handle = uint32_t;

  explicit Board(std::string name = {}) : name_(std::move(name)) {}
  // A strict board holding exactly the catalogue's controls with their start-up state. Resolving a
  // name outside the catalogue throws UnknownControl naming the control and the window; in release
  // builds (NDEBUG) it is reported once on stderr and served by a scratch control nothing shows.
  explicit Board(const Catalogue& catalogue);
  bool strict() const { return strict_; }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  const std::string& name() const { return name_; }
  // A number no other board of the program run has (never 0): handles resolved on a board and
  // kept elsewhere are checked against it, so a board created where an earlier one lived does not
  // inherit that board's handles.
  uint64_t serial() const { return serial_; }

  // The handle of a control. A strict board only knows its catalogue's controls (see above); a
  // loose board creates the control (with default state) when absent. Resolve names once and keep
  // the handle on hot paths.
  Handle handle(std::string_view controlName);
  // The handle of an existing control, or kNone.
  Handle find(std::string_view controlName) const;
  static constexpr Handle kNone = 0xFFFFFFFFu;
  bool contains(std::string_view controlName) const { return find(controlName) != kNone; }

  // Read access (does not mark anything changed). References stay valid only until the next
  // control is created.
  const Control& get(Handle h) const { return controls_[h]; }
  const Control& get(std::string_view controlName) { return controls_[handle(controlName)]; }
  // Write access: marks the control changed and returns it for editing.
  Control& edit(Handle h);
  Control& edit(std::string_view controlName) { return edit(handle(controlName)); }

  const std::string& controlName(Handle h) const { return names_[h]; }
  size_t size() const { return controls_.size(); }

  // Change notification: handles edited since the last call, each once, in order of first edit.
  std::vector<Handle> takeChanged();
  bool hasChanges() const { return !changed_.empty(); }
  // Called when the first control changes after takeChanged() (the GUI schedules one repaint).
  void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

  // One JSON object keyed by control name (sorted), each value an object with "text", "hint",
  // "font", "background", "tag", "visible", "enabled", "bold", "checked", "position", "value".
  std::string toJson() const;

  // Convenience setters that mark a control changed only when the value differs.
  void setText(Handle h, std::string_view text);
  void setVisible(Handle h, bool visible);
  void setEnabled(Handle h, bool enabled);
  void setFont(Handle h, Colour colour);
  void setBackground(Handle h, Colour colour);
  void setHint(Handle h, std::string_view hint);
  void setChecked(Handle h, bool checked);
  void setBold(Handle h, bool bold);
  void setTag(Handle h, int64_t tag);

 private:
  std::string name_;
  uint64_t serial_ = nextSerial();
  std::vector<Control> controls_;
  std::vector<std::string> names_;
  std::vector<uint8_t> isChanged_;
  std::vector<Handle> changed_;
  std::map<std::string, Handle, std::less<>> byName_;
  std::function<void()> listener_;
  bool strict_ = false;
  Handle scratch_ = kNone;
  Handle create(std::string_view controlName);
  static uint64_t nextSerial();
};

// --- Display primitives shared by the views ---------------------------------------------------

// Whether a control's text is exactly `text`: the lengths first, the characters only when they agree.
// Labels hold short texts: up to 16 bytes are compared inline with two overlapping loads from each
// end instead of a call to memcmp, which costs more than the comparison itself at these lengths.
inline bool SameText(const std::string& shown, std::string_view text) {
  const size_t n = text.size();
  if (shown.size() != n) return false;
  const char* a = shown.data();
  const char* b = text.data();
  const auto same = [a, b, n]<typename Word>(Word) {
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof a0);
    std::memcpy(&b0, b, sizeof b0);
    std::memcpy(&a1, a + n - sizeof a1, sizeof a1);
    std::memcpy(&b1, b + n - sizeof b1, sizeof b1);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  };
  if (n >= 8) return n <= 16 ? same(uint64_t{}) : std::memcmp(a, b, n) == 0;
  if (n >= 4) return same(uint32_t{});
  if (n == 0) return true;
  // 1 to 3 bytes: the first, the middle and the last.
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

// ShowValue for a label known to show another text: sets it, the tag and the font. Returns true.
bool ShowChangedValue(Board& board, Board::Handle label, std::string_view text, Colour colour);
// Sets the text unless the label already shows exactly it; on change the tag becomes the colour
// value and the font the colour (the red highlight that FadeStep fades). Returns whether it changed.
// Most labels show the same text frame after frame, so that test is made here, inline.
inline bool ShowValue(Board& board, Board::Handle label, std::string_view text, Colour colour = colours::kRed) {
  if (SameText(board.get(label).text, text)) return false;
  return ShowChangedValue(board, label, text, colour);
}
// As ShowValue; a text beginning with a blank is shown dimmed (tag 0, window background, font
// (170, 170, 170)); one beginning with '+' on (166, 166, 166); any other on the window background.
bool ShowFlag(Board& board, Board::Handle label, std::string_view text, Colour colour = colours::kRed);
// Paints a lamp for an input mask value unless the lamp's tag already holds it: high byte and low
// byte set: light blue; high byte only: blue; low byte only: white; zero: black. The caption label
// turns red (tag 255) to fade.
void ShowLamp(Board& board, Board::Handle lamp, Board::Handle caption, uint32_t mask);
// The simple view's update: the text when it differs, the font colour when it differs from the
// tag (which then stores it). No highlight.
void ShowSimple(Board& board, Board::Handle label, std::string_view text, Colour colour);
// One fade step over a list of labels (a label listed twice fades twice): every non-zero tag drops
// by the amount, not below 0, and the font colour follows the tag.
void FadeStep(Board& board, std::span<const Board::Handle> fadeList, uint32_t amount);
// Greyed caption: font (128, 128, 128) and tag 1; black caption: font black and tag 0. Each acts
// only when the tag shows the other state.
void GreyCaption(Board& board, Board::Handle caption);
void BlackCaption(Board& board, Board::Handle caption);
inline void SetCaptionGreyed(Board& board, Board::Handle caption, bool greyed) {
  greyed ? GreyCaption(board, caption) : BlackCaption(board, caption);
}

// Name-based forms for code that is not on a hot path.
inline bool ShowValue(Board& b, std::string_view n, std::string_view t, Colour c = colours::kRed) {
  return ShowValue(b, b.handle(n), t, c);
}
inline bool ShowFlag(Board& b, std::string_view n, std::string_view t, Colour c = colours::kRed) {
  return ShowFlag(b, b.handle(n), t, c);
}
inline void ShowLamp(Board& b, std::string_view lamp, std::string_view caption, uint32_t mask) {
  ShowLamp(b, b.handle(lamp), b.handle(caption), mask);
}
inline void ShowSimple(Board& b, std::string_view n, std::string_view t, Colour c) { ShowSimple(b, b.handle(n), t, c); }

// JSON string escaping (UTF-8 passes through).
std::string jsonEscape(std::string_view text);

}  // namespace vistrel
