#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "emulator/node_fixture.h"

namespace quelt::emu::testing {
namespace {

using namespace std::chrono_literals;

struct PollMessage {
  std::int32_t ticket;
  std::int32_t timeout;
};

class Async : public NodeTest {
 protected:
  void SetUp() override {
    start("generic");
    fd = open_board();
  }

  // Posts a query that the board finishes `after` from now (nullopt: when the test says so);
  // returns the ticket.
  std::uint32_t post(std::optional<std::chrono::milliseconds> after, int on = -1) {
    emulator().board(0).faults.defer = {{HL_CMD_QUERY, after}};
    orvel_query query{};
    EXPECT_EQ(send(on < 0 ? fd : on, HL_CMD_QUERY, query), 0);
    EXPECT_EQ(static_cast<int>(query.base.cmd_reply), HL_ACTIVE);
    EXPECT_NE(query.base.cmd_magic, 0u);
    EXPECT_NE(query.base.cmd_magic, magic);
    return query.base.cmd_magic;
  }

  // The poll message: 0 when the ticket ended, else errno.
  int poll(std::uint32_t ticket, std::int32_t timeout_ms, int on = -1) {
    PollMessage message{static_cast<std::int32_t>(ticket), timeout_ms};
    ssize_t n = ops->pwrite(on < 0 ? fd : on, &message, sizeof message, 0);
    if (n == static_cast<ssize_t>(sizeof message)) return 0;
    EXPECT_EQ(n, -1);
    return errno;
  }

  // Request 154 or 34 as the library sends them: a 256-byte claim over the posted record.
  int collect(std::uint32_t code, std::uint32_t ticket, std::uint8_t* record) {
    orvel_base header{256, magic, code, ticket};
    std::memcpy(record, &header, sizeof header);
    EXPECT_EQ(ops->ioctl(fd, 0, record), 0);
    return static_cast<int>(header_of(record).cmd_reply);
  }

  int fd = -1;
};

TEST_F(Async, PostPollCollectRelease) {
  std::uint32_t ticket = post(5ms);
  EXPECT_EQ(emulator().pending(), std::vector<std::uint32_t>{ticket});
  EXPECT_EQ(poll(ticket, 5000), 0);
  std::vector<std::uint8_t> record(256);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RESULT, ticket, record.data()), 0);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RELEASE, ticket, record.data()), 0);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RESULT, ticket, record.data()), HL_ERROR_ASYNCNOTFOUND);
  EXPECT_EQ(poll(ticket, 0), EINVAL);
}

TEST_F(Async, APollTimesOutUntilTheRequestCompletes) {
  std::uint32_t ticket = post(std::nullopt);
  EXPECT_EQ(poll(ticket, 20), EAGAIN);
  EXPECT_TRUE(emulator().complete(ticket, 41));
  EXPECT_FALSE(emulator().complete(ticket));
  EXPECT_EQ(poll(ticket, 0), 0);
  std::vector<std::uint8_t> record(256);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RESULT, ticket, record.data()), 41);
}

TEST_F(Async, CancelledRequestsEndTheirPolls) {
  std::uint32_t first = post(std::nullopt), second = post(std::nullopt);
  // The library sends the cancel with the record magic.
  auto cancel = make_record<orvel_unixcancel>(HL_CMD_CANCEL, ORVEL_MAGIC);
  cancel.irpmagic = first;
  ASSERT_EQ(ops->ioctl(fd, 0, &cancel), 0);
  EXPECT_EQ(cancel.base.cmd_reply, 0u);
  EXPECT_EQ(poll(first, -1), ECANCELED);
  EXPECT_EQ(poll(second, 0), EAGAIN);
  cancel.irpmagic = 0;
  cancel.cancel_all = 1;
  EXPECT_EQ(answer(fd, HL_CMD_CANCEL, cancel), 0);
  EXPECT_EQ(poll(second, -1), ECANCELED);
  std::vector<std::uint8_t> record(256);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RESULT, second, record.data()), HL_ERROR_CANCELED);
  cancel.cancel_all = 0;
  cancel.irpmagic = 0x7777;
  EXPECT_EQ(answer(fd, HL_CMD_CANCEL, cancel), HL_ERROR_ASYNCNOTFOUND);
}

