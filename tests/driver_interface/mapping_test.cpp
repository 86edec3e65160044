// Board memory mapping against the scripted driver: status area, stream buffers, VDCP memory.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "fake_driver.h"

namespace {

constexpr int status_size = 0x10000;
constexpr std::uint32_t mib = 1u << 20;

fake::Driver::Fill region_reply(std::uint32_t size, std::uint32_t minaddr = 0,
                                std::uint32_t maxaddr = 0) {
  return [=](orvel_base& b) {
    auto& reply = reinterpret_cast<orvel_mapmem&>(b);
    reply.size = size;
    reply.minaddr = minaddr;
    reply.maxaddr = maxaddr;
    reply.alignment = 16;
  };
}

class Mapping : public fake::OpenCardTest {
 protected:
  void script_status_area() {
    driver.expect(HL_CMD_MAPMEM, 0, region_reply(0))
        .expect(HL_CMD_MAPMEM, 0, region_reply(0))
        .expect(HL_CMD_MAPMEM, 0, region_reply(0, 0x100, 0x8000))
        .expect(HL_CMD_MAPMEM, 0, region_reply(status_size, 0x100, 0x8000));
  }
};

TEST_F(Mapping, OnlyTheStatusAreaCanBeMapped) {
  EXPECT_EQ(hl_mapmem_init(hl, 1, 0, 0), HL_ERROR_PROGRAM);
  EXPECT_EQ(hl_mapmem_init(hl, 0, 1, 1), HL_ERROR_PROGRAM);
  EXPECT_EQ(hl_mapmem_init(nullptr, 0, 0, 1), HL_ERROR_HLNULL);
  EXPECT_TRUE(requests_after_open().empty());
}

TEST_F(Mapping, StatusAreaIsReferenceCounted) {
  script_status_area();
  ASSERT_EQ(hl_mapmem_init(hl, 0, 0, 1), 0);
  ASSERT_EQ(hl_mapmem_init(hl, 0, 0, 1), 0);

  const auto sent = requests_after_open();
  ASSERT_EQ(sent.size(), 4u) << "regions are described once";
  const std::uint32_t commands[] = {0, 0, 10, 10};
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].word(7), commands[i]) << i;
  EXPECT_EQ(sent[3].word(6), 0xFFFFFFFFu) << "asks for the mapping size";

  const auto maps = driver.mappings();
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].offset, 0x20000000);
  EXPECT_EQ(maps[0].len, static_cast<std::size_t>(status_size));
  EXPECT_EQ(maps[0].flags & MAP_SHARED, MAP_SHARED);
  const hl_mapentry& status = hl->mapmem.map[2];
  EXPECT_EQ(status.usagecount, 2);
  EXPECT_EQ(status.bufferaddr, static_cast<char*>(maps[0].addr) + 0x100);
  EXPECT_EQ(status.buffersize, 0x8000 - 0x100);

  EXPECT_EQ(hl_mapmem_exit(hl, 0, 0, 1), 0);
  EXPECT_EQ(status.bmapped, 1);
  EXPECT_GT(driver.live_pages(), 0u);
  EXPECT_EQ(hl_mapmem_exit(hl, 0, 0, 1), 0);
  EXPECT_EQ(status.bmapped, 0);
  EXPECT_EQ(status.mappedaddr, nullptr);
  EXPECT_EQ(driver.live_pages(), 0u);
  EXPECT_EQ(hl_mapmem_exit(hl, 0, 0, 1), 0) << "nothing left to release";
}

TEST_F(Mapping, FailedDescriptionIsReported) {
  driver.expect(HL_CMD_MAPMEM).expect(HL_CMD_MAPMEM).expect(HL_CMD_MAPMEM, HL_ERROR_DRIVER_MEMORY);
  EXPECT_EQ(hl_mapmem_init(hl, 0, 0, 1), HL_ERROR_DRIVER_MEMORY);
  EXPECT_EQ(hl->mapmem.map[2].bmapped, 0);
  EXPECT_EQ(hl->mapmem.map[2].usagecount, 0);
}

