// Loading look-up tables: the chunk requests of direct tables, and the location, DMA and
// switch-on sequence of tables in board memory.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "card_fixture.h"

namespace board_memory {
namespace {

using quelt::emu::MemoryLayout;

// Table values 1, 2, 3, ...: small enough to survive every shift.
std::vector<int> ramp(std::size_t n) {
  std::vector<int> t(n);
  for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<int>(i + 1);
  return t;
}

class Lut : public Card {
 protected:
  // The board memory of one table slot, as words.
  std::vector<std::uint32_t> slot(std::uint32_t table, std::size_t entries) {
    const auto& state = quelt::emu::control_state(board());
    auto bytes =
        memory(state.layout.lut_area() + (table & 0xFF) * MemoryLayout::kLutSlot, entries * 4);
    std::vector<std::uint32_t> words(entries);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
  }
  unsigned switched_on(std::uint32_t table) {
    return quelt::emu::control_state(board()).luts_on[table];
  }
};

TEST_F(Lut, DirectTableGoesInEightShiftedChunks) {
  open();
  const auto table = ramp(1024);
  struct Case {
    int command;
    unsigned shift;
  };
  for (const Case c : {Case{0x0004, 14}, Case{0x10004, 8}}) {
    board().log.clear();
    ASSERT_EQ(hl_lut(hl, c.command, const_cast<int*>(table.data()), 1), HL_OK);
    const auto chunks = sent(HL_CMD_LUTDATA);
    ASSERT_EQ(chunks.size(), 8U);
    for (std::size_t k = 0; k < chunks.size(); ++k) {
      const auto r = record_of<orvel_lutdata>(chunks[k]);
      EXPECT_EQ(r.base.cmd_size, sizeof(orvel_lutdata));
      EXPECT_EQ(r.command, static_cast<std::uint32_t>(c.command));
      EXPECT_EQ(r.offset, 128 * k);
      EXPECT_EQ(r.entries, 128U);
      EXPECT_EQ(r.lutid, 1U);
      for (std::size_t j = 0; j < 128; ++j)
        ASSERT_EQ(r.lut[j], static_cast<std::uint32_t>(table[128 * k + j]) << c.shift)
            << k << " " << j;
    }
  }
}

TEST_F(Lut, DirectSwitchOnlyTableSendsEmptyChunks) {
  open();
  ASSERT_EQ(hl_lut(hl, 0x0006, nullptr, 1), HL_OK);
  const auto chunks = sent(HL_CMD_LUTDATA);
  ASSERT_EQ(chunks.size(), 8U);
  for (const auto& e : chunks) {
    const auto r = record_of<orvel_lutdata>(e);
    EXPECT_TRUE(
        std::all_of(std::begin(r.lut), std::end(r.lut), [](std::uint32_t v) { return v == 0; }));
  }
}

TEST_F(Lut, DirectTableStopsAtTheFirstFailure) {
  open();
  board().faults.fail.push_back({HL_CMD_LUTDATA, 3, HL_ERROR_TRANSFER});
  auto table = ramp(1024);
  EXPECT_EQ(hl_lut(hl, 0x0004, table.data(), 1), HL_ERROR_TRANSFER);
  EXPECT_EQ(sent(HL_CMD_LUTDATA).size(), 3U);
}

TEST_F(Lut, ThreeComponentTableIsWrittenByDmaAndSwitchedOnOnce) {
  open();
  auto table = ramp(1024);
  ASSERT_EQ(hl_lut(hl, 0x2300, table.data(), 0), HL_OK);

  const auto where = sent(HL_CMD_LUTOFFSET);
  ASSERT_EQ(where.size(), 4U);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto r = record_of<orvel_lutoffset>(where[i]);
    EXPECT_EQ(r.command, 0x2300U | (i + 1));
    EXPECT_EQ(r.issue, 0U);
  }
  const auto on = record_of<orvel_lutoffset>(where[3]);
  EXPECT_EQ(on.command, 0x2300U);
  EXPECT_EQ(on.issue, 1U);
  EXPECT_EQ(codes().back(), static_cast<std::uint32_t>(HL_CMD_LUTOFFSET));

  const auto dmas = sent(HL_CMD_DMA);
  ASSERT_EQ(dmas.size(), 3U);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto d = record_of<orvel_dma>(dmas[i]);
    EXPECT_EQ(d.size, 4096U);
    EXPECT_EQ(d.bcard2host, 0U);
    const auto words = slot(i + 1, 1024);
    for (std::size_t k = 0; k < 1024; ++k) ASSERT_EQ(words[k], (k + 1) << 6) << i << " " << k;
  }
  EXPECT_EQ(switched_on(0x2300), 1U);
}

