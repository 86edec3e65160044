// The board of the board_control tests: a generic emulated board, opened through the library.
#pragma once

#include "common/emulated_card.h"

namespace quelt::test {

class ControlTest : public EmulatedCard {
 protected:
  void SetUp() override { open(); }
};

}  // namespace quelt::test
