// Emulated boards behind the platform seam and one bootstrap handle with the built-in table.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "quelt_bootstrap.h"

namespace quelt::test {

using Keys = std::map<std::string, std::string, std::less<>>;

class EmulatedCards : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pbs) {
      bs_close(pbs);
      bs_free(pbs);
    }
  }

  quelt::emu::Board& add(Keys keys = {}, const char* model = "velorahdmi") {
    return emulator.add(quelt::emu::BoardConfig{model, std::move(keys)});
  }

  // Installs the emulator and creates the handle (the built-in table unless one is given).
  void start(bs_handle* handle = nullptr) {
    emulator.install();
    pbs = handle;
    if (!pbs) {
      ASSERT_EQ(bs_init_data(&pbs, nullptr, 0), 0);
    }
  }

  // Opens card `index` with the output of the open captured.
  int open(unsigned index = 0, unsigned cardtype = 0) {
    testing::internal::CaptureStdout();
    const int res = bs_open(pbs, index, cardtype);
    opened_output = testing::internal::GetCapturedStdout();
    return res;
  }

  static std::vector<quelt::emu::RequestLogEntry> sent(const quelt::emu::Board& board,
                                                       std::uint32_t code) {
    std::vector<quelt::emu::RequestLogEntry> found;
    std::copy_if(board.log.begin(), board.log.end(), std::back_inserter(found),
                 [code](const auto& entry) { return entry.code == code; });
    return found;
  }

  template <class Record>
  static Record record_of(const quelt::emu::RequestLogEntry& entry) {
    Record record{};
    std::memcpy(&record, entry.record.data(), std::min(sizeof record, entry.record.size()));
    return record;
  }

  // The codes of the requests a board saw, in order, leaving out the open.
  static std::vector<std::uint32_t> codes(const quelt::emu::Board& board) {
    std::vector<std::uint32_t> all;
    for (const auto& entry : board.log)
      if (entry.code != HL_CMD_OPEN) all.push_back(entry.code);
    return all;
  }

  quelt::emu::Emulator emulator;
  bs_handle* pbs = nullptr;
  std::string opened_output;
};

}  // namespace quelt::test
