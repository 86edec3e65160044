#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quelt_bootstrap.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Converted {
  Bytes bytes;
  unsigned filled;
};

Converted convert(const std::string& text, std::size_t allocated) {
  Bytes out(allocated + 1, 0xEE);  // one guard byte past the room
  unsigned filled = 12345;
  bs_jed_to_bit(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data(),
                allocated, &filled);
  EXPECT_EQ(out[allocated], 0xEE) << "wrote past the room";
  return {Bytes(out.begin(), out.begin() + std::min<std::size_t>(filled, allocated)), filled};
}

struct Case {
  const char* what;
  std::string text;
  std::size_t allocated;
  Bytes expected;
};

TEST(JedecFuses, Cases) {
  const std::string fuses24 = "10000001\n11111111\n00001111\n";
  const Case cases[] = {
      {"two bytes", "QF16*\nL000000\n10000001\n11111111\n*\n", 16, {0x81, 0xFF}},
      {"seven-digit address, blanks between fuses", "L0000000\n1 0 0 0\t0 0 0 1\n*", 16, {0x81}},
      {"CR LF line ends", "QF16*\r\nL000000\r\n10000001\r\n11111111\r\n*\r\n", 16, {0x81, 0xFF}},
      {"blank after the address never opens the block", "L000000 \n10000001\n*\n", 16, {}},
      {"other address never opens the block", "L000008\n10000001\n*\n", 16, {}},
      {"ninth fuse dropped", "L000000\n100000011\n*\n", 16, {0x81}},
      {"room for two keeps one", "L000000\n" + fuses24 + "*\n", 2, {0x81}},
      {"block not closed", "L000000\n10000001\n11111111\n", 16, {}},
      {"no room", "L000000\n10000001\n*\n", 0, {}},
      {"only the first block", "L000000\n10000001\n*\nL000000\n11111111\n*\n", 16, {0x81}},
      {"address line beyond 127 characters is cut, not matched",
       "L000000" + std::string(200, ' ') + "\n10000001\n*\n",
       16,
       {}},
  };
  for (const Case& c : cases) {
    const Converted got = convert(c.text, c.allocated);
    EXPECT_EQ(got.filled, c.expected.size()) << c.what;
    EXPECT_EQ(got.bytes, c.expected) << c.what;
  }
}

// Laid out as vendor tools write it: STX, notes, field lines, 128 fuses a line, a second
// L block, the fuse checksum, ETX and the transmission checksum.
TEST(JedecFuses, VendorFile) {
  Bytes expected;
  std::string text =
      "\x02\r\nNOTE Diamond generated JEDEC file*\r\nNOTE DEVICE NAME: LCMXO2*\r\n"
      "QP132*\r\nQF1024*\r\nG0*\r\nF0*\r\nL000000\r\n";
  for (unsigned line = 0; line < 6; ++line) {
    for (unsigned i = 0; i < 16; ++i) {
      const auto byte = static_cast<unsigned char>(line * 37 + i * 11 + 5);
      expected.push_back(byte);
      for (int bit = 7; bit >= 0; --bit) text += ((byte >> bit) & 1) ? '1' : '0';
    }
    text += "\r\n";
  }
  text += "*\r\nL000768\r\n" + std::string(128, '1') + "\r\n" + std::string(128, '0') +
          "*\r\nC1A2B*\r\n\x03"
          "6F3E";
  const Converted got = convert(text, 4096);
  EXPECT_EQ(got.filled, 96u);
  EXPECT_EQ(got.bytes, expected);
}

TEST(JedecFuses, MissingPointers) {
  const unsigned char text[] = "L000000\n10000001\n*\n";
  unsigned char out[4];
  unsigned filled = 7;
  bs_jed_to_bit(nullptr, 10, out, sizeof out, &filled);
  EXPECT_EQ(filled, 0u);
  bs_jed_to_bit(text, sizeof text, out, sizeof out, nullptr);  // no crash
}

}  // namespace
