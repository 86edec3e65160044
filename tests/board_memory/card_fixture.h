// One emulated board opened through the library, with its request log at hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "emulator/answers/control_state.h"
#include "emulator/emulator.h"
#include "quelt_clib.h"

namespace control_b {

using quelt::emu::Board;
using quelt::emu::RequestLogEntry;

// The open program of an ordinary application.
inline constexpr int kOpenProgram = 1;

class Card : public ::testing::Test {
 protected:
  // Opens card 0 of a board of the given QUELT_EMULATE form; the log starts empty afterwards.
  void open(const std::string& boards_text = "generic") {
    close();
    emu = std::make_unique<quelt::emu::Emulator>(boards_text);
    ASSERT_EQ(emu->error(), "");
    emu->install();
    ASSERT_EQ(hl_openex(&hl, const_cast<char*>("PCI,card:0"), kOpenProgram, 0, 0, 0), HL_OK);
    board().log.clear();
    board().log.whole_records = true;  // the tests read the records' fields
  }
  void open_with(std::unique_ptr<quelt::emu::Model> model, const std::string& keys = "") {
    close();
    emu = std::make_unique<quelt::emu::Emulator>();
    quelt::emu::BoardConfig config{"custom", {}};
    for (std::size_t at = 0; at < keys.size();) {
      const std::size_t end = std::min(keys.find(',', at), keys.size());
      const std::string pair = keys.substr(at, end - at);
      const std::size_t eq = pair.find('=');
      config.keys[pair.substr(0, eq)] = pair.substr(eq + 1);
      at = end + 1;
    }
    emu->add(config, std::move(model));
    emu->install();
    ASSERT_EQ(hl_openex(&hl, const_cast<char*>("PCI,card:0"), kOpenProgram, 0, 0, 0), HL_OK);
    board().log.clear();
    board().log.whole_records = true;
  }
  void TearDown() override { close(); }
  void close() {
    if (hl != nullptr) hl_close(hl);
    hl = nullptr;
    emu.reset();
  }

  Board& board() { return emu->board(0); }

  // The requests of one code, in order.
  std::vector<RequestLogEntry> sent(std::uint32_t code) {
    std::vector<RequestLogEntry> out;
    for (const RequestLogEntry& e : board().log)
      if (e.code == code) out.push_back(e);
    return out;
  }
  std::vector<std::uint32_t> codes() {
    std::vector<std::uint32_t> out;
    for (const RequestLogEntry& e : board().log) out.push_back(e.code);
    return out;
  }

  // Board memory at a board address.
  std::span<std::uint8_t> memory(std::uint64_t address, std::size_t length) {
    return quelt::emu::board_bytes(board(), address, length);
  }

  std::unique_ptr<quelt::emu::Emulator> emu;
  hl_handle* hl = nullptr;
};

// A logged record as its type; the part the driver did not get stays zero.
template <class R>
R as(const RequestLogEntry& e) {
  R r{};
  std::memcpy(&r, e.record.data(), std::min(e.record.size(), sizeof r));
  return r;
}

}  // namespace control_b
