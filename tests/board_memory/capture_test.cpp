// Capturing frames from the emulated input: the records, the results, and what happens to the
// buffer (audio silencing, colour matrix conversion).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <numeric>
#include <vector>

#include "card_fixture.h"

namespace board_memory {
namespace {

// An 8 x 4 picture (64 bytes) delivered as RGB while the input is set to BT.601 video range.
constexpr const char* kRgbBoard = "generic:xsize=8,ysize=4,matrix=1,iomatrix=4";

std::vector<std::uint8_t> converted_black(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = i % 2 ? 16 : 128;
  return v;
}

using Capture = Card;

TEST_F(Capture, ConvertsOnlyThePictureOfALargerBuffer) {
  open(kRgbBoard);
  std::vector<char> buf(1000, '\xEE');
  int x = 0, y = 0, tick = 0;
  std::uint32_t ch = 0, cl = 0;
  ASSERT_EQ(hl_capture(hl, buf.data(), 1000, 0, &x, &y, &tick, &ch, &cl, 0, nullptr), HL_OK);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 4);
  EXPECT_NE(tick, 0);
  EXPECT_NE(std::uint64_t{ch} << 32 | cl, 0U);
  EXPECT_EQ(std::vector<std::uint8_t>(buf.begin(), buf.begin() + 64), converted_black(64));
  EXPECT_TRUE(std::all_of(buf.begin() + 64, buf.end(), [](char c) { return c == '\xEE'; }));

  const auto r = record_of<orvel_capture>(sent(HL_CMD_CAPTURE).at(0));
  EXPECT_EQ(r.base.cmd_size, sizeof(orvel_capture));
  EXPECT_EQ(r.addr, reinterpret_cast<std::uintptr_t>(buf.data()));
  EXPECT_EQ(r.size, 1000U);
}

TEST_F(Capture, LeavesTheBufferAsDeliveredWhenNoConversionApplies) {
  struct Case {
    const char* board;
    int flags;
  };
  const Case cases[] = {
      {"generic:xsize=8,ysize=4,matrix=4,iomatrix=4", 0},
      {"generic:xsize=8,ysize=4,matrix=1,iomatrix=4,storagemode=0x20000", 0},
      {kRgbBoard, HL_CAPTURE_FLAG_NOCONVERT},
      {"generic:xsize=8,ysize=4,matrix=3,iomatrix=1", 0},  // nothing converts to RGB
  };
  for (const Case& c : cases) {
    open(c.board);
    std::vector<char> buf(64, '\xEE');
    ASSERT_EQ(hl_capture(hl, buf.data(), 64, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                         c.flags, nullptr),
              HL_OK);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](char b) { return b == 0; })) << c.board;
  }
}

TEST_F(Capture, WaitFlagSendsTheWaitRequestFirst) {
  open(kRgbBoard);
  std::vector<char> buf(64);
  ASSERT_EQ(hl_capture(hl, buf.data(), 64, 128, nullptr, nullptr, nullptr, nullptr, nullptr,
                       HL_CAPTURE_FLAG_WAIT | 0x100, nullptr),
            HL_OK);
  const auto c = codes();
  ASSERT_GE(c.size(), 2U);
  EXPECT_EQ(c[0], static_cast<std::uint32_t>(HL_CMD_CAPTURE_WAIT));
  EXPECT_EQ(c[1], static_cast<std::uint32_t>(HL_CMD_CAPTURE));
  EXPECT_EQ(board().log[0].size, 80U);
  const auto r = record_of<orvel_capture>(sent(HL_CMD_CAPTURE).at(0));
  EXPECT_EQ(r.flags, static_cast<std::uint32_t>(HL_CAPTURE_FLAG_WAIT | 0x100));
  EXPECT_EQ(r.lineoffset, 128U);

  board().faults.fail.push_back({HL_CMD_CAPTURE_WAIT, 2, HL_ERROR_TIMEOUT});
  board().log.clear();
  EXPECT_EQ(hl_capture(hl, buf.data(), 64, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                       HL_CAPTURE_FLAG_WAIT, nullptr),
            HL_ERROR_TIMEOUT);
  EXPECT_TRUE(sent(HL_CMD_CAPTURE).empty());
}

