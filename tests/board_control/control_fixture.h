// A generic emulated board opened through the library, with the records the board received.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "emulator/emulator.h"
#include "quelt_clib.h"

namespace quelt::test {

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board_ = &emulator_.add({"generic", {}});
    emulator_.install();
    open();
  }

  void TearDown() override { close(); }

  void open(const char* setup = "PCI,card:0") {
    ASSERT_EQ(hl_openex(&hl_, const_cast<char*>(setup), 14, 0, 0, 0), HL_OK);
    for (std::size_t i = 0; i < emulator_.size(); ++i) {
      emulator_.board(i).log.clear();
      emulator_.board(i).log.whole_records = true;  // the tests read the records' fields
    }
  }

  void close() {
    if (hl_ != nullptr) hl_close(hl_);
    hl_ = nullptr;
  }

  // The records of one request code that a board received, in order.
  template <class Record>
  std::vector<Record> sent(std::uint32_t code, const quelt::emu::Board* board = nullptr) const {
    std::vector<Record> records;
    for (const auto& entry : (board ? *board : *board_).log) {
      if (entry.code != code) continue;
      Record record{};
      std::memcpy(&record, entry.record.data(), std::min(sizeof(record), entry.record.size()));
      records.push_back(record);
    }
    return records;
  }

  std::size_t requests() const { return board_->log.size(); }

  template <class State>
  State& state() {
    return board_->states.get<State>();
  }

  quelt::emu::Emulator emulator_;
  quelt::emu::Board* board_ = nullptr;
  hl_handle* hl_ = nullptr;
};

}  // namespace quelt::test
