// Runs the built queltflash as a user would: arguments, environment, standard input through a
// pipe; collects standard output, standard error and the exit status.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelt::test {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally
  bool timed_out = false;
  int pid = 0;
};

struct Invocation {
  std::vector<std::string> args;
  // Set in the program's environment; QUELT_EMULATE, QUELT_EMULATE_DIR, ORVEL and HARLO_CMD
  // are removed from the inherited one first.
  std::vector<std::pair<std::string, std::string>> env;
  std::string input;  // written to standard input, which is then closed
  std::string cwd;    // empty: the test's own
  // When set, the input waits until standard output shows this text; the signals are sent
  // to the program just before the input is written.
  std::string input_after;
  std::vector<int> signals;
  // With input_after: the reading end of standard output is closed then, as when the reader
  // of a pipe goes away.
  bool close_output = false;
  // RLIMIT_FSIZE of the program in bytes (ulimit -f); 0: inherited.
  unsigned long file_size_limit = 0;
  // User and group id of the program; unset: the test's own. Needs a test run as root.
  std::optional<unsigned> uid;
  // Standard streams (0, 1, 2) that the program starts with closed, as `>&-` leaves them.
  std::vector<int> closed_streams;
};

Outcome run_queltflash(const Invocation& invocation);

}  // namespace quelt::test
