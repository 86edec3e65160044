// Emulated boards behind the platform seam and one bootstrap handle with the built-in table;
// cards open through the bootstrap, so the logs keep what the open sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/captured_output.h"
#include "common/emulated_card.h"
#include "quelt_bootstrap.h"

namespace quelt::test {

class EmulatedCards : public EmulatedCard {
 protected:
  void TearDown() override {
    if (pbs) {
      bs_close(pbs);
      bs_free(pbs);
    }
    EmulatedCard::TearDown();
  }

  // Starts the emulator of these boards (QUELT_EMULATE's form) and creates the handle (the
  // built-in table unless one is given).
  void start(std::string_view emulate = "velorahdmi", bs_handle* handle = nullptr) {
    EmulatedCard::start(emulate);
    pbs = handle;
    if (!pbs) {
      ASSERT_EQ(bs_init_data(&pbs, nullptr, 0), 0);
    }
  }

  // Opens card `index` with the output of the open captured.
  int open(unsigned index = 0, unsigned cardtype = 0) {
    int res = 0;
    opened_output = printed([&] { res = bs_open(pbs, index, cardtype); });
    return res;
  }

  using EmulatedCard::sent;
  static std::vector<emu::RequestLogEntry> sent(const emu::Board& board, std::uint32_t code) {
    return test::sent(board, code);
  }

  // The codes of the requests a board saw, in order, leaving out the open.
  static std::vector<std::uint32_t> codes(const emu::Board& board) {
    std::vector<std::uint32_t> all;
    for (const auto& entry : board.log)
      if (entry.code != HL_CMD_OPEN) all.push_back(entry.code);
    return all;
  }

  bs_handle* pbs = nullptr;
  std::string opened_output;
};

}  // namespace quelt::test
