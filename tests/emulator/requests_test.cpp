#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "emulator/node_fixture.h"

namespace quelt::emu::testing {
namespace {

using Requests = NodeTest;

TEST_F(Requests, OnlyTheEmulatedNodesExist) {
  start("generic;generic:node=/dev/tsln0");
  struct Case {
    const char* path;
    bool exists;
  };
  for (Case c : {Case{"/dev/dremlo0", true}, Case{"/dev/tsln0", true}, Case{"/dev/dremlo1", false},
                 Case{"/dev/null", false}, Case{"/dev/plenwork0", false}}) {
    errno = 0;
    int fd = open_node(c.path);
    if (c.exists) {
      EXPECT_GE(fd, 0) << c.path;
      EXPECT_EQ(ops->close(fd), 0);
    } else {
      EXPECT_EQ(fd, -1) << c.path;
      EXPECT_EQ(errno, ENOENT) << c.path;
    }
  }
}

TEST_F(Requests, EachOpenIsItsOwnDescriptor) {
  start("generic");
  int first = open_node(), second = open_node();
  EXPECT_NE(first, second);
  EXPECT_EQ(emulator().open_descriptors(), 2u);
  EXPECT_EQ(ops->close(first), 0);
  EXPECT_EQ(ops->close(first), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(emulator().open_descriptors(), 1u);

  emulator().board(0).faults.open_error = EBUSY;
  EXPECT_EQ(open_node(), -1);
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(ops->close(second), 0);
}

TEST_F(Requests, OpenRequestHandsOutDriverAndBoard) {
  start("generic:serial=4711,cardtype=7,driverversion=6.0.1.0,drivermagic=0x5EED1,trace=2");
  int fd = open_node();
  auto open = make_record<orvel_open>(HL_CMD_OPEN, ORVEL_MAGIC);
  ASSERT_EQ(ops->ioctl(fd, 0, &open), 0);
  EXPECT_EQ(open.base.cmd_reply, 0u);
  EXPECT_EQ(open.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  EXPECT_EQ(open.drivermagic, 0x5EED1u);
  EXPECT_EQ(open.serialnumber, 4711u);
  EXPECT_EQ(open.cardtype, 7u);
  EXPECT_EQ(open.driverversion, 0x00060001u);
  EXPECT_EQ(open.queltoemtrace, 2u);

  magic = open.drivermagic;
  orvel_query query{};
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), 0);
}

// Refused records come back untouched and never reach the board.
TEST_F(Requests, HeaderIsCheckedBeforeAnythingElse) {
  start("generic");
  int fd = open_board();
  struct Case {
    const char* what;
    std::uint32_t size;
    std::uint32_t magic;
    std::uint32_t code;
    int error;
  };
  const Case cases[] = {
      {"cmd_size below the header", 8, magic, HL_CMD_QUERY, EINVAL},
      {"cmd_size above the bound", Emulator::kMaxRecord + 1, magic, HL_CMD_QUERY, EINVAL},
      {"record magic on a later request", 28, ORVEL_MAGIC, HL_CMD_QUERY, EBADMSG},
      {"no magic", 28, 0, HL_CMD_QUERY, EBADMSG},
      {"driver magic on the open request", 64, magic, HL_CMD_OPEN, EBADMSG},
  };
  const unsigned seen = emulator().board(0).log.size();
  for (const Case& c : cases) {
    std::vector<std::uint8_t> record(64, 0x5A);
    orvel_base header{c.size, c.magic, c.code, 0x77};
    std::memcpy(record.data(), &header, sizeof header);
    const std::vector<std::uint8_t> before = record;
    EXPECT_EQ(ops->ioctl(fd, 0, record.data()), -1) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
    EXPECT_EQ(record, before) << c.what;
  }
  EXPECT_EQ(ops->ioctl(fd, 0, nullptr), -1);
  EXPECT_EQ(errno, EFAULT);
  orvel_query query = make_record<orvel_query>(HL_CMD_QUERY, magic);
  EXPECT_EQ(ops->ioctl(fd, 1, &query), -1);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(ops->ioctl(fd + 100, 0, &query), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(emulator().board(0).log.size(), seen);
}

// A cmd_size that claims more than the record holds: the driver keeps to the record it knows,
// and takes an unknown request at its word.
TEST_F(Requests, ALyingSizeIsNotFollowedPastTheRecord) {
  start("generic");
  int fd = open_board();
  std::vector<std::uint8_t> room(4096, 0xAB);
  orvel_base header{4096, magic, HL_CMD_QUERY, 0};
  std::memcpy(room.data(), &header, sizeof header);
  ASSERT_EQ(ops->ioctl(fd, 0, room.data()), 0);
  EXPECT_EQ(header_of(room.data()).cmd_reply, 0u);
  EXPECT_EQ(room[sizeof(orvel_query) - 1], 0);  // the generic board's zeros
  EXPECT_EQ(room[sizeof(orvel_query)], 0xAB);
  EXPECT_EQ(emulator().board(0).log.back().record.size(), sizeof(orvel_query));

  // Exactly as long as the record: anything read past it shows under AddressSanitizer.
  std::vector<std::uint8_t> exact(sizeof(orvel_query));
  header = {60000, magic, HL_CMD_QUERY, 0};
  std::memcpy(exact.data(), &header, sizeof header);
  EXPECT_EQ(ops->ioctl(fd, 0, exact.data()), 0);

  header = {40, magic, 200, 0};
  std::memcpy(room.data(), &header, sizeof header);
  ASSERT_EQ(ops->ioctl(fd, 0, room.data()), 0);
  EXPECT_EQ(room[39], 0);
  EXPECT_EQ(room[40], 0xAB);
}

TEST_F(Requests, ADriverWithoutTheOpenRequestTakesTheRecordMagic) {
  start("generic:failcode=15,failwith=3");
  int fd = open_node();
  auto open = make_record<orvel_open>(HL_CMD_OPEN, ORVEL_MAGIC);
  ASSERT_EQ(ops->ioctl(fd, 0, &open), 0);
  EXPECT_EQ(open.base.cmd_reply, 3u);
  orvel_query query{};
  magic = ORVEL_MAGIC;
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), 0);
  magic = emulator().board(0).drivermagic;
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), -1000 - EBADMSG);
}

