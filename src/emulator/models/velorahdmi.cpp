#include "emulator/models/velorahdmi.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace quelt::emu {

namespace {

constexpr std::size_t description_limit = 255;
// What erasing and programming a MiB of SPI flash takes: 4 sectors of 520 ms and 2048 pages of
// 340 us, about 2.7 s.
constexpr std::uint32_t default_program_ms_per_mib = 2700;
constexpr std::size_t program_chunk = 64 * 1024;
constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::size_t comment_limit = 63;

struct FlashArea {
  std::uint32_t number;
  std::size_t size;
  const char* factory_description;  // what a board leaves the factory with
  std::uint32_t factory_version;
};
constexpr std::array<FlashArea, 3> flash_areas = {{
    {3, 0x800000, "virtex  20150611 7.6.2.0", 0x00070602},
    {4, 0x100000, "spartan 20150311 7.1.4", 0x00070104},
    {5, 0x40000, "firmware", 0},
}};

const FlashArea* find_area(std::uint32_t number) {
  for (const FlashArea& a : flash_areas)
    if (a.number == number) return &a;
  return nullptr;
}

std::string memory_name(const FlashArea& a) { return "flash" + std::to_string(a.number); }
std::string description_key(const FlashArea& a) { return memory_name(a) + ".description"; }
std::string version_key(const FlashArea& a) { return memory_name(a) + ".version"; }

// A saved value that does not read as a number counts as 0.
std::uint32_t number_of(const std::string& text) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Bytes past the end of the area that are not zero: an image that does not fit.
bool overflows(const unsigned char* staging, std::size_t size, std::size_t area_size) {
  for (std::size_t i = area_size; i < size; ++i)
    if (staging[i] != 0) return true;
  return false;
}

std::string description_of(const orvel_jtag& record) {
  if (record.description == 0) return {};
  const auto* text = reinterpret_cast<const char*>(record.description);
  return std::string(text, strnlen(text, description_limit));
}

class Velorahdmi final : public Model {
 public:
  std::string_view name() const override { return "velorahdmi"; }

  Identity defaults() const override {
    Identity identity;
    identity.devtype = HL_DEVTYPE_VELORA_HDMI;
    identity.epld = 0x00030100;  // 3.1.0.0
    return identity;
  }

  void attach(Board& board) override {
    stale_ = board.config().text("verify") == "stale";
    program_ms_per_mib_ = board.config().number("programtime", default_program_ms_per_mib);
    auto& values = board.nv_values();
    for (const FlashArea& a : flash_areas) {
      values.try_emplace(description_key(a), a.factory_description);
      values.try_emplace(version_key(a), std::to_string(a.factory_version));
    }
    refresh_flash_info(board);
  }

  std::optional<int> request(Board& board, Exchange& exchange) override {
    if (exchange.code() != HL_CMD_JTAG) return std::nullopt;
    const auto* record = exchange.as<orvel_jtag>();
    if (!record) return HL_ERROR_BUFFERSIZE;
    return program(board, *record);
  }

  int debug(Board& board, orvel_debug& record) override {
    if (record.debug == HL_DEBUG_FLASH_REFRESH) refresh_flash_info(board);
    return HL_OK;
  }

 private:
  // The area, command and staging size are checked before any byte of the caller is read.
  int program(Board& board, const orvel_jtag& record) {
    const FlashArea* area = find_area(record.chip);
    if (!area || record.command != HL_JTAG_FLASH_VELORA_HDMI) return HL_ERROR_UNKNOWNFLASH;
    if (record.data_addr == 0 || record.data_size == 0 || record.data_size > HL_JTAG_STAGING_SIZE)
      return HL_ERROR_PARAMETER;
    const auto* staging = reinterpret_cast<const unsigned char*>(record.data_addr);
    if (overflows(staging, record.data_size, area->size)) return HL_ERROR_FLASH_WRITE;

    write_area(board, board.nv(memory_name(*area), area->size), staging, record.data_size);

    auto& values = board.nv_values();
    values[description_key(*area)] = description_of(record);
    // A stale board goes on reporting the version of what was there before.
    if (!stale_) values[version_key(*area)] = std::to_string(record.version);
    return HL_OK;
  }

  // The driver writes the staging buffer, padding included, as far as the area reaches, one
  // chunk after the other: each chunk is in the flash once its share of the time has passed,
  // and the rest of the area is left erased.
  void write_area(Board& board, std::span<std::uint8_t> flash, const unsigned char* staging,
                  std::size_t staged) const {
    const std::size_t written = std::min(staged, flash.size());
    const std::uint64_t ns_per_mib = std::uint64_t{program_ms_per_mib_} * 1000000;
    for (std::size_t at = 0; at < flash.size(); at += program_chunk) {
      const std::size_t end = std::min(at + program_chunk, flash.size());
      const std::size_t from_staging = std::clamp(written, at, end) - at;
      board.clock().pause(ns_per_mib * from_staging / mib);
      std::copy_n(staging + at, from_staging, flash.begin() + static_cast<std::ptrdiff_t>(at));
      std::fill(flash.begin() + static_cast<std::ptrdiff_t>(at + from_staging),
                flash.begin() + static_cast<std::ptrdiff_t>(end), 0xFF);
    }
  }

  // The version status shows the flash areas as they were when last refreshed.
  static void refresh_flash_info(Board& board) {
    auto& modules = board.modules;
    std::erase_if(modules, [](const VersionModule& m) { return m.name == "flash"; });
    auto& values = board.nv_values();
    for (const FlashArea& a : flash_areas) {
      VersionModule m;
      m.name = "flash";
      m.comment = values[description_key(a)].substr(0, comment_limit);
      m.version = number_of(values[version_key(a)]);
      modules.push_back(m);
    }
  }

  bool stale_ = false;
  std::uint32_t program_ms_per_mib_ = default_program_ms_per_mib;
};

}  // namespace

std::unique_ptr<Model> make_velorahdmi_model() { return std::make_unique<Velorahdmi>(); }

}  // namespace quelt::emu
