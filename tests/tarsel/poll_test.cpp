// The poll of the register bus on a scripted clock: when it reads, how long it pauses, how it
// ends.
#include <gtest/gtest.h>

#include <vector>

#include "boards/register_bus.h"

namespace tarsel_test {
namespace {

using quelt::boards::PartState;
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
  const std::uint64_t issued = clock_.now;
  EXPECT_EQ(quelt::boards::poll_until(read, judge, kTiming, issued), s.result);
  std::vector<std::uint64_t> pauses_us;
  for (std::uint64_t ns : clock_.pauses) pauses_us.push_back(ns / 1000);
  EXPECT_EQ(pauses_us, s.pauses_us);
  // Nothing is read before the part's typical time, nor after the limit.
  ASSERT_FALSE(read_at.empty());
  EXPECT_GE(read_at.front(), issued + kTiming.typical_ns);
  if (s.overrun_of_first_pause == 0) {
    EXPECT_LE(read_at.back(), issued + kTiming.limit_ns);
  }
}

using S = PartState;
// The limit runs from the start of the wait: 2 ms typical, then 50 us doubling; the pause that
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
        Script{"OverrunPauseStillReads", {S::ready}, 20 * kMs, HL_OK, {2000}}),
    [](const auto& p) { return std::string(p.param.name); });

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
