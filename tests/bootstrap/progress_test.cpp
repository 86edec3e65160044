#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/captured_output.h"
#include "quelt_bootstrap.h"

namespace {

using quelt::test::CapturedOutput;
using quelt::test::printed;

std::string bar(int filled, int percent, const std::string& name) {
  return "\r  [" + std::string(filled, '#') + std::string(50 - filled, '.') + "] " +
         std::to_string(percent) + "% " + name;
}

std::vector<std::pair<size_t, size_t>> observed;
int observer(bs_handle*, size_t current, size_t maximum) {
  observed.emplace_back(current, maximum);
  return 0;
}

// The bar's memory is process-wide: every test starts after a finished phase.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    printed([] { bs_progress_next(nullptr, "", 0); });
    observed.clear();
    capture.emplace();
  }
  std::string output() { return capture->text(); }
  bs_handle handle{};
  std::optional<CapturedOutput> capture;
};

TEST_F(Progress, RedrawsOnlyWhenTheBarGrows) {
  bs_progress(&handle, "Program", 0, 200);
  bs_progress(&handle, "Program", 1, 200);  // still 0 %
  bs_progress(&handle, "Program", 3, 200);  // 1 %, no new character
  bs_progress(&handle, "Program", 4, 200);
  bs_progress(&handle, "Program", 199, 200);
  bs_progress(&handle, "Program", 3, 2);  // above 100 %
  EXPECT_EQ(output(), bar(0, 0, "Program") + bar(1, 2, "Program") + bar(49, 99, "Program") +
                          bar(50, 150, "Program"));
}

TEST_F(Progress, EmptyMaximumDrawsOnce) {
  bs_progress(&handle, "Verify", 0, 0);
  bs_progress(&handle, "Verify", 10, 0);
  EXPECT_EQ(output(), bar(0, 0, "Verify"));
}

TEST_F(Progress, PhaseSwitchAndNextStartNewBars) {
  bs_progress(&handle, "Program", 50, 100);
  bs_progress(&handle, "Verify", 10, 100);  // new bar on the same line
  bs_progress_next(&handle, "Verify", 100);
  bs_progress(&handle, "Verify", 0, 100);  // the same name starts afresh after next
  EXPECT_EQ(output(), bar(25, 50, "Program") + bar(5, 10, "Verify") + bar(50, 100, "Verify") +
                          "\n" + bar(0, 0, "Verify"));
}

TEST_F(Progress, ObserverSeesRedrawsAndPhaseEnds) {
  EXPECT_EQ(bs_progress_callback(&handle, observer), 0);
  EXPECT_EQ(bs_progress_callback(&handle, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ(bs_progress_callback(nullptr, observer), HL_ERROR_PARAMETER);
  EXPECT_EQ(handle.progress, observer);

  bs_progress(&handle, "Program", 0, 10);
  bs_progress(&handle, "Program", 0, 10);    // no redraw, no call
  bs_progress_next(&handle, "Program", 10);  // phase end, then the full bar
  bs_progress(&handle, "Verify", 10, 10);
  bs_progress_next(&handle, "Verify", 10);  // already full: the phase end only
  output();
  const std::vector<std::pair<size_t, size_t>> expected = {
      {0, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}};
  EXPECT_EQ(observed, expected);
}

}  // namespace
