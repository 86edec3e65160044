// ov_driver_call against the scripted driver: entry checks, sleep retry, debug ids, locks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "fake_driver.h"
#include "queltoem/requests.h"

namespace {

class RequestCall : public fake::OpenCardTest {
 protected:
  fake::Request last_request() const { return driver.requests().back(); }
};

orvel_query query_record(std::uint32_t query) {
  auto record = fake::stamped<orvel_query>();
  record.query = query;
  return record;
}

// A record of `code` whose words 4 and 5 select its lock.
struct lock_record {
  orvel_base base{sizeof(lock_record), ORVEL_MAGIC, 0, 0};
  std::uint32_t word4 = 0;
  std::uint32_t word5 = 0;
};

bool unlocked(pthread_mutex_t& mutex) {
  if (pthread_mutex_trylock(&mutex) != 0) return false;
  pthread_mutex_unlock(&mutex);
  return true;
}

TEST_F(RequestCall, SendsDriverMagicAndCodeAndHandsBackRecordMagic) {
  driver.expect(HL_CMD_QUERY, 0,
                [](orvel_base& b) { reinterpret_cast<orvel_query&>(b).result = 42; });
  orvel_query record = query_record(HL_QUERY_SERIALNUMBER);

  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &record), 0);

  const fake::Request sent = last_request();
  EXPECT_EQ(sent.magic, fake::driver_magic);
  EXPECT_EQ(sent.code, static_cast<std::uint32_t>(HL_CMD_QUERY));
  EXPECT_EQ(sent.ioctl_number, 0u);
  EXPECT_EQ(record.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  EXPECT_EQ(record.base.cmd_code, static_cast<std::uint32_t>(HL_CMD_QUERY));
  EXPECT_EQ(record.result, 42u);
}

TEST_F(RequestCall, PassesDriverAnswerAndSystemCallFailure) {
  driver.expect(HL_CMD_QUERY, HL_ERROR_DRIVER_RESOURCES).expect_ioctl_failure(HL_CMD_QUERY);
  orvel_query record = query_record(1);
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &record), HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &record), HL_ERROR_IOCTL_FAILED);
  EXPECT_EQ(record.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
}

TEST_F(RequestCall, RefusesBadHandleAndRecordBeforeSending) {
  hl_handle closed{};
  struct Case {
    const char* what;
    hl_handle* handle;
    std::function<void(orvel_query&)> spoil;
    bool null_record;
    int expected;
  };
  const Case cases[] = {
      {"null handle", nullptr, {}, false, HL_ERROR_HLNULL},
      {"closed handle", &closed, {}, false, HL_ERROR_HLMAGIC},
      {"null record", hl, {}, true, HL_ERROR_PARAMETER},
      {"record magic 0", hl, [](orvel_query& r) { r.base.cmd_magic = 0; }, false,
       HL_ERROR_INTERNALMAGIC},
      {"zero-filled record", hl, [](orvel_query& r) { r = {}; }, false, HL_ERROR_INTERNALMAGIC},
      {"cmd_size below the header", hl, [](orvel_query& r) { r.base.cmd_size = 8; }, false,
       HL_ERROR_BUFFERSIZE},
  };
  for (const Case& c : cases) {
    orvel_query record = query_record(1);
    if (c.spoil) c.spoil(record);
    const orvel_query before = record;
    EXPECT_EQ(ov_driver_call(c.handle, HL_CMD_QUERY, c.null_record ? nullptr : &record), c.expected)
        << c.what;
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0) << c.what << ": record changed";
  }
  EXPECT_EQ(requests_after_open().size(), 0u);
}

TEST_F(RequestCall, RetriesWhileDriverSleeps) {
  fake::CountedPauses pauses;
  driver.expect(HL_CMD_QUERY, HL_ERROR_SLEEPING)
      .expect(HL_CMD_QUERY, HL_ERROR_SLEEPING)
      .expect(HL_CMD_QUERY, 0);
  orvel_query record = query_record(1);

  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &record), 0);
  EXPECT_EQ(pauses.count(), 2);
  EXPECT_EQ(pauses.last_usec(), 100000);
  EXPECT_EQ(requests_after_open().size(), 3u);
}

TEST_F(RequestCall, GivesUpAfter150SleepingAnswers) {
  fake::CountedPauses pauses;
  for (int i = 0; i < 150; ++i) driver.expect(HL_CMD_QUERY, HL_ERROR_SLEEPING);
  orvel_query record = query_record(1);

  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &record), HL_ERROR_SLEEPING);
  EXPECT_EQ(requests_after_open().size(), 150u);
  EXPECT_EQ(pauses.count(), 150);
  EXPECT_EQ(record.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
}

orvel_debug debug_record(std::uint32_t id) {
  auto record = fake::stamped<orvel_debug>();
  record.debug = id;
  return record;
}

TEST_F(RequestCall, BatchBracketsAnswerAtOnceWithoutDriver) {
  for (std::uint32_t id : {115u, 116u}) {
    orvel_debug record = debug_record(id);
    EXPECT_EQ(ov_driver_call(hl, HL_CMD_DEBUG, &record), 0) << id;
  }
  EXPECT_EQ(requests_after_open().size(), 0u);
}

