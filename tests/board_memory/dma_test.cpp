// DMA transfers against the emulated DMA engine: the records it receives and the bytes moved.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "card_fixture.h"

namespace board_memory {
namespace {

class Dma : public Card {
 protected:
  void SetUp() override { open("generic:memorybase=0x100000"); }
  static constexpr std::uint64_t kBase = 0x100000;
  orvel_dma last_dma() {
    auto dmas = sent(HL_CMD_DMA);
    EXPECT_FALSE(dmas.empty());
    return dmas.empty() ? orvel_dma{} : record_of<orvel_dma>(dmas.back());
  }
};

bool same(const std::vector<char>& host, std::span<const std::uint8_t> board) {
  return host.size() == board.size() && std::memcmp(host.data(), board.data(), host.size()) == 0;
}

std::vector<char> numbered(std::size_t n, int first = 1) {
  std::vector<char> v(n);
  std::iota(v.begin(), v.end(), static_cast<char>(first));
  return v;
}

TEST_F(Dma, OffsetHighCarriesTheDirectionUnlessTheCallerChoseOne) {
  std::vector<char> buf(64);
  struct Case {
    const char* call;
    int btomemory, offseth;
    std::uint32_t sent;
  };
  const Case cases[] = {
      {"dma", 1, 0, 0x20000},        {"dma", 0, 0, 0x40000},   {"dmax", 1, 0x10001, 0x10001},
      {"dmax", 0, 0x10001, 0x10001}, {"dmaex", 1, 0, 0x20000}, {"dmaex", 0, 0, 0x40000},
      {"rect", 1, 0, 0x20000},       {"rect", 0, 0, 0x20000},
  };
  for (const Case& c : cases) {
    const std::string call = c.call;
    const int low = static_cast<int>(kBase);
    int res = -99;
    if (call == "dma") res = hl_memory_dma(hl, c.btomemory, buf.data(), low, 64, nullptr);
    // 0x10001 names board offset bits 47..32 = 1; the engine has no memory there, which does not
    // matter to the record.
    if (call == "dmax")
      res = hl_memory_dmax(hl, c.btomemory, buf.data(), c.offseth, low, 64, nullptr);
    if (call == "dmaex")
      res = hl_memory_dmaex(hl, c.btomemory, buf.data(), 64, 0, 16, low, 32, 16, 4, 0, nullptr);
    if (call == "rect")
      res = hl_memory_dmarect(hl, c.btomemory, buf.data(), 64, low, 0, 0, 16, 4, 32, 0, nullptr);
    const orvel_dma r = last_dma();
    EXPECT_EQ(r.offseth, c.sent) << call << " " << c.btomemory;
    EXPECT_EQ(r.bcard2host, c.btomemory ? 0U : 1U) << call;
    if (c.offseth == 0) {
      EXPECT_EQ(res, HL_OK) << call;
    }
  }
}

TEST_F(Dma, ShapesFillTheirFields) {
  std::vector<char> buf(4096);
  ASSERT_EQ(hl_memory_dmaex(hl, 1, buf.data(), 4096, 8, 100, 0x100000, 200, 50, 10, 0, nullptr), 0);
  orvel_dma ex = last_dma();
  EXPECT_EQ(ex.base.cmd_size, sizeof(orvel_dma));
  EXPECT_EQ(ex.addr, reinterpret_cast<std::uintptr_t>(buf.data()));
  EXPECT_EQ(ex.size, 4096U);
  EXPECT_EQ((std::array{ex.flags, ex.offsetl, ex.lineoffset, ex.xoffset, ex.yoffset, ex.xsize,
                        ex.ysize, ex.skiplines}),
            (std::array<std::uint32_t, 8>{2, 0x100000, 8, 100, 200, 50, 10, 0}));

  ASSERT_EQ(hl_memory_dmarect(hl, 0, buf.data(), 4096, 0x100000, 3, 2, 20, 5, 64, 777, nullptr), 0);
  orvel_dma rect = last_dma();
  EXPECT_EQ((std::array{rect.flags, rect.offsetl, rect.lineoffset, rect.xoffset, rect.yoffset,
                        rect.xsize, rect.ysize, rect.pad[0]}),
            (std::array<std::uint32_t, 8>{1, 0x100000, 64, 3, 2, 20, 5, 0}));

  ASSERT_EQ(hl_memory_dma(hl, 1, buf.data(), 0x100010, 4096, nullptr), 0);
  orvel_dma linear = last_dma();
  EXPECT_EQ(
      (std::array{linear.flags, linear.offsetl, linear.lineoffset, linear.xsize, linear.ysize}),
      (std::array<std::uint32_t, 5>{0, 0x100010, 0, 0, 0}));
}

TEST_F(Dma, SynchronousTransferMovesBytesBothWays) {
  const auto out = numbered(4096);
  std::vector<char> copy = out;
  ASSERT_EQ(hl_memory_dma(hl, 1, copy.data(), static_cast<int>(kBase + 4096), 4096, nullptr), 0);
  EXPECT_TRUE(same(out, memory(kBase + 4096, 4096)));

  std::vector<char> back(4096);
  ASSERT_EQ(hl_memory_dma(hl, 0, back.data(), static_cast<int>(kBase + 4096), 4096, nullptr), 0);
  EXPECT_EQ(back, out);
}

TEST_F(Dma, RectangleAndLineListMoveTheirLines) {
  // An image of 16 lines of 32 bytes on the board.
  auto image = memory(kBase, 16 * 32);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);

