// The VTR slave side of the emulated board: what it received and what it displays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quelt_driver.h"

namespace quelt::emu {

struct VtrSlaveState {
  std::uint32_t mode_command = 0;
  orvel_slaveinfo info{};  // as last written
  std::uint64_t tick = 5000;
  std::uint64_t clock = 5000 * 40000ull;
  std::uint32_t timecode = 0x10000000;
  std::uint32_t userbytes = 0;

  std::vector<orvel_slaveinfolist_entry> displaylist = default_displaylist();
  std::optional<std::uint32_t> reported_count;  // a count to claim instead of the list's

  std::string clipid = "CLIP0001";
  std::optional<std::uint8_t> reported_cliplength;
  std::uint32_t loopcount = 0;
  std::int32_t speed = 65536;

  static std::vector<orvel_slaveinfolist_entry> default_displaylist();
};

}  // namespace quelt::emu
