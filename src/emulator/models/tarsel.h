// The Tarsel board: three MachXO2 command windows, the controller of the eight SPI flash chips
// of the Virtex-7, the FPGA's configuration port and the PLX bridge with its EEPROM.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "emulator/board.h"
#include "emulator/chips/machxo2.h"
#include "emulator/chips/plx_bridge.h"
#include "emulator/chips/spi_flash_controller.h"
#include "emulator/chips/virtex7_config_port.h"
#include "quelt_setup.h"

namespace quelt::emu {

class TarselModel final : public Model {
 public:
  static constexpr std::uint32_t kDevtype = HL_DEVTYPE_DREMLO2;
  static constexpr std::uint32_t kPresent = 0x12345678;

  // The MachXO2 parts: the main CPLD, and two that a board may carry.
  enum class Part : unsigned { cpld, ral, sdi3g };

  std::string_view name() const override { return "tarsel"; }
  Identity defaults() const override;
  void attach(Board& board) override;
  std::uint32_t read_register(Board& board, std::uint32_t addr) override;
  void write_register(Board& board, std::uint32_t addr, std::uint32_t value) override;
  std::uint32_t read_bridge(Board& board, std::uint32_t offset) override;
  void write_bridge(Board& board, std::uint32_t offset, std::uint32_t value) override;

  // nullptr for a part the board does not carry.
  MachXO2* machxo2(Part part);
  SpiFlashController& flash() { return *flash_; }
  PlxBridge& bridge() { return *bridge_; }
  Virtex7ConfigPort& config_port() { return config_port_; }

 private:
  struct Window {
    std::uint32_t base;
    std::optional<MachXO2> device;
  };
  Window* window_at(std::uint32_t addr);
  // The presence word of an optional part at `addr`, if `addr` is one.
  std::optional<std::uint32_t> presence(std::uint32_t addr) const;

  std::array<Window, 3> windows_{};
  std::optional<SpiFlashController> flash_;
  std::optional<PlxBridge> bridge_;
  Virtex7ConfigPort config_port_;
};

std::unique_ptr<Model> make_tarsel_model();

}  // namespace quelt::emu
