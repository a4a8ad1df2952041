// The demonstration models and their canned identification texts.
#include "link/demo_mode.h"

#include <array>

namespace vistrel {

namespace {

// The six-digit fields written into the canned text; each table row uses one of these two.
constexpr std::string_view kField293 = "029344";
constexpr std::string_view kField270 = "027000";

// Two port box texts lead to the same model in two rows ("VO-660"/"DA-606", "QT-650"/"VO-605").
constexpr std::array<DemoModel, 14> kAllDemoModels = {{
    {"RE-600", 'A', "RE-600", kField293, true},
    {"VO-610", 'B', "VO-610", kField293, true},
    {"VO-660", 'H', "DA-606", kField270, true},
    {"DA-606", 'H', "DA-606", kField270, true},
    {"VE-300", 'C', "VE-300", kField293, false},
    {"QT-650", 'F', "VO-605", kField293, true},
    {"VO-605", 'F', "VO-605", kField293, true},
    {"ZE-607", 'I', "ZE-607", kField270, true},
    {"ZO-620", 'G', "ZO-620", kField293, true},
    {"DU-626", 'P', "DU-626", kField270, true},
    {"RE-627", 'R', "RE-627", kField270, true},
    {"QT-625", 'Q', "RE-622", kField270, true},
    {"DA-200", 'S', "DA-200", kField270, false},
    {"VU-400", 'T', "VU-400", kField270, false},
}};

// The fixed parts of the canned text: the middle follows the model name and comes just before the
// model letter, and the tail follows the field.
constexpr std::string_view kCannedMiddle = ":3.00:+48600000000:100000:DEMO MODE!! DEMO MODE!!!:44701020501010000";
constexpr std::string_view kCannedTail = ":0000B5A6:123456789012345:O02m26001:S1234567890123456789F:K0367S@:";

}  // namespace

std::span<const DemoModel> DemoModels() { return kAllDemoModels; }

// Exact, case-sensitive linear search. The rows live in static storage, so the returned pointer
// stays valid. "VO-660" yields the row named "DA-606" with letter 'H'.
const DemoModel* FindDemoModel(std::string_view portText) {
  for (const DemoModel& model : kAllDemoModels)
    if (model.portText == portText) return &model;
  return nullptr;
}

std::string DemoIdentityText(const DemoModel& model) {
  std::string text;
  // Reserving up front keeps the appends below from regrowing the string.
  text.reserve(160);
  text += model.modelName;
  text += kCannedMiddle;
  text += model.code;
  text += ":4:";
  text += model.field;
  text += kCannedTail;
  return text;
}

// For example "QT-650" gives "DEMO QT-650".
std::string DemoWarningText(std::string_view portText) { return "DEMO " + std::string(portText); }

}  // namespace vistrel