TEST_F(Mapping, HeaderOffsetHandsOutBytesBehindTheDriversHead) {
  void* p = nullptr;
  EXPECT_EQ(hl_mapmem_headeroffset(hl, 4096, &p), HL_ERROR_PROGRAM) << "not mapped yet";
  script_status_area();
  ASSERT_EQ(hl_mapmem_init(hl, 0, 0, 1), 0);
  auto* base = static_cast<char*>(hl->mapmem.map[2].mappedaddr);

  EXPECT_EQ(hl_mapmem_headeroffset(hl, 4095, &p), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_mapmem_headeroffset(hl, -1, &p), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_mapmem_headeroffset(hl, status_size, &p), HL_ERROR_PARAMETER)
      << "the first byte behind the area";
  ASSERT_EQ(hl_mapmem_headeroffset(hl, 4096, &p), 0);
  EXPECT_EQ(p, base + 4096);
  EXPECT_EQ(hl_mapmem_headeroffset(hl, status_size - 1, nullptr), 0);

  // What the driver writes into its status area is what the caller reads.
  driver.region(0x20000000)[4096] = 0x5A;
  EXPECT_EQ(*static_cast<unsigned char*>(p), 0x5A);
  hl_mapmem_exit(hl, 0, 0, 1);
}

class StreamBuffers : public ::testing::Test {
 protected:
  void TearDown() override {
    if (hl) hl_close(hl);
  }
  // An open whose board reports `count` stream buffers of `size` bytes.
  int open_with_buffers(std::uint32_t count, std::uint32_t size) {
    driver.node("/dev/dremlo0")
        .expect(HL_CMD_OPEN, 0,
                [](orvel_base& b) {
                  reinterpret_cast<orvel_open&>(b).drivermagic = fake::driver_magic;
                })
        .expect_stream_buffer_count(count);
    for (std::uint32_t i = 0; i < count && i < 5; ++i) {
      driver.expect(HL_CMD_MAPMEM, 0, region_reply(size));
    }
    return hl_openex(&hl, const_cast<char*>("PCI"), 14, 0, 0, 0);
  }

  fake::CleanEnvironment env;
  fake::Driver driver;
  hl_handle* hl = nullptr;
};

TEST_F(StreamBuffers, TwoBuffersAreMirroredAndReadAcrossTheirEnd) {
  ASSERT_EQ(open_with_buffers(2, mib), 0);
  const auto& shared = hl->mapmem.shared_streambuffer;
  ASSERT_EQ(shared.buffer_cnt, 2u);

  const auto sent = driver.requests();
  for (std::uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(sent[2 + i].word(7), 16u);
    EXPECT_EQ(sent[2 + i].word(11), i) << "buffer index";
  }
  std::vector<fake::Mapping> reservations, copies;
  for (const auto& m : driver.mappings()) (m.device ? copies : reservations).push_back(m);
  ASSERT_EQ(reservations.size(), 2u);
  ASSERT_EQ(copies.size(), 4u);
  const off_t offsets[] = {0x80000000, 0x84000000};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(reservations[i].len, 2 * mib);
    EXPECT_EQ(copies[2 * i].offset, offsets[i]);
    EXPECT_EQ(copies[2 * i + 1].offset, offsets[i]);
    EXPECT_EQ(shared.buffer[i].size, mib);
    EXPECT_EQ(shared.buffer[i].addr, reinterpret_cast<std::uintptr_t>(reservations[i].addr));

    std::uint8_t* board = driver.region(offsets[i]);
    const char text[] = "wraps around";
    std::memcpy(board, text, sizeof text);
    const auto* mapped = reinterpret_cast<const char*>(shared.buffer[i].addr);
    EXPECT_EQ(std::memcmp(mapped + mib, text, sizeof text), 0) << "buffer " << i;
  }

  EXPECT_EQ(hl_close(hl), 0);
  hl = nullptr;
  EXPECT_EQ(driver.live_pages(), 0u);
}

TEST_F(StreamBuffers, NoBuffersMapsNothing) {
  ASSERT_EQ(open_with_buffers(0, mib), 0);
  EXPECT_EQ(hl->mapmem.shared_streambuffer.buffer_cnt, 0u);
  EXPECT_TRUE(driver.mappings().empty());

  driver.expect(HL_CMD_STREAMBUFFER_INFO, HL_ERROR_DRIVER_MEMORY);
  EXPECT_EQ(hl_shared_streambuffer_map(hl), HL_ERROR_DRIVER_MEMORY);
  EXPECT_TRUE(driver.mappings().empty());
}

TEST_F(StreamBuffers, MoreThanFourBuffersAreAllGivenBack) {
  ASSERT_EQ(open_with_buffers(5, 64 * 1024), 0) << "the open ignores the mapping's result";
  EXPECT_EQ(hl->mapmem.shared_streambuffer.buffer_cnt, 0u);
  EXPECT_EQ(driver.mappings().size(), 4u * 3);
  EXPECT_EQ(driver.live_pages(), 0u);
}

