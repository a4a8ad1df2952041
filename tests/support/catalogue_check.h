// A main window board for decoder tests: it starts like a loose board (a control gets its default
// state when first named, which the decoder tests build on), and at its end it fails the running
// test for every control it holds that the main window's catalogue does not list. So a decoder
// that names a control the window lacks is caught by the test that exercises it.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "common/board.h"
#include "session/main_controls.h"

namespace vistrel::test {

class CheckedMainBoard : public Board {
 public:
  CheckedMainBoard() : Board("main") {}
  ~CheckedMainBoard() {
    std::set<std::string_view> listed;
    for (const ControlSpec& spec : mainCatalogue().controls) listed.insert(spec.name);
    for (Handle h = 0; h < size(); ++h) {
      if (!listed.count(controlName(h)))
        ADD_FAILURE() << "control " << controlName(h) << " is not in the catalogue of window "
                      << mainCatalogue().window;
    }
  }
  CheckedMainBoard(const CheckedMainBoard&) = delete;
  CheckedMainBoard& operator=(const CheckedMainBoard&) = delete;
};

}  // namespace vistrel::test
