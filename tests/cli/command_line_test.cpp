#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_expect.h"
#include "common/blob_builder.h"

namespace {

using namespace quelt::test;

struct UsageCase {
  std::vector<std::string> args;
  std::string message;  // on standard error
};

// A wrong command line opens no card: the boards' folder stays empty.
TEST(QueltflashCommandLine, UsageErrorsTouchNoBoard) {
  const UsageCase cases[] = {
      {{"-c", "abc"}, "Invalid number for -c: 'abc'"},
      {{"-c", "0abc"}, "Invalid number for -c: '0abc'"},
      {{"-c", "4294967296"}, "Invalid number for -c: '4294967296'"},
      {{"-c", "2147483648"}, "Invalid number for -c: '2147483648'"},
      {{"-c", "-2"}, "Invalid number for -c: '-2'"},
      {{"-c", ""}, "Invalid number for -c: ''"},
      {{"-c", " 1"}, "Invalid number for -c: ' 1'"},
      {{"-c", "+1"}, "Invalid number for -c: '+1'"},
      {{"-s", "4294967297"}, "Invalid number for -s: '4294967297'"},
      {{"-s", "-1"}, "Invalid number for -s: '-1'"},
      {{"-s", "12x"}, "Invalid number for -s: '12x'"},
      {{"-s", "abc"}, "Invalid number for -s: 'abc'"},
      {{"-s", "0x10"}, "Invalid number for -s: '0x10'"},
      {{"-a", "-x"}, "Unrecognised argument: '-x'"},
      {{"-a", "stray"}, "Unrecognised argument: 'stray'"},
      {{"-x", "-s", "nine"}, "Unrecognised argument: '-x'"},
      {{"-r"}, "Missing value for -r"},
      {{"-a", "-s"}, "Missing value for -s"},
      {{"-c"}, "Missing value for -c"},
      {{"-w"}, "Missing value for -w"},
  };
  for (const UsageCase& c : cases) {
    ScratchDir boards;
    const Outcome run =
        flash("velorahdmi:serial=1", c.args, "", {{"QUELT_EMULATE_DIR", boards.path()}});
    EXPECT_EQ(run.err, c.message + "\n") << c.message;
    EXPECT_EQ(run.out, banner + usage) << c.message;
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(std::filesystem::is_empty(boards.path())) << c.message;
  }
}

TEST(QueltflashCommandLine, LargestNumbersAreFilters) {
  const std::vector<std::string> cases[] = {
      {"-c", "2147483647"}, {"-s", "4294967295"}, {"-s", "0004294967295"}};
  for (const auto& args : cases) {
    const Outcome run = flash("velorahdmi:serial=1", args);
    EXPECT_EQ(run.out, banner + no_board + "\n") << args[1];
    EXPECT_EQ(run.status, 0) << args[1];
  }
}

TEST(QueltflashCommandLine, HelpIsNoError) {
  for (const char* option : {"-h", "--help"}) {
    const Outcome run = flash("velorahdmi:serial=1", {"-a", option});
    EXPECT_EQ(run.out, banner + usage) << option;
    EXPECT_EQ(run.err, "") << option;
    EXPECT_EQ(run.status, 0) << option;
  }
}

TEST(QueltflashCommandLine, Versions) {
  const Outcome run = flash("", {"--version"});
  EXPECT_EQ(run.out.substr(0, run.out.find("built ")),
            banner + "queltflash 6.0.0\nlibqueltoem 6.0.0.0, ");
  EXPECT_EQ(run.out.substr(run.out.find('\n', run.out.find("built ")) + 1),
            "Built-in images for Velora HDMI (device type 26):\n"
            "  chip 0: 7.6.3.1 'virtex  20151022 7.6.3.1' 4923810 bytes\n"
            "  chip 1: 7.1.5.0 'spartan 20150922 7.1.5' 403026 bytes\n"
            "  chip 2: 0.0.0.0 'firmware' 196608 bytes\n");
  EXPECT_EQ(run.status, 0);
}

}  // namespace
