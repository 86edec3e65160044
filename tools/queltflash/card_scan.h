// The card scan: each card index in turn, opened, identified and handed to bs_update.
#pragma once

#include <vector>

#include "options.h"
#include "quelt_bootstrap.h"

namespace queltflash {

enum class CardOutcome { updated, skipped, declined, failed };

struct CardResult {
  unsigned int index = 0;
  bool serial_known = false;
  int serial = 0;
  CardOutcome outcome = CardOutcome::failed;
  int error = 0;  // when failed
};

struct ScanResult {
  std::vector<CardResult> cards;  // every card present, in index order
  bool handled = false;           // a card was handed to bs_update
  bool failed = false;            // a card failed, or the driver lacks its resources
  int stop_signal = 0;            // the signal that ended the run at a prompt, or 0
};

// The card indices from 0 to 7 that the options select, up to the first one without a card.
ScanResult scan_cards(bs_handle* pbs, const Options& options);

}  // namespace queltflash