  std::vector<char> rect(4 * 3);
  ASSERT_EQ(hl_memory_dmarect(hl, 0, rect.data(), 12, static_cast<int>(kBase), 5, 2, 4, 3, 32, 0,
                              nullptr),
            0);
  EXPECT_EQ(rect, (std::vector<char>{69, 70, 71, 72, 101, 102, 103, 104, (char)133, (char)134,
                                     (char)135, (char)136}));

  // Two lines of 3 bytes from host offsets 1 and 11 to board lines 0 and 2 (pitch 64).
  std::vector<char> lines = numbered(16, 100);
  ASSERT_EQ(hl_memory_dmaex(hl, 1, lines.data(), 16, 1, 10, static_cast<int>(kBase), 64, 3, 2, 0,
                            nullptr),
            0);
  EXPECT_EQ(memory(kBase, 3)[0], 101);
  EXPECT_EQ(memory(kBase + 64, 3)[2], 113);
  EXPECT_EQ(memory(kBase + 3, 1)[0], 3);  // untouched
}

TEST_F(Dma, EngineRefusesTransfersOutsideEitherMemory) {
  std::vector<char> buf(64);
  const std::uint64_t end = kBase + board().region(quelt::emu::Region::video).size();
  EXPECT_EQ(hl_memory_dma(hl, 1, buf.data(), static_cast<int>(end - 32), 64, nullptr),
            HL_ERROR_PARAMETER_TOLARGE);
  EXPECT_EQ(hl_memory_dma(hl, 0, buf.data(), 0, 64, nullptr), HL_ERROR_PARAMETER_TOLARGE);
  // A rectangle whose lines reach past the host buffer.
  EXPECT_EQ(hl_memory_dmarect(hl, 0, buf.data(), 64, static_cast<int>(kBase), 0, 0, 16, 5, 32, 0,
                              nullptr),
            HL_ERROR_MEM_BUFFERSIZE);
  EXPECT_EQ(hl_memory_dma(hl, 1, nullptr, static_cast<int>(kBase), 64, nullptr), HL_ERROR_MEM_NULL);
}

// A negative size is no room at all: the driver would take it as 4 GiB and write past the
// caller's buffer, so no transfer is started and the buffer stays as it was.
TEST_F(Dma, NegativeSizeIsRefusedWithoutARequest) {
  using Call = std::function<int(char*, int, hl_overlapped*)>;
  const std::pair<const char*, Call> calls[] = {
      {"dmax",
       [&](char* b, int n, hl_overlapped* o) {
         return hl_memory_dmax(hl, 0, b, 0, static_cast<int>(kBase), n, o);
       }},
      {"dma",
       [&](char* b, int n, hl_overlapped* o) {
         return hl_memory_dma(hl, 0, b, static_cast<int>(kBase), n, o);
       }},
      {"dmaex",
       [&](char* b, int n, hl_overlapped* o) {
         return hl_memory_dmaex(hl, 0, b, n, 0, 8, static_cast<int>(kBase), 8, 8, 4, 0, o);
       }},
      {"dmarect",
       [&](char* b, int n, hl_overlapped* o) {
         return hl_memory_dmarect(hl, 0, b, n, static_cast<int>(kBase), 0, 0, 8, 4, 8, 0, o);
       }},
  };
  auto image = memory(kBase, 64);
  std::fill(image.begin(), image.end(), 0x5A);
  for (const auto& [name, call] : calls) {
    for (bool async : {false, true}) {
      for (int size : {-1, -16, INT_MIN}) {
        std::vector<char> buf(64, '#');
        hl_overlapped ov{};
        EXPECT_EQ(call(buf.data(), size, async ? &ov : nullptr), HL_ERROR_PARAMETER_NEGATIVE)
            << name << " " << size << (async ? " async" : "");
        EXPECT_EQ(buf, std::vector<char>(64, '#')) << name << " " << size;
      }
    }
  }
  std::vector<char> buf(64, '#');
  EXPECT_EQ(hl_memory_dma_dummy(hl, 0, buf.data(), -1), HL_ERROR_PARAMETER_NEGATIVE);
  EXPECT_EQ(buf, std::vector<char>(64, '#'));
  EXPECT_TRUE(sent(HL_CMD_DMA).empty());
}

TEST_F(Dma, AsynchronousTransferCompletesThroughDmaReady) {
  auto data = numbered(256);
  hl_overlapped ov{};
  const int start = hl_memory_dma(hl, 1, data.data(), static_cast<int>(kBase), 256, &ov);
  ASSERT_EQ(start, HL_ACTIVE);
  // The record lives in the caller's overlapped until it is collected.
  orvel_dma in_temp;
  std::memcpy(&in_temp, ov.temp, sizeof in_temp);
  EXPECT_EQ(in_temp.base.cmd_code, static_cast<std::uint32_t>(HL_CMD_DMA));
  EXPECT_EQ(in_temp.addr, reinterpret_cast<std::uintptr_t>(data.data()));
  EXPECT_EQ(memory(kBase, 1)[0], 0);  // not moved before it is collected

  EXPECT_EQ(hl_memory_dma_ready(hl, &ov, start), HL_OK);
  EXPECT_TRUE(same(data, memory(kBase, 256)));
  EXPECT_EQ(ov.overlapped.Offset, 0U);  // the ticket is released
  EXPECT_EQ(hl_memory_dma_ready(hl, nullptr, start), HL_ERROR_PARAMETER);
}

TEST_F(Dma, DummyTransferUsesFrameZeroOrTheFixedScratchArea) {
  std::vector<char> buf(64);
  ASSERT_EQ(hl_memory_dma_dummy(hl, 1, buf.data(), 64), 0);
  ASSERT_EQ(sent(HL_CMD_MEMORYSETUP).size(), 1U);
  orvel_dma r = last_dma();
  EXPECT_EQ(r.offsetl, kBase);
  EXPECT_EQ(r.offseth, 0x20000U);

  hl->queltoem.cardtype = 10;
  board().log.clear();
  hl_memory_dma_dummy(hl, 1, buf.data(), 64);
  EXPECT_EQ(last_dma().offseth, 0x2E0000U);
  hl_memory_dma_dummy(hl, 0, buf.data(), 64);
  r = last_dma();
  EXPECT_EQ(r.offseth, 0x3E0000U);
  EXPECT_EQ(r.offsetl, 0U);
  EXPECT_TRUE(sent(HL_CMD_MEMORYSETUP).empty());
}

TEST_F(Dma, HandleChecksAndTheListCall) {
  std::vector<char> buf(16);
  hl_dmalist list{};
  EXPECT_EQ(hl_memory_dma(nullptr, 1, buf.data(), 0, 16, nullptr), HL_ERROR_HLNULL);
  EXPECT_EQ(hl_memory_dmalist(hl, 1, buf.data(), 16, 1, &list, 0, nullptr),
            HL_ERROR_NOTIMPLEMENTED);
  hl->magic = 0;
  EXPECT_EQ(hl_memory_dmarect(hl, 1, buf.data(), 16, 0, 0, 0, 4, 4, 4, 0, nullptr),
            HL_ERROR_HLMAGIC);
  EXPECT_EQ(hl_memory_dmalist(hl, 1, buf.data(), 16, 1, &list, 0, nullptr), HL_ERROR_HLMAGIC);
  hl->magic = HL_MAGIC;
  EXPECT_TRUE(sent(HL_CMD_DMA).empty());
}

}  // namespace
}  // namespace board_memory
