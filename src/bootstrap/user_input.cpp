// The user's answer to the update prompt: the first character of the line typed.
#include <cstdio>

#include "quelt_bootstrap.h"

namespace {

constexpr bool is_line_end(int c) { return c == '\n' || c == '\r'; }

}  // namespace

// The end of the input ends the wait and answers EOF, which no prompt takes as a yes, also
// after a partial line.
extern "C" int bs_get_input(void) {
  int c = std::getchar();
  while (c == '\0') c = std::getchar();
  const int answer = c;
  while (!is_line_end(c)) {
    if (c == EOF) return EOF;
    c = std::getchar();
  }
  return answer;
}
