#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "cli_expect.h"
#include "common/scratch_dir.h"
#include "persisted_boards.h"

namespace {

using namespace quelt::test;

const std::string boards = "velorahdmi:serial=1;velorahdmi:serial=2";

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = contents(entry.path());
  return files;
}

Invocation started_with_closed_streams(const ScratchDir& dir, std::vector<std::string> args) {
  Invocation inv;
  inv.args = std::move(args);
  inv.env = {{"QUELT_EMULATE", boards}, {"QUELT_EMULATE_DIR", dir.path()}};
  inv.closed_streams = {0, 1};
  return inv;
}

// Started from a job that closed them, the files opened later must not take the numbers of
// standard input and output: the output would land in a board or the lock file.
TEST(QueltflashClosedStreams, OutputGoesNowhereElse) {
  ScratchDir dir, locks;
  ASSERT_EQ(flash(boards, {"-a"}, "", {{"QUELT_EMULATE_DIR", dir.path()}}).status, 0);
  const auto programmed = files_in(dir.path());

  const Outcome list = run_queltflash(started_with_closed_streams(dir, {"-l"}));
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(files_in(dir.path()) == programmed) << "the list was written into a board";

  Invocation update = started_with_closed_streams(dir, {"-a", "-f"});
  update.env.emplace_back("QUELT_LOCK_DIR", locks.path());
  const Outcome run = run_queltflash(update);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err.find("corrupt"), std::string::npos) << run.err;
  EXPECT_EQ(flash_rows(boards, dir.path(), 0), builtin_flash);
  EXPECT_EQ(flash_rows(boards, dir.path(), 1), builtin_flash);
  const std::string lock = contents(locks.path() / "queltflash.lock");
  EXPECT_EQ(lock.find("queltflash"), std::string::npos) << lock.substr(0, 200);
}

}  // namespace
