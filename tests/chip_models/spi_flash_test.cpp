#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "emulator/chips/spi_flash_controller.h"

namespace quelt::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Ctl = SpiFlashController;

constexpr std::uint32_t window(unsigned chip) { return Ctl::kBase + chip * Ctl::kWindowSize; }
constexpr std::uint32_t command(unsigned chip, std::uint8_t opcode) {
  return window(chip) + opcode * Ctl::kCommandStride;
}
constexpr unsigned kAll = Ctl::kAllChipsWindow;

// Sectors of every chip, created erased on first touch.
struct Arrays {
  std::map<std::uint32_t, Bytes> sectors[Ctl::kChips];
  std::array<S25fl::SectorStore, Ctl::kChips> stores() {
    std::array<S25fl::SectorStore, Ctl::kChips> s;
    for (unsigned n = 0; n < Ctl::kChips; ++n) {
      s[n] = [this, n](std::uint32_t sector) -> std::span<std::uint8_t> {
        auto [it, fresh] = sectors[n].try_emplace(sector);
        if (fresh) it->second.assign(S25fl::kSectorSize, 0xFF);
        return it->second;
      };
    }
    return s;
  }
};

class SpiFlashTest : public ::testing::Test {
 protected:
  SpiFlashTest() : ctl(std::make_unique<Ctl>(arrays.stores(), clock)) {}
  // Longer than anything a chip does.
  void settle() { clock.advance(3'000'000'000); }
  std::uint32_t status(unsigned chip) { return ctl->read(command(chip, S25fl::kReadStatus)); }
  void send(unsigned chip, std::uint8_t opcode, std::uint32_t value = 0) {
    ctl->write(command(chip, opcode), value);
  }
  void address(unsigned chip, std::uint32_t a) {
    ctl->write(window(chip) + Ctl::kAddressRegister, a);
  }
  // Four-byte addresses and quad mode, as the programmer sets every chip up.
  void prepare() {
    for (unsigned n = 0; n < Ctl::kChips; ++n) {
      send(n, S25fl::kBankWrite, S25fl::kExtendedAddress);
      send(n, S25fl::kWriteEnable);
      send(n, S25fl::kWriteRegisters, S25fl::kQuad);
    }
    settle();
  }
  void enable_all() {
    for (unsigned n = 0; n < Ctl::kChips; ++n) send(n, S25fl::kWriteEnable);
  }
  void load_page(std::uint32_t word) {
    for (std::uint32_t k = 0; k < Ctl::kPageBufferSize / 4; ++k) {
      ctl->write(Ctl::kPageBuffer + 4 * k, word + k);
    }
  }
  void program_all(std::uint32_t at) {
    enable_all();
    address(0, at);
    send(kAll, S25fl::kQuadProgram4);
    settle();
  }
  void read_all(std::uint32_t at) {
    address(0, at);
    ctl->read(command(kAll, S25fl::kQuadRead4));
  }
  std::uint32_t page_word(std::uint32_t k) { return ctl->read(Ctl::kPageBuffer + 4 * k); }

  EmulatedClock clock;
  Arrays arrays;
  std::unique_ptr<Ctl> ctl;
};

TEST_F(SpiFlashTest, IdentifiesPerChip) {
  ctl->chip(5).setup().rdid = 0x00200201;
  for (unsigned n = 0; n < Ctl::kChips; ++n) {
    EXPECT_EQ(ctl->read(command(n, S25fl::kReadId)), n == 5 ? 0x00200201u : 0x00190201u) << n;
  }
}

TEST_F(SpiFlashTest, WriteEnableLatchIsPerChipAndUsedUpByEachErase) {
  send(3, S25fl::kWriteEnable);
  EXPECT_EQ(status(3), S25fl::kWriteEnableLatch);
  EXPECT_EQ(status(2), 0u);
  send(3, S25fl::kBankWrite, S25fl::kExtendedAddress);
  address(3, 0);
  send(3, S25fl::kSectorErase4);
  settle();
  EXPECT_EQ(status(3), 0u);
  EXPECT_EQ(ctl->chip(3).erases(0), 1u);
  send(3, S25fl::kSectorErase4);  // no latch: refused
  EXPECT_EQ(ctl->chip(3).erases(0), 1u);
}

TEST_F(SpiFlashTest, FourByteInstructionsTakeTheirAddressWhateverTheBankRegisterSays) {
  S25fl& chip = ctl->chip(0);
  ASSERT_FALSE(chip.four_byte_addresses());
  send(0, S25fl::kWriteEnable);
  address(0, S25fl::kSectorSize * 100);  // above 16 MiB
  send(0, S25fl::kSectorErase4);
  settle();
  EXPECT_EQ(chip.erases(100), 1u);
}

TEST_F(SpiFlashTest, ThreeByteInstructionsAddressTheBankOfBa24AndAreCutShortIn4ByteMode) {
  S25fl& chip = ctl->chip(1);
  send(1, S25fl::kBankWrite, S25fl::kBank24);
  send(1, S25fl::kWriteEnable);
  address(1, 0xFF000000 | S25fl::kSectorSize * 3);  // the top byte is not sent
  send(1, S25fl::kSectorErase);
  settle();
  EXPECT_EQ(chip.erases(64 + 3), 1u);  // 16 MiB up: bank 1
  send(1, S25fl::kSoftwareReset);      // BA24 back to 0
  send(1, S25fl::kWriteEnable);
  send(1, S25fl::kSectorErase);
  settle();
  EXPECT_EQ(chip.erases(3), 1u);
  send(1, S25fl::kBankWrite, S25fl::kExtendedAddress);
  EXPECT_EQ(ctl->read(command(1, S25fl::kBankRead)), S25fl::kExtendedAddress);
  send(1, S25fl::kWriteEnable);
  send(1, S25fl::kSectorErase);  // three address bytes where the chip waits for four
  settle();
  EXPECT_EQ(chip.total_erases(), 2u);
  EXPECT_EQ(status(1), S25fl::kWriteEnableLatch);  // never started: the latch is still set
}

// Sequences a careless programmer might send, and what the part does with them.
TEST_F(SpiFlashTest, APageProgramSentBeforeThePreviousEndedIsIgnored) {
  prepare();
  load_page(0x0F0F0F0F);
  enable_all();
  address(0, 0);
  send(kAll, S25fl::kQuadProgram4);
  enable_all();  // ignored as well: the chips are busy
  address(0, S25fl::kPageSize);
  send(kAll, S25fl::kQuadProgram4);  // no status poll before it
  settle();
  EXPECT_EQ(ctl->total_programs(), 8u);
  for (unsigned n = 0; n < Ctl::kChips; ++n) EXPECT_EQ(ctl->chip(n).ignored_while_busy(), 2u) << n;
  read_all(S25fl::kPageSize);
  EXPECT_EQ(page_word(0), 0xFFFFFFFFu);
}

TEST_F(SpiFlashTest, AChipBusyWithAnEraseAnswersOnlyTheStatusInstructions) {
  prepare();
  send(4, S25fl::kWriteEnable);
  address(4, 0);
  send(4, S25fl::kSectorErase4);
  EXPECT_EQ(ctl->read(command(4, S25fl::kReadConfig)), 0xFFFFFFFFu);
  EXPECT_EQ(ctl->read(command(4, S25fl::kReadId)), 0xFFFFFFFFu);
  read_all(0);
  EXPECT_EQ(page_word(0) & 0x000000FF, 0xFFu);  // chip 4's byte: nothing driven
  EXPECT_EQ(status(4), S25fl::kBusy);
  EXPECT_EQ(ctl->read(command(4, S25fl::kReadStatus2)), 0u);
  EXPECT_EQ(ctl->chip(4).ignored_while_busy(), 3u);
  send(4, S25fl::kSoftwareReset);  // ends the erase
  EXPECT_EQ(status(4), 0u);
}

TEST_F(SpiFlashTest, QuadCommandsNeedTheQuadBit) {
  for (unsigned n = 0; n < Ctl::kChips; ++n) send(n, S25fl::kBankWrite, S25fl::kExtendedAddress);
  load_page(0);
  program_all(0);
  EXPECT_EQ(ctl->total_programs(), 0u);
}

TEST_F(SpiFlashTest, WriteRegistersKeepsOneTimeBits) {
  S25fl chip([&](std::uint32_t) { return std::span<std::uint8_t>(); }, clock, {.config = 0x24});
  chip.instruction(S25fl::kWriteEnable, 0, 0);
  chip.instruction(S25fl::kWriteRegisters, 0, S25fl::kQuad);
  clock.advance(chip.setup().register_ns - 1);
  EXPECT_TRUE(chip.status() & S25fl::kBusy);
  clock.advance(1);
  EXPECT_EQ(chip.status(), 0u);
  EXPECT_EQ(chip.query(S25fl::kReadConfig), 0x24u | S25fl::kQuad);
}

TEST_F(SpiFlashTest, PageRoundTripSpreadsTheBufferOverAllChips) {
  prepare();
  load_page(0x01020304);
  program_all(512 * 3);
  EXPECT_EQ(ctl->total_programs(), 8u);
  load_page(0);
  read_all(512 * 3);
  for (std::uint32_t k = 0; k < Ctl::kPageBufferSize / 4; ++k) {
    ASSERT_EQ(page_word(k), 0x01020304 + k) << k;
  }
  // Buffer byte i lands in chip i % 8, at byte i / 8 of the chip's page.
  std::uint32_t page = 512 * 3;
  EXPECT_EQ(arrays.sectors[1][0][page + 0], 0x02);  // buffer byte 1
  EXPECT_EQ(arrays.sectors[3][0][page + 0], 0x04);  // byte 3
  EXPECT_EQ(arrays.sectors[3][0][page + 1], 0x06);  // byte 11: low byte of word 2
  // The same bytes as the FPGA reads them.
  std::vector<std::uint8_t> seen = ctl->image(page * Ctl::kChips, 8);
  EXPECT_EQ(seen, (Bytes{0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x05}));
}

TEST_F(SpiFlashTest, APageProgramThatRunsPastItsPageWrapsToThePageStart) {
  S25fl& chip = ctl->chip(6);
  Bytes data(S25fl::kPageSize, 0x11);
  std::fill(data.begin() + S25fl::kPageSize / 2, data.end(), 0x22);
  chip.instruction(S25fl::kWriteEnable, 0, 0);
  chip.program(S25fl::kPageProgram4, 3 * S25fl::kPageSize + S25fl::kPageSize / 2, data);
  settle();
  Bytes pages(2 * S25fl::kPageSize);
  chip.peek(3 * S25fl::kPageSize, pages);
  Bytes expected(pages.size(), 0xFF);  // the next page is not touched
  std::fill_n(expected.begin(), S25fl::kPageSize / 2, 0x22);
  std::fill_n(expected.begin() + S25fl::kPageSize / 2, S25fl::kPageSize / 2, 0x11);
  EXPECT_EQ(pages, expected);
}

TEST_F(SpiFlashTest, ImageLoadTouchesOnlyItsBytes) {
  ctl->load_image(S25fl::kSectorSize * 8, Bytes{1, 2, 3});
  EXPECT_EQ(ctl->image(S25fl::kSectorSize * 8, 4), (Bytes{1, 2, 3, 0xFF}));
  EXPECT_EQ(arrays.sectors[0][1][0], 1);
  EXPECT_EQ(ctl->total_programs(), 0u);
}

TEST_F(SpiFlashTest, ProgramOnlyClearsBitsAndEraseRestoresOnes) {
  prepare();
  load_page(0x0F0F0F0F);
  program_all(0);
  ctl->write(Ctl::kPageBuffer, 0xF0F0F0F0);
  program_all(0);
  read_all(0);
  EXPECT_EQ(page_word(0), 0u);
  for (unsigned n = 0; n < Ctl::kChips; ++n) {
    send(n, S25fl::kWriteEnable);
    address(n, S25fl::kSectorSize + 5);  // inside sector 1: leaves sector 0 alone
    send(n, S25fl::kSectorErase4);
    settle();
    address(n, 7);
    send(n, S25fl::kWriteEnable);
    send(n, S25fl::kSectorErase4);
    settle();
  }
  read_all(0);
  EXPECT_EQ(page_word(0), 0xFFFFFFFFu);
  EXPECT_EQ(ctl->erases(0), 8u);
  EXPECT_EQ(ctl->erases(1), 8u);
  EXPECT_EQ(ctl->chip(0).programs(0), 2u);
}

TEST_F(SpiFlashTest, BusyChipIgnoresEverythingButStatusUntilItsTimeIsUp) {
  prepare();
  send(2, S25fl::kWriteEnable);
  address(2, 0);
  send(2, S25fl::kSectorErase4);
  clock.advance(ctl->chip(2).setup().erase_ns - 1);
  send(2, S25fl::kWriteEnable);  // ignored
  EXPECT_EQ(status(2), S25fl::kBusy);
  EXPECT_EQ(ctl->read(command(2, S25fl::kReadId)), 0xFFFFFFFFu);
  clock.advance(1);
  EXPECT_EQ(status(2), 0u);
}

TEST_F(SpiFlashTest, FailedEraseStaysBusyWithItsErrorUntilCleared) {
  prepare();
  ctl->chip(1).setup().fail_erase = true;
  send(1, S25fl::kWriteEnable);
  send(1, S25fl::kSectorErase4);
  EXPECT_EQ(status(1), S25fl::kBusy | S25fl::kEraseError);
  EXPECT_EQ(ctl->chip(1).total_erases(), 0u);
  send(1, S25fl::kClearStatus);
  EXPECT_EQ(status(1), 0u);
}

TEST_F(SpiFlashTest, IgnoredWriteEnableNeverSetsTheLatch) {
  ctl->chip(3).setup().wren_ignored = true;
  send(3, S25fl::kWriteEnable);
  EXPECT_EQ(status(3), 0u);
}

}  // namespace
}  // namespace quelt::emu
