#include "card_scan.h"

#include <cstdio>

#include "signals.h"

namespace queltflash {
namespace {

constexpr unsigned int card_indices = 8;

constexpr const char* driver_resources_message =
    "\nTo flash firmware on Mac OS X > 10.9, you have to unload the "
    "\"com.apple.driver.AppleUSBFTDI\" first.\n Please execute: \"sudo kextunload -b "
    "com.apple.driver.AppleUSBFTDI\"\n";

bool wanted(const Options& o, const bs_handle* pbs) {
  if (o.card_id >= 0) return true;
  if (o.serial != 0) return static_cast<unsigned int>(pbs->serial) == o.serial;
  return true;
}

CardOutcome outcome_of(int update_outcome) {
  switch (update_outcome) {
    case BS_UPDATE_SKIPPED:
      return CardOutcome::skipped;
    case BS_UPDATE_DECLINED:
    case BS_UPDATE_INTERRUPTED:
      return CardOutcome::declined;
    default:
      return CardOutcome::updated;
  }
}

// Hands the open card to bs_update; a failure is printed as the programmer's error.
CardResult update_card(bs_handle* pbs, unsigned int index, ScanResult& scan) {
  CardResult card{index, true, pbs->serial};
  int outcome = 0;
  int res = 0;
  {
    const ProgrammingPhase programming;
    res = bs_update_report(pbs, &outcome);
  }
  scan.handled = true;
  card.outcome = outcome_of(outcome);
  if (res != HL_OK) {
    std::printf("\nUpdate failed: '%s'\n\n", hl_geterrortext(res));
    card.outcome = CardOutcome::failed;
    card.error = res;
  }
  if (outcome == BS_UPDATE_INTERRUPTED) scan.stop_signal = prompt_signal();
  return card;
}

}  // namespace

bool visit_cards(
    bs_handle* pbs, const Options& o, const std::function<bool(unsigned int index)>& opened,
    const std::function<void(unsigned int index, int error, const char* step)>& unreadable) {
  for (unsigned int index = 0; index < card_indices; ++index) {
    if (o.card_id >= 0 && static_cast<unsigned int>(o.card_id) != index) continue;
    const char* step = nullptr;
    const int res = bs_open_report(pbs, index, 0, &step);
    if (res == HL_ERROR_DEVICENOTFOUND) break;
    if (res != HL_OK) {
      std::fflush(stdout);
      std::fprintf(stderr, "Card %u: %s: %s\n", index, step ? step : "opening the card",
                   hl_geterrortext(res));
      bs_close(pbs);
      unreadable(index, res, step);
      if (res == HL_ERROR_DRIVER_RESOURCES) {
        std::printf("%s\n", driver_resources_message);
        return false;
      }
      continue;
    }
    const bool go_on = !wanted(o, pbs) || opened(index);
    bs_close(pbs);
    if (!go_on) break;
  }
  return true;
}

ScanResult scan_cards(bs_handle* pbs, const Options& o) {
  ScanResult scan;
  visit_cards(
      pbs, o,
      [&](unsigned int index) {
        const CardResult card = update_card(pbs, index, scan);
        scan.failed = scan.failed || card.outcome == CardOutcome::failed;
        scan.cards.push_back(card);
        return scan.stop_signal == 0;
      },
      [&](unsigned int index, int error, const char*) {
        scan.failed = true;
        scan.cards.push_back({index, false, 0, CardOutcome::failed, error});
      });
  return scan;
}

}  // namespace queltflash
