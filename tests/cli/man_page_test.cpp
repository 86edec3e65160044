#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_expect.h"
#include "common/blob_builder.h"

namespace {

using namespace quelt::test;

const std::string man_page = std::string(QUELT_SOURCE_DIR) + "/tools/queltflash/queltflash.1";

// The options of the usage text, as the program prints it.
std::vector<std::string> usage_options() {
  std::vector<std::string> options;
  std::istringstream lines(flash("", {"-h"}).out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(" -")) options.push_back(line.substr(1, line.find(' ', 1) - 1));
  return options;
}

// Every option of the usage text has its entry in the man page.
TEST(QueltflashManPage, DocumentsEveryOption) {
  const Bytes bytes = read_bytes(man_page);
  std::string page(bytes.begin(), bytes.end());
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  const std::vector<std::string> options = usage_options();
  ASSERT_EQ(options.size(), 10u);
  for (const std::string& option : options) {
    const bool entry = page.find("\n.TP\n.B " + option + "\n") != std::string::npos ||
                       page.find("\n.TP\n.BI " + option + " ") != std::string::npos ||
                       page.find("\n.TP\n.BR " + option + " ") != std::string::npos;
    EXPECT_TRUE(entry) << option;
  }
}

TEST(QueltflashManPage, FormatsWithoutWarnings) {
  if (std::system("groff -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  ScratchDir dir;
  const std::string warnings = (dir / "warnings.txt").string();
  ASSERT_EQ(std::system(("groff -man -Tutf8 -ww -z " + man_page + " 2> " + warnings).c_str()), 0);
  EXPECT_TRUE(read_bytes(warnings).empty());
}

}  // namespace
