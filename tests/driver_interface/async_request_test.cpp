// Asynchronous requests against the scripted driver: post, poll, ready, cancel.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "common/captured_output.h"
#include "fake_driver.h"
#include "queltoem/requests.h"

namespace {

using quelt::test::CapturedOutput;

constexpr std::uint32_t ticket = 9;

class AsyncRequest : public fake::OpenCardTest {
 protected:
  // Scripts the driver side of a request that completes with `final_answer`.
  void script_collection(int final_answer, int release_answer = 0) {
    driver.poll_outcome(0)
        .expect(HL_CMD_ASYNC_RESULT, final_answer)
        .expect(HL_CMD_ASYNC_RELEASE, release_answer);
  }

  struct transfer_record {
    orvel_base base;
    std::uint32_t payload[12];
  };

  transfer_record transfer = fake::stamped<transfer_record>();
  hl_overlapped_internal slot{};
};

TEST_F(AsyncRequest, PostPollReadyRoundTrip) {
  driver.expect_started(HL_CMD_DMA, ticket).poll_outcome(0);
  script_collection(0);

  ASSERT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, &slot), HL_ACTIVE);
  EXPECT_EQ(slot.Offset, ticket);
  EXPECT_EQ(slot.OffsetHigh, sizeof transfer);
  EXPECT_EQ(slot.Internal, &transfer);
  EXPECT_EQ(transfer.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));

  EXPECT_EQ(ov_driver_poll(hl, nullptr, 100, &slot), 0);
  EXPECT_EQ(hl->renderpoll.magic, static_cast<int>(ticket));
  EXPECT_EQ(ov_driver_ready(hl, &transfer, &slot, HL_ACTIVE), 0);

  const auto sent = requests_after_open();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].magic, fake::driver_magic);
  for (const auto& collecting : {sent[1], sent[2]}) {
    EXPECT_EQ(collecting.word(3), ticket) << "ticket travels in cmd_reply";
    EXPECT_EQ(collecting.magic, fake::driver_magic);
    EXPECT_LE(collecting.size, sizeof transfer) << "never more room than the posted record has";
  }
  const auto polls = driver.polls();
  ASSERT_EQ(polls.size(), 2u);
  EXPECT_EQ(polls[0], std::make_pair(static_cast<std::int32_t>(ticket), 100));
  EXPECT_EQ(polls[1], std::make_pair(static_cast<std::int32_t>(ticket), -1));

  EXPECT_EQ(slot.Offset, 0u);
  EXPECT_EQ(hl->renderpoll.magic, 0);
  EXPECT_EQ(transfer.base.cmd_size, sizeof transfer);
  EXPECT_EQ(transfer.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
}

TEST_F(AsyncRequest, ReadyReportsFinalAnswerOrCollectionFailure) {
  struct large_record {
    orvel_base base;
    std::uint32_t payload[124];
  } large{};
  large.base.cmd_size = sizeof large;
  struct Case {
    int final_answer, release_answer, expected;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{-1, 0, 0}, Case{42, 0, 42}, Case{0, 5, 5}}) {
    large.base.cmd_magic = ORVEL_MAGIC;
    driver.expect_started(HL_CMD_DMA, ticket);
    script_collection(c.final_answer, c.release_answer);
    ASSERT_EQ(ov_driver_post(hl, HL_CMD_DMA, &large.base, &slot), HL_ACTIVE);
    EXPECT_EQ(ov_driver_ready(hl, &large, &slot, HL_ACTIVE), c.expected)
        << "final " << c.final_answer << " release " << c.release_answer;
    EXPECT_EQ(large.base.cmd_reply, static_cast<std::uint32_t>(c.final_answer));
    EXPECT_EQ(driver.requests().back().size, 256u);
    EXPECT_EQ(large.base.cmd_size, sizeof large) << "the posted record comes back as it was";
    EXPECT_EQ(large.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  }
}

TEST_F(AsyncRequest, PostRetriesWhileDriverSleeps) {
  fake::CountedPauses pauses;
  driver.expect(HL_CMD_DMA, HL_ERROR_SLEEPING).expect(HL_CMD_DMA, 0);
  EXPECT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, &slot), 0);
  EXPECT_EQ(pauses.count(), 1);
  EXPECT_EQ(ov_driver_ready(hl, &transfer, &slot, 0), 0);
}