TEST_F(Capture, FailedCaptureReportsTheRecordAndLeavesTheBuffer) {
  open(kRgbBoard);
  board().faults.fail.push_back({HL_CMD_CAPTURE, 1, HL_ERROR_INPUT_VIDEO_NOSIGNAL});
  std::vector<char> buf(64, '\x11');
  int x = -1, y = -1, tick = -1;
  EXPECT_EQ(hl_capture(hl, buf.data(), 64, 0, &x, &y, &tick, nullptr, nullptr, 0, nullptr),
            HL_ERROR_INPUT_VIDEO_NOSIGNAL);
  EXPECT_EQ((std::array{x, y, tick}), (std::array{0, 0, 0}));
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](char b) { return b == '\x11'; }));
}

class CaptureEx : public Card {
 protected:
  int capture(int version, hl_capturebuffer& c, std::vector<char>& buf, int flags = 0) {
    c = hl_capturebuffer{};
    std::fill(c.pad, c.pad + 4, -7);
    c.eyemode = c.dvitc = c.proxyid_high = c.tick_high = c.usercookielow = -7;
    return hl_captureex(hl, buf.data(), static_cast<int>(buf.size()), &c, version, flags, nullptr);
  }
};

TEST_F(CaptureEx, VersionSelectsTheFieldsCopied) {
  open("generic:xsize=8,ysize=4,eyemode=2,proxyid=9,tickbase=0x100000000");
  std::vector<char> buf(64);
  hl_capturebuffer c;
  ASSERT_EQ(capture(2, c, buf), HL_ERROR_32BITOVERFLOW);  // the tick has a high word
  EXPECT_NE(c.dvitc, -7);
  EXPECT_EQ(c.eyemode, -7);
  EXPECT_EQ(c.usercookielow, -7);
  EXPECT_EQ(c.xsize, 8);
  EXPECT_EQ(c.lineoffset, 16);

  ASSERT_EQ(capture(7, c, buf), HL_OK);
  EXPECT_EQ(c.eyemode, 2);
  EXPECT_EQ(c.proxyid, 9);
  EXPECT_EQ(c.proxyid_high, 0);
  EXPECT_EQ(c.tick_high, 1);
  EXPECT_NE(c.usercookielow, -7);
  EXPECT_EQ(c.pad[0], -7);

  // Negative: every field is copied, and the high words still do not fit.
  ASSERT_EQ(capture(-1, c, buf), HL_ERROR_32BITOVERFLOW);
  EXPECT_EQ(c.tick_high, 1);
  EXPECT_EQ(c.eyemode, 2);
}

TEST_F(CaptureEx, HighWordsThatDoNotFitLeaveTheBufferUnconverted) {
  open(std::string(kRgbBoard) + ",cookiehigh=3");
  std::vector<char> buf(64, '\x22');
  hl_capturebuffer c;
  EXPECT_EQ(capture(5, c, buf), HL_ERROR_32BITOVERFLOW);
  EXPECT_NE(c.usercookielow, -7);
  EXPECT_EQ(c.matrixtype, 1);
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](char b) { return b == 0; }));

  ASSERT_EQ(capture(7, c, buf), HL_OK);
  EXPECT_EQ(c.cookie_high, 3);
  EXPECT_EQ(c.matrixtype, 4);  // the type after the conversion
  EXPECT_EQ(std::vector<std::uint8_t>(buf.begin(), buf.end()), converted_black(64));
}

TEST_F(CaptureEx, SilencesTheChosenAudioChannels) {
  open("generic:xsize=8,ysize=4,audiosize=128,audiomute=0x5");
  auto audio = board().region(quelt::emu::Region::audio);
  std::vector<std::uint32_t> samples(32);
  std::iota(samples.begin(), samples.end(), 1U);
  std::memcpy(audio.data(), samples.data(), 128);

  std::vector<char> buf(64 + 128);
  hl_capturebuffer c;
  ASSERT_EQ(capture(4, c, buf, HL_CAPTURE_FLAG_AUDIOMUTE), HL_OK);
  EXPECT_EQ(c.audioformat, 1632);
  EXPECT_EQ(c.audiooffset, 64);
  EXPECT_EQ(c.audiosize, 128);
  std::vector<std::uint32_t> got(32);
  std::memcpy(got.data(), buf.data() + 64, 128);
  auto want = samples;
  for (std::size_t i : {0U, 2U, 16U, 18U}) want[i] = 0;
  EXPECT_EQ(got, want);

  // Without the flag the audio stays as captured.
  ASSERT_EQ(capture(4, c, buf), HL_OK);
  std::memcpy(got.data(), buf.data() + 64, 128);
  EXPECT_EQ(got, samples);
}

