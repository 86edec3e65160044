// The command line: what the user asked for, and the usage text.
#pragma once

#include <string>

namespace queltflash {

struct Options {
  const char* dump_file = nullptr;    // -w: the run is the dump alone
  const char* config_file = nullptr;  // the last -r
  unsigned int serial = 0;            // 0: no serial filter
  int card_id = -1;                   // -1: no card filter
  bool update_all = false;
  bool force = false;
  bool list = false;  // -l: show the cards and what would be done, program nothing
  bool json = false;  // -j, with -l
  bool help = false;
  bool version = false;
  std::string error;  // the first usage error; empty when there is none
};

// Takes the arguments left to right; parsing stops at a -w with its value, as the dump acts
// at once and looks at nothing after it.
Options parse_options(int argc, char** argv);

void print_usage();

}  // namespace queltflash
