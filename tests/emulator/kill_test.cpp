// Programs killed in the middle of an update: the persisted flash holds what a power cut would
// leave on a board, and a second run completes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/models/tarsel.h"
#include "emulator/node_fixture.h"
#include "emulator/nv_store.h"
#include "quelt_bootstrap.h"
#include "quelt_clib.h"

extern char** environ;

namespace quelt::emu::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

class KilledRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
  void TearDown() override {
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
  }
  // Waits until `ready` holds for the board file (read as it stands), at most a minute.
  template <class Ready>
  bool wait_for(const fs::path& file, std::string_view model, Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::string problem;
      if (auto store = NvStore::inspect(file, model, problem); store && ready(*store)) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // Kills the child; true when it was still running.
  bool kill_child() {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    child = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  ScratchDir scratch;
  const fs::path& dir = scratch.path();
  pid_t child = -1;
};

struct Image {
  Bytes bytes;
  unsigned version = 0;
};

Image builtin_image(unsigned chipid) {
  unsigned type = 0, size = 0;
  unsigned char* buffer = nullptr;
  char description[256] = {};
  Image image;
  EXPECT_EQ(velorahdmi_bitfile(nullptr, chipid, &type, &image.version, description, &buffer, &size),
            0);
  image.bytes.assign(buffer, buffer + size);
  return image;
}

TEST_F(KilledRun, AnUpdateKilledAfterTheFirstAreaLeavesItNewAndTheLaterOnesOld) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("QUELT_")) env.emplace_back(*e);
  // Real time, so that the kill lands while the second area is being written (1 s per MiB of
  // the area, as the driver writes the staging buffer as far as the area reaches: 8 s for
  // area 3, 1 s for area 4, time enough for the kill on a loaded machine).
  env.push_back("QUELT_EMULATE=velorahdmi:clock=real,programtime=1000");
  env.push_back("QUELT_EMULATE_DIR=" + dir.string());
  // A lock of its own: another updater on this machine must not keep this one from starting.
  env.push_back("QUELT_LOCK_DIR=" + dir.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    char arg0[] = QUELTFLASH_BINARY;
    char arg1[] = "-a";
    char* argv[] = {arg0, arg1, nullptr};
    ::execve(QUELTFLASH_BINARY, argv, envp.data());
    ::_exit(127);
  }

  const Image main_fpga = builtin_image(0), clock_fpga = builtin_image(1);
  const fs::path file = dir / "velorahdmi-100001-_dev_dremlo0.nv";
  const std::string area3_done = std::to_string(main_fpga.version);
  ASSERT_TRUE(wait_for(file, "velorahdmi", [&](NvStore& store) {
    auto version = store.values().find("flash3.version");
    return version != store.values().end() && version->second == area3_done;
  }));
  ASSERT_TRUE(kill_child());

  Emulator next("velorahdmi", dir);
  Board& board = next.board(0);
  const auto area3 = board.nv("flash3", 0x800000);
  EXPECT_TRUE(std::equal(main_fpga.bytes.begin(), main_fpga.bytes.end(), area3.begin()));
  EXPECT_TRUE(std::all_of(area3.begin() + static_cast<std::ptrdiff_t>(main_fpga.bytes.size()),
                          area3.end(), [](std::uint8_t b) { return b == 0; }));  // padding
  // Area 4 was the one in progress: each byte still erased or already the new one.
  const auto area4 = board.nv("flash4", 0x100000);
  for (std::size_t i = 0; i < area4.size(); ++i) {
    const std::uint8_t written = i < clock_fpga.bytes.size() ? clock_fpga.bytes[i] : 0;
    ASSERT_TRUE(area4[i] == 0xFF || area4[i] == written) << i;
  }
  const auto area5 = board.nv("flash5", 0x40000);
  EXPECT_TRUE(std::all_of(area5.begin(), area5.end(), [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(board.nv_values()["flash3.version"], area3_done);
  EXPECT_EQ(board.nv_values()["flash4.version"], std::to_string(0x00070104));  // the factory's
  EXPECT_EQ(board.nv_values()["flash5.version"], "0");
}

// A bitstream of two sector groups, the second of a few page groups.
Bytes bitstream(std::size_t size, unsigned seed) {
  Bytes image(size);
  std::mt19937 random(seed);
  std::generate(image.begin(), image.end(), [&] { return static_cast<std::uint8_t>(random()); });
  const std::uint8_t sync[] = {0xAA, 0x99, 0x55, 0x66};
  std::copy(std::begin(sync), std::end(sync), image.begin() + 64);
  return image;
}

constexpr std::size_t kImageSize = 0x200000 + 5 * 4096;

// One run of the Virtex-7 programmer through the library in a child process, on real time
// with short erases; each progress report goes down `report`.
[[noreturn]] void program_in_child(const fs::path& dir, const Bytes& old_image, const Bytes& image,
                                   int report) {
  Emulator emulator("tarsel:clock=real", dir);
  auto& flash = emulator.board(0).model_as<TarselModel>()->flash();
  for (unsigned c = 0; c < SpiFlashController::kChips; ++c)
    flash.chip(c).setup().erase_ns = 20000000;
  flash.load_image(0, old_image);
  emulator.install();
  hl_handle* hl = nullptr;
  char setup[] = "PCI,card:0";
  bs_handle* pbs = nullptr;
  if (hl_openex(&hl, setup, 14, 0, 0, 0) != HL_OK || bs_init_data(&pbs, nullptr, 0) != HL_OK)
    _exit(1);
  pbs->hl = hl;
  static int pipe_end = report;
  pbs->progress = [](bs_handle*, std::size_t current, std::size_t) {
    const std::uint64_t at = current;
    return ::write(pipe_end, &at, sizeof at) == sizeof at ? 0 : 0;
  };
  const int result = virtex7_program_interleaved(pbs, 0x00070603, "main fpga", image.data(),
                                                 static_cast<unsigned>(image.size()));
  _exit(result == HL_OK ? 0 : 2);
}

TEST_F(KilledRun, AVirtex7ProgrammingKilledMidImageIsBroughtBitExactByARerun) {
  const Bytes old_image = bitstream(kImageSize, 1), image = bitstream(kImageSize, 2);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    program_in_child(dir, old_image, image, report[1]);
  }
  ::close(report[1]);
  // The progress passes 90% of the image while the first sector group is read back; its
  // erase and programming follow.
  std::uint64_t at = 0;
  while (at < kImageSize * 9 / 10 && ::read(report[0], &at, sizeof at) == sizeof at) {
  }
  std::this_thread::sleep_for(100ms);
  const bool killed = kill_child();
  ::close(report[0]);
  ASSERT_TRUE(killed);

  Emulator rerun("tarsel", dir);
  auto& flash = rerun.board(0).model_as<TarselModel>()->flash();
  EXPECT_NE(flash.image(0, image.size()), image) << "the kill came after the image was written";
  rerun.install();
  hl_handle* hl = nullptr;
  char setup[] = "PCI,card:0";
  ASSERT_EQ(hl_openex(&hl, setup, 14, 0, 0, 0), HL_OK);
  bs_handle* pbs = nullptr;
  ASSERT_EQ(bs_init_data(&pbs, nullptr, 0), HL_OK);
  pbs->hl = hl;
  quelt::test::CapturedOutput progress;
  EXPECT_EQ(virtex7_program_interleaved(pbs, 0x00070603, "main fpga", image.data(),
                                        static_cast<unsigned>(image.size())),
            HL_OK);
  progress.text();
  EXPECT_EQ(flash.image(0, image.size()), image);
  hl_close(hl);
  bs_free(pbs);
}

}  // namespace
}  // namespace quelt::emu::testing
