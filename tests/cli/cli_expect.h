// What queltflash prints, piece by piece, and a short way to run it on emulated boards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run_queltflash.h"

namespace quelt::test {

inline const std::string banner = "queltflash - firmware updater for quelt video boards\n\n";
inline const std::string no_board = "\nNo board found.\n\n";

inline const std::string usage =
    " Options:\n"
    " -a               : Update all cards without interaction.\n"
    " -f               : Force update of all chips (ignore version check).\n"
    " -w <filename>    : Dump upgrade configuration to file.\n"
    " -r <filename>    : Use upgrade configuration file.\n"
    " -s <#>           : Program card with serial <#>.\n"
    " -c <#>           : Program card with id <#>.\n"
    " -l               : List the cards, their firmware and the images; program nothing.\n"
    " -j               : With -l: the list as one JSON document.\n"
    " -h               : Show this text.\n"
    " --version        : Show the versions of the program, the library and the images.\n"
    " Exit status: 0 done; 1 a card, update, dump or load failed; 2 bad arguments; 130, "
    "143 interrupted.\n"
    "\n";

inline const std::string prompt =
    "\nAre you sure that you want to continue?\n"
    "Press 'y' (one card) or 'a' (all cards) and 'Enter' to continue,\n"
    "or any other key and 'Enter' to abort:";

inline const std::string aborted = "\nUpdate aborted\n";

inline const std::string builtin_program_lines =
    "  3 7.6.3.1\t4923810\t'virtex  20151022 7.6.3.1'\n"
    "  4 7.1.5.0\t403026\t'spartan 20150922 7.1.5'\n"
    "  5 0.0.0.0\t196608\t'firmware'\n";

inline const std::string success_lines =
    "\nFirmware upgrade succeeded.\nPlease completely power down and then restart your system.\n";

// The emulated board's hardware version unless its epld key says otherwise.
inline std::string card_line(int serial, const std::string& firmware = "3.1.0.0") {
  return "\n 'Velora HDMI' (" + std::to_string(serial) + ") Current Firmware: " + firmware + "\n";
}

inline std::string upgrade_lines(int serial) {
  return "\nUpgrading card s/n " + std::to_string(serial) +
         " to firmware 7.6.3.1. This may take several minutes.\n"
         "Please make sure the computer is NOT powered down during the upgrade procedure.\n\n";
}

// What follows the card line (and the prompt) when a card gets the built-in images.
inline std::string updated(int serial) {
  return upgrade_lines(serial) + builtin_program_lines + success_lines;
}

// queltflash with QUELT_EMULATE set to `emulate` (unset when empty).
inline Outcome flash(const std::string& emulate, std::vector<std::string> args = {"-a"},
                     const std::string& input = "",
                     std::vector<std::pair<std::string, std::string>> env = {}) {
  Invocation inv;
  inv.args = std::move(args);
  inv.input = input;
  inv.env = std::move(env);
  if (!emulate.empty()) inv.env.emplace_back("QUELT_EMULATE", emulate);
  Outcome run = run_queltflash(inv);
  EXPECT_FALSE(run.timed_out);
  return run;
}

}  // namespace quelt::test
