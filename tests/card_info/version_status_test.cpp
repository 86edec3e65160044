#include "card_fixture.h"
#include "common/case_name.h"
#include "queltoem/build_stamp.h"

namespace identity_test {
namespace {

using quelt::emu::VersionModule;

class VersionStatus : public Card {
 protected:
  void SetUp() override {
    open();
    board().modules = {
        {0, "main fpga", "Velora main", 0x02070603, 0x27102015, 0x00121100, 5},
        {0, "clock fpga", "", 0x00050107, 0, 0, 0},
        {1, "controller", std::string(63, 'c'), 0x00000001, 0, 0, 9},
    };
  }

  hl_version status(int device, int module, int expected = HL_OK) {
    hl_version v;
    std::memset(&v, 0x5A, sizeof v);
    EXPECT_EQ(hl_version_status(hl, &v, sizeof v, device, module, 0), expected);
    return v;
  }
};

TEST_F(VersionStatus, ModuleZeroIsTheLibrary) {
  const hl_version v = status(0, 0);
  EXPECT_STREQ(v.module, "clib-oem");
  EXPECT_EQ(v.release.version, 0x60000u);
  EXPECT_EQ(v.release.v.major, 6);
  EXPECT_EQ(v.release.v.minor, 0);
  EXPECT_STREQ(v.comment, "");
  EXPECT_EQ(v.date.date, dateortime(1));
  EXPECT_EQ(v.time.time, dateortime(0));
  EXPECT_NE(v.date.date, 0);
  EXPECT_EQ(v.time.t.nn, 0);
  EXPECT_EQ(v.devicecount, 2);
  EXPECT_EQ(v.modulecount, 3);  // two driver modules on device 0, and the library
  EXPECT_EQ(v.flags, 5);        // those of the driver's module 0
  EXPECT_EQ(v.rbeta, 0);
  ASSERT_EQ(sent(HL_CMD_VERSIONS).size(), 1u);
  EXPECT_EQ(sent_record<orvel_versions>(HL_CMD_VERSIONS).moduleid, 0u);
}

TEST_F(VersionStatus, ModuleMIsTheDriversModuleMMinusOne) {
  struct Case {
    int device, module;
    const char* name;
    uint32_t release;
    int modulecount;
  };
  const Case cases[] = {
      {0, 1, "main fpga", 0x06070203, 3},  // bytes patch, fix, major, minor
      {0, 2, "clock fpga", 0x01050007, 3},
      {1, 1, "controller", 0x00000001, 2},
  };
  for (const auto& c : cases) {
    board().log.clear();
    const hl_version v = status(c.device, c.module);
    EXPECT_STREQ(v.module, c.name);
    EXPECT_EQ(v.release.version, c.release) << c.name;
    EXPECT_EQ(v.modulecount, c.modulecount) << c.name;
    ASSERT_EQ(sent(HL_CMD_VERSIONS).size(), 1u);
    const auto asked = sent_record<orvel_versions>(HL_CMD_VERSIONS);
    EXPECT_EQ(asked.deviceid, static_cast<uint32_t>(c.device));
    EXPECT_EQ(asked.moduleid, static_cast<uint32_t>(c.module - 1));
  }
}

TEST_F(VersionStatus, DriverFieldsAndReleaseBytes) {
  const hl_version v = status(0, 1);
  EXPECT_EQ(v.release.v.patch, 3);
  EXPECT_EQ(v.release.v.fix, 2);
  EXPECT_EQ(v.release.v.major, 7);
  EXPECT_EQ(v.release.v.minor, 6);
  EXPECT_STREQ(v.comment, "Velora main");
  EXPECT_EQ(v.date.date, 0x27102015);
  EXPECT_EQ(v.date.d.yyyy, 0x2015);
  EXPECT_EQ(v.date.d.mm, 0x10);
  EXPECT_EQ(v.date.d.dd, 0x27);
  EXPECT_EQ(v.time.t.hh, 0x11);
  EXPECT_EQ(v.time.t.mm, 0x12);
  EXPECT_EQ(v.flags, 5);
  EXPECT_EQ(std::string(status(1, 1).comment), std::string(63, 'c'));
  for (char c : v.res1) EXPECT_EQ(c, 0);
}

TEST_F(VersionStatus, FailuresLeaveTheRecordZeroed) {
  const hl_version missing = status(0, 3, HL_ERROR_PARAMETER);  // no such module
  const hl_version zero{};
  EXPECT_EQ(std::memcmp(&missing, &zero, sizeof zero), 0);

  board().log.clear();
  EXPECT_EQ(hl_version_status(hl, nullptr, 144, 0, 0, 0), HL_ERROR_PARAMETER);
  EXPECT_TRUE(sent(HL_CMD_VERSIONS).empty());

  hl_version untouched;
  std::memset(&untouched, 0x5A, sizeof untouched);
  EXPECT_EQ(hl_version_status(&closed, &untouched, 144, 0, 0, 0), HL_ERROR_HLMAGIC);
  EXPECT_EQ(hl_version_status(nullptr, &untouched, 144, 0, 0, 0), HL_ERROR_HLNULL);
  EXPECT_EQ(untouched.flags, 0x5A5A5A5A);
  EXPECT_EQ(hl_get_version(hl, &untouched, 0), HL_ERROR_NOTIMPLEMENTED);
  EXPECT_EQ(untouched.flags, 0x5A5A5A5A);
}

struct CheckCase {
  const char* name;
  uint32_t driver_release;  // version word of the driver's first module
  int major, minor, patch, fix;
  int result;
};

class VersionCheck : public Card, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(VersionCheck, LibraryAndDriverAgainstTheExpectedRelease) {
  open();
  const CheckCase& c = GetParam();
  board().modules = {{0, "driver", "", c.driver_release, 0, 0, 0}};
  EXPECT_EQ(hl_version_check(hl, c.major, c.minor, c.patch, c.fix), c.result);
}

INSTANTIATE_TEST_SUITE_P(Releases, VersionCheck,
                         ::testing::Values(CheckCase{"Same", 0x00060000, 6, 0, 0, 0, 0},
                                           CheckCase{"DriverPatch", 0x00060001, 6, 0, 0, 0, 1},
                                           CheckCase{"DriverFix", 0x01060000, 6, 0, 0, 0, 1},
                                           CheckCase{"ExpectedFix", 0x00060000, 6, 0, 0, 1, 1},
                                           CheckCase{"MajorAndMinorSwapped", 0x00060000, 0, 6, 0, 0,
                                                     1}),
                         quelt::test::CaseName());

TEST_F(Card, VersionCheckReturnsExchangeErrors) {
  open();
  board().modules = {{0, "driver", "", 0x00060000, 0, 0, 0}};
  fail_next(HL_CMD_VERSIONS, HL_ERROR_TIMEOUT, 1);  // the driver's module
  EXPECT_EQ(hl_version_check(hl, 6, 0, 0, 0), HL_ERROR_TIMEOUT);
  EXPECT_EQ(hl_version_check(nullptr, 6, 0, 0, 0), HL_ERROR_HLNULL);
}

}  // namespace
}  // namespace identity_test
