// The card scan: each card index in turn, opened and identified; the update of each card.
#pragma once

#include <functional>
#include <vector>

#include "options.h"
#include "quelt_bootstrap.h"

namespace queltflash {

// Opens the cards that the options select, in index order from 0 to 7, up to the first index
// without a card, as the updater's scan does. Calls `opened` with each card that opened and
// was identified while it is open in pbs (false ends the walk), and `unreadable` with each
// card that was found but could not be read, after naming it on standard error. Returns false
// when the walk ended because the driver lacks its resources.
bool visit_cards(
    bs_handle* pbs, const Options& options, const std::function<bool(unsigned int index)>& opened,
    const std::function<void(unsigned int index, int error, const char* step)>& unreadable);

enum class CardOutcome { updated, skipped, declined, failed };

struct CardResult {
  unsigned int index = 0;
  bool serial_known = false;
  int serial = 0;
  CardOutcome outcome = CardOutcome::failed;
  int error = 0;  // when failed
};

struct ScanResult {
  std::vector<CardResult> cards;  // every card that the scan selected, in index order
  bool handled = false;           // a card was handed to bs_update
  bool failed = false;            // a card failed, or the driver lacks its resources
  int stop_signal = 0;            // the signal that ended the run at a prompt, or 0
};

// Hands every selected card to bs_update.
ScanResult scan_cards(bs_handle* pbs, const Options& options);

}  // namespace queltflash
