// Signals during a run: nothing may cut a card's programming short, while a wait at the
// confirmation prompt, where stopping is harmless, ends on SIGINT or SIGTERM.
#pragma once

namespace queltflash {

// SIGINT and SIGTERM are caught for the whole run, SIGHUP, SIGPIPE and SIGXFSZ ignored: a
// closed terminal, a reader of the output that went away or a file size limit make the
// writes fail instead of ending the program.
void install_signal_handlers();

// While a card is handed to the board programmer; the first SIGINT or SIGTERM then says once
// that it is ignored.
class ProgrammingPhase {
 public:
  ProgrammingPhase();
  ~ProgrammingPhase();
  ProgrammingPhase(const ProgrammingPhase&) = delete;
  ProgrammingPhase& operator=(const ProgrammingPhase&) = delete;
};

// The signal that ended a wait at the prompt, or 0.
int prompt_signal();

}  // namespace queltflash
