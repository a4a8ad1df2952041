// Demonstration mode: without a unit, a model name typed into the port box shows the program with
// a canned identification of that model. The table maps each accepted port box text to the model
// letter (DemoCode), the model name written into the canned text, its six-digit field and whether
// the main window's status panel stays shown.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vistrel {

struct DemoModel {
  std::string_view portText;   // the text typed into the port box
  char code;                   // DemoCode: the model letter of the canned text
  std::string_view modelName;  // positions 0-5 of the canned text
  std::string_view field;      // positions 78-83 of the canned text
  bool statusPanelShown;
};

// The demonstration rows (twelve models, fourteen port box texts).
std::span<const DemoModel> DemoModels();

// The row whose port box text equals `portText` exactly, or null.
const DemoModel* FindDemoModel(std::string_view portText);

// The canned identification text of a row (150 characters), for example for "RE-600":
// "RE-600:3.00:+48600000000:100000:DEMO MODE!! DEMO MODE!!!:44701020501010000A:4:029344:0000B5A6:
//  123456789012345:O02m26001:S1234567890123456789F:K0367S@:" (one line).
std::string DemoIdentityText(const DemoModel& model);

// The warning label's text during a demonstration: "DEMO " followed by the port box text.
std::string DemoWarningText(std::string_view portText);

}  // namespace vistrel
