// virtex7_program_interleaved against the eight emulated S25FL-S chips.
#include "boards/tarsel/s25fl_instructions.h"
#include "boards/tarsel/tarsel_protocols.h"
#include "common/case_name.h"
#include "queltoem/clock.h"
#include "tarsel_fixture.h"

namespace tarsel_test {
namespace {

using quelt::emu::S25fl;
using quelt::emu::SpiFlashController;

constexpr std::uint32_t kSectorGroup = 0x200000;
constexpr std::uint32_t kTwoGroups = 0x200004;  // the second group is one word
constexpr unsigned kChips = SpiFlashController::kChips;

// A bitstream: header bytes, the sync word at `sync`, then data; the same for the same arguments.
Bytes bitstream(std::size_t size, std::size_t sync = 64) {
  Bytes image(size);
  std::uint32_t state = 0x2545F491;
  for (auto& b : image) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  const std::uint8_t word[] = {0xAA, 0x99, 0x55, 0x66};
  if (sync + 4 <= size) std::copy(std::begin(word), std::end(word), image.begin() + sync);
  return image;
}

std::uint32_t wren_register(unsigned chip) {
  return SpiFlashController::kBase + chip * SpiFlashController::kWindowSize + 0x060;
}
std::uint32_t erase_register(unsigned chip) {
  return SpiFlashController::kBase + chip * SpiFlashController::kWindowSize + 0xDC0;
}
std::uint32_t status_register(unsigned chip) {
  return SpiFlashController::kBase + chip * SpiFlashController::kWindowSize + 0x050;
}

class Virtex7Program : public TarselBoard {
 protected:
  void SetUp() override {
    open();
    board().log_limit = 0;  // millions of register accesses
  }
  SpiFlashController& flash() { return model().flash(); }
  int program(const Bytes& image, std::string* out = nullptr) {
    int result = 0;
    std::string o = printed([&] {
      result = virtex7_program_interleaved(pbs, 0x00070603, "main fpga", image.data(),
                                           static_cast<unsigned>(image.size()));
    });
    if (out != nullptr) *out = o;
    return result;
  }
  unsigned erases(std::uint32_t sector) { return flash().erases(sector); }
  unsigned programs(std::uint32_t sector) {
    unsigned n = 0;
    for (unsigned c = 0; c < kChips; ++c) n += flash().chip(c).programs(sector);
    return n;
  }
};

TEST_F(Virtex7Program, ImageComesBackBitExactAndASecondRunChangesNothing) {
  Bytes image = bitstream(kTwoGroups);
  std::string out;
  ASSERT_EQ(program(image, &out), HL_OK) << out;
  EXPECT_EQ(flash().image(0, image.size()), image);
  EXPECT_EQ(out.rfind("  virtex7 7.6.3.0\t2097156\t'main fpga'\n\n", 0), 0u) << out;
  // Erased chips need no erase; two sector groups, the second a single page group.
  EXPECT_EQ(flash().total_erases(), 0u);
  EXPECT_EQ(programs(0), kChips * 512);
  EXPECT_EQ(programs(1), kChips * 1);

  ASSERT_EQ(program(image), HL_OK);
  EXPECT_EQ(flash().total_erases(), 0u);
  EXPECT_EQ(flash().total_programs(), kChips * 513);
  EXPECT_EQ(reports().front(), (std::pair<std::size_t, std::size_t>{0, image.size()}));
  EXPECT_EQ(reports().back(), (std::pair<std::size_t, std::size_t>{image.size(), image.size()}));
}

// The four kinds of run over two sector groups whose image has page groups 3 to 5 erased.
struct Change {
  enum class Before { erased, zeros, image };
  const char* name;
  Before before;         // what the flash holds: nothing, all zeros, or the image...
  std::uint8_t was;      // ...with this at byte 100,
  std::uint8_t now;      // where the image has this
  unsigned erases[2];    // per sector, over all chips
  unsigned programs[2];  // per sector, over all chips: eight for each page group
};

constexpr unsigned kDataPageGroups = 512 - 3;  // in the first group

class Virtex7Change : public Virtex7Program, public ::testing::WithParamInterface<Change> {};

TEST_P(Virtex7Change, TouchesOnlyWhatMustChange) {
  const Change& c = GetParam();
  Bytes image = bitstream(kTwoGroups);
  std::fill(image.begin() + 3 * 4096, image.begin() + 6 * 4096, 0xFF);
  image[100] = c.now;
  if (c.before == Change::Before::zeros) flash().load_image(0, Bytes(image.size(), 0x00));
  if (c.before == Change::Before::image) {
    Bytes old = image;
    old[100] = c.was;
    flash().load_image(0, old);
  }
  ASSERT_EQ(program(image), HL_OK);
  EXPECT_EQ(flash().image(0, image.size()), image);
  for (std::uint32_t sector = 0; sector < 2; ++sector) {
    EXPECT_EQ(erases(sector), c.erases[sector]) << sector;
    EXPECT_EQ(programs(sector), c.programs[sector]) << sector;
  }
  EXPECT_EQ(flash().total_erases(), c.erases[0] + c.erases[1]);
}

using Before = Change::Before;
INSTANTIATE_TEST_SUITE_P(
    Cases, Virtex7Change,
    ::testing::Values(
        Change{"FromErased", Before::erased, 0, 0x0F, {0, 0}, {kChips * kDataPageGroups, kChips}},
        Change{"FullEraseAndProgram",
               Before::zeros,
               0,
               0x0F,
               {kChips, kChips},
               {kChips * kDataPageGroups, kChips}},
        Change{"SameImage", Before::image, 0x0F, 0x0F, {0, 0}, {0, 0}},
        Change{"OneByteOnlyClearsBits", Before::image, 0xFF, 0x0F, {0, 0}, {kChips, 0}},
        Change{"OneBitMustRise",
               Before::image,
               0x00,
               0x01,
               {kChips, 0},
               {kChips * kDataPageGroups, 0}}),
    quelt::test::CaseName());

struct Alignment {
  const char* name;
  std::size_t sync;
  std::size_t dropped;
};

class Virtex7Alignment : public Virtex7Program, public ::testing::WithParamInterface<Alignment> {};

TEST_P(Virtex7Alignment, SyncWordLandsOnAWordBoundary) {
  const Alignment& c = GetParam();
  Bytes image = bitstream(10000, c.sync);
  std::string out;
  ASSERT_EQ(program(image, &out), HL_OK);
  std::size_t size = image.size() - c.dropped;
  Bytes written = flash().image(0, 3 * 4096);
  EXPECT_TRUE(std::equal(image.begin() + c.dropped, image.end(), written.begin()));
  // Past the image, including the rest of its last word, the flash stays erased.
  EXPECT_TRUE(std::all_of(written.begin() + size, written.end(), [](auto b) { return b == 0xFF; }));
  EXPECT_EQ(reports().back().second, size);
}

INSTANTIATE_TEST_SUITE_P(Cases, Virtex7Alignment,
                         ::testing::Values(Alignment{"At70", 70, 2}, Alignment{"At64", 64, 0},
                                           Alignment{"None", 20000, 0}),
                         quelt::test::CaseName());

TEST_F(Virtex7Program, UnknownChipStopsEverythingBeforeAnyWrite) {
  board().log_limit = 100000;
  flash().chip(4).setup().rdid = 0x00200201;
  std::string out;
  EXPECT_EQ(program(bitstream(8192), &out), HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(out, "  virtex7 7.6.3.0\t8192\t'main fpga'\n\n\n");
  for (const Access& a : accesses({HL_DEBUG_CSR_WRITE})) {
    for (unsigned c = 0; c < kChips; ++c) ASSERT_NE(a.offset, wren_register(c));
  }
  EXPECT_EQ(flash().total_erases() + flash().total_programs(), 0u);
}

// Chip 5, or every chip, fails its operation over flash whose first sector group needs an erase.
struct Stuck {
  const char* name;
  void (*arrange)(S25fl::Setup&);
  int result;
  const char* step;         // the failing instruction's message, up to its code
  std::uint64_t waited_ns;  // the wait's limit, when it is the limit that ends it
  unsigned erases;          // of the first sector, over all chips
  unsigned programs;
  bool every_chip = false;  // the chips took their erases together: one limit ends the wait
};

class Virtex7Stuck : public Virtex7Program, public ::testing::WithParamInterface<Stuck> {};

TEST_P(Virtex7Stuck, EndsWithTheStatusCode) {
  const Stuck& c = GetParam();
  board().log_limit = 100000;
  for (unsigned chip = 0; chip < kChips; ++chip) {
    if (c.every_chip || chip == 5) c.arrange(flash().chip(chip).setup());
  }
  flash().load_image(0, Bytes(8192, 0x00));
  std::string out;
  std::uint64_t start = ov_clock_now_ns();
  EXPECT_EQ(program(bitstream(8192), &out), c.result);
  // The emulator's clock: waits cost the time they pause, not real time.
  const std::uint64_t took = ov_clock_now_ns() - start;
  EXPECT_GE(took, c.waited_ns);
  EXPECT_LT(took, c.waited_ns + 1'000'000'000u);
  const std::string code = std::to_string(c.result) + "/" + text(c.result) + "\n";
  EXPECT_NE(out.find(std::string("virtex_program_sector: virtex_flashw(") + c.step + code),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("virtex_program: virtex_program_sector() failed " + code), std::string::npos);
  EXPECT_EQ(flash().erases(0), c.erases);
  EXPECT_EQ(flash().total_programs(), c.programs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Virtex7Stuck,
    ::testing::Values(
        Stuck{"BusyForever", [](S25fl::Setup& s) { s.erase_ns = S25fl::kForever; },
              HL_ERROR_TIMEOUT, "TARSEL_SPIFLASH_ERASE_SECTOR,00000000) = ", 10'000'000'000, kChips,
              0},
        Stuck{"EveryChipBusyForever", [](S25fl::Setup& s) { s.erase_ns = S25fl::kForever; },
              HL_ERROR_TIMEOUT, "TARSEL_SPIFLASH_ERASE_SECTOR,00000000) = ", 10'000'000'000, kChips,
              0, true},
        Stuck{"EraseError", [](S25fl::Setup& s) { s.fail_erase = true; }, HL_ERROR_PROGRAM,
              "TARSEL_SPIFLASH_ERASE_SECTOR,00000000) = ", 0, kChips - 1, 0},
        Stuck{"ProgramError", [](S25fl::Setup& s) { s.fail_program = true; }, HL_ERROR_PROGRAM,
              "TARSEL_SPIFLASH_PAGE_PROGRAM) = ", 0, kChips, kChips - 1}),
    quelt::test::CaseName());

TEST_F(Virtex7Program, SectorEraseRunsInAllChipsAtOnce) {
  board().log_limit = 100000;
  flash().load_image(0, Bytes(8192, 0x00));
  Bytes image = bitstream(8192);
  ASSERT_EQ(program(image), HL_OK);
  EXPECT_EQ(flash().image(0, image.size()), image);
  // Every chip takes its erase before the first chip is waited for.
  std::vector<Access> all = accesses({HL_DEBUG_CSR_READ, HL_DEBUG_CSR_WRITE});
  auto erase_of = [&](unsigned chip) {
    return std::find_if(all.begin(), all.end(),
                        [&](const Access& a) { return a.offset == erase_register(chip); });
  };
  auto first_wait = std::find_if(erase_of(0), all.end(), [](const Access& a) {
    return a.debug == HL_DEBUG_CSR_READ && a.offset == status_register(0);
  });
  for (unsigned c = 0; c < kChips; ++c) EXPECT_LT(erase_of(c), first_wait) << c;
  EXPECT_EQ(flash().erases(0), kChips);
}

TEST_F(Virtex7Program, WriteEnableFailureOnOneChipStillSetsUpTheOthers) {
  flash().chip(3).setup().wren_ignored = true;
  std::string out;
  EXPECT_EQ(program(bitstream(8192), &out), HL_ERROR_TIMEOUT);
  EXPECT_NE(out.find("virtex_program: virtex_flash_we(chip:3) failed 88/" + text(HL_ERROR_TIMEOUT) +
                     "\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("chip:4"), std::string::npos);
  for (unsigned c = 0; c < kChips; ++c) {
    EXPECT_EQ(flash().chip(c).four_byte_addresses(), c != 3) << c;
  }
  EXPECT_EQ(flash().total_programs(), 0u);
}

// The read that fills the page buffer is worth nothing after its address was lost, and on a
// driver that sleeps each exchange may cost seconds of retries.
TEST_F(Virtex7Program, LostReadAddressSendsNoRead) {
  quelt::boards::RegisterBus bus(hl);
  const unsigned before = debug_requests();
  board().faults.fail.push_back({HL_CMD_DEBUG, before + 1, HL_ERROR_NOTREADY});
  EXPECT_EQ(virtex_flashr(bus, 0, quelt::tarsel::s25fl::TARSEL_SPIFLASH_READ, 0x200, nullptr),
            HL_ERROR_NOTREADY);
  EXPECT_EQ(debug_requests(), before + 1);
}

// Power fails after so many register writes; once it is back, a second run completes the image.
class Virtex7PowerCut : public Virtex7Program, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Virtex7PowerCut, SecondRunBringsTheFlashBitExact) {
  Bytes image = bitstream(3 * 4096 - 4);
  flash().load_image(0, Bytes(image.size(), 0x00));
  board().faults.power_cut_after_writes = GetParam();
  int first = program(image);
  if (first == HL_OK) {
    EXPECT_EQ(flash().image(0, image.size()), image) << "success reported for a partial image";
  }
  board().faults.power_cut_after_writes.reset();
  ASSERT_EQ(program(image), HL_OK);
  EXPECT_EQ(flash().image(0, image.size()), image);
}

// Across chip set-up, the erase of all chips, the three page groups and the read-back
// (a full run makes 3181 register writes).
INSTANTIATE_TEST_SUITE_P(Points, Virtex7PowerCut,
                         ::testing::Values(5u, 30u, 55u, 65u, 600u, 1500u, 3000u, 3170u, 3179u),
                         ::testing::PrintToStringParamName());

class Virtex7Direct : public TarselBoard {
 protected:
  void SetUp() override { open(); }
  int load(const Bytes& image) {
    int result = 0;
    printed([&] {
      result = virtex7_program_direct(pbs, 0x00070603, "main fpga", image.data(),
                                      static_cast<unsigned>(image.size()));
    });
    return result;
  }
};

// A bitstream whose packets end with the START command: header bytes, the sync word at offset
// 70, no-operations up to the command.
Bytes startable_bitstream() {
  using Port = quelt::emu::Virtex7ConfigPort;
  Bytes image = bitstream(1000, 70);
  auto put = [&image](std::size_t at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
  };
  std::size_t at = 74;
  for (; at + 8 <= 1000 - 16; at += 4) put(at, Port::kNoop);
  put(at, Port::kWriteCommand);
  put(at + 4, Port::kStart);
  return image;
}

TEST_F(Virtex7Direct, ConfiguresTheFpgaWhenTheBitstreamStartsIt) {
  Bytes image = startable_bitstream();
  ASSERT_EQ(load(image), HL_OK);
  auto& port = model().config_port();
  EXPECT_TRUE(port.done());
  EXPECT_EQ(port.words(), (image.size() - 2 + 3) / 4 + 64);  // aligned words, then the trailer
  EXPECT_EQ(port.read(quelt::emu::Virtex7ConfigPort::kEnable), 0u);
  EXPECT_EQ(load(Bytes(1000, 0)), HL_ERROR_FLASH_VERIFY);
  // The same bitstream cut short before its START command syncs, but never configures.
  EXPECT_EQ(load(Bytes(image.begin(), image.end() - 24)), HL_ERROR_FLASH_VERIFY);
  EXPECT_TRUE(port.synced());
}

}  // namespace
}  // namespace tarsel_test
