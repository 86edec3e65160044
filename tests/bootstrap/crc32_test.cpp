#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bootstrap/crc32.h"

namespace {

using quelt::bootstrap::crc32;
using quelt::bootstrap::crc32_bitwise;

TEST(Crc32, KnownValues) {
  const unsigned char digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  const unsigned char zero[] = {0};
  EXPECT_EQ(crc32_bitwise(digits), 0x89A1897Fu);
  EXPECT_EQ(crc32(digits, sizeof digits), 0x89A1897Fu);
  EXPECT_EQ(crc32(digits, 0), 0u);
  EXPECT_EQ(crc32(nullptr, 0), 0u);
  EXPECT_EQ(crc32(zero, 1), 0u);
}

// Every length around the eight-byte step and every start alignment, on random bytes.
TEST(Crc32, TableDrivenMatchesBitwiseDefinition) {
  std::mt19937 rng(4711);
  std::vector<unsigned char> bytes(4096 + 16);
  for (auto& b : bytes) b = static_cast<unsigned char>(rng());
  for (unsigned offset = 0; offset < 8; ++offset)
    for (unsigned length = 0; length <= 40; ++length) {
      const std::span<const unsigned char> part(bytes.data() + offset, length);
      ASSERT_EQ(crc32(part.data(), length), crc32_bitwise(part)) << offset << "+" << length;
    }
  EXPECT_EQ(crc32(bytes.data() + 3, 4096), crc32_bitwise({bytes.data() + 3, 4096}));
}

}  // namespace
