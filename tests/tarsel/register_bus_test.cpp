// The register bus: the record each access hands the driver, and the poll on a scripted clock
// (when it reads, how long it pauses, how it ends).
#include "boards/register_bus.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/case_name.h"
#include "tarsel_fixture.h"

namespace tarsel_test {
namespace {

using quelt::boards::PartState;
using quelt::boards::RegisterBus;
using quelt::emu::PlxBridge;

class BusRecord : public TarselBoard {
 protected:
  void SetUp() override { open(); }
  // The last record as the driver took it: as much of it as its request uses, the rest zero.
  orvel_debug last_record() const {
    orvel_debug record{};
    const auto& logged = board().log.back().record;
    EXPECT_GE(logged.size(), offsetof(orvel_debug, data));
    std::memcpy(&record, logged.data(), std::min(logged.size(), sizeof record));
    return record;
  }
};

// One record serves every access of a sequence; the driver must still see each access alone.
TEST_F(BusRecord, EveryAccessCarriesOnlyItsOwnWords) {
  RegisterBus bus(hl);
  board().registers[0x40] = 0xCAFE;
  quelt::boards::Reading reading = bus.read(0x40);
  EXPECT_EQ(reading.status, HL_OK);
  EXPECT_EQ(reading.value, 0xCAFEu);
  ASSERT_EQ(bus.open_batch(), HL_OK);  // answered by the library, leaving the driver's magic
  ASSERT_EQ(bus.write(0x44, 7), HL_OK);
  EXPECT_EQ(board().registers[0x44], 7u);

  orvel_debug expected{};
  expected.base.cmd_size = sizeof expected;
  expected.base.cmd_magic = board().drivermagic;
  expected.base.cmd_code = HL_CMD_DEBUG;
  expected.debug = HL_DEBUG_CSR_WRITE;
  expected.offset = 0x44;
  expected.value = 7;
  orvel_debug sent = last_record();
  EXPECT_EQ(std::memcmp(&sent, &expected, sizeof sent), 0);

  EXPECT_EQ(bus.bridge_read(PlxBridge::kRevision).value & 0xFF, 0xBAu);
  EXPECT_EQ(last_record().debug, static_cast<std::uint32_t>(HL_DEBUG_BRIDGE_READ));
  EXPECT_EQ(last_record().result, 0u);  // as it went out
}

TEST_F(BusRecord, FailedExchangeIsTheAccessResult) {
  RegisterBus bus(hl);
  board().faults.fail.push_back(
      {HL_CMD_DEBUG, board().exchanges(HL_CMD_DEBUG) + 1, HL_ERROR_NOTREADY});
  EXPECT_EQ(bus.read(0x40).status, HL_ERROR_NOTREADY);
  EXPECT_EQ(bus.write(0x40, 1), HL_OK);
  RegisterBus unopened(nullptr);
  EXPECT_EQ(unopened.write(0x40, 2), HL_ERROR_HLNULL);
  EXPECT_EQ(board().registers[0x40], 1u);
}
using quelt::boards::PollTiming;
using quelt::boards::Reading;

constexpr std::uint64_t kMs = 1'000'000;
constexpr PollTiming kTiming{2 * kMs, 10 * kMs};

// A clock that moves only when paused, and by more than asked when told to.
struct ScriptedClock {
  std::uint64_t now = 1000 * kMs;
  std::uint64_t overrun = 0;  // added to the next pause
  std::vector<std::uint64_t> pauses;

  static std::uint64_t now_ns(void* self) { return static_cast<ScriptedClock*>(self)->now; }
  static void pause_ns(void* self, std::uint64_t ns) {
    auto* clock = static_cast<ScriptedClock*>(self);
    clock->pauses.push_back(ns);
    clock->now += ns + clock->overrun;
    clock->overrun = 0;
  }
};

struct Script {
  const char* name;
  // The part's state at each read; the last one stays.
  std::vector<PartState> states;
  std::uint64_t overrun_of_first_pause;
  int result;
  std::vector<std::uint64_t> pauses_us;
  std::uint64_t issued_ago_ns = 0;  // the command went out this long before the wait began
};

class Poll : public ::testing::TestWithParam<Script> {
 protected:
  void SetUp() override { previous_ = ov_clock_set(&installed_); }
  void TearDown() override { ov_clock_set(previous_); }