TEST_F(Requests, OpenCanBeRefused) {
  start("generic:failcode=15,failwith=79");
  int fd = open_node();
  auto open = make_record<orvel_open>(HL_CMD_OPEN, ORVEL_MAGIC);
  ASSERT_EQ(ops->ioctl(fd, 0, &open), 0);
  EXPECT_EQ(open.base.cmd_reply, 79u);
  // The second open of the board is answered.
  open = make_record<orvel_open>(HL_CMD_OPEN, ORVEL_MAGIC);
  ASSERT_EQ(ops->ioctl(fd, 0, &open), 0);
  EXPECT_EQ(open.base.cmd_reply, 0u);
}

TEST_F(Requests, ASleepingBoardAnswers219ButStillOpens) {
  start("generic:sleep=2");
  int fd = open_board();
  EXPECT_NE(magic, 0u);
  orvel_query query{};
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), HL_ERROR_SLEEPING);
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), HL_ERROR_SLEEPING);
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), 0);
  EXPECT_EQ(emulator().board(0).exchanges(HL_CMD_QUERY), 3u);
}

TEST_F(Requests, FailcodeFailsOnlyTheFirstRequestOfThatCode) {
  start("generic:failcode=74,failwith=79");
  int fd = open_board();
  orvel_query query{};
  orvel_versions versions{};
  EXPECT_EQ(answer(fd, HL_CMD_VERSIONS, versions), 0);
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), 79);
  EXPECT_EQ(answer(fd, HL_CMD_QUERY, query), 0);
}

class PlainModel final : public Model {
 public:
  std::string_view name() const override { return "plain"; }
};

TEST_F(Requests, GenericAnswersZerosOtherModelsRefuseWhatNobodyKnows) {
  start("generic");
  emulator().add({"plain", {}}, std::make_unique<PlainModel>());
  for (const char* node : {"/dev/dremlo0", "/dev/dremlo1"}) {
    int fd = open_board(node);
    std::vector<std::uint8_t> record(32, 0xFF);
    orvel_base header{32, magic, 200, 0};
    std::memcpy(record.data(), &header, sizeof header);
    ASSERT_EQ(ops->ioctl(fd, 0, record.data()), 0);
    if (node == std::string_view("/dev/dremlo0")) {
      EXPECT_EQ(header_of(record.data()).cmd_reply, 0u);
      EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 16, record.end()),
                std::vector<std::uint8_t>(16, 0));
    } else {
      EXPECT_EQ(header_of(record.data()).cmd_reply,
                static_cast<std::uint32_t>(HL_ERROR_NOTIMPLEMENTED));
    }
  }
}

}  // namespace
}  // namespace quelt::emu::testing
