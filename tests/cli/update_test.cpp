#include <gtest/gtest.h>

#include <string>

#include "cli_expect.h"
#include "common/blob_builder.h"
#include "persisted_boards.h"

namespace {

using namespace quelt::test;

TEST(Queltflash, UpdatesOneBoard) {
  const Outcome run = flash("velorahdmi:serial=4711");
  EXPECT_EQ(run.out, banner + card_line(4711) + updated(4711) + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(Queltflash, UpdatesEveryBoardUpToTheFirstMissingIndex) {
  const Outcome two = flash("velorahdmi:serial=4711;velorahdmi:serial=4712");
  EXPECT_EQ(two.out,
            banner + card_line(4711) + updated(4711) + card_line(4712) + updated(4712) + "\n");
  EXPECT_EQ(two.status, 0);

  const Outcome gap =
      flash("velorahdmi:serial=1,node=/dev/dremlo0;velorahdmi:serial=3,node=/dev/dremlo2");
  EXPECT_EQ(gap.out, banner + card_line(1) + updated(1) + "\n");
  EXPECT_EQ(gap.status, 0);
}

TEST(Queltflash, NoBoard) {
  const Outcome run = flash("", {});
  EXPECT_EQ(run.out, banner + no_board + "\n");
  EXPECT_EQ(run.status, 0);
}

struct PromptCase {
  const char* what;
  std::string input;
  std::string after_first;   // output that follows the first prompt
  std::string after_second;  // empty: the second board is not asked
};

TEST(Queltflash, PromptAnswers) {
  const std::string first = card_line(1) + prompt;
  const std::string second = card_line(2);
  const PromptCase cases[] = {
      {"y", "y\ny\n", updated(1), prompt + updated(2)},
      {"Y then n", "Y\nn\n", updated(1), prompt + aborted},
      {"yes then no", "yes\nno\n", updated(1), prompt + aborted},
      {"a covers the next card", "a\n", updated(1), updated(2)},
      {"A", "A\n", updated(1), updated(2)},
      {"n then empty line", "n\n\n", aborted, prompt + aborted},
      {"CR LF: the LF answers the second prompt", "y\r\ny\r\n", updated(1), prompt + aborted},
      {"end of input", "", aborted, prompt + aborted},
      {"line without end", "y", aborted, prompt + aborted},
  };
  for (const PromptCase& c : cases) {
    const Outcome run = flash("velorahdmi:serial=1;velorahdmi:serial=2", {}, c.input);
    EXPECT_EQ(run.out, banner + first + c.after_first + second + c.after_second + "\n") << c.what;
    EXPECT_EQ(run.status, 0) << c.what;
  }
}

// The flash areas outlive the run: a later run finds the new images on the board.
TEST(Queltflash, ProgrammedFirmwarePersists) {
  ScratchDir dir;
  const std::vector<std::pair<std::string, std::string>> keep = {{"QUELT_EMULATE_DIR", dir.path()}};
  ASSERT_EQ(flash("velorahdmi:serial=4711", {"-a"}, "", keep).status, 0);

  EXPECT_EQ(flash_rows("velorahdmi:serial=4711", dir.path()), builtin_flash);

  // A board that reports the version it had before the write now reports the new one.
  const Outcome second = flash("velorahdmi:serial=4711,verify=stale", {"-a"}, "", keep);
  EXPECT_EQ(second.out, banner + card_line(4711) + updated(4711) + "\n");
  EXPECT_EQ(second.status, 0);
  const Outcome fresh = flash("velorahdmi:serial=4712,verify=stale", {"-a"}, "", keep);
  EXPECT_EQ(fresh.status, 1);
}

}  // namespace
