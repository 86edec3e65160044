// The colour matrix kernels and the audio silencing, on plain buffers.
#include "queltoem/capture_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "common/case_name.h"

namespace {

using Group = std::array<unsigned char, 4>;

struct KernelCase {
  const char* name;
  int from, to;
  Group in, out;
};

class ConvertKernel : public testing::TestWithParam<KernelCase> {};

TEST_P(ConvertKernel, ConvertsOneGroup) {
  const KernelCase& c = GetParam();
  Group g = c.in;
  EXPECT_EQ(hl_capture_convertbuffer(nullptr, g.data(), 4, 2, 1, c.from, c.to), c.to);
  EXPECT_EQ(g, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ConvertKernel,
    testing::Values(
        // video range to full range clips the foot and the head
        KernelCase{"VideoFootToFull", 4, 3, {16, 16, 16, 16}, {0, 0, 0, 0}},
        KernelCase{"VideoHeadToFull", 4, 3, {235, 235, 235, 235}, {252, 254, 252, 254}},
        KernelCase{"ZeroToVideo", 1, 4, {0, 0, 0, 0}, {128, 16, 128, 16}},
        KernelCase{"FullWhiteToVideo", 3, 4, {255, 255, 255, 255}, {237, 235, 237, 235}},
        // negative sums shift toward minus infinity; sums above 255 are limited
        KernelCase{"NegativeAndLimitedSums", 1, 3, {0, 0, 255, 0}, {84, 76, 255, 76}},
        // the second luma is computed from its own input
        KernelCase{"SecondLumaOfItsOwn", 1, 3, {0, 0, 0, 255}, {128, 0, 128, 149}}),
    quelt::test::CaseName());

// Every kernel keeps a mid grey: chroma stays at 128, luma near the middle.
TEST(ConvertBuffer, EveryKernelKeepsGreyNeutral) {
  int kernels = 0;
  for (int from = 1; from <= 6; ++from) {
    for (int to = 3; to <= 6; ++to) {
      Group g{128, 128, 128, 128};
      if (from == to || hl_capture_convertbuffer(nullptr, g.data(), 4, 2, 1, from, to) != to)
        continue;
      ++kernels;
      SCOPED_TRACE(testing::Message() << from << " -> " << to);
      for (int chroma : {g[0], g[2]}) EXPECT_NEAR(chroma, 128, 1);
      for (int luma : {g[1], g[3]}) EXPECT_NEAR(luma, 127, 4);
    }
  }
  EXPECT_EQ(kernels, 20);
}

TEST(ConvertBuffer, PairsWithoutKernelChangeNothing) {
  const std::array<std::array<int, 2>, 6> pairs{{{3, 1}, {1, 2}, {4, 4}, {0, 3}, {7, 4}, {3, 7}}};
  for (auto [from, to] : pairs) {
    Group g{10, 20, 30, 40};
    EXPECT_EQ(hl_capture_convertbuffer(nullptr, g.data(), 4, 2, 1, from, to), from) << from << to;
    EXPECT_EQ(g, (Group{10, 20, 30, 40}));
  }
}

std::vector<unsigned char> black_rgb(std::size_t n) { return std::vector<unsigned char>(n, 0); }

TEST(ConvertBuffer, ConvertsOnlyThePicture) {
  auto buf = black_rgb(1000);
  hl_capture_convertbuffer(nullptr, buf.data(), 1000, 8, 4, 1, 4);
  for (std::size_t i = 0; i < buf.size(); ++i)
    ASSERT_EQ(buf[i], i >= 64 ? 0 : (i % 2 ? 16 : 128)) << i;

  // A picture that ends inside a group still converts that group.
  auto odd = black_rgb(12);
  hl_capture_convertbuffer(nullptr, odd.data(), 12, 3, 1, 1, 4);
  EXPECT_EQ(odd, (std::vector<unsigned char>{128, 16, 128, 16, 128, 16, 128, 16, 0, 0, 0, 0}));
}

TEST(ConvertBuffer, StaysInsideTheBufferSize) {
  // The buffer ends inside a group: that group is left alone.
  auto buf = black_rgb(16);
  hl_capture_convertbuffer(nullptr, buf.data(), 10, 8, 4, 1, 4);
  const std::vector<unsigned char> want{128, 16, 128, 16, 128, 16, 128, 16, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(buf, want);
}

TEST(ConvertBuffer, EmptyOrNegativeSizesDoNothing) {
  const std::array<std::array<int, 3>, 4> sizes{{{0, 8, 4}, {-4, 8, 4}, {64, 0, 4}, {64, -8, 4}}};
  for (auto [buffersize, x, y] : sizes) {
    auto buf = black_rgb(64);
    EXPECT_EQ(hl_capture_convertbuffer(nullptr, buf.data(), buffersize, x, y, 1, 4), 1);
    EXPECT_EQ(buf, black_rgb(64));
  }
}

// Audio: 16 channels of 32-bit samples per 64-byte frame.
std::vector<std::uint32_t> numbered_words(std::size_t n) {
  std::vector<std::uint32_t> w(n);
  std::iota(w.begin(), w.end(), 1U);
  return w;
}

unsigned char* bytes(std::vector<std::uint32_t>& w) {
  return reinterpret_cast<unsigned char*>(w.data());
}

TEST(SilenceAudio, ZeroesTheChosenChannelsOfEveryFrame) {
  auto w = numbered_words(64);  // 256 bytes; audio in bytes 64..191
  ov_capture_silence_audio(bytes(w), 256, ov_audioformat_16ch32, 64, 128, 0x5);
  auto want = numbered_words(64);
  for (std::size_t frame : {16U, 32U})
    for (std::size_t ch : {0U, 2U}) want[frame + ch] = 0;
  EXPECT_EQ(w, want);
}

TEST(SilenceAudio, KeepsSamplesOfAPartialFrameBeyondTheAudio) {
  auto w = numbered_words(64);
  ov_capture_silence_audio(bytes(w), 256, ov_audioformat_16ch32, 0, 72, 0x7);
  auto want = numbered_words(64);
  for (std::size_t i : {0U, 1U, 2U, 16U, 17U}) want[i] = 0;
  EXPECT_EQ(w, want);
}

TEST(SilenceAudio, LeavesTheBufferWhenTheAudioDoesNotQualify) {
  struct Case {
    int buffersize;
    std::uint32_t format, offset, size, mute;
  };
  const Case cases[] = {
      {256, 1616, 0, 128, 0x5},                             // other audio format
      {256, ov_audioformat_16ch32, 0, 128, 0},              // nothing to silence
      {256, ov_audioformat_16ch32, 0, 0, 0x5},              // no audio
      {256, ov_audioformat_16ch32, 192, 128, 0x5},          // runs past the buffer
      {256, ov_audioformat_16ch32, 0xFFFFFFC0U, 128, 0x5},  // offset + size wraps
  };
  for (const Case& c : cases) {
    auto w = numbered_words(64);
    ov_capture_silence_audio(bytes(w), c.buffersize, c.format, c.offset, c.size, c.mute);
    EXPECT_EQ(w, numbered_words(64)) << c.offset << " " << c.size;
  }
}

}  // namespace
