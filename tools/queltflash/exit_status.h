// The exit statuses of queltflash.
#pragma once

namespace queltflash {

inline constexpr int exit_ok = 0;             // every card handled was updated, skipped or declined
inline constexpr int exit_failed = 1;         // an update, a dump, a load or reading a card failed
inline constexpr int exit_usage = 2;          // the command line is wrong
inline constexpr int exit_signal_base = 128;  // plus the signal that ended the run at a prompt

}  // namespace queltflash