TEST_F(Async, AnyTicketIsReportedOnceInTheOrderTheyEnd) {
  std::uint32_t late = post(60ms), early = post(1ms);
  std::uint32_t ended = 0;
  EXPECT_EQ(poll(0, 5000), 0);
  EXPECT_EQ(ops->pread(fd, &ended, sizeof ended, 0), 4);
  EXPECT_EQ(ended, early);
  EXPECT_EQ(poll(0, 5000), 0);
  EXPECT_EQ(ops->pread(fd, &ended, sizeof ended, 0), 4);
  EXPECT_EQ(ended, late);
  // Nothing is left that could end: the wait fails at once, even without a limit.
  EXPECT_EQ(poll(0, -1), EINVAL);
}

TEST_F(Async, TicketsBelongToTheirDescriptor) {
  int other = open_node();
  EXPECT_EQ(poll(0, -1, other), EINVAL);
  std::uint32_t ticket = post(0ms);
  EXPECT_EQ(poll(ticket, 100, other), EINVAL);
  EXPECT_EQ(poll(ticket, 100), 0);
  EXPECT_EQ(ops->close(other), 0);
}

TEST_F(Async, AWaitWithoutLimitEndsWhenAnotherThreadCompletesOrCloses) {
  std::uint32_t ticket = post(std::nullopt);
  int completed = -1;
  std::thread waiter([&] { completed = poll(ticket, -1); });
  std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(emulator().complete(ticket));
  waiter.join();
  EXPECT_EQ(completed, 0);

  post(std::nullopt);
  int closed = -1;
  std::thread stranded([&] { closed = poll(0, -1); });
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(ops->close(fd), 0);
  stranded.join();
  EXPECT_EQ(closed, EBADF);
}

TEST_F(Async, PollMessagesOfTheWrongShapeAreRefused) {
  PollMessage message{0, 0};
  EXPECT_EQ(ops->pwrite(fd, &message, 4, 0), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(ops->pwrite(fd, &message, sizeof message, 8), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(ops->pwrite(fd, nullptr, sizeof message, 0), -1);
  EXPECT_EQ(errno, EFAULT);
  std::uint16_t small = 0;
  EXPECT_EQ(ops->pread(fd, &small, sizeof small, 0), -1);
  EXPECT_EQ(errno, EINVAL);
}

// A request whose completion fills in its record: the answer of 154 carries it back, but
// never past the record that was posted.
class FillsLater final : public Model {
 public:
  std::string_view name() const override { return "fillslater"; }
  std::optional<int> request(Board&, Exchange& exchange) override {
    if (exchange.code() != 77) return std::nullopt;
    exchange.defer(0ms, [](Board&, std::span<std::uint8_t> record) {
      std::fill(record.begin() + sizeof(orvel_base), record.end(), 0x11);
      return 5;
    });
    return HL_ACTIVE;
  }
};

TEST_F(Async, CollectingWritesBackNoMoreThanWasPosted) {
  emulator().add({"fillslater", {{"node", "/dev/tsln0"}}}, std::make_unique<FillsLater>());
  ops->close(fd);
  fd = open_board("/dev/tsln0");
  std::vector<std::uint8_t> temp(256, 0xCD);
  orvel_base header{24, magic, 77, 0};
  std::memcpy(temp.data(), &header, sizeof header);
  ASSERT_EQ(ops->ioctl(fd, 0, temp.data()), 0);
  std::uint32_t ticket = header_of(temp.data()).cmd_magic;
  EXPECT_EQ(static_cast<int>(header_of(temp.data()).cmd_reply), HL_ACTIVE);
  EXPECT_EQ(temp[16], 0xCD);
  EXPECT_EQ(poll(ticket, 1000), 0);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RESULT, ticket, temp.data()), 5);
  EXPECT_EQ(temp[16], 0x11);
  EXPECT_EQ(temp[23], 0x11);
  EXPECT_EQ(temp[24], 0xCD);
  EXPECT_EQ(collect(HL_CMD_ASYNC_RELEASE, ticket, temp.data()), 0);
  EXPECT_EQ(temp[16], 0x11);
}

}  // namespace
}  // namespace quelt::emu::testing
