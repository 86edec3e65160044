// One side's constants against the numbers of a part's data sheet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

struct Pinned {
  const char* name;     // as the data sheet names it
  std::uint32_t sheet;  // the data sheet's number
  std::uint32_t ours;   // the constant that stands for it
};

inline void expect_data_sheet(const char* side, std::span<const Pinned> rows) {
  for (const Pinned& row : rows)
    EXPECT_EQ(row.ours, row.sheet)
        << side << ": " << row.name << std::hex << " is 0x" << row.sheet << ", not 0x" << row.ours;
}
