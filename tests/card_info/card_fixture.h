// The card of the card_info tests: a generic emulated board, opened through the library.
#pragma once

#include "common/emulated_card.h"

namespace identity_test {

using Card = quelt::test::EmulatedCard;

}  // namespace identity_test
