#include <gtest/gtest.h>

#include <string>

#include "cli_expect.h"

namespace {

using namespace quelt::test;

// One line per card that the scan selected, on standard error, when there are several.
TEST(QueltflashSummary, OneLinePerCard) {
  const std::string boards =
      "velorahdmi:serial=1;velorahdmi:serial=2,devtype=23;velorahdmi:serial=3;"
      "velorahdmi:serial=4,verify=stale;velorahdmi:serial=5,failcode=63,failwith=2";
  const Outcome run = flash(boards, {}, "y\nn\ny\n");
  EXPECT_EQ(run.err,
            "Card 4: reading the version status: HL_ERROR_MALLOC. Memory allocation failed.\n"
            "Summary:\n"
            "  card 0, s/n 1: updated\n"
            "  card 1, s/n 2: skipped\n"
            "  card 2, s/n 3: declined\n"
            "  card 3, s/n 4: failed: HL_ERROR_FLASH_VERIFY. Verify of the flash after "
            "programming failed.\n"
            "  card 4: failed: HL_ERROR_MALLOC. Memory allocation failed.\n");
  EXPECT_EQ(run.status, 1);

  // A single card needs no summary.
  const Outcome one = flash("velorahdmi:serial=1;velorahdmi:serial=2", {"-s", "2"});
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(one.status, 0);
}

}  // namespace
