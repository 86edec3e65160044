// The card of the card_info tests: a generic emulated board, opened through the library.
#pragma once

#include "common/emulated_card.h"

namespace identity_test {

class Card : public quelt::test::EmulatedCard {
 protected:
  hl_handle closed{};  // a handle whose magic is not that of an open handle
};

}  // namespace identity_test
