// What the emulated boards of a run keep under QUELT_EMULATE_DIR: their flash areas as the
// version status shows them to a later run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "emulator/emulator.h"

namespace quelt::test {

using FlashRows = std::vector<std::pair<std::string, std::uint32_t>>;  // comment, version

inline FlashRows flash_rows(const std::string& emulate, const std::filesystem::path& dir,
                            std::size_t board = 0) {
  quelt::emu::Emulator later(emulate, dir);
  FlashRows rows;
  for (const auto& m : later.board(board).modules)
    if (m.name == "flash") rows.emplace_back(m.comment, m.version);
  return rows;
}

// A board as it leaves the factory, and after the built-in images.
inline const FlashRows factory_flash = {{"virtex  20150611 7.6.2.0", 0x00070602},
                                        {"spartan 20150311 7.1.4", 0x00070104},
                                        {"firmware", 0}};
inline const FlashRows builtin_flash = {{"virtex  20151022 7.6.3.1", 0x01070603},
                                        {"spartan 20150922 7.1.5", 0x00070105},
                                        {"firmware", 0}};

}  // namespace quelt::test
