#include "summary.h"

#include <cstdio>
#include <string>

namespace queltflash {
namespace {

std::string outcome_text(const CardResult& card) {
  switch (card.outcome) {
    case CardOutcome::updated:
      return "updated";
    case CardOutcome::skipped:
      return "skipped";
    case CardOutcome::declined:
      return "declined";
    case CardOutcome::failed:
      break;
  }
  return std::string("failed: ") + hl_geterrortext(card.error);
}

}  // namespace

void print_summary(const ScanResult& scan) {
  if (scan.cards.size() < 2) return;
  std::fflush(stdout);
  std::fprintf(stderr, "Summary:\n");
  for (const CardResult& card : scan.cards) {
    const std::string serial = card.serial_known ? ", s/n " + std::to_string(card.serial) : "";
    std::fprintf(stderr, "  card %u%s: %s\n", card.index, serial.c_str(),
                 outcome_text(card).c_str());
  }
}

}  // namespace queltflash
