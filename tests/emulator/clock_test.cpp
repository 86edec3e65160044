// Time under emulation: the virtual clock that the parts, the exchanges and the library's
// pauses share, and the real clock that `clock=real` asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "boards/tarsel/tarsel_protocols.h"
#include "emulator/models/tarsel.h"
#include "emulator/node_fixture.h"
#include "quelt_clib.h"
#include "queltoem/clock.h"

namespace quelt::emu::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMs = 1000000;

struct PollMessage {
  std::int32_t ticket;
  std::int32_t timeout;
};

class Clock : public NodeTest {
 protected:
  std::uint64_t elapsed() const {
    return static_cast<std::uint64_t>(emulator().virtual_time().count());
  }
  int poll(int fd, std::uint32_t ticket, std::int32_t timeout_ms) {
    PollMessage message{static_cast<std::int32_t>(ticket), timeout_ms};
    return ops->pwrite(fd, &message, sizeof message, 0) == sizeof message ? 0 : errno;
  }
  std::uint32_t post_query(int fd) {
    orvel_query query{};
    EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), HL_ACTIVE);
    return query.base.cmd_magic;
  }
};

TEST_F(Clock, TheLibrarysPausesMoveTheVirtualClockWhileTheEmulatorIsOn) {
  start("generic");
  EXPECT_EQ(ov_clock_now_ns(), emulator().clock().now_ns());
  const std::uint64_t before = elapsed();
  hl_usleep(nullptr, 10000000);  // ten seconds
  EXPECT_EQ(elapsed() - before, 10000 * kMs);
  emulator().uninstall();
  const std::uint64_t system = monotonic_ns();
  EXPECT_LE(system, ov_clock_now_ns());
  EXPECT_LT(ov_clock_now_ns() - system, 1000 * kMs);
}

TEST_F(Clock, RealTimeLeavesTheLibrarysClockAlone) {
  start("generic;velorahdmi:clock=real");
  EXPECT_FALSE(emulator().clock().is_virtual());
  const std::uint64_t system = monotonic_ns();
  EXPECT_LT(ov_clock_now_ns() - system, 1000 * kMs);
  // It goes on from where virtual time stood when the board asked for real time.
  const std::uint64_t emulated = emulator().clock().now_ns();
  EXPECT_LT(emulated > system ? emulated - system : system - emulated, 1000 * kMs);
}

TEST_F(Clock, EachExchangeCostsItsTransportTime) {
  start("generic:readtime=2000,writetime=500");
  const int fd = open_board();
  const std::uint64_t before = elapsed();
  orvel_query query{};
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), HL_OK);
  EXPECT_EQ(elapsed() - before, 2000u);
  orvel_debug write{};
  write.debug = HL_DEBUG_CSR_WRITE;
  EXPECT_EQ(answer(fd, HL_CMD_DEBUG, write), HL_OK);
  EXPECT_EQ(elapsed() - before, 2500u);
  orvel_debug read{};
  read.debug = HL_DEBUG_CSR_READ;
  EXPECT_EQ(answer(fd, HL_CMD_DEBUG, read), HL_OK);
  EXPECT_EQ(elapsed() - before, 4500u);
}

TEST_F(Clock, AWaitForATicketThatIsDueMovesTheClockToItsTime) {
  start("generic:readtime=0");
  const int fd = open_board();
  emulator().board(0).faults.defer = {{HL_CMD_QUERY, 5000ms}};
  const std::uint32_t ticket = post_query(fd);
  EXPECT_EQ(poll(fd, ticket, 1000), EAGAIN);  // the waiter's second passes
  EXPECT_EQ(elapsed(), 1000 * kMs);
  EXPECT_EQ(poll(fd, ticket, -1), 0);
  EXPECT_EQ(elapsed(), 5000 * kMs);
}

