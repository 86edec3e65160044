#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ProbeRun {
  std::string out;
  std::string err;
};

// Runs the probe with `environment` (shell assignments) on `paths`.
ProbeRun probe(const std::string& environment, const std::string& paths) {
  // ctest runs the tests of this file in parallel processes: one error file each.
  const std::string err_file = testing::TempDir() + "autostart_probe." +
                               testing::UnitTest::GetInstance()->current_test_info()->name() +
                               ".err";
  const std::string command = "env -u QUELT_EMULATE -u QUELT_EMULATE_DIR " + environment + " " +
                              AUTOSTART_PROBE + " " + paths + " 2>" + err_file;
  ProbeRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  EXPECT_EQ(::pclose(pipe), 0);
  std::ifstream in(err_file);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(err_file);
  return run;
}

std::string no_node(const char* path) {
  return std::string(path) + " errno " + std::to_string(ENOENT) + "\n";
}

TEST(Autostart, EmulatesTheBoardsOfTheEnvironmentAndNothingElse) {
  ProbeRun run = probe("QUELT_EMULATE='generic:serial=4711;generic:serial=4712,node=/dev/tsln0'",
                       "/dev/dremlo0 /dev/tsln0 /dev/null");
  EXPECT_EQ(run.out, "/dev/dremlo0 serial 4711\n/dev/tsln0 serial 4712\n" + no_node("/dev/null"));
  EXPECT_EQ(run.err, "");
}

TEST(Autostart, AMalformedValueIsReportedOnceAndEmulatesNoBoard) {
  ProbeRun run = probe("QUELT_EMULATE='generic:serial'", "/dev/dremlo0 /dev/null");
  EXPECT_EQ(run.err, "QUELT_EMULATE: board 1: missing '=' in \"serial\"; no board is emulated\n");
  EXPECT_EQ(run.out, no_node("/dev/dremlo0") + no_node("/dev/null"));
}

TEST(Autostart, TheEmulatedTimeIsReportedAtTheEndWhenAsked) {
  ProbeRun run =
      probe("QUELT_EMULATE=generic:readtime=250000 QUELT_EMULATE_TIME=1", "/dev/dremlo0");
  EXPECT_EQ(run.err, "QUELT_EMULATE: 0.000250 s of emulated time\n");  // the one open request
  EXPECT_EQ(probe("QUELT_EMULATE=generic QUELT_EMULATE_TIME=0", "/dev/dremlo0").err, "");
}

TEST(Autostart, WithoutTheVariableTheSystemIsReached) {
  EXPECT_EQ(probe("", "/dev/null").out, "/dev/null opened\n");
  EXPECT_EQ(probe("QUELT_EMULATE=", "/dev/null").out, "/dev/null opened\n");
}

}  // namespace
