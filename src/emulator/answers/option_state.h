// The driver's options as the emulated board keeps them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quelt::emu {

struct MenuEntry {
  std::string label;  // the driver fills all 64 bytes of the record when the label is that long
  std::uint32_t option;
  std::uint32_t mask;
};

struct OptionState {
  std::map<std::uint32_t, std::uint32_t> current;
  std::map<std::uint32_t, std::uint32_t> stored;  // the driver's option store
  bool has_store = true;                          // false: load and save answer 3
  std::map<std::uint32_t, int> refused;           // option -> error its writes answer
  std::map<std::uint32_t, std::uint32_t> trace;
  std::map<std::uint32_t, std::uint32_t> slave;  // VTR slave parameters

  struct Scheduled {
    std::uint32_t option;
    std::uint32_t value;
    std::uint64_t when;
  };
  std::vector<Scheduled> scheduled;

  std::map<std::uint32_t, MenuEntry> menu = default_menu();  // by menu address

  static std::map<std::uint32_t, MenuEntry> default_menu();
};

}  // namespace quelt::emu