TEST_F(Clock, TicketsOfSeveralThreadsCompleteInTheOrderOfTheirTimes) {
  start("generic:readtime=0");
  emulator().board(0).faults.defer = {{HL_CMD_QUERY, 3000ms}};
  const int late_fd = open_board();
  const std::uint32_t late = post_query(late_fd);
  emulator().board(0).faults.defer = {{HL_CMD_QUERY, 1000ms}};
  const int early_fd = open_board();
  const std::uint32_t early = post_query(early_fd);
  std::uint64_t early_at = 0;
  std::thread waiter([&] {
    EXPECT_EQ(poll(early_fd, early, -1), 0);
    early_at = elapsed();
  });
  EXPECT_EQ(poll(late_fd, late, -1), 0);
  waiter.join();
  EXPECT_GE(early_at, 1000 * kMs);
  EXPECT_EQ(elapsed(), 3000 * kMs);
}

TEST_F(Clock, AProgramRequestTakesItsTimePerMiBWritten) {
  start("velorahdmi:programtime=100,readtime=0");
  const int fd = open_board();
  std::vector<unsigned char> staging(8388608, 0);
  std::fill_n(staging.begin(), 1 << 20, 0x5A);
  char description[256] = "spartan";
  orvel_jtag request = program_request(4, staging, description);  // 1 MiB
  EXPECT_EQ(answer(fd, HL_CMD_JTAG, request), HL_OK);
  EXPECT_EQ(elapsed(), 100 * kMs);
}

// The chip waits of the Tarsel programmers give up after about ten seconds of polling; on the
// virtual clock that costs no real time, and the time passed is what the waits paused.
class ChipTimeouts : public quelt::test::EmulatedCard {
 protected:
  void SetUp() override {
    open("tarsel");
    board().log_limit = 0;
  }
  TarselModel& model() { return *board().model_as<TarselModel>(); }
  // Virtual seconds that `wait` took, within 5% of `paused`; the real time is printed.
  template <class Wait>
  void expect_duration(Wait wait, double paused) {
    const auto real_start = std::chrono::steady_clock::now();
    const auto before = emulator().virtual_time();
    wait();
    const double took = std::chrono::duration<double>(emulator().virtual_time() - before).count();
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - real_start).count();
    std::printf("  %.3f s of virtual time in %.3f s\n", took, real);
    EXPECT_NEAR(took, paused, paused * 0.05);
  }
};

TEST_F(ChipTimeouts, TheTenSecondWaitsEndOnTheVirtualClock) {
  quelt::boards::RegisterBus bus(hl);
  constexpr quelt::boards::PollTiming kTenSeconds{0, 10'000 * kMs};
  // Status reads of an SPI flash chip that stays busy, until its ten seconds are over.
  S25fl& chip = model().flash().chip(2);
  chip.setup().register_ns = S25fl::kForever;
  chip.instruction(S25fl::kWriteEnable, 0, 0);
  chip.instruction(S25fl::kWriteRegisters, 0, S25fl::kQuad);
  expect_duration(
      [&] {
        EXPECT_EQ(virtex_wait_status(bus, 2, kTenSeconds, ov_clock_now_ns()), HL_ERROR_TIMEOUT);
      },
      10.0);

  // Status polls of a MachXO2 that stays busy.
  MachXO2& cpld = *model().machxo2(TarselModel::Part::cpld);
  cpld.setup().enable_ns = MachXO2::kForever;
  ASSERT_EQ(machxo2_flashw(bus, 0x150000, 0x74, 0x080000, nullptr, 0), HL_OK);
  unsigned char status[4];
  expect_duration(
      [&] {
        EXPECT_EQ(machxo2_wait_status(bus, 0x150000, status, kTenSeconds, ov_clock_now_ns()),
                  HL_ERROR_TIMEOUT);
      },
      10.0);

  // Status reads of an EEPROM command that never ends, until its 50 ms limit.
  model().bridge().setup().write_ns = PlxBridge::kForever;
  expect_duration([&] { EXPECT_EQ(plx_eepromw(bus, 0, 0, 0), HL_ERROR_TIMEOUT); }, 0.05);
}

}  // namespace
}  // namespace quelt::emu::testing