TEST_F(StreamBuffers, MappedBuffersCannotBeMappedAgain) {
  ASSERT_EQ(open_with_buffers(1, 64 * 1024), 0);
  EXPECT_EQ(hl_shared_streambuffer_map(hl), HL_ERROR_MMAPFAILED);
  EXPECT_EQ(hl->mapmem.shared_streambuffer.buffer_cnt, 1u);
}

TEST(StreamBufferMirror, FailedMirrorLeavesNothingMapped) {
  struct Case {
    const char* what;
    std::uint32_t count;
    int fail_nth, misplace_nth;
    unsigned buffers_left;
  };
  const Case cases[] = {
      {"first copy fails", 1, 1, 0, 0},
      {"second copy fails", 1, 2, 0, 0},
      {"second copy lands elsewhere", 1, 0, 2, 0},
      {"first copy lands elsewhere", 1, 0, 1, 0},
      {"second buffer fails, the first stays", 2, 3, 0, 1},
  };
  for (const Case& c : cases) {
    fake::CleanEnvironment env;
    fake::Driver driver;
    driver.node("/dev/dremlo0")
        .expect(HL_CMD_OPEN, 0,
                [](orvel_base& b) {
                  reinterpret_cast<orvel_open&>(b).drivermagic = fake::driver_magic;
                })
        .expect_stream_buffer_count(c.count);
    for (std::uint32_t i = 0; i < c.count; ++i) driver.expect(HL_CMD_MAPMEM, 0, region_reply(mib));
    driver.fail_device_mmap(c.fail_nth).misplace_device_mmap(c.misplace_nth);

    hl_handle* hl = nullptr;
    ASSERT_EQ(hl_openex(&hl, const_cast<char*>("PCI"), 14, 0, 0, 0), 0) << c.what;
    const auto& shared = hl->mapmem.shared_streambuffer;
    EXPECT_EQ(shared.buffer_cnt, c.buffers_left) << c.what;
    EXPECT_EQ(driver.live_pages(), c.buffers_left * 2 * mib / getpagesize()) << c.what;
    EXPECT_EQ(shared.buffer[c.buffers_left].addr, 0u) << c.what;
    hl_close(hl);
    EXPECT_EQ(driver.live_pages(), 0u) << c.what;
  }
}

TEST_F(Mapping, VdcpMemoryMapsOnceAtTheChannelsOffset) {
  void* mem = reinterpret_cast<void*>(1);
  int size = -1;
  EXPECT_EQ(hl_vtrslave_vdcpmemory_get(hl, &mem, &size), 0);
  EXPECT_EQ(mem, nullptr);
  EXPECT_EQ(size, 0);

  driver.expect(HL_CMD_MAPMEM, 0, region_reply(4096)).expect(HL_CMD_MAPMEM, 0, region_reply(4096));
  ASSERT_EQ(hl_vtrslave_vdcpmemory_map(hl, 2), 0);
  EXPECT_EQ(driver.mappings().back().offset, 0x40200000);
  EXPECT_EQ(hl_vtrslave_vdcpmemory_map(hl, 2), HL_ERROR_ALREADY_OPENED);
  EXPECT_EQ(requests_after_open().size(), 1u);

  EXPECT_EQ(hl_vtrslave_vdcpmemory_unmap(hl), 0);
  EXPECT_EQ(driver.live_pages(), 0u);
  EXPECT_EQ(hl_vtrslave_vdcpmemory_unmap(hl), 0);
  ASSERT_EQ(hl_vtrslave_vdcpmemory_map(hl, 0), 0);
  EXPECT_EQ(driver.mappings().back().offset, 0x40000000);
  EXPECT_EQ(hl_vtrslave_vdcpmemory_get(hl, &mem, &size), 0);
  EXPECT_EQ(mem, driver.mappings().back().addr);
  EXPECT_EQ(size, 4096);
}

TEST_F(Mapping, VdcpMemoryRefusesChannelsBeyondThree) {
  driver.expect(HL_CMD_MAPMEM, 0, region_reply(4096)).expect(HL_CMD_MAPMEM, 0, region_reply(4096));
  EXPECT_EQ(hl_vtrslave_vdcpmemory_map(hl, 4), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_vtrslave_vdcpmemory_map(hl, -1), HL_ERROR_PARAMETER);
  EXPECT_TRUE(driver.mappings().empty());
}

}  // namespace
