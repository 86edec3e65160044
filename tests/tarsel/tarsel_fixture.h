// One emulated Tarsel board opened through the library, with an updater state around it, the
// register accesses it saw and the progress it was told about.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/models/tarsel.h"
#include "quelt_bootstrap.h"
#include "quelt_clib.h"

namespace tarsel_test {

using Bytes = std::vector<std::uint8_t>;
using Keys = std::map<std::string, std::string, std::less<>>;
using quelt::emu::TarselModel;

// One debug request as the board received it.
struct Access {
  std::uint32_t debug;
  std::uint32_t offset;
  std::uint32_t value;
  bool operator==(const Access&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Access& a) {
  return os << "{" << a.debug << ", 0x" << std::hex << a.offset << ", 0x" << a.value << std::dec
            << "}";
}

class TarselBoard : public ::testing::Test {
 protected:
  // Opens card 0, a tarsel board with these keys; the log then holds only what follows.
  void open(Keys keys = {}) {
    board_ = &emulator_.add(quelt::emu::BoardConfig{"tarsel", std::move(keys)});
    emulator_.install();
    char setup[] = "PCI,card:0";
    ASSERT_EQ(hl_openex(&hl, setup, 14, 0, 0, 0), HL_OK);
    ASSERT_EQ(bs_init_data(&pbs, nullptr, 0), HL_OK);
    pbs->hl = hl;
    // The bar remembers the last phase across handles; a failed run leaves it half drawn.
    ::testing::internal::CaptureStdout();
    bs_progress_next(nullptr, "", 0);
    ::testing::internal::GetCapturedStdout();
    pbs->progress = observe;
    reports().clear();
    board_->log.clear();
  }

  void TearDown() override {
    if (hl != nullptr) hl_close(hl);
    bs_free(pbs);
  }

  quelt::emu::Board& board() { return *board_; }
  const quelt::emu::Board& board() const { return *board_; }
  TarselModel& model() { return *board_->model_as<TarselModel>(); }

  // The debug requests of these ids since the open, in order.
  std::vector<Access> accesses(std::initializer_list<std::uint32_t> ids) const {
    std::vector<Access> found;
    for (const auto& entry : board_->log) {
      if (entry.code != HL_CMD_DEBUG) continue;
      if (std::find(ids.begin(), ids.end(), entry.first_field) == ids.end()) continue;
      orvel_debug record{};
      std::memcpy(&record, entry.record.data(), std::min(sizeof record, entry.record.size()));
      found.push_back({record.debug, record.offset, record.value});
    }
    return found;
  }
  std::size_t debug_requests() const { return board_->exchanges(HL_CMD_DEBUG); }

  // What the card reports for a part, as the updater read it when the card was opened.
  void set_chip_version(const char* name, unsigned int version) {
    bs_chip_version& row = pbs->chipversions[pbs->chipversioncount++];
    std::strncpy(row.name, name, sizeof row.name - 1);
    row.version = static_cast<int>(version);
  }

  // Progress reports that reached the observer: (current, maximum).
  static std::vector<std::pair<std::size_t, std::size_t>>& reports() {
    static std::vector<std::pair<std::size_t, std::size_t>> seen;
    return seen;
  }

  hl_handle* hl = nullptr;
  bs_handle* pbs = nullptr;

 private:
  static int observe(bs_handle*, std::size_t current, std::size_t maximum) {
    reports().emplace_back(current, maximum);
    return 0;
  }

  quelt::emu::Emulator emulator_;
  quelt::emu::Board* board_ = nullptr;
};

// Runs `call` with standard output captured; returns what it printed.
template <class Call>
std::string printed(Call call) {
  ::testing::internal::CaptureStdout();
  call();
  return ::testing::internal::GetCapturedStdout();
}

inline std::string text(int code) { return hl_geterrortext(code); }

}  // namespace tarsel_test
