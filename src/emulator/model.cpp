// What every board model does unless it says otherwise: plain register windows, and a refusal
// of requests nobody knows.
#include "emulator/board.h"

namespace quelt::emu {

namespace {

std::uint32_t read_window(const std::map<std::uint32_t, std::uint32_t>& window,
                          std::uint32_t addr) {
  auto it = window.find(addr);
  return it == window.end() ? 0 : it->second;
}

}  // namespace

std::uint32_t Model::read_register(Board& board, std::uint32_t addr) {
  return read_window(board.registers, addr);
}

void Model::write_register(Board& board, std::uint32_t addr, std::uint32_t value) {
  board.registers[addr] = value;
}

std::uint32_t Model::read_bridge(Board& board, std::uint32_t offset) {
  return read_window(board.bridge_registers, offset);
}

void Model::write_bridge(Board& board, std::uint32_t offset, std::uint32_t value) {
  board.bridge_registers[offset] = value;
}

int Model::unknown_request(Board&, Exchange&) { return HL_ERROR_NOTIMPLEMENTED; }

}  // namespace quelt::emu
