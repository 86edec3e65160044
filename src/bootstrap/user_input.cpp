// The user's answer to the update prompt: the first character of the line typed.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "quelt_bootstrap.h"

namespace {

// Between a signal handler and the wait: whether a wait is in progress, and whether it was
// told to end.
volatile std::sig_atomic_t waiting = 0;
volatile std::sig_atomic_t interrupted = 0;

// A signal that lands just before the poll starts is seen at the next wake-up at the latest.
constexpr int poll_interval_ms = 250;

constexpr bool is_line_end(int c) { return c == '\n' || c == '\r'; }

// One byte of standard input, unbuffered: what follows the answer's line end stays unread for
// the next prompt. EOF at the end of the input or on a read error.
int next_byte() {
  const int fd = fileno(stdin);
  while (!interrupted) {
    pollfd p = {fd, POLLIN, 0};
    const int ready = poll(&p, 1, poll_interval_ms);
    if (ready < 0 && errno != EINTR) return EOF;
    if (ready <= 0) continue;
    unsigned char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n == 1) return c;
    if (n == 0 || errno != EINTR) return EOF;
  }
  return BS_INPUT_INTERRUPTED;
}

int read_answer() {
  int c = next_byte();
  while (c == '\0') c = next_byte();
  const int answer = c;
  while (!is_line_end(c)) {
    if (c == EOF || c == BS_INPUT_INTERRUPTED) return c;
    c = next_byte();
  }
  return answer;
}

}  // namespace

// The end of the input ends the wait and answers EOF, which no prompt takes as a yes, also
// after a partial line.
extern "C" int bs_get_input(void) {
  interrupted = 0;
  waiting = 1;
  const int answer = read_answer();
  waiting = 0;
  interrupted = 0;
  return answer;
}

extern "C" int bs_interrupt_input(void) {
  if (!waiting) return 0;
  interrupted = 1;
  return 1;
}
