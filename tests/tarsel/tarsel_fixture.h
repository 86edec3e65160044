// One emulated Tarsel board opened through the library, with an updater state around it, the
// register accesses it saw and the progress it was told about.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/captured_output.h"
#include "common/emulated_card.h"
#include "emulator/models/tarsel.h"
#include "quelt_bootstrap.h"
#include "quelt_clib.h"

namespace tarsel_test {

using Bytes = std::vector<std::uint8_t>;
using quelt::emu::TarselModel;
using quelt::test::printed;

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

class TarselBoard : public quelt::test::EmulatedCard {
 protected:
  // Opens card 0, a tarsel board with these keys ("key=value,..."), and an updater state
  // around it; the log then holds only what follows.
  void open(const std::string& keys = "") {
    EmulatedCard::open(keys.empty() ? "tarsel" : "tarsel:" + keys);
    ASSERT_EQ(bs_init_data(&pbs, nullptr, 0), HL_OK);
    pbs->hl = hl;
    // The bar remembers the last phase across handles; a failed run leaves it half drawn.
    printed([] { bs_progress_next(nullptr, "", 0); });
    pbs->progress = observe;
    reports().clear();
    board().log.clear();
  }

  void TearDown() override {
    EmulatedCard::TearDown();
    bs_free(pbs);
  }

  TarselModel& model() { return *board().model_as<TarselModel>(); }

  // The debug requests of these ids since the open, in order.
  std::vector<Access> accesses(std::initializer_list<std::uint32_t> ids) const {
    std::vector<Access> found;
    for (const auto& entry : board().log) {
      if (entry.code != HL_CMD_DEBUG) continue;
      if (std::find(ids.begin(), ids.end(), entry.first_field) == ids.end()) continue;
      const auto record = quelt::test::record_of<orvel_debug>(entry);
      found.push_back({record.debug, record.offset, record.value});
    }
    return found;
  }
  std::size_t debug_requests() const { return board().exchanges(HL_CMD_DEBUG); }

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

  bs_handle* pbs = nullptr;

 private:
  static int observe(bs_handle*, std::size_t current, std::size_t maximum) {
    reports().emplace_back(current, maximum);
    return 0;
  }
};

inline std::string text(int code) { return hl_geterrortext(code); }

}  // namespace tarsel_test
