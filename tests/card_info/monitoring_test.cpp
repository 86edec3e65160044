#include "card_fixture.h"

namespace identity_test {
namespace {

class Monitoring : public Card {};

TEST_F(Monitoring, RasterIsCopiedToTheCallersSize) {
  open();
  struct Case {
    int rastersize;
    std::size_t copied;  // bytes of the raster definition
    std::size_t zeroed;  // zero bytes after it
  };
  const Case cases[] = {{400, 332, 68}, {332, 332, 0}, {100, 100, 0}, {0, 0, 0}, {-4, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rastersize);
    unsigned char buffer[512];
    std::memset(buffer, 0x5A, sizeof buffer);
    int nrasters = -1;
    ASSERT_EQ(
        hl_raster_status(hl, 2, reinterpret_cast<RM_HEAD*>(buffer), c.rastersize, &nrasters, 0),
        HL_OK);
    EXPECT_EQ(nrasters, 3);
    const auto* head = reinterpret_cast<const RM_HEAD*>(buffer);
    if (c.copied >= sizeof(RM_HEAD)) {
      EXPECT_STREQ(head->id, "HD1080");
      EXPECT_EQ(head->lines, 1125);
    }
    for (std::size_t i = c.copied; i < c.copied + c.zeroed; ++i) ASSERT_EQ(buffer[i], 0) << i;
    for (std::size_t i = c.copied + c.zeroed; i < sizeof buffer; ++i)
      ASSERT_EQ(buffer[i], 0x5A) << i;
  }
}

TEST_F(Monitoring, RasterFailureStillCopiesAndNullIsRefused) {
  open();
  RM_HEAD raster;
  std::memset(&raster, 0x5A, sizeof raster);
  int nrasters = -1;
  EXPECT_EQ(hl_raster_status(hl, 7, &raster, sizeof raster, &nrasters, 0), HL_ERROR_PARAMETER);
  EXPECT_EQ(raster.lines, 0);  // the driver's untouched record
  EXPECT_EQ(nrasters, 3);
  board().log.clear();
  EXPECT_EQ(hl_raster_status(hl, 0, nullptr, 332, &nrasters, 0), HL_ERROR_PARAMETER);
  EXPECT_TRUE(sent(HL_CMD_RASTERINFO).empty());
}

TEST_F(Monitoring, MonitorBlockNeedsRoomForAtLeast128Bytes) {
  open();
  unsigned char buffer[300];
  std::memset(buffer, 0x5A, sizeof buffer);
  EXPECT_EQ(hl_monitorinfo(hl, 1, reinterpret_cast<char*>(buffer), 100), HL_ERROR_BUFFERSIZE);
  EXPECT_TRUE(sent(HL_CMD_MONITORINFO).empty());

  struct Case {
    int size;
    std::size_t copied;
  };
  for (const Case c : {Case{128, 128}, Case{200, 200}, Case{300, 256}}) {
    std::memset(buffer, 0x5A, sizeof buffer);
    ASSERT_EQ(hl_monitorinfo(hl, 3, reinterpret_cast<char*>(buffer), c.size), HL_OK);
    for (std::size_t i = 0; i < c.copied; ++i)
      ASSERT_EQ(buffer[i], static_cast<unsigned char>(3 + i));
    for (std::size_t i = c.copied; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x5A) << c.size;
  }
  EXPECT_EQ(sent_record<orvel_monitorinfo>(HL_CMD_MONITORINFO).map, 3u);
}

TEST_F(Monitoring, RealTimeClock) {
  open();
  hl_clock_info clock;
  std::memset(&clock, 0x5A, sizeof clock);
  ASSERT_EQ(hl_realtimeclock(hl, 0, &clock, 7), HL_OK);
  EXPECT_GE(clock.year, 2024);
  EXPECT_GE(clock.month, 1);
  EXPECT_LE(clock.month, 12);
  EXPECT_LT(clock.microseconds, 1000000);
  EXPECT_EQ(clock.pad[0], 0);
  EXPECT_EQ(sent_record<orvel_realtimeclock>(HL_CMD_REALTIMECLOCK).flags, 7u);

  // A clock without a valid time still reports what it has; other failures report nothing.
  board().faults.fail.push_back(
      {HL_CMD_REALTIMECLOCK, board().exchanges(HL_CMD_REALTIMECLOCK) + 1, HL_ERROR_TIMEOUT});
  EXPECT_EQ(hl_realtimeclock(hl, 0, &clock, 0), HL_ERROR_TIMEOUT);
  EXPECT_EQ(clock.year, 0);
}

TEST_F(Monitoring, RealTimeClockWithoutValidTime) {
  open("generic:rtc=unset");
  hl_clock_info clock{};
  EXPECT_EQ(hl_realtimeclock(hl, 0, &clock, 0), HL_ERROR_WRONG_TIME);
  EXPECT_GE(clock.year, 2024);
}

TEST_F(Monitoring, RealTimeClockChecksItsRecordBeforeTheMagic) {
  EXPECT_EQ(hl_realtimeclock(&closed, 0, nullptr, 0), HL_ERROR_PARAMETER);
  hl_clock_info clock;
  std::memset(&clock, 0x5A, sizeof clock);
  EXPECT_EQ(hl_realtimeclock(&closed, 0, &clock, 0), HL_ERROR_HLMAGIC);
  EXPECT_EQ(clock.year, 0);  // zeroed even then
  EXPECT_EQ(hl_realtimeclock(nullptr, 0, &clock, 0), HL_ERROR_HLNULL);
}

TEST_F(Monitoring, TimecodeFeedbackFillsBothDirections) {
  open("generic:timecode=0x01020304");
  hl_timecode_info input, output;
  std::memset(&input, 0x5A, sizeof input);
  std::memset(&output, 0x5A, sizeof output);
  ASSERT_EQ(hl_timecode_feedback(hl, &input, &output), HL_OK);
  EXPECT_EQ(input.altc_tc, 0x01020304);
  EXPECT_EQ(input.dprod_tc[1], 0x01020304);
  EXPECT_EQ(input.altc_received, 1);  // what came back in
  EXPECT_EQ(output.altc_received, 0);
  EXPECT_EQ(input.tick, output.tick);
  EXPECT_EQ(input.size, 0x5A5A5A5A);  // the caller's size and pad are not written
  EXPECT_EQ(output.pad[30], 0x5A5A5A5A);

  EXPECT_EQ(hl_timecode_feedback(hl, nullptr, &output), HL_OK);

  std::memset(&input, 0x5A, sizeof input);
  fail_next(HL_CMD_TIMECODE_FEEDBACK, HL_ERROR_NOTSUPPORTED);
  EXPECT_EQ(hl_timecode_feedback(hl, &input, nullptr), HL_ERROR_NOTSUPPORTED);
  EXPECT_EQ(input.altc_tc, 0x5A5A5A5A);
}

TEST_F(Monitoring, HardwareSelfCheck) {
  open(
      "generic:hwverify.query=121,hwverify.param=2,hwverify.expected=3300,hwverify.actual=2900,"
      "hwverify.divisor=1000");
  hl_hwverify_rec check;
  std::memset(&check, 0x5A, sizeof check);
  EXPECT_EQ(hl_hwverify(hl, &check, 0), HL_ERROR_DRIVER_HWCHECK);
  EXPECT_EQ(check.version, 1);
  EXPECT_EQ(check.queryindex, 121);
  EXPECT_EQ(check.queryparam, 2);
  EXPECT_EQ(check.expectedvalue, 3300);
  EXPECT_EQ(check.actualvalue, 2900);
  EXPECT_EQ(check.divisor, 1000);

  fail_next(HL_CMD_HWVERIFY, HL_ERROR_TIMEOUT);
  EXPECT_EQ(hl_hwverify(hl, &check, 0), HL_ERROR_TIMEOUT);
  EXPECT_EQ(check.version, 1);
  EXPECT_EQ(check.queryindex, 0);  // nothing from the driver
  EXPECT_EQ(hl_hwverify(&closed, &check, 0), HL_ERROR_HLMAGIC);
}

}  // namespace
}  // namespace identity_test
