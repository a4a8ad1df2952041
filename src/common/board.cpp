/*
 * Keeps each window's control state in parallel vectors indexed by handle, with a sorted name map
 * resolving names to handles. Writes go through edit, which queues a handle once in the changed
 * list until takeChanged drains it and fires the listener only on the first edit after a drain.
 * The convenience setters compare before calling edit, so an unchanged value marks nothing. The
 * display primitives below encode highlight and fade state in the integer tag, which FadeStep then
 * lowers. toJson dumps every control except the scratch one.
 */
#include "common/board.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "common/format.h"

namespace vistrel {

std::string Colour::name() const {
  switch (role) {
    case Role::Default: return "default";
    case Role::Window: return "window";
    case Role::ButtonFace: return "buttonface";
    case Role::Rgb: break;
  }
  // Only Rgb reaches this line; (255, 0, 0) gives "#FF0000".
  return strPrintf("#%02X%02X%02X", r, g, b);
}

uint64_t Board::nextSerial() {
  // Shared by every Board and atomic so concurrent construction still yields distinct serials; the
  // first value handed out is 1.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

Board::Board(const Catalogue& catalogue) : name_(catalogue.window), strict_(true) {
  controls_.reserve(catalogue.controls.size());
  for (const ControlSpec& spec : catalogue.controls) {
    // Checked before create so a duplicate throws instead of silently replacing the earlier entry
    // in byName_.
    if (byName_.count(spec.name)) {
      throw UnknownControl(strPrintf("control %.*s listed twice in the catalogue of window %s",
                                     static_cast<int>(spec.name.size()), spec.name.data(), name_.c_str()));
    }
    // Start-up state is written directly, not through edit, so a fresh board reports no changes.
    Control& c = controls_[create(spec.name)];
    c.text = std::string(spec.text);
    c.hint = std::string(spec.hint);
    c.visible = spec.visible;
    c.enabled = spec.enabled;
    c.tag = spec.tag;
    c.minimum = spec.minimum;
    c.maximum = spec.maximum;
    if (spec.kind == ControlKind::Spin || spec.kind == ControlKind::HexEdit) c.value = spec.minimum;
  }
}

Board::Handle Board::handle(std::string_view controlName) {
  const auto it = byName_.find(controlName);
  if (it != byName_.end()) return it->second;
  // Loose boards create the control on first use with the default Control state.
  if (!strict_) return create(controlName);
  const std::string message = strPrintf("unknown control %.*s on window %s", static_cast<int>(controlName.size()),
                                        controlName.data(), name_.c_str());
#ifndef NDEBUG
  throw UnknownControl(message);
#else
  // Only the first unknown name is printed; later ones reuse the scratch control silently.
  if (scratch_ == kNone) {
    std::fprintf(stderr, "vistrel: %s\n", message.c_str());
    // The scratch control takes the empty name and is skipped by toJson.
    scratch_ = create("");
  }
  return scratch_;
#endif
}

Board::Handle Board::create(std::string_view controlName) {
  // The handle is the index shared by controls_, names_ and isChanged_, which grow together;
  // growing controls_ may move every Control, invalidating earlier references.
  const auto h = static_cast<Handle>(controls_.size());
  controls_.emplace_back();
  names_.emplace_back(controlName);
  isChanged_.push_back(0);
  byName_.emplace(std::string(controlName), h);
  return h;
}

Board::Handle Board::find(std::string_view controlName) const {
  const auto it = byName_.find(controlName);
  return it == byName_.end() ? kNone : it->second;
}

Control& Board::edit(Handle h) {
  // isChanged_ keeps a handle from being queued twice, so changed_ lists each control once in
  // order of first edit.
  if (!isChanged_[h]) {
    isChanged_[h] = 1;
    const bool first = changed_.empty();
    changed_.push_back(h);
    // Firing only on the empty-to-non-empty transition gives the GUI one notification per batch,
    // not one per control.
    if (first && listener_) listener_();
  }
  return controls_[h];
}

std::vector<Board::Handle> Board::takeChanged() {
  std::vector<Handle> out;
  out.swap(changed_);
  // Clearing the flags lets the next edit queue the control again and fire the listener anew.
  for (Handle h : out) isChanged_[h] = 0;
  return out;
}

void Board::setText(Handle h, std::string_view text) {
  if (!SameText(controls_[h].text, text)) edit(h).text.assign(text);
}
void Board::setVisible(Handle h, bool visible) {
  if (controls_[h].visible != visible) edit(h).visible = visible;
}
void Board::setEnabled(Handle h, bool enabled) {
  if (controls_[h].enabled != enabled) edit(h).enabled = enabled;
}
void Board::setFont(Handle h, Colour colour) {
  if (!(controls_[h].font == colour)) edit(h).font = colour;
}
void Board::setBackground(Handle h, Colour colour) {
  if (!(controls_[h].background == colour)) edit(h).background = colour;
}
void Board::setHint(Handle h, std::string_view hint) {
  if (!SameText(controls_[h].hint, hint)) edit(h).hint.assign(hint);
}
void Board::setChecked(Handle h, bool checked) {
  if (controls_[h].checked != checked) edit(h).checked = checked;
}
void Board::setBold(Handle h, bool bold) {
  if (controls_[h].bold != bold) edit(h).bold = bold;
}
void Board::setTag(Handle h, int64_t tag) {
  if (controls_[h].tag != tag) edit(h).tag = tag;
}

std::string jsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20)
          out += strPrintf("\\u%04x", c);
        else
          out.push_back(ch);
    }
  }
  return out;
}

