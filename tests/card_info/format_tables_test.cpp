#include "queltoem/format_tables.h"

#include <gtest/gtest.h>

#include "queltoem/other_platforms.h"

namespace {

struct Mapping {
  int from;
  int to;
};

constexpr Mapping format_cases[] = {
    {0, 2},   {1, 4},   {2, 0},   {8, 16},  {9, 9},   {10, 2}, {12, 2}, {14, 2},
    {15, 12}, {20, 18}, {21, 27}, {22, 19}, {26, 26}, {27, 2}, {99, 2}, {-1, 2},
};

constexpr Mapping colormode_cases[] = {
    {0, 2},  {2, 0},  {3, 0},  {6, 3},   {10, 16}, {11, 5}, {16, 8}, {19, 22},
    {20, 0}, {21, 0}, {22, 0}, {23, 23}, {27, 21}, {28, 0}, {-1, 0},
};

TEST(FormatTables, FormatToColormode) {
  for (const auto& c : format_cases) EXPECT_EQ(ov_format_to_colormode(c.from), c.to) << c.from;
}

TEST(FormatTables, ColormodeToFormat) {
  for (const auto& c : colormode_cases) EXPECT_EQ(ov_colormode_to_format(c.from), c.to) << c.from;
}

TEST(OtherPlatforms, AnswerNotImplementedForAnyArguments) {
  int filter = 7;
  EXPECT_EQ(hl_matrixfilter(nullptr, 1, &filter, 2, 3, &filter, 4), HL_ERROR_NOTIMPLEMENTED);
  EXPECT_EQ(filter, 7);
  EXPECT_EQ(ov_audiodriver_call(nullptr, 18, nullptr), HL_ERROR_NOTIMPLEMENTED);
}

}  // namespace
