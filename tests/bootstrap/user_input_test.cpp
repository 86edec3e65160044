#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "blob_builder.h"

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

TEST(UserInput, EmptyInput) {
  ScratchDir dir;
  feed_stdin(dir, "");
  EXPECT_EQ(bs_get_input(), EOF);
}

}  // namespace