TEST_F(Capture, AsynchronousCaptureIsReadAfterItCompletes) {
  open("generic:xsize=8,ysize=4,matrix=1,iomatrix=4,tickbase=0x200000000");
  std::vector<char> buf(64, '\x33');
  hl_overlapped ov{};
  const int start = hl_capture(hl, buf.data(), 64, 32, nullptr, nullptr, nullptr, nullptr, nullptr,
                               HL_CAPTURE_FLAG_WAIT, &ov);
  ASSERT_EQ(start, HL_ACTIVE);
  EXPECT_TRUE(sent(HL_CMD_CAPTURE_WAIT).empty());
  ASSERT_EQ(hl_memory_dma_ready(hl, &ov, start), HL_OK);

  int x = 0, y = 0;
  std::uint64_t tick = 0, clock = 0;
  ASSERT_EQ(hl_capture_ready64(hl, &ov, &x, &y, &tick, &clock), HL_OK);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 4);
  EXPECT_GE(tick, 0x200000000U);
  EXPECT_NE(clock, 0U);
  // No conversion on the asynchronous path.
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](char b) { return b == 0; }));

  int tick32 = 0;
  std::uint32_t ch = 0, cl = 0;
  EXPECT_EQ(hl_capture_ready(hl, &ov, &x, &y, &tick32, &ch, &cl), HL_ERROR_32BITOVERFLOW);
  EXPECT_EQ(static_cast<std::uint32_t>(tick32), static_cast<std::uint32_t>(tick));
  EXPECT_EQ(std::uint64_t{ch} << 32 | cl, clock);
}

// A negative size would reach the driver as 4 GiB of room for a 64-byte picture.
TEST_F(Capture, NegativeSizeIsRefusedWithoutARequest) {
  open(kRgbBoard);
  for (bool async : {false, true}) {
    for (int size : {-1, INT_MIN}) {
      std::vector<char> buf(64, '#');
      hl_overlapped ov{};
      hl_capturebuffer info{};
      hl_overlapped* o = async ? &ov : nullptr;
      EXPECT_EQ(
          hl_capture(hl, buf.data(), size, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, o),
          HL_ERROR_PARAMETER_NEGATIVE)
          << size;
      EXPECT_EQ(hl_captureex(hl, buf.data(), size, &info, 7, HL_CAPTURE_FLAG_AUDIOMUTE, o),
                HL_ERROR_PARAMETER_NEGATIVE)
          << size;
      EXPECT_EQ(buf, std::vector<char>(64, '#'));
    }
  }
  EXPECT_TRUE(sent(HL_CMD_CAPTURE).empty());
}

TEST_F(Capture, ReadyRefusesAnOverlappedThatHeldNoCapture) {
  open(kRgbBoard);
  std::vector<char> buf(64);
  hl_overlapped ov{};
  const int start = hl_memory_dma(hl, 0, buf.data(), 0, 64, &ov);
  ASSERT_EQ(hl_memory_dma_ready(hl, &ov, start), HL_OK);
  int x = 0;
  EXPECT_EQ(hl_capture_ready64(hl, &ov, &x, nullptr, nullptr, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_capture_ready64(hl, nullptr, &x, nullptr, nullptr, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_capture_ready64(nullptr, &ov, &x, nullptr, nullptr, nullptr), HL_ERROR_HLNULL);
}

TEST_F(Capture, StatusReportsTheBoardOrTheDefaults) {
  open("generic:xsize=8,ysize=4,audiosize=128");
  hl_capture_info info{};
  ASSERT_EQ(hl_capture_status(hl, &info), HL_OK);
  EXPECT_EQ((std::array{info.version, info.maxbuffersize, info.maxxsize, info.maxysize, info.xsize,
                        info.ysize, info.lineoffset}),
            (std::array{1, 192, 8, 4, 8, 4, 16}));

  board().faults.fail.push_back({HL_CMD_CAPTUREINFO, 2, HL_ERROR_NOTSUPPORTED});
  EXPECT_EQ(hl_capture_status(hl, &info), HL_ERROR_NOTSUPPORTED);
  EXPECT_EQ((std::array{info.version, info.storagemode, info.maxbuffersize, info.maxxsize,
                        info.maxysize, info.xsize, info.ysize, info.lineoffset}),
            (std::array{1, 0x40000000, 829440, 720, 576, 720, 576, 1440}));
  EXPECT_EQ(hl_capture_status(hl, nullptr), HL_ERROR_PARAMETER);
}

}  // namespace
}  // namespace board_memory
