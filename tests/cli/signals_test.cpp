#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "cli_expect.h"
#include "common/blob_builder.h"
#include "persisted_boards.h"

namespace {

using namespace quelt::test;

// Program requests slow enough (about three seconds for the main FPGA) that signals land in
// the middle of one, even on a loaded machine.
const std::string slow_board = "velorahdmi:serial=1,clock=real,programtime=400";
const std::string first_program_line = "  3 7.6.3.1";

Invocation slow_update(const ScratchDir& boards) {
  Invocation inv;
  inv.args = {"-a"};
  inv.env = {{"QUELT_EMULATE", slow_board}, {"QUELT_EMULATE_DIR", boards.path()}};
  inv.input_after = first_program_line;
  return inv;
}

TEST(QueltflashSignals, NothingCutsProgrammingShort) {
  ScratchDir boards;
  Invocation inv = slow_update(boards);
  inv.signals = {SIGHUP, SIGPIPE, SIGINT, SIGTERM, SIGINT};
  const Outcome run = run_queltflash(inv);
  EXPECT_EQ(run.out, banner + card_line(1) + updated(1) + "\n");
  EXPECT_EQ(run.err, "Programming in progress; the interrupt is ignored.\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(flash_rows(slow_board, boards.path()), builtin_flash);
}

// queltflash -a | head: the reader goes away while the first chip is being written.
TEST(QueltflashSignals, AClosedOutputDoesNotStopProgramming) {
  ScratchDir boards;
  Invocation inv = slow_update(boards);
  inv.close_output = true;
  const Outcome run = run_queltflash(inv);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(flash_rows(slow_board, boards.path()), builtin_flash);
}

// At the prompt nothing is being programmed: an interrupt ends the run, and no card, this
// one or the next, is written.
TEST(QueltflashSignals, InterruptAtThePromptEndsTheRun) {
  const std::string two_boards = "velorahdmi:serial=1;velorahdmi:serial=2";
  for (const auto& [sig, status] : {std::pair{SIGINT, 130}, {SIGTERM, 143}}) {
    ScratchDir boards;
    Invocation inv;
    inv.env = {{"QUELT_EMULATE", two_boards}, {"QUELT_EMULATE_DIR", boards.path()}};
    inv.input_after = "to abort:";
    inv.signals = {sig};
    inv.input = "y\n";
    const Outcome run = run_queltflash(inv);
    EXPECT_EQ(run.out, banner + card_line(1) + prompt + "\n") << sig;
    EXPECT_EQ(run.err, "Interrupted.\n") << sig;
    EXPECT_EQ(run.status, status) << sig;
    EXPECT_EQ(flash_rows(two_boards, boards.path(), 0), factory_flash) << sig;
    EXPECT_EQ(flash_rows(two_boards, boards.path(), 1), factory_flash) << sig;
  }
}

}  // namespace
