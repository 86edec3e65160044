#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "common/blob_builder.h"

namespace {

using namespace quelt::test;

// Standard input of this test process becomes a file with `text`.
void feed_stdin(const ScratchDir& dir, const std::string& text) {
  const auto path = dir / "stdin.txt";
  write_bytes(path, Bytes(text.begin(), text.end()));
  ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
}

TEST(UserInput, AnswersLineByLine) {
  ScratchDir dir;
  feed_stdin(dir, std::string("yes\nY\n\nall\nno\n\0\0a\ny\r\nx", 22));
  std::vector<int> answers;
  for (int i = 0; i < 9; ++i) answers.push_back(bs_get_input());
  // After CR the LF is still unread and answers the next prompt; an unterminated line and
  // the end of the input both answer EOF.
  const std::vector<int> expected = {'y', 'Y', '\n', 'a', 'n', 'a', 'y', '\n', EOF};
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(bs_get_input(), EOF);
}

// A wait on a terminal that stays silent ends when told to; outside a wait the call does
// nothing, and the next wait is not cut short by it.
TEST(UserInput, InterruptEndsAWaitInProgress) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int in = fileno(stdin);
  const int saved = dup(in);
  ASSERT_EQ(dup2(fds[0], in), in);
  EXPECT_EQ(bs_interrupt_input(), 0);
  std::atomic<bool> told{false};
  std::thread helper([&] {
    while (!bs_interrupt_input()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    told = true;
  });
  EXPECT_EQ(bs_get_input(), BS_INPUT_INTERRUPTED);
  helper.join();
  EXPECT_TRUE(told);
  ASSERT_EQ(write(fds[1], "y\n", 2), 2);
  EXPECT_EQ(bs_get_input(), 'y');
  dup2(saved, in);
  close(saved);
  close(fds[0]);
  close(fds[1]);
}

TEST(UserInput, EmptyInput) {
  ScratchDir dir;
  feed_stdin(dir, "");
  EXPECT_EQ(bs_get_input(), EOF);
}

}  // namespace
