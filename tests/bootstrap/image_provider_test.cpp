#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "boards/brevix/velorahdmi_images.h"
#include "quelt_bootstrap.h"

namespace {

struct Outputs {
  unsigned type = 77;
  unsigned version = 77;
  char description[BS_DESCRIPTION_SIZE] = "untouched";
  unsigned char* buffer = reinterpret_cast<unsigned char*>(0x1);
  unsigned size = 77;
};

struct BuiltinCase {
  unsigned chipid;
  std::span<const unsigned char> image;
  std::size_t length;
  unsigned version;
  const char* description;
};

TEST(VelorahdmiBitfile, ServesTheLinkedImages) {
  const BuiltinCase cases[] = {
      {0, quelt::brevix::virtex5_image(), 4923810, 0x01070603, "virtex  20151022 7.6.3.1"},
      {1, quelt::brevix::spartan3_image(), 403026, 0x00070105, "spartan 20150922 7.1.5"},
      {2, quelt::brevix::firmware_image(), 196608, 0, "firmware"},
  };
  for (const BuiltinCase& c : cases) {
    Outputs o;
    ASSERT_EQ(velorahdmi_bitfile(nullptr, c.chipid, &o.type, &o.version, o.description, &o.buffer,
                                 &o.size),
              0);
    EXPECT_EQ(o.type, 0u);
    EXPECT_EQ(o.version, c.version) << c.chipid;
    EXPECT_STREQ(o.description, c.description);
    EXPECT_EQ(o.buffer, c.image.data());
    EXPECT_EQ(o.size, c.length);
    EXPECT_EQ(c.image.size(), c.length);
    EXPECT_EQ(velorahdmi_bitfile(nullptr, c.chipid, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
  }
  Outputs o;
  EXPECT_EQ(velorahdmi_bitfile(nullptr, 3, &o.type, &o.version, o.description, &o.buffer, &o.size),
            HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(o.type, 0u);
  EXPECT_EQ(o.version, 77u);
  EXPECT_STREQ(o.description, "untouched");
  EXPECT_EQ(o.size, 77u);
}

TEST(BrevixBitfileData, ServesTheSlots) {
  bs_device_setup setup{};
  unsigned char image[8] = {};
  setup.data[0] = {image, sizeof image, 0x01070603, 1};

  Outputs o;
  ASSERT_EQ(brevix_bitfile_data(&setup, 0, &o.type, &o.version, o.description, &o.buffer, &o.size),
            0);
  EXPECT_EQ(o.type, 0u);
  EXPECT_EQ(o.version, 0x01070603u);
  EXPECT_STREQ(o.description, "virtex");
  EXPECT_EQ(o.buffer, image);
  EXPECT_EQ(o.size, 8u);

  Outputs empty;
  ASSERT_EQ(brevix_bitfile_data(&setup, 1, &empty.type, &empty.version, empty.description,
                                &empty.buffer, &empty.size),
            0);
  EXPECT_STREQ(empty.description, "spartan");
  EXPECT_EQ(empty.buffer, nullptr);
  EXPECT_EQ(empty.size, 0u);
  EXPECT_EQ(empty.version, 0u);

  Outputs some;
  ASSERT_EQ(
      brevix_bitfile_data(&setup, 2, nullptr, &some.version, some.description, nullptr, nullptr),
      0);
  EXPECT_STREQ(some.description, "firmware");
  EXPECT_EQ(some.version, 0u);
  EXPECT_EQ(some.type, 77u);

  Outputs none;
  EXPECT_EQ(brevix_bitfile_data(&setup, 3, &none.type, &none.version, none.description,
                                &none.buffer, &none.size),
            HL_ERROR_UNKNOWNFLASH);
  EXPECT_EQ(none.type, 77u);
  EXPECT_STREQ(none.description, "untouched");
}

// The text lies in an allocation of exactly its length, so reading past it is caught.
int scan_date(const std::string& text) {
  auto exact = std::make_unique<unsigned char[]>(text.size());
  std::memcpy(exact.get(), text.data(), text.size());
  return brevix_scan_date(exact.get(), static_cast<unsigned>(text.size()));
}

TEST(HeaderScanners, BuildDate) {
  EXPECT_EQ(scan_date("x2015/10/22"), 20151022);
  EXPECT_EQ(scan_date("2015/10/22"), 20151022);
  EXPECT_EQ(scan_date("2015/10/2"), 0);  // too short for a whole date
  EXPECT_EQ(scan_date("2015-10-22 1/2/3"), 0);
  EXPECT_EQ(scan_date(std::string(255, 'x') + "2015/10/22"), 20151022);  // last start tried
  EXPECT_EQ(scan_date(std::string(256, 'x') + "2015/10/22"), 0);
  // Digits are not tested: bytes 0xFF count as 207 each and the sum wraps, without a trap.
  EXPECT_EQ(scan_date("\xFF\xFF\xFF\xFF/\xFF\xFF/\xFF\xFF"), -1994967319);
  EXPECT_EQ(brevix_scan_date(nullptr, 100), 0);
}

TEST(HeaderScanners, VersionTexts) {
  const std::pair<const char*, int> dotted[] = {
      {"7.6.3.1", 0x01070603}, {"7.1.5", 0x00070105}, {"abc", 0}, {"300.1", 0x002C0100}, {"", 0},
      {"9", 0x00090000},
  };
  for (const auto& [text, word] : dotted) EXPECT_EQ(brevix_scan_version(text), word) << text;
  EXPECT_EQ(brevix_scan_version(nullptr), 0);

  const std::pair<const char*, int> digits[] = {
      {"", 0}, {"5", 0x00050000}, {"21", 0x00020100}, {"1234", 0x04010203}, {"12345", 0},
  };
  for (const auto& [text, word] : digits) EXPECT_EQ(jedec_scan_version(text), word) << text;
  EXPECT_EQ(jedec_scan_version(nullptr), 0);
}

// The linked bitstreams are real Xilinx .bit files: preamble, keyed fields a to e, then
// configuration data that opens with dummy words and the sync word.
struct BitHeader {
  std::string design, part, date, time;
  std::size_t data_offset = 0, data_length = 0;
};

BitHeader parse_bit_header(std::span<const unsigned char> b) {
  const unsigned char preamble[] = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                    0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
  EXPECT_EQ(std::memcmp(b.data(), preamble, sizeof preamble), 0);
  std::size_t pos = sizeof preamble;
  BitHeader h;
  for (auto [key, field] :
       {std::pair{'a', &h.design}, {'b', &h.part}, {'c', &h.date}, {'d', &h.time}}) {
    EXPECT_EQ(b[pos], key);
    const std::size_t length = std::size_t{b[pos + 1]} << 8 | b[pos + 2];
    *field = std::string(reinterpret_cast<const char*>(&b[pos + 3]), length - 1);
    EXPECT_EQ(b[pos + 3 + length - 1], 0);
    pos += 3 + length;
  }
  EXPECT_EQ(b[pos], 'e');
  h.data_length = std::size_t{b[pos + 1]} << 24 | std::size_t{b[pos + 2]} << 16 |
                  std::size_t{b[pos + 3]} << 8 | b[pos + 4];
  h.data_offset = pos + 5;
  return h;
}

std::size_t sync_word_offset(std::span<const unsigned char> data) {
  std::size_t pos = 0;
  while (pos + 4 <= data.size() && data[pos] == 0xFF && data[pos + 1] == 0xFF) pos += 4;
  for (; pos + 4 <= 64; pos += 4)
    if (data[pos] == 0xAA && data[pos + 1] == 0x99 && data[pos + 2] == 0x55 &&
        data[pos + 3] == 0x66)
      return pos;
  return 0;
}

TEST(LinkedImages, BitstreamHeaders) {
  struct Expected {
    std::span<const unsigned char> image;
    const char *design, *part, *date;
  };
  const Expected images[] = {
      {quelt::brevix::virtex5_image(), "FX100T_top.ncd;UserID=0xFFFFFFFF", "5vfx100tff1136",
       "2015/10/22"},
      {quelt::brevix::spartan3_image(), "clock.ncd;UserID=0xFFFFFFFF", "3s1000fg320", "2015/09/22"},
  };
  for (const Expected& e : images) {
    const BitHeader h = parse_bit_header(e.image);
    EXPECT_EQ(h.design, e.design);
    EXPECT_EQ(h.part, e.part);
    EXPECT_EQ(h.date, e.date);
    EXPECT_EQ(h.time.size(), 8u);
    EXPECT_EQ(h.data_offset + h.data_length, e.image.size());
    EXPECT_GT(sync_word_offset(e.image.subspan(h.data_offset)), 0u) << e.design;
  }
}

}  // namespace
