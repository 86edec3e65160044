#include <gtest/gtest.h>

#include "common/captured_output.h"
#include "queltoem/console_reports.h"

namespace {

using quelt::test::printed;

TEST(Dialogs, ReportsGoToStandardOutputAndTheProgramGoesOn) {
  char test[] = "size > 0";
  char file[] = "dma.cpp";
  EXPECT_EQ(printed([&] { ov_assert_dialog(test, file, 42); }),
            "Assert Failed\nsize > 0\nFile:'dma.cpp':42");

  int res = -1;
  EXPECT_EQ(printed([&] { res = ov_error_dialog(const_cast<char*>("card %d: %s\n"), 3, "busy"); }),
            "card 3: busy\n");
  EXPECT_EQ(res, 0);
}

}  // namespace
