#include "card_fixture.h"

namespace identity_test {
namespace {

constexpr int untouched = 0x5A5A5A5A;

class Status : public Card {
 protected:
  int status(hl_info& info) {
    std::memset(&info, 0x5A, sizeof info);
    return hl_status(hl, &info);
  }
};

TEST_F(Status, CombinesTheFourAnswers) {
  open(
      "generic:video.mode=0x1234,video.sync=3,video.hdelay=9,video.iomode=2,master.vtr_flags=2,"
      "master.vtr_timecode=0x01020304,memory.nframes=100,memory.framesize=4147200,"
      "memory.memorysize_high=1,memory.memorysize_low=0x300000,memory.achannels=16,"
      "memory.format=7,version.devmode=4");
  hl_info info;
  ASSERT_EQ(status(info), HL_OK);
  EXPECT_EQ(info.size, 256);
  EXPECT_EQ(info.version, 0);
  EXPECT_EQ(info.config, 0x1234);
  EXPECT_EQ(info.sync, 3);
  EXPECT_EQ(info.xsize, 1920);
  EXPECT_EQ(info.ysize, 1080);
  EXPECT_EQ(info.nbit, 10);
  EXPECT_EQ(info.video.sofdelay, 9);
  EXPECT_EQ(info.video.iomode, 2);
  EXPECT_EQ(info.master.timecode, 0x01020304);
  EXPECT_EQ(info.master.forcedropframe, 1);
  EXPECT_EQ(info.master.flags, 2);
  EXPECT_EQ(info.master.framerate, 25);
  EXPECT_EQ(info.setup.ramsize, 405000);  // 100 frames of 4050 KiB
  EXPECT_EQ(info.setup.disksize, 4099);   // (2^32 + 3 MiB) / 1 MiB
  EXPECT_EQ(info.setup.audio, 1);
  EXPECT_EQ(info.setup.genlock, 1);
  EXPECT_EQ(info.setup.rgbm, 1);
  EXPECT_EQ(info.colormode, 8);  // of format 7
  EXPECT_EQ(info.video.slavemode, 1);
  EXPECT_EQ(info.video.state, 4);
  EXPECT_EQ(info.video.error, 0);
  EXPECT_EQ(sent(HL_CMD_VIDEO).size() + sent(HL_CMD_MASTERINFO).size() +
                sent(HL_CMD_MEMORYINFO).size() + sent(HL_CMD_VERSION).size(),
            4u);
}

struct FormatCase {
  const char* format;
  int key, mono, colormode;
};

class StatusFormat : public Card, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(StatusFormat, KeyAndMonoByFormat) {
  open(std::string("generic:memory.format=") + GetParam().format);
  hl_info info;
  ASSERT_EQ(hl_status(hl, &info), HL_OK);
  EXPECT_EQ(info.setup.key, GetParam().key);
  EXPECT_EQ(info.setup.mono, GetParam().mono);
  EXPECT_EQ(info.colormode, GetParam().colormode);
}

INSTANTIATE_TEST_SUITE_P(Formats, StatusFormat,
                         ::testing::Values(FormatCase{"7", 1, 0, 8}, FormatCase{"8", 0, 1, 16},
                                           FormatCase{"2", 0, 1, 0}, FormatCase{"20", 1, 0, 18},
                                           FormatCase{"0", 0, 0, 2}),
                         [](const auto& p) { return std::string("Format") + p.param.format; });

TEST_F(Status, PositionTimecodeAndFrameRate) {
  open("generic:memory.position=3725,memory.fps=25,video.fps=30,video.dropframe=1");
  hl_info info;
  ASSERT_EQ(status(info), HL_OK);
  EXPECT_EQ(info.video.position, 3725);
  EXPECT_EQ(info.video.positiontc, 0x00022900);  // 0 h 2 min 29 s 0 frames
  EXPECT_EQ(info.video.framerate_mHz, 29970);
}

TEST_F(Status, FrameRateWithoutDropFrameAndPositionWithoutRate) {
  open("generic:memory.position=90061,memory.fps=0,video.fps=25");
  hl_info info;
  ASSERT_EQ(status(info), HL_OK);
  EXPECT_EQ(info.video.framerate_mHz, 25000);
  EXPECT_EQ(info.video.positiontc, 0);
}

TEST_F(Status, VideoFailureGivesDefaultsAndItsError) {
  open();
  fail_next(HL_CMD_VIDEO, HL_ERROR_NOTEXTSYNC);
  hl_info info;
  EXPECT_EQ(status(info), HL_ERROR_NOTEXTSYNC);
  EXPECT_EQ(info.xsize, 720);
  EXPECT_EQ(info.ysize, 576);
  EXPECT_EQ(info.nbit, 8);
  EXPECT_EQ(info.sync, 0);
  EXPECT_EQ(info.video.sofdelay, 0);
  EXPECT_EQ(info.config, untouched);
  EXPECT_EQ(info.setup.rgbm, 1);  // the memory answer is still taken
}

TEST_F(Status, MasterErrorWinsOverTheVideoError) {
  open();
  fail_next(HL_CMD_VIDEO, HL_ERROR_NOTEXTSYNC);
  fail_next(HL_CMD_MASTERINFO, HL_ERROR_VTR_OFFLINE);
  hl_info info;
  EXPECT_EQ(status(info), HL_ERROR_VTR_OFFLINE);
  EXPECT_EQ(info.master.timecode, untouched);
}

TEST_F(Status, MemoryFailureEndsEarly) {
  open("generic:memory.format=7");
  fail_next(HL_CMD_MEMORYINFO, HL_ERROR_NODRAM);
  hl_info info;
  EXPECT_EQ(status(info), HL_ERROR_NODRAM);
  EXPECT_EQ(info.colormode, 2);
  EXPECT_EQ(info.setup.rgbm, 1);
  EXPECT_EQ(info.setup.key, untouched);
  EXPECT_EQ(info.video.position, untouched);
}

TEST_F(Status, VersionRequestDecidesWhenTheOthersPass) {
  open();
  fail_next(HL_CMD_VERSION, HL_ERROR_NOTREADY);
  hl_info info;
  EXPECT_EQ(status(info), HL_ERROR_NOTREADY);
  EXPECT_EQ(hl_status(&closed, &info), HL_ERROR_HLMAGIC);
  EXPECT_EQ(hl_status(hl, nullptr), HL_ERROR_PARAMETER);
}

}  // namespace
}  // namespace identity_test