TEST_F(RequestCall, ReadIntoCallerWordGoesOutAsRegisterRead) {
  std::uint32_t word = 0xDEAD;
  const auto address = reinterpret_cast<std::uintptr_t>(&word);
  auto read_into = [&] {
    orvel_debug record = debug_record(114);
    record.offset = 0x40;
    record.value = static_cast<std::uint32_t>(address);
    record.valuehigh = static_cast<std::uint32_t>(static_cast<std::uint64_t>(address) >> 32);
    return record;
  };
  driver
      .expect(HL_CMD_DEBUG, 0,
              [](orvel_base& b) {
                auto& reply = reinterpret_cast<orvel_debug&>(b);
                reply.result = 0x1234;
                reply.value = reply.valuehigh = 0;  // the reply address is the caller's, not this
              })
      .expect(HL_CMD_DEBUG, HL_ERROR_TIMEOUT,
              [](orvel_base& b) { reinterpret_cast<orvel_debug&>(b).result = 0x9999; });

  orvel_debug record = read_into();
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_DEBUG, &record), 0);
  EXPECT_EQ(last_request().word(4), 55u);
  EXPECT_EQ(word, 0x1234u);

  record = read_into();
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_DEBUG, &record), HL_ERROR_TIMEOUT);
  EXPECT_EQ(word, 0x1234u) << "a failed read must leave the caller's word alone";
}

TEST_F(RequestCall, ClosedInstanceSlotsRefuseWithoutTraffic) {
  struct Case {
    int code;
    std::uint32_t word4, word5;
    int expected;
  };
  const Case cases[] = {
      {HL_CMD_DIRECT, 0, 0, HL_ERROR_DIRECT_CLOSED},
      {HL_CMD_DIRECT, 15, 0, HL_ERROR_DIRECT_CLOSED},
      {HL_CMD_DIRECT, 999, 0, HL_ERROR_DIRECT_CLOSED},  // beyond the 16 slots
      {HL_CMD_FIFO, 3, 0, HL_ERROR_FIFOCLOSED},
      {HL_CMD_FIFO, 0xFFFFFFFF, 0, HL_ERROR_FIFOCLOSED},
  };
  for (const Case& c : cases) {
    lock_record record;
    record.word4 = c.word4;
    record.word5 = c.word5;
    EXPECT_EQ(ov_driver_call(hl, c.code, &record), c.expected) << c.code << " slot " << c.word4;
  }
  EXPECT_EQ(requests_after_open().size(), 0u);
}

TEST_F(RequestCall, OpenInstanceSlotAndGeneralFifoCommandGoOut) {
  hl_lockslot& direct = hl->locked.direct[3];
  pthread_mutex_init(&direct.lock, nullptr);
  direct.initialized = 1;
  driver.expect(HL_CMD_DIRECT).expect(HL_CMD_FIFO);

  lock_record record;
  record.word4 = 3;
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_DIRECT, &record), 0);
  EXPECT_TRUE(unlocked(direct.lock));

  record.word4 = 7;  // closed FIFO, but command 17 is not bound to one
  record.word5 = 17;
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_FIFO, &record), 0);
}

TEST_F(RequestCall, ReleasesTheLockItTookWhenDriverRewritesSelectorWords) {
  driver.expect(HL_CMD_VSYNC, 0,
                [](orvel_base& b) { reinterpret_cast<lock_record&>(b).word4 = 0; });
  lock_record record;
  record.word4 = 1;  // record side

  EXPECT_EQ(ov_driver_call(hl, HL_CMD_VSYNC, &record), 0);
  EXPECT_TRUE(unlocked(hl->locked.vsyncrec.lock));
  EXPECT_TRUE(unlocked(hl->locked.vsyncdis.lock));
}

TEST_F(RequestCall, ReadsNoWordBeyondAShortRecord) {
  // Exactly the header, on the heap so that a read past it is caught by the sanitizers.
  auto header = std::make_unique<orvel_base>(orvel_base{sizeof(orvel_base), ORVEL_MAGIC, 0, 0});
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_FIFO, header.get()), HL_ERROR_FIFOCLOSED);

  // Id 114 in a record too short for the reply address goes out as it is and stores nothing.
  constexpr std::size_t short_size = 40;
  auto bytes = std::make_unique<std::uint32_t[]>(short_size / 4);
  auto* base = reinterpret_cast<orvel_base*>(bytes.get());
  *base = {short_size, ORVEL_MAGIC, 0, 0};
  bytes[4] = 114;
  bytes[6] = 0x1000;  // low half of an address whose high half is missing
  driver.expect(HL_CMD_DEBUG, 0,
                [](orvel_base& b) { reinterpret_cast<std::uint32_t*>(&b)[7] = 5; });

  EXPECT_EQ(ov_driver_call(hl, HL_CMD_DEBUG, base), 0);
  EXPECT_EQ(last_request().word(4), 114u);
  EXPECT_EQ(last_request().size, short_size);
}

TEST_F(RequestCall, VsyncWaitRunsWhileAnotherThreadHoldsDrivercall) {
  driver.expect(HL_CMD_TICK).expect(HL_CMD_QUERY);
  ASSERT_EQ(ov_driver_lock(hl, &hl->locked.drivercall.lock), 0);

  auto tick = std::async(std::launch::async, [&] {
    lock_record record;
    record.word5 = 5;  // wait for a vertical sync
    return ov_driver_call(hl, HL_CMD_TICK, &record);
  });
  const bool finished = tick.wait_for(std::chrono::seconds(20)) == std::future_status::ready;

  // A general request waits for the lock meanwhile.
  auto query = std::async(std::launch::async, [&] {
    orvel_query record = query_record(1);
    return ov_driver_call(hl, HL_CMD_QUERY, &record);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::size_t seen_while_held = requests_after_open().size();

  ov_driver_unlock(hl, &hl->locked.drivercall.lock);
  ASSERT_TRUE(finished) << "request 16 with command 5 waited for drivercall";
  EXPECT_EQ(tick.get(), 0);
  EXPECT_EQ(query.get(), 0);
  EXPECT_EQ(seen_while_held, 1u);
}

}  // namespace
