#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "cli_expect.h"
#include "common/blob_builder.h"
#include "persisted_boards.h"

namespace {

using namespace quelt::test;

std::string another_running(long pid) {
  return "Another queltflash is running (pid " + std::to_string(pid) +
         "); not touching any board.\n";
}

// The update lasts a few seconds, so that the second updater starts while the first holds the
// lock even on a loaded machine.
TEST(QueltflashRunLock, TwoUpdatersAtOnceProgramOnce) {
  ScratchDir boards, locks;
  const std::string board = "velorahdmi:serial=1,clock=real,programtime=500";
  auto start = [&] {
    return std::async(std::launch::async, [&] {
      Invocation inv;
      inv.args = {"-a"};
      inv.env = {{"QUELT_EMULATE", board},
                 {"QUELT_EMULATE_DIR", boards.path()},
                 {"QUELT_LOCK_DIR", locks.path()}};
      return run_queltflash(inv);
    });
  };
  auto first = start();
  auto second = start();
  const Outcome runs[] = {first.get(), second.get()};
  const bool first_won = runs[0].status == 0;
  const Outcome& winner = runs[first_won ? 0 : 1];
  const Outcome& loser = runs[first_won ? 1 : 0];
  EXPECT_EQ(winner.status, 0);
  EXPECT_EQ(winner.out, banner + card_line(1) + updated(1) + "\n");
  EXPECT_EQ(loser.status, 1);
  EXPECT_EQ(loser.out, banner + "\n");
  EXPECT_EQ(loser.err, another_running(winner.pid));
  EXPECT_EQ(flash_rows(board, boards.path()), builtin_flash);
}

// The test holds the lock itself, as another updater would.
class HeldLock {
 public:
  explicit HeldLock(const std::filesystem::path& dir) {
    fd_ = open((dir / "queltflash.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const std::string pid = std::to_string(getpid()) + "\n";
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(write(fd_, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
  }
  ~HeldLock() { close(fd_); }

 private:
  int fd_ = -1;
};

TEST(QueltflashRunLock, AHeldLockKeepsEveryBoardUntouched) {
  ScratchDir boards, locks;
  const HeldLock held(locks.path());
  const std::vector<std::pair<std::string, std::string>> env = {
      {"QUELT_EMULATE_DIR", boards.path()}, {"QUELT_LOCK_DIR", locks.path()}};
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-a"}, {"-c", "0"}, {}}) {
    const Outcome run = flash("velorahdmi:serial=1", args, "y\n", env);
    EXPECT_EQ(run.out, banner + "\n");
    EXPECT_EQ(run.err, another_running(getpid()));
    EXPECT_EQ(run.status, 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(boards.path()));

  // A dump needs no lock.
  const Outcome dump = flash("velorahdmi", {"-w", boards / "dump.cfg"}, "", env);
  EXPECT_EQ(dump.status, 0);
}

// The lock file outlives the run, and the next updater may be another user's: /run/lock is
// shared by all. A file it may only read still takes the lock.
TEST(QueltflashRunLock, TheLockFileServesEveryUser) {
  namespace fs = std::filesystem;
  ScratchDir locks;
  fs::permissions(locks.path(), fs::perms::all | fs::perms::sticky_bit);
  const auto lock = locks / "queltflash.lock";
  Invocation inv;
  inv.args = {"-a"};
  inv.env = {{"QUELT_EMULATE", "velorahdmi:serial=1"}, {"QUELT_LOCK_DIR", locks.path()}};
  const Outcome first = run_queltflash(inv);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(fs::status(lock).permissions(), fs::perms(0666));

  // As one that is not the file's owner sees it: as root the updater runs as nobody.
  fs::permissions(lock, fs::perms(0444));
  if (geteuid() == 0) inv.uid = 65534;
  const Outcome other = run_queltflash(inv);
  if (other.status == 124 || other.status == 127) GTEST_SKIP() << "cannot run it as nobody";
  EXPECT_EQ(other.err, "");
  EXPECT_EQ(other.out, banner + card_line(1) + updated(1) + "\n");
  EXPECT_EQ(other.status, 0);
}

// Everyone may write into /tmp and /run/lock: a lock file that is a link or no regular file
// is not used, and nothing is created through it.
TEST(QueltflashRunLock, ALockFileThatIsNoPlainFileIsRefused) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& lock, const std::filesystem::path& elsewhere);
    std::string why;
  };
  const Case cases[] = {
      {"link",
       [](const auto& lock, const auto& elsewhere) {
         std::filesystem::create_symlink(elsewhere, lock);
       },
       "Too many levels of symbolic links"},
      {"pipe", [](const auto& lock, const auto&) { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); },
       "not a regular file"},
      {"folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); },
       "Is a directory"},
  };
  for (const Case& c : cases) {
    ScratchDir boards, locks, other;
    const auto lock = locks / "queltflash.lock";
    c.make(lock, other / "target");
    const Outcome run =
        flash("velorahdmi:serial=1", {"-a"}, "",
              {{"QUELT_EMULATE_DIR", boards.path()}, {"QUELT_LOCK_DIR", locks.path()}});
    EXPECT_EQ(run.err, "Cannot use the lock file '" + lock.string() + "': " + c.why +
                           "; not touching any board.\n")
        << c.what;
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(boards.path())) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(other.path())) << c.what;
  }
}

}  // namespace