std::string Board::toJson() const {
  std::string out = "{";
  bool first = true;
  // byName_ is a std::map, so controls come out sorted by name; items, framed, minimum and maximum
  // are not written.
  for (const auto& [controlName, h] : byName_) {
    if (h == scratch_) continue;
    const Control& c = controls_[h];
    if (!first) out += ",";
    first = false;
    out += "\n  \"" + jsonEscape(controlName) + "\": {";
    out += "\"text\": \"" + jsonEscape(c.text) + "\"";
    out += ", \"hint\": \"" + jsonEscape(c.hint) + "\"";
    out += ", \"font\": \"" + c.font.name() + "\"";
    out += ", \"background\": \"" + c.background.name() + "\"";
    out += strPrintf(", \"tag\": %lld", static_cast<long long>(c.tag));
    out += std::string(", \"visible\": ") + (c.visible ? "true" : "false");
    out += std::string(", \"enabled\": ") + (c.enabled ? "true" : "false");
    out += std::string(", \"bold\": ") + (c.bold ? "true" : "false");
    out += std::string(", \"checked\": ") + (c.checked ? "true" : "false");
    out += strPrintf(", \"position\": %d", c.position);
    // Whole values below 1e15 print as integers (3.0 gives 3); other finite values use 17
    // significant digits; NaN and infinities, which JSON cannot hold, print as 0.
    if (std::isfinite(c.value) && c.value == std::floor(c.value) && std::fabs(c.value) < 1e15)
      out += strPrintf(", \"value\": %lld", static_cast<long long>(c.value));
    else if (std::isfinite(c.value))
      out += strPrintf(", \"value\": %.17g", c.value);
    else
      out += ", \"value\": 0";
    out += "}";
  }
  out += "\n}\n";
  return out;
}

// --- primitives ---------------------------------------------------------------------------------

bool ShowChangedValue(Board& board, Board::Handle label, std::string_view text, Colour colour) {
  // Edits unconditionally: the text comparison was already made by ShowValue.
  Control& c = board.edit(label);
  c.text.assign(text);
  // The packed colour becomes the fade counter; red packs as 255.
  c.tag = colour.value();
  c.font = colour;
  return true;
}

bool ShowFlag(Board& board, Board::Handle label, std::string_view text, Colour colour) {
  // When the text is unchanged nothing below runs, so the background keeps its earlier state.
  if (!ShowValue(board, label, text, colour)) return false;
  Control& c = board.edit(label);
  if (!text.empty() && text.front() == ' ') {
    // A zero tag makes FadeStep skip this label, so dimmed flags never fade.
    c.tag = 0;
    c.background = Colour::window();
    c.font = Colour::rgb(170, 170, 170);
  } else if (!text.empty() && text.front() == '+') {
    c.background = Colour::rgb(166, 166, 166);
  } else {
    c.background = Colour::window();
  }
  return true;
}

void ShowLamp(Board& board, Board::Handle lamp, Board::Handle caption, uint32_t mask) {
  // The tag caches the last mask, so a repeated mask marks nothing changed.
  if (board.get(lamp).tag == static_cast<int64_t>(mask)) return;
  Control& l = board.edit(lamp);
  l.tag = mask;
  const bool high = (mask & 0xFF00) != 0;
  const bool low = (mask & 0x00FF) != 0;
  // 0x0101 gives light blue, 0x0100 blue, 0x0001 white; a mask with bits only above 0xFFFF also
  // gives white.
  if (high && low)
    l.background = colours::kLightBlue;
  else if (high)
    l.background = colours::kBlue;
  else if (mask != 0)
    l.background = colours::kWhite;
  else
    l.background = colours::kBlack;
  // The caption is re-marked on every new mask, even when it is already red.
  Control& cap = board.edit(caption);
  cap.tag = 255;
  cap.font = colours::kRed;
}

void ShowSimple(Board& board, Board::Handle label, std::string_view text, Colour colour) {
  board.setText(label, text);
  // Change is judged by the tag, not the font; a role colour packs as 0, so it is applied only
  // when the tag is non-zero.
  if (board.get(label).tag != static_cast<int64_t>(colour.value())) {
    Control& c = board.edit(label);
    c.font = colour;
    c.tag = colour.value();
  }
}

void FadeStep(Board& board, std::span<const Board::Handle> fadeList, uint32_t amount) {
  for (Board::Handle h : fadeList) {
    const int64_t tag = board.get(h).tag;
    if (tag == 0) continue;
    // With tag 255 and amount 40 the tag runs 215, 175, 135, 95, 55, 15, then 0, and the font
    // follows as (215, 0, 0) and so on.
    const int64_t next = tag > static_cast<int64_t>(amount) ? tag - amount : 0;
    Control& c = board.edit(h);
    c.tag = next;
    c.font = Colour::fromValue(static_cast<uint32_t>(next));
  }
}

void GreyCaption(Board& board, Board::Handle caption) {
  // The tag holds the caption state, so any tag other than 1, such as 255 from ShowLamp, gets the
  // grey applied.
  if (board.get(caption).tag == 1) return;
  Control& c = board.edit(caption);
  c.font = colours::kGrey;
  c.tag = 1;
}

void BlackCaption(Board& board, Board::Handle caption) {
  if (board.get(caption).tag == 0) return;
  Control& c = board.edit(caption);
  c.font = colours::kBlack;
  c.tag = 0;
}

}  // namespace vistrel