  ScriptedClock clock_;
  ov_clock installed_{ScriptedClock::now_ns, ScriptedClock::pause_ns, &clock_};
  const ov_clock* previous_ = nullptr;
};

TEST_P(Poll, FollowsThePart) {
  const Script& s = GetParam();
  clock_.overrun = s.overrun_of_first_pause;
  std::size_t reads = 0;
  std::vector<std::uint64_t> read_at;
  auto read = [&] {
    read_at.push_back(clock_.now);
    return Reading{HL_OK, static_cast<std::uint32_t>(reads++)};
  };
  auto judge = [&](std::uint32_t n) {
    return s.states[std::min<std::size_t>(n, s.states.size() - 1)];
  };
  const std::uint64_t issued = clock_.now - s.issued_ago_ns;
  EXPECT_EQ(quelt::boards::poll_until(read, judge, kTiming, issued), s.result);
  std::vector<std::uint64_t> pauses_us;
  for (std::uint64_t ns : clock_.pauses) pauses_us.push_back(ns / 1000);
  EXPECT_EQ(pauses_us, s.pauses_us);
  // Nothing is read before the part's typical time, nor after the limit.
  ASSERT_FALSE(read_at.empty());
  EXPECT_GE(read_at.front(), issued + kTiming.typical_ns);
  if (s.overrun_of_first_pause == 0 && s.issued_ago_ns < kTiming.limit_ns) {
    EXPECT_LE(read_at.back(), issued + kTiming.limit_ns);
  }
}

using S = PartState;
// The limit runs from the command: 2 ms typical, then 50 us doubling; the pause that
// would pass the limit is cut to end at it.
const std::vector<std::uint64_t> kToTheLimit{2000, 50, 100, 200, 400, 800, 1600, 3200, 1650};

INSTANTIATE_TEST_SUITE_P(
    Cases, Poll,
    ::testing::Values(
        Script{"ReadyAtTheTypicalTime", {S::ready}, 0, HL_OK, {2000}},
        Script{"ReadyAfterTwoBusyReads", {S::busy, S::busy, S::ready}, 0, HL_OK, {2000, 50, 100}},
        Script{"ErrorBitEndsAtOnce", {S::busy, S::failed}, 0, HL_ERROR_PROGRAM, {2000, 50}},
        Script{"BusyToTheLimit", {S::busy}, 0, HL_ERROR_TIMEOUT, kToTheLimit},
        Script{"ReadyOnlyAtTheLimit",
               {S::busy, S::busy, S::busy, S::busy, S::busy, S::busy, S::busy, S::busy, S::ready},
               0,
               HL_ERROR_TIMEOUT,
               kToTheLimit},
        Script{"OverrunPauseStillReads", {S::ready}, 20 * kMs, HL_OK, {2000}},
        // Waited for only after another part's wait: what the command's time allows is left.
        Script{"LateWaitPausesWhatIsLeft",
               {S::busy},
               0,
               HL_ERROR_TIMEOUT,
               {50, 100, 200, 150},
               9'500'000},
        Script{"ReadyPastTheLimitIsReadOnce", {S::ready}, 0, HL_OK, {}, 12 * kMs},
        Script{"BusyPastTheLimitIsReadOnce", {S::busy}, 0, HL_ERROR_TIMEOUT, {}, 12 * kMs}),
    quelt::test::CaseName());

TEST(PollRead, FailedReadIsTheResult) {
  int reads = 0;
  auto read = [&] { return Reading{++reads == 2 ? HL_ERROR_IOCTL_FAILED : HL_OK, 0}; };
  auto busy = [](std::uint32_t) { return PartState::busy; };
  EXPECT_EQ(quelt::boards::poll_until(read, busy, PollTiming{0, 10 * kMs}, ov_clock_now_ns()),
            HL_ERROR_IOCTL_FAILED);
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace tarsel_test
