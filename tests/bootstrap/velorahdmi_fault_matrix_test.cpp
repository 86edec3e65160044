// One Velora HDMI update, with each driver exchange failed in turn: by an error reply, by the
// ioctl failing, and by a power cut right after it. Every point must either report failure or
// leave the board exactly as a clean update does.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/captured_output.h"
#include "emulator/emulator.h"
#include "quelt_bootstrap.h"
#include "quelt_driver.h"
#include "quelt_platform.h"

namespace {

using quelt::test::CapturedOutput;

enum class Fault { none, error_reply, ioctl_fails, power_cut };

// The seam between the library and the emulator's table: counts the exchanges, fails the one
// asked for, and after a power cut fails every later one.
struct Seam {
  const ov_platform_ops* inner = nullptr;
  Fault fault = Fault::none;
  unsigned at = 0;  // 1-based exchange of the fault
  unsigned exchanges = 0;
  std::vector<std::uint32_t> codes;  // request code of each exchange
  bool powered = true;
};
Seam seam;

int dead() {
  errno = EIO;
  return -1;
}

int seam_ioctl(int fd, unsigned long request, void* record) {
  if (!seam.powered) return dead();
  ++seam.exchanges;
  seam.codes.push_back(record ? static_cast<const orvel_base*>(record)->cmd_code : 0);
  if (seam.fault == Fault::ioctl_fails && seam.exchanges == seam.at) return dead();
  const int res = seam.inner->ioctl(fd, request, record);
  if (seam.fault == Fault::power_cut && seam.exchanges == seam.at) seam.powered = false;
  return res;
}

ssize_t seam_pread(int fd, void* buf, size_t n, off_t offset) {
  return seam.powered ? seam.inner->pread(fd, buf, n, offset) : dead();
}

ssize_t seam_pwrite(int fd, const void* buf, size_t n, off_t offset) {
  return seam.powered ? seam.inner->pwrite(fd, buf, n, offset) : dead();
}

const ov_platform_ops seam_ops = {
    [](const char* path, int flags) { return seam.inner->open(path, flags); },
    [](int fd) { return seam.inner->close(fd); },
    seam_ioctl,
    seam_pread,
    seam_pwrite,
    [](void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
      return seam.inner->mmap(addr, len, prot, flags, fd, offset);
    },
    [](void* addr, size_t len) { return seam.inner->munmap(addr, len); },
};

// What the board keeps through a power cycle.
struct Persisted {
  std::map<std::string, std::vector<std::uint8_t>> memories;
  std::map<std::string, std::string> values;
  bool operator==(const Persisted&) const = default;
};

Persisted persisted(quelt::emu::Board& board) {
  const std::pair<const char*, std::size_t> areas[] = {
      {"flash3", 0x800000}, {"flash4", 0x100000}, {"flash5", 0x40000}};
  Persisted p;
  for (const auto& [name, size] : areas) {
    const auto bytes = board.nv(name, size);
    p.memories[name].assign(bytes.begin(), bytes.end());
  }
  p.values = board.nv_values();
  return p;
}

struct Outcome {
  int result = -1;
  bool says_succeeded = false;
  Persisted board;
  std::vector<std::uint32_t> codes;
};

// The updater's sequence for one card: open and identify it, update it without asking.
Outcome update(Fault fault, unsigned at,
               const std::function<void(quelt::emu::Board&)>& prepare = {}) {
  quelt::emu::Emulator emulator("velorahdmi:serial=4711");
  if (prepare) prepare(emulator.board(0));
  seam = Seam{emulator.serve(), fault, at};
  const ov_platform_ops* previous = ov_platform_set(&seam_ops);
  bs_handle* pbs = nullptr;
  Outcome run;
  CapturedOutput output;
  run.result = bs_init_data(&pbs, nullptr, 0);
  if (run.result == HL_OK) {
    pbs->bnoprompt = 1;
    run.result = bs_open(pbs, 0, 0);
    if (run.result == HL_OK) run.result = bs_update(pbs);
    bs_close(pbs);
  }
  bs_free(pbs);
  run.says_succeeded = output.text().find("succeeded") != std::string::npos;
  ov_platform_set(previous);
  run.codes = seam.codes;
  run.board = persisted(emulator.board(0));
  return run;
}

TEST(VelorahdmiFaultMatrix, EveryExchangeFailedInTurn) {
  const Outcome clean = update(Fault::none, 0);
  ASSERT_EQ(clean.result, 0);
  ASSERT_TRUE(clean.says_succeeded);
  const unsigned exchanges = static_cast<unsigned>(clean.codes.size());
  ASSERT_GT(exchanges, 10u);

  // The nth exchange of its code, for the emulator's error replies.
  std::vector<unsigned> nth_of_code;
  std::map<std::uint32_t, unsigned> seen;
  for (std::uint32_t code : clean.codes) nth_of_code.push_back(++seen[code]);

  unsigned points = 0, failures = 0, clean_boards = 0;
  for (const Fault fault : {Fault::error_reply, Fault::ioctl_fails, Fault::power_cut}) {
    for (unsigned at = 1; at <= exchanges; ++at) {
      const std::uint32_t code = clean.codes[at - 1];
      const Outcome run = update(fault, at, [&](quelt::emu::Board& board) {
        if (fault == Fault::error_reply)
          board.faults.fail.push_back({code, nth_of_code[at - 1], HL_ERROR_TIMEOUT});
      });
      const std::string what = "fault " + std::to_string(static_cast<int>(fault)) +
                               " at exchange " + std::to_string(at) + " (code " +
                               std::to_string(code) + ")";
      const bool reported = run.result != HL_OK && !run.says_succeeded;
      const bool as_clean = run.board == clean.board;
      EXPECT_TRUE(reported || (run.result == HL_OK && as_clean)) << what;
      ++points;
      failures += reported;
      clean_boards += as_clean;
    }
  }
  // The figures of the matrix, for whoever reads the log.
  std::printf(
      "velorahdmi fault matrix: %u exchanges, %u points, %u reported failures, %u boards "
      "as after a clean update\n",
      exchanges, points, failures, clean_boards);
}

}  // namespace
