// hl_openex, hl_open, hl_close against the scripted driver: node search, open strings, the
// open request and the driver version check.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "fake_driver.h"
#include "queltoem/requests.h"

namespace {

struct Node {
  const char* path;
  int open_errno = 0;
};

class Open : public ::testing::Test {
 protected:
  void TearDown() override {
    if (hl) {
      EXPECT_EQ(hl_close(hl), 0);
    }
  }
  int open(const char* setup, int openprogram = 14, int opentype = 0) {
    return hl_openex(&hl, const_cast<char*>(setup), openprogram, opentype, 0, 0);
  }
  const orvel_open& open_request() {
    requests = driver.requests();
    EXPECT_FALSE(requests.empty());
    return *reinterpret_cast<const orvel_open*>(requests.front().record.data());
  }

  fake::CleanEnvironment env;
  fake::Driver driver;
  hl_handle* hl = nullptr;
  std::vector<fake::Request> requests;
};

TEST_F(Open, NodeSearchCountsNodesOfAllFamiliesInOrder) {
  struct Case {
    std::vector<Node> nodes;
    const char* setup;
    int expected;
    const char* opened;  // node of the handle, for a successful open
  };
  const Case cases[] = {
      {{{"/dev/dremlo0"}, {"/dev/dremlo1"}}, "PCI,card:1", 0, "/dev/dremlo1"},
      {{{"/dev/dremlo0"}, {"/dev/tsln0"}}, "PCI,card:1", 0, "/dev/tsln0"},
      {{{"/dev/dremlo0"}, {"/dev/wistan0"}}, "PCI,card:1", 0, "/dev/wistan0"},
      {{}, "PCI,card:0", HL_ERROR_DEVICENOTFOUND, nullptr},
      {{{"/dev/plenwork0"}}, "PCI,card:0", 0, "/dev/plenwork0"},
      {{{"/dev/dremlo0"}, {"/dev/plenwork0"}}, "PCI,card:1", HL_ERROR_DEVICENOTFOUND, nullptr},
      // A busy node is a card; a node without a card ends its family.
      {{{"/dev/dremlo0", EBUSY}, {"/dev/dremlo1"}}, "PCI,card:1", 0, "/dev/dremlo1"},
      {{{"/dev/dremlo0", EBUSY}}, "PCI,card:0", HL_ERROR_DEVICEINUSE, nullptr},
      {{{"/dev/dremlo0", ENXIO}, {"/dev/dremlo1"}, {"/dev/ombra0"}},
       "PCI,card:0",
       0,
       "/dev/ombra0"},
      {{{"/dev/dremlo0", ENODEV}}, "PCI,card:0", HL_ERROR_DEVICENOTFOUND, nullptr},
      {{{"/dev/dremlo0"}, {"/dev/emberkitx0"}}, "EMB,card:0", 0, "/dev/emberkitx0"},
      {{{"/dev/breviraw0"}}, "RAW", 0, "/dev/breviraw0"},
      {{{"/dev/dremlo0"}}, "PCI,card:-1", HL_ERROR_DEVICENOTFOUND, nullptr},
  };
  for (const Case& c : cases) {
    fake::Driver scoped;
    for (const Node& n : c.nodes) scoped.node(n.path, n.open_errno);
    if (c.expected == 0) scoped.expect_open();
    hl_handle* opened = nullptr;
    EXPECT_EQ(hl_openex(&opened, const_cast<char*>(c.setup), 14, 0, 0, 0), c.expected)
        << c.setup << " with " << c.nodes.size() << " node(s)";
    if (c.expected == 0) {
      ASSERT_NE(opened, nullptr);
      EXPECT_STREQ(opened->queltoem.devicename, c.opened) << c.setup;
      EXPECT_EQ(scoped.open_descriptors(), 1);
      hl_close(opened);
    } else {
      EXPECT_EQ(opened, nullptr);
    }
  }
}

TEST_F(Open, CardMinusOneProbesNothing) {
  driver.node("/dev/dremlo0");
  EXPECT_EQ(open("PCI,card:-1"), HL_ERROR_DEVICENOTFOUND);
  EXPECT_TRUE(driver.opens().empty());
}

TEST_F(Open, OpenStringSelectsCardTypeChannelAndProgram) {
  struct Case {
    const char* setup;
    int opentype_argument;
    std::uint32_t openprogram, opentype, cardindex, channelid;
    const char* node;
  };
  const Case cases[] = {
      {"PCI", 0, 14, 0, 0, 0, "/dev/dremlo0"},
      {"PCIX,card:3", 0, 14, 0, 0, 0, "/dev/dremlo0"},  // the rest is ignored
      {"PCI,type:output", 0, 14, 3, 0, 0, "/dev/dremlo0"},
      {"PCI,type:capture", 12, 14, 0x10000, 0, 0, "/dev/dremlo0"},
      {"PCI,type:noio", 0, 14, 0xA0000000, 0, 0, "/dev/dremlo0"},
      {"PCI,channel:2,card:1", 0, 14, 0, 1, 3, "/dev/dremlo1"},
      {"PCI,card,type:input", 0, 14, 12, 0, 0, "/dev/dremlo0"},  // a missing number reads 0
      {"PCI,cards1xyz", 0, 14, 0, 1, 0, "/dev/dremlo1"},         // leading characters count
      {"PCI,openprogram:14", 0, 0x100000E, 0, 0, 0, "/dev/dremlo0"},
  };
  for (const Case& c : cases) {
    fake::Driver scoped;
    scoped.node("/dev/dremlo0").node("/dev/dremlo1").expect_open();
    hl_handle* opened = nullptr;
    ASSERT_EQ(hl_openex(&opened, const_cast<char*>(c.setup), 14, c.opentype_argument, 0, 0), 0)
        << c.setup;
    const auto sent = scoped.requests();
    const auto& irp = *reinterpret_cast<const orvel_open*>(sent.front().record.data());
    EXPECT_EQ(irp.openprogram, c.openprogram) << c.setup;
    EXPECT_EQ(irp.opentype, c.opentype) << c.setup;
    EXPECT_EQ(irp.cardindex, c.cardindex) << c.setup;
    EXPECT_EQ(irp.channelid, c.channelid) << c.setup;
    EXPECT_STREQ(opened->queltoem.devicename, c.node) << c.setup;
    EXPECT_EQ(opened->id, static_cast<int>(c.cardindex));
    hl_close(opened);
  }
}

TEST_F(Open, RefusedOpenStringsAndProgramsLeaveNoTrace) {
  struct Case {
    const char* setup;
    int openprogram;
    int expected;
  };
  const Case cases[] = {
      {"PCI,type:bogus", 14, HL_ERROR_HLOPENSTRING},
      {"PCI,colour:1", 14, HL_ERROR_HLOPENSTRING},
      {"PCI,card:0,", 14, HL_ERROR_HLOPENSTRING},
      {"XYZ,card:0", 14, HL_ERROR_HLOPENSTRING},
      {"PC", 14, HL_ERROR_HLOPENSTRING},
      {"PCI", 5, HL_ERROR_PARAMETER},
      {"PCI", 0, HL_ERROR_PARAMETER},
      {"USB,card:0", 14, HL_ERROR_NOTIMPLEMENTED},
  };
  driver.node("/dev/dremlo0");
  hl_handle sentinel{};
  for (const Case& c : cases) {
    hl_handle* out = &sentinel;  // must be reset to null
    EXPECT_EQ(hl_openex(&out, const_cast<char*>(c.setup), c.openprogram, 0, 0, 0), c.expected)
        << c.setup;
    EXPECT_EQ(out, nullptr) << c.setup;
  }
  EXPECT_TRUE(driver.opens().empty());
  EXPECT_EQ(hl_openex(nullptr, const_cast<char*>("PCI"), 14, 0, 0, 0), HL_ERROR_PARAMETER);
}

TEST_F(Open, VeryLongOpenStrings) {
  std::string junk_option = "PCI,card:0," + std::string(10000, 'x');
  std::string ignored_tail = "PCI" + std::string(10000, 'y');
  std::string many_options = "PCI";
  while (many_options.size() < 10000) many_options += ",card:0";

  EXPECT_EQ(open(junk_option.c_str()), HL_ERROR_HLOPENSTRING);
  driver.node("/dev/dremlo0").expect_open();
  EXPECT_EQ(open(ignored_tail.c_str()), 0);
  EXPECT_EQ(hl_close(hl), 0);
  driver.expect_open();
  EXPECT_EQ(open(many_options.c_str()), 0);
}

TEST_F(Open, EnvironmentDecidesWhenCallerGivesNoString) {
  struct Case {
    const char* orvel;  // null: unset
    const char* harlo;
    const char* setup;
    int expected;
    const char* node;
  };
  const Case cases[] = {
      {"PCI,card:1", nullptr, nullptr, 0, "/dev/dremlo1"},
      {"PCI,card:1", nullptr, "", 0, "/dev/dremlo1"},
      {"PCI,card:1", nullptr, "PCI,card:0", 0, "/dev/dremlo0"},
      {"", "PCI,card:1", nullptr, HL_ERROR_HLOPENSTRING, nullptr},
      {nullptr, "PCI,card:1", nullptr, 0, "/dev/dremlo1"},
      {nullptr, "SCSI,1", nullptr, 0, "/dev/dremlo0"},
      {nullptr, "TCPIP,card:1", nullptr, 0, "/dev/dremlo0"},
      {nullptr, nullptr, nullptr, 0, "/dev/dremlo0"},
  };
  for (const Case& c : cases) {
    fake::CleanEnvironment scoped_env;
    if (c.orvel) setenv("ORVEL", c.orvel, 1);
    if (c.harlo) setenv("HARLO_CMD", c.harlo, 1);
    fake::Driver scoped;
    scoped.node("/dev/dremlo0").node("/dev/dremlo1");
    if (c.expected == 0) scoped.expect_open();
    hl_handle* opened = nullptr;
    EXPECT_EQ(hl_openex(&opened, const_cast<char*>(c.setup), 14, 0, 0, 0), c.expected)
        << (c.orvel ? c.orvel : "-") << " / " << (c.harlo ? c.harlo : "-");
    if (opened) {
      EXPECT_STREQ(opened->queltoem.devicename, c.node);
      hl_close(opened);
    }
  }
}

TEST_F(Open, SuccessfulOpenFillsTheHandle) {
  driver.node("/dev/dremlo0")
      .node("/dev/dremlo1")
      .expect_open(0, fake::version_6_0 | 0x03000002, 4711);
  ASSERT_EQ(open("PCI,card:1,channel:0", 1), 0);

  EXPECT_EQ(hl->magic, HL_MAGIC);
  for (int field : {hl->size, hl->version, hl->vgui, hl->feltovideo, hl->debug, hl->usbdriver}) {
    EXPECT_EQ(field, 0);
  }
  EXPECT_EQ(hl->id, 1);
  EXPECT_EQ(hl->trace, 3);
  EXPECT_EQ(hl->queltoem.drivermagic, static_cast<int>(fake::driver_magic));
  EXPECT_EQ(hl->queltoem.serialnumber, 4711);
  EXPECT_EQ(hl->queltoem.cardtype, 7);
  EXPECT_EQ(hl->queltoem.driverversion, static_cast<int>(fake::version_6_0 | 0x03000002));

  const orvel_open& irp = open_request();
  EXPECT_EQ(requests.front().ioctl_number, 0u);
  EXPECT_EQ(irp.base.cmd_size, 64u);
  EXPECT_EQ(irp.base.cmd_magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  EXPECT_EQ(irp.base.cmd_code, static_cast<std::uint32_t>(HL_CMD_OPEN));
  EXPECT_EQ(irp.openprogram, 1u);
  EXPECT_EQ(irp.channelid, 1u);
  EXPECT_EQ(std::memcmp(hl->queltoem.openirp, &irp, 16), 0);
  EXPECT_EQ(hl->queltoem.openirp[6], fake::driver_magic) << "the reply is kept";
  EXPECT_EQ(requests.at(1).magic, fake::driver_magic);
}

TEST_F(Open, DriverWithoutOpenRequestTakesRecordMagic) {
  driver.node("/dev/dremlo0").expect_open(HL_ERROR_NOTIMPLEMENTED).expect(HL_CMD_QUERY);
  ASSERT_EQ(open("PCI,card:0"), 0);
  EXPECT_EQ(hl->queltoem.drivermagic, ORVEL_MAGIC);
  EXPECT_EQ(hl->queltoem.serialnumber, 0) << "no value is taken from the refused record";

  auto query = fake::stamped<orvel_query>();
  EXPECT_EQ(ov_driver_call(hl, HL_CMD_QUERY, &query), 0);
  for (const auto& sent : {driver.requests().at(1), driver.requests().at(2)}) {
    EXPECT_EQ(sent.magic, static_cast<std::uint32_t>(ORVEL_MAGIC));
  }
}

TEST_F(Open, RefusedOrUndeliverableOpenRequestLeavesNothingOpen) {
  driver.node("/dev/dremlo0");
  driver.expect_open(HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(open("PCI,card:0"), HL_ERROR_DRIVER_RESOURCES);
  EXPECT_EQ(hl, nullptr);
  EXPECT_EQ(driver.open_descriptors(), 0);

  driver.expect_ioctl_failure(HL_CMD_OPEN);
  EXPECT_EQ(open("PCI,card:0"), HL_ERROR_IOCTL_FAILED);
  EXPECT_EQ(hl, nullptr);
  EXPECT_EQ(driver.open_descriptors(), 0);
}

TEST_F(Open, DriverVersionCheckAndItsExemptions) {
  constexpr std::uint32_t v5_0 = 0x00050000, v6_1 = 0x00060100, v6_0_fix9 = 0x09060007;
  struct Case {
    const char* setup;
    int openprogram;
    std::uint32_t version;
    int expected;
  };
  const Case cases[] = {
      {"PCI", 1, v6_0_fix9, 0},
      {"PCI", 1, v5_0, HL_ERROR_DRIVER_MISMATCH},
      {"PCI", 1, v6_1, HL_ERROR_DRIVER_MISMATCH},
      {"PCI", 13, v5_0, 0},
      {"PCI", 14, v5_0, 0},
      {"PCI", 15, v6_1, 0},
      {"PCI", 8, v5_0, HL_ERROR_DRIVER_MISMATCH},
      {"EMB", 8, v5_0, 0},
      {"EMB", 11, v5_0, 0},
      {"EMB", 12, v5_0, HL_ERROR_DRIVER_MISMATCH},
      {"PCI,openprogram:14", 14, v5_0, HL_ERROR_DRIVER_MISMATCH},
      {"PCI,openprogram:14", 14, fake::version_6_0, 0},
  };
  for (const Case& c : cases) {
    fake::Driver scoped;
    scoped.node("/dev/dremlo0").node("/dev/emberkit0").expect_open(0, c.version);
    hl_handle* opened = nullptr;
    EXPECT_EQ(hl_openex(&opened, const_cast<char*>(c.setup), c.openprogram, 0, 0, 0), c.expected)
        << c.setup << " program " << c.openprogram << " version " << std::hex << c.version;
    EXPECT_EQ(opened != nullptr, c.expected == 0);
    if (opened) hl_close(opened);
    EXPECT_EQ(scoped.open_descriptors(), 0);
  }
}

TEST_F(Open, VtrSlaveOpenMapsVdcpMemoryAndSetsOption46) {
  driver.node("/dev/dremlo0")
      .expect(HL_CMD_OPEN, 0,
              [](orvel_base& b) {
                auto& irp = reinterpret_cast<orvel_open&>(b);
                irp.drivermagic = fake::driver_magic;
                irp.driverversion = fake::version_6_0;
              })
      .expect(HL_CMD_MAPMEM, 0,
              [](orvel_base& b) { reinterpret_cast<orvel_mapmem&>(b).size = 8192; })
      .expect(HL_CMD_OPTION)
      .expect_stream_buffer_count(0);
  ASSERT_EQ(open("PCI,channel:2", 1, 0x10), 0);

  const auto sent = driver.requests();
  EXPECT_EQ(sent[1].word(7), 14u) << "VDCP memory region";
  const auto& option = *reinterpret_cast<const orvel_option*>(sent[2].record.data());
  EXPECT_EQ(option.base.cmd_size, 32u);
  EXPECT_EQ(option.command, 5u);
  EXPECT_EQ(option.option, 46u);
  EXPECT_EQ(option.value, 1u);

  const auto maps = driver.mappings();
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].offset, 0x40200000) << "VDCP memory of I/O channel 2";
  void* mem = nullptr;
  int size = 0;
  EXPECT_EQ(hl_vtrslave_vdcpmemory_get(hl, &mem, &size), 0);
  EXPECT_EQ(mem, maps[0].addr);
  EXPECT_EQ(size, 8192);

  EXPECT_EQ(hl_close(hl), 0);
  hl = nullptr;
  EXPECT_EQ(driver.live_pages(), 0u);
  EXPECT_EQ(driver.request_count(), 4u) << "close sends nothing";
}

TEST_F(Open, CloseChecksTheHandleAndReleasesTheNode) {
  hl_handle closed{};
  EXPECT_EQ(hl_close(nullptr), HL_ERROR_HLNULL);
  EXPECT_EQ(hl_close(&closed), HL_ERROR_HLMAGIC);

  hl = fake::open_card(driver);
  ASSERT_NE(hl, nullptr);
  EXPECT_EQ(driver.open_descriptors(), 1);
  EXPECT_EQ(hl_close(hl), 0);
  hl = nullptr;
  EXPECT_EQ(driver.open_descriptors(), 0);
  EXPECT_EQ(driver.request_count(), 2u);
}

TEST_F(Open, HlOpenUsesProgramOneAndReturnsNullOnFailure) {
  driver.node("/dev/dremlo0").expect_open(0, 0x00050000);
  EXPECT_EQ(hl_open(const_cast<char*>("PCI,card:0")), nullptr);
  EXPECT_EQ(driver.open_descriptors(), 0);

  driver.expect_open();
  hl = hl_open(const_cast<char*>("PCI,card:0"));
  ASSERT_NE(hl, nullptr);
  EXPECT_EQ(open_request().openprogram, 1u);
}

TEST(LibraryVersion, VersionAndBuildDate) {
  char version[16];
  char date[12];
  std::memset(date, '#', sizeof date);
  EXPECT_EQ(ov_dll_version(nullptr, version, date), 0);
  EXPECT_STREQ(version, "6.0.0.0");
  EXPECT_EQ(date[11], '\0');
  EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]{2} [ 0-3][0-9] [0-9]{4}"))) << date;
  EXPECT_EQ(ov_dll_version(nullptr, nullptr, nullptr), 0);
}

}  // namespace