TEST_F(AsyncRequest, PollOutcomes) {
  struct Case {
    int error;
    int timeout;
    int expected;
    const char* assertion;  // expected on stderr, or null
  };
  const Case cases[] = {
      {EAGAIN, 50, HL_ACTIVE, nullptr},
      {EAGAIN, -1, HL_ACTIVE, "timeout >= 0"},
      {ECANCELED, 50, HL_ERROR_CANCELED, nullptr},
      {EIO, -1, HL_ERROR_CANCELED, nullptr},
  };
  for (const Case& c : cases) {
    slot.Offset = ticket;
    driver.poll_outcome(c.error);
    CapturedOutput errors(CapturedOutput::standard_error);
    EXPECT_EQ(ov_driver_poll(hl, nullptr, c.timeout, &slot), c.expected) << c.error;
    const std::string printed = errors.text();
    if (c.assertion) {
      EXPECT_EQ(printed.rfind(std::string("Assert Failed\n") + c.assertion + "\nFile:'", 0), 0u)
          << printed;
      EXPECT_EQ(printed.back(), '\n');
    } else {
      EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(slot.Offset, ticket);
    hl->renderpoll.magic = 0;
  }
}

TEST_F(AsyncRequest, PollForAnyTicketLearnsTheCompletedOne) {
  driver.poll_outcome(0, 12).poll_outcome(0, 13, true);
  EXPECT_EQ(ov_driver_poll(hl, nullptr, 10, &slot), 0);
  EXPECT_EQ(slot.Offset, 12u);

  hl_overlapped_internal other{};
  hl->renderpoll.magic = 0;
  CapturedOutput errors(CapturedOutput::standard_error);
  EXPECT_EQ(ov_driver_poll(hl, nullptr, 10, &other), 0);
  const std::string printed = errors.text();
  EXPECT_NE(printed.find("Assert Failed\nres == sizeof(*pmagic)\n"), std::string::npos) << printed;
  EXPECT_EQ(driver.polls().back().first, 0);
}

TEST_F(AsyncRequest, ReadyWithoutPendingRequest) {
  EXPECT_EQ(ov_driver_ready(hl, &transfer, &slot, 0), 0);
  EXPECT_EQ(ov_driver_ready(hl, &transfer, &slot, HL_ERROR_TIMEOUT), HL_ERROR_TIMEOUT);
  EXPECT_EQ(ov_driver_ready(hl, &transfer, &slot, HL_ACTIVE), HL_ERROR_ASYNCNOTFOUND);
  EXPECT_TRUE(requests_after_open().empty());
  EXPECT_TRUE(driver.polls().empty());
}

TEST_F(AsyncRequest, EntryChecks) {
  hl_handle closed{};
  EXPECT_EQ(ov_driver_post(nullptr, HL_CMD_DMA, &transfer.base, &slot), HL_ERROR_HLNULL);
  EXPECT_EQ(ov_driver_post(&closed, HL_CMD_DMA, &transfer.base, &slot), HL_ERROR_HLMAGIC);
  transfer.base.cmd_magic = 0;
  EXPECT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, &slot), HL_ERROR_INTERNALMAGIC);
  EXPECT_EQ(ov_driver_poll(nullptr, nullptr, 0, &slot), HL_ERROR_HLNULL);
  EXPECT_EQ(ov_driver_ready(&closed, nullptr, &slot, 0), HL_ERROR_HLMAGIC);
  EXPECT_EQ(ov_driver_cancel(nullptr, &slot), HL_ERROR_HLMAGIC);
  EXPECT_EQ(ov_driver_cancel(nullptr, nullptr), HL_ERROR_HLMAGIC);
  EXPECT_TRUE(requests_after_open().empty());
}

