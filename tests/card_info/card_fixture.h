// One emulated board opened through the library, with the request log and faults at hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "quelt_clib.h"

namespace identity_test {

using Keys = std::map<std::string, std::string, std::less<>>;

class Card : public ::testing::Test {
 protected:
  // Opens card 0, a generic board with these keys; the log then holds only what follows.
  void open(Keys keys = {}) {
    board_ = &emulator_.add(quelt::emu::BoardConfig{"generic", std::move(keys)});
    emulator_.install();
    char setup[] = "PCI,card:0";
    ASSERT_EQ(hl_openex(&hl, setup, 14, 0, 0, 0), HL_OK);
    board_->log.clear();
    board_->log.whole_records = true;  // the tests read the records' fields
  }

  void TearDown() override {
    if (hl != nullptr) hl_close(hl);
  }

  quelt::emu::Board& board() { return *board_; }

  // Requests of `code` that reached the board since the open.
  std::vector<quelt::emu::RequestLogEntry> sent(std::uint32_t code) const {
    std::vector<quelt::emu::RequestLogEntry> found;
    std::copy_if(board_->log.begin(), board_->log.end(), std::back_inserter(found),
                 [code](const auto& entry) { return entry.code == code; });
    return found;
  }

  // The record of the latest request of `code`, as it reached the board.
  template <class Record>
  Record sent_record(std::uint32_t code) const {
    const auto requests = sent(code);
    Record record{};
    EXPECT_FALSE(requests.empty()) << "no request of code " << code;
    if (!requests.empty()) {
      const auto& bytes = requests.back().record;
      std::memcpy(&record, bytes.data(), std::min(sizeof record, bytes.size()));
    }
    return record;
  }

  // The next request of `code` (the `later`th after it) is answered with `error`.
  void fail_next(std::uint32_t code, int error, unsigned later = 0) {
    board_->faults.fail.push_back({code, board_->exchanges(code) + 1 + later, error});
  }

  hl_handle* hl = nullptr;
  hl_handle closed{};  // a handle whose magic is not that of an open handle

 private:
  quelt::emu::Emulator emulator_;
  quelt::emu::Board* board_ = nullptr;
};

}  // namespace identity_test
