#include <gtest/gtest.h>

#include "queltoem/console_reports.h"

namespace {

TEST(Dialogs, ReportsGoToStandardOutputAndTheProgramGoesOn) {
  char test[] = "size > 0";
  char file[] = "dma.cpp";
  ::testing::internal::CaptureStdout();
  ov_assert_dialog(test, file, 42);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Assert Failed\nsize > 0\nFile:'dma.cpp':42");

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ov_error_dialog(const_cast<char*>("card %d: %s\n"), 3, "busy"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "card 3: busy\n");
}

}  // namespace