TEST_F(AsyncRequest, CancelOneOrAll) {
  driver.expect(HL_CMD_CANCEL, HL_ERROR_ASYNCNOTFOUND).expect(HL_CMD_CANCEL);
  slot.Offset = ticket;
  EXPECT_EQ(ov_driver_cancel(hl, &slot), 0) << "the driver's answer is not passed on";
  EXPECT_EQ(ov_driver_cancel(hl, nullptr), 0);

  const auto sent = requests_after_open();
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& cancel : sent) {
    EXPECT_EQ(cancel.size, sizeof(orvel_unixcancel));
    EXPECT_EQ(cancel.magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  }
  EXPECT_EQ(sent[0].word(4), 0u);
  EXPECT_EQ(sent[0].word(5), ticket);
  EXPECT_EQ(sent[1].word(4), 1u);
  EXPECT_EQ(sent[1].word(5), 0u);
}

TEST_F(AsyncRequest, DefaultSlotHoldsDrivercallFromPostToReady) {
  driver.expect_started(HL_CMD_DMA, ticket);
  script_collection(0);

  ASSERT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, nullptr), HL_ACTIVE);
  EXPECT_EQ(hl->locked.drivercall.overlapped.Offset, ticket);
  EXPECT_EQ(pthread_mutex_trylock(&hl->locked.drivercall.lock), EBUSY);
  EXPECT_EQ(ov_driver_ready(hl, &transfer, nullptr, HL_ACTIVE), 0);
  ASSERT_EQ(pthread_mutex_trylock(&hl->locked.drivercall.lock), 0);
  pthread_mutex_unlock(&hl->locked.drivercall.lock);
}

// A driver that starts the request without a ticket leaves nothing to collect.
TEST_F(AsyncRequest, DefaultSlotWithoutTicketGivesDrivercallBack) {
  driver.expect_started(HL_CMD_DMA, 0).expect(HL_CMD_QUERY);
  ASSERT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, nullptr), HL_ACTIVE);
  EXPECT_EQ(ov_driver_ready(hl, &transfer, nullptr, HL_ACTIVE), HL_ERROR_ASYNCNOTFOUND);
  EXPECT_TRUE(driver.polls().empty());
  ASSERT_EQ(pthread_mutex_trylock(&hl->locked.drivercall.lock), 0);
  pthread_mutex_unlock(&hl->locked.drivercall.lock);

  auto query = fake::stamped<orvel_query>();
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &query), 0);
}

// A refused post took no lock, so the ready that follows must not release one.
TEST_F(AsyncRequest, ReadyAfterRefusedPostOnDefaultSlotLeavesDrivercallSound) {
  transfer.base.cmd_magic = 0;
  ASSERT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, nullptr), HL_ERROR_INTERNALMAGIC);
  EXPECT_EQ(ov_driver_ready(hl, &transfer, nullptr, HL_ERROR_INTERNALMAGIC),
            HL_ERROR_INTERNALMAGIC);
  ASSERT_EQ(pthread_mutex_trylock(&hl->locked.drivercall.lock), 0);
  pthread_mutex_unlock(&hl->locked.drivercall.lock);
}

TEST_F(AsyncRequest, SecondPollerWaitsUntilPolledTicketIsCollected) {
  driver.expect_started(HL_CMD_DMA, ticket).poll_outcome(0);
  script_collection(0);
  driver.poll_outcome(0);  // the second poller's turn
  ASSERT_EQ(ov_driver_post(hl, HL_CMD_DMA, &transfer.base, &slot), HL_ACTIVE);
  ASSERT_EQ(ov_driver_poll(hl, nullptr, 10, &slot), 0);

  hl_overlapped_internal other{};
  other.Offset = ticket + 1;
  auto second =
      std::async(std::launch::async, [&] { return ov_driver_poll(hl, nullptr, 10, &other); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::size_t polls_before_collect = driver.polls().size();

  EXPECT_EQ(ov_driver_ready(hl, &transfer, &slot, HL_ACTIVE), 0);
  EXPECT_EQ(second.get(), 0);
  EXPECT_EQ(polls_before_collect, 1u);
  const auto polls = driver.polls();
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_EQ(polls[2].first, static_cast<std::int32_t>(ticket + 1));
  EXPECT_EQ(hl->renderpoll.magic, static_cast<int>(ticket + 1));
}

}  // namespace
