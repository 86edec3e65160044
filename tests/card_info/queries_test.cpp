#include "card_fixture.h"

namespace identity_test {
namespace {

class Queries : public Card {};

struct QueryCase {
  int cmd;
  int par;
  int value;
  std::size_t requests;  // query requests that reach the board
};

TEST_F(Queries, LibraryCodesAndIdentity) {
  open("generic:serial=4711,devtype=26,epld=1.2.3.4,driverversion=6.0.0.2");
  const QueryCase cases[] = {
      {HL_QUERY_LIBVERSION, 0, 0x60000, 0},        {HL_QUERY_PROBE, HL_QUERY_DEVTYPE, 1, 1},
      {HL_QUERY_PROBE, HL_QUERY_LIBVERSION, 1, 0}, {HL_QUERY_DEVTYPE, 0, 26, 1},
      {HL_QUERY_SERIALNUMBER, 0, 4711, 1},         {HL_QUERY_HW_EPLDVERSION, 0, 0x04010203, 1},
      {HL_QUERY_DRIVERVERSION, 0, 0x02060000, 1},
  };
  for (const auto& c : cases) {
    board().log.clear();
    int value = -1;
    EXPECT_EQ(hl_query(hl, c.cmd, c.par, &value), HL_OK) << c.cmd;
    EXPECT_EQ(value, c.value) << c.cmd;
    EXPECT_EQ(sent(HL_CMD_QUERY).size(), c.requests) << c.cmd;
  }
}

TEST_F(Queries, ProbeAsksForItsParameterAndIgnoresTheAnswer) {
  open();
  fail_next(HL_CMD_QUERY, HL_ERROR_NOTSUPPORTED);
  int value = -1;
  EXPECT_EQ(hl_query(hl, HL_QUERY_PROBE, HL_QUERY_DEVTYPE, &value), HL_OK);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(sent(HL_CMD_QUERY).size(), 1u);
  const auto probe = sent_record<orvel_query>(HL_CMD_QUERY);
  EXPECT_EQ(probe.query, static_cast<uint32_t>(HL_QUERY_DEVTYPE));
  EXPECT_EQ(probe.param, 0u);
}

TEST_F(Queries, ConfiguredCodesAndCodesLeftToTheModel) {
  open("generic:query.87=45");  // temperature
  int value = -1;
  EXPECT_EQ(hl_query(hl, 87, 3, &value), HL_OK);
  EXPECT_EQ(value, 45);
  EXPECT_EQ(sent_record<orvel_query>(HL_CMD_QUERY).param, 3u);

  value = -1;
  EXPECT_EQ(hl_query(hl, 9999, 0, &value), HL_OK);  // a generic board knows every code
  EXPECT_EQ(value, 0);
}

TEST_F(Queries, FailedExchangeStillWritesTheValue) {
  open("generic:devtype=26");
  fail_next(HL_CMD_QUERY, HL_ERROR_TIMEOUT);
  int value = -1;
  EXPECT_EQ(hl_query(hl, HL_QUERY_DEVTYPE, 0, &value), HL_ERROR_TIMEOUT);
  EXPECT_EQ(value, 0);

  EXPECT_EQ(hl_query(hl, HL_QUERY_DEVTYPE, 0, nullptr), HL_OK);  // exchanged, nothing stored
  EXPECT_EQ(sent(HL_CMD_QUERY).size(), 2u);
}

TEST_F(Queries, InvalidHandlesLeaveTheValueAlone) {
  int value = -1;
  EXPECT_EQ(hl_query(nullptr, HL_QUERY_DEVTYPE, 0, &value), HL_ERROR_HLNULL);
  EXPECT_EQ(hl_query(&closed, HL_QUERY_LIBVERSION, 0, &value), HL_ERROR_HLMAGIC);
  EXPECT_EQ(value, -1);
}

}  // namespace
}  // namespace identity_test
