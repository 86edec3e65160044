#include "signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "quelt_bootstrap.h"

namespace queltflash {
namespace {

volatile std::sig_atomic_t programming = 0;
volatile std::sig_atomic_t warned = 0;
volatile std::sig_atomic_t stopped_by = 0;

constexpr char ignored_message[] = "Programming in progress; the interrupt is ignored.\n";

void on_interrupt(int sig) {
  if (bs_interrupt_input()) {
    stopped_by = sig;
    return;
  }
  if (programming && !warned) {
    warned = 1;
    const ssize_t written = write(STDERR_FILENO, ignored_message, sizeof ignored_message - 1);
    static_cast<void>(written);
  }
}

void set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // A driver request or a read interrupted by the handler goes on; the prompt's wait ends
  // on its own when told to.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(sig, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  set_handler(SIGINT, on_interrupt);
  set_handler(SIGTERM, on_interrupt);
  for (int sig : {SIGHUP, SIGPIPE, SIGXFSZ}) set_handler(sig, SIG_IGN);
}

ProgrammingPhase::ProgrammingPhase() { programming = 1; }
ProgrammingPhase::~ProgrammingPhase() { programming = 0; }

int prompt_signal() { return stopped_by; }

}  // namespace queltflash