TEST_F(Lut, LargerBoardTablesRepeatEachSourceValue) {
  open("generic:lutentries=4096");
  auto table = ramp(1024);
  ASSERT_EQ(hl_lut(hl, 0x10004, table.data(), 0), HL_OK);
  const auto words = slot(4, 4096);
  for (std::size_t i = 0; i < 4096; ++i) ASSERT_EQ(words[i], i / 4 + 1) << i;

  // A 4096-entry source fills the 4096 entries one to one.
  auto large = ramp(4096);
  ASSERT_EQ(hl_lut(hl, 0x0005, large.data(), 0), HL_OK);
  const auto large_words = slot(5, 4096);
  EXPECT_EQ(large_words[4095], 4096U << 6);
  EXPECT_EQ(large_words[1], 2U << 6);

  // A board size that is no multiple of the source holds the last value to its end, reading
  // nothing beyond the caller's table.
  open("generic:lutentries=1500");
  ASSERT_EQ(hl_lut(hl, 0x0004, table.data(), 0), HL_OK);
  const auto uneven = slot(4, 1500);
  EXPECT_EQ(uneven[1023], 1024U << 6);
  EXPECT_TRUE(std::all_of(uneven.begin() + 1024, uneven.end(),
                          [](std::uint32_t v) { return v == 1024U << 6; }));
}

TEST_F(Lut, WideAlignedTableIsItsOwnDmaSource) {
  open("generic:lutalign=64");
  alignas(64) static std::array<int, 1024> table;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int>(i * 3);
  ASSERT_EQ(hl_lut(hl, 0x10007, table.data(), 0), HL_OK);
  EXPECT_EQ(record_of<orvel_dma>(sent(HL_CMD_DMA).back()).addr,
            reinterpret_cast<std::uintptr_t>(table.data()));

  // Off its alignment it goes through an aligned copy, with the same values.
  std::vector<int> padded(1025);
  int* odd = padded.data() + (reinterpret_cast<std::uintptr_t>(padded.data()) % 64 == 0 ? 1 : 0);
  std::copy(table.begin(), table.end(), odd);
  ASSERT_EQ(hl_lut(hl, 0x10008, odd, 0), HL_OK);
  const auto copy = record_of<orvel_dma>(sent(HL_CMD_DMA).back());
  EXPECT_NE(copy.addr, reinterpret_cast<std::uintptr_t>(odd));
  EXPECT_EQ(copy.addr % 64, 0U);
  EXPECT_EQ(slot(8, 1024), slot(7, 1024));
  EXPECT_EQ(slot(8, 1024)[100], 300U);
}

TEST_F(Lut, SwitchOnlyTableThroughMemorySendsOneRequest) {
  open();
  ASSERT_EQ(hl_lut(hl, 0x4406, nullptr, 0), HL_OK);
  ASSERT_EQ(codes(), std::vector<std::uint32_t>{HL_CMD_LUTOFFSET});
  const auto r = record_of<orvel_lutoffset>(board().log[0]);
  EXPECT_EQ(r.command, 0x4406U);
  EXPECT_EQ(r.issue, 1U);
  EXPECT_EQ(r.base.cmd_size, sizeof(orvel_lutoffset));
}

TEST_F(Lut, RefusedWithoutARequest) {
  open();
  auto table = ramp(1024);
  EXPECT_EQ(hl_lut(hl, 0x0004, table.data(), 2), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_lut(hl, 0x0004, table.data(), -1), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_lut(hl, 0x20004, table.data(), 0), HL_ERROR_PARAMETER);  // unknown source format
  EXPECT_EQ(hl_lut(hl, 0x20004, table.data(), 1), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_lut(hl, 0x0004, nullptr, 0), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_lut(nullptr, 0x0004, table.data(), 0), HL_ERROR_HLNULL);
  EXPECT_TRUE(board().log.empty());
}

TEST_F(Lut, BoardTableSmallerThanTheSourceIsRefused) {
  open("generic:lutentries=512");
  auto table = ramp(1024);
  EXPECT_EQ(hl_lut(hl, 0x0004, table.data(), 0), HL_ERROR_DRIVER_MEMORYMATCH);
  EXPECT_TRUE(sent(HL_CMD_DMA).empty());
  EXPECT_EQ(switched_on(0x0004), 0U);
}

TEST_F(Lut, FailureEndsTheWorkBeforeTheSwitchOn) {
  open();
  board().faults.fail.push_back({HL_CMD_LUTOFFSET, 2, HL_ERROR_TRANSFER});
  auto table = ramp(1024);
  EXPECT_EQ(hl_lut(hl, 0x0000, table.data(), 0), HL_ERROR_TRANSFER);
  EXPECT_EQ(sent(HL_CMD_LUTOFFSET).size(), 2U);
  EXPECT_EQ(sent(HL_CMD_DMA).size(), 1U);

  board().log.clear();
  board().faults.fail = {{HL_CMD_DMA, board().exchanges(HL_CMD_DMA) + 1, HL_ERROR_TRANSFER}};
  EXPECT_EQ(hl_lut(hl, 0x0004, table.data(), 0), HL_ERROR_TRANSFER);
  EXPECT_EQ(switched_on(0x0004), 0U);
  EXPECT_EQ(sent(HL_CMD_LUTOFFSET).size(), 1U);
}

}  // namespace
}  // namespace board_memory
