#include "emulator/models/tarsel.h"

#include <string>

namespace quelt::emu {
namespace {

// The version names of the board's parts, as its version status lists them; each has its key.
constexpr const char* kVersionNames[] = {"cpld", "pciversion", "pcie", "pgood", "hotplug",
                                         "jtag", "powerup",    "ral",  "sdi3g"};

struct PartRow {
  const char* memory;
  std::uint32_t base;      // command window
  std::uint32_t presence;  // register that tells whether the part is fitted; 0: always fitted
  const char* key;         // 0 or 1, default 1
};
constexpr PartRow kParts[] = {
    {"machxo2.cpld", 0x150000, 0, nullptr},
    {"machxo2.ral", 0x8F000, 0x80000, "ralpresent"},
    {"machxo2.sdi3g", 0xCF000, 0xC0000, "sdi3gpresent"},
};

constexpr std::uint8_t kDefaultRevision = 0xBA;
constexpr std::size_t kMachxo2Bytes = MachXO2::kDefaultPages * MachXO2::kPageSize;
constexpr std::uint8_t kMachxo2Erased = 0x00;

std::string sector_name(unsigned chip, std::uint32_t sector) {
  return "spiflash" + std::to_string(chip) + ".sector" + std::to_string(sector);
}

}  // namespace

Model::Identity TarselModel::defaults() const {
  Identity identity;
  identity.devtype = kDevtype;
  return identity;
}

void TarselModel::attach(Board& board) {
  const BoardConfig& config = board.config();
  for (const char* name : kVersionNames) {
    board.modules.push_back({.device = 0, .name = name, .version = config.version(name, 0)});
  }
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    const PartRow& row = kParts[i];
    windows_[i].base = row.base;
    if (row.key != nullptr && config.number(row.key, 1) == 0) continue;
    windows_[i].device.emplace(board.nv(row.memory, kMachxo2Bytes, kMachxo2Erased),
                               board.nv(std::string(row.memory) + ".rows", MachXO2::kRowBytes, 0),
                               board.clock(), MachXO2::Setup{});
  }

  std::array<S25fl::SectorStore, SpiFlashController::kChips> stores;
  std::array<std::span<std::uint8_t>, SpiFlashController::kChips> registers;
  const S25fl::Setup chip_setup;
  for (unsigned chip = 0; chip < SpiFlashController::kChips; ++chip) {
    stores[chip] = [&board, chip](std::uint32_t sector) -> std::span<std::uint8_t> {
      return board.nv(sector_name(chip, sector), S25fl::kSectorSize, 0xFF);
    };
    registers[chip] = board.nv("spiflash" + std::to_string(chip) + ".config", 1, chip_setup.config);
  }
  flash_.emplace(std::move(stores), registers, board.clock(), chip_setup);

  PlxBridge::Setup bridge;
  bridge.revision = static_cast<std::uint8_t>(config.number("bridge", kDefaultRevision));
  bridge_.emplace(board.nv("plx.eeprom", PlxBridge::kEepromBytes, 0xFF), board.clock(), bridge);
}

MachXO2* TarselModel::machxo2(Part part) {
  auto& window = windows_.at(static_cast<unsigned>(part));
  return window.device ? &*window.device : nullptr;
}

TarselModel::Window* TarselModel::window_at(std::uint32_t addr) {
  for (Window& window : windows_) {
    if (window.device && addr >= window.base && addr < window.base + MachXO2::kWindowSize) {
      return &window;
    }
  }
  return nullptr;
}

std::optional<std::uint32_t> TarselModel::presence(std::uint32_t addr) const {
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    if (kParts[i].presence != 0 && kParts[i].presence == addr) {
      return windows_[i].device ? kPresent : 0;
    }
  }
  return std::nullopt;
}

std::uint32_t TarselModel::read_register(Board& board, std::uint32_t addr) {
  if (Window* window = window_at(addr)) return window->device->read(addr - window->base);
  if (SpiFlashController::claims(addr)) return flash_->read(addr);
  if (Virtex7ConfigPort::claims(addr)) return config_port_.read(addr);
  if (auto word = presence(addr)) return *word;
  return Model::read_register(board, addr);
}

void TarselModel::write_register(Board& board, std::uint32_t addr, std::uint32_t value) {
  if (Window* window = window_at(addr)) {
    window->device->write(addr - window->base, value);
  } else if (SpiFlashController::claims(addr)) {
    flash_->write(addr, value);
  } else if (Virtex7ConfigPort::claims(addr)) {
    config_port_.write(addr, value);
  } else {
    Model::write_register(board, addr, value);
  }
}

std::uint32_t TarselModel::read_bridge(Board&, std::uint32_t offset) {
  return bridge_->read(offset);
}

void TarselModel::write_bridge(Board&, std::uint32_t offset, std::uint32_t value) {
  bridge_->write(offset, value);
}

std::unique_ptr<Model> make_tarsel_model() { return std::make_unique<TarselModel>(); }

}  // namespace quelt::emu
