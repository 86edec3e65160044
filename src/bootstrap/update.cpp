// Choosing the board table entry for the open card, asking the user, running the programmer.
#include <cstdio>

#include "bootstrap/board_table.h"
#include "quelt_support.h"
#include "support/version_word.h"

namespace quelt::bootstrap {

// Entries left without a programmer by a failed load are passed over: there is nothing to run.
bool serves(const bs_device_setup& setup, int devtype, bool wildcard) {
  if (!setup.update) return false;
  return setup.devtype == devtype || (wildcard && setup.devtype == wildcard_devtype);
}

bs_device_setup* choose_entry(bs_handle* pbs, bool wildcard) {
  for (unsigned int i = 0; i < pbs->cardcount && i < BS_TABLE_SIZE; ++i)
    if (serves(pbs->cards[i], pbs->devtype, wildcard)) return &pbs->cards[i];
  return nullptr;
}

}  // namespace quelt::bootstrap

namespace {

using quelt::bootstrap::all_chips;
using quelt::bootstrap::choose_entry;
using quelt::bootstrap::serves;

// BS_UPDATE_PROGRAMMED to go on with this card, else what the answer made of it; the answer a
// also covers the cards that follow.
int confirm(bs_handle* pbs) {
  if (pbs->bnoprompt) return BS_UPDATE_PROGRAMMED;
  std::printf("\nAre you sure that you want to continue?\n");
  std::printf("Press 'y' (one card) or 'a' (all cards) and 'Enter' to continue,\n");
  std::printf("or any other key and 'Enter' to abort:");
  std::fflush(stdout);
  switch (bs_get_input()) {
    case 'y':
    case 'Y':
      return BS_UPDATE_PROGRAMMED;
    case 'a':
    case 'A':
      pbs->bnoprompt = 1;
      return BS_UPDATE_PROGRAMMED;
    case BS_INPUT_INTERRUPTED:
      return BS_UPDATE_INTERRUPTED;
    default:
      std::printf("\nUpdate aborted\n");
      return BS_UPDATE_DECLINED;
  }
}

int attach_card(bs_handle* pbs, hl_handle* hl) {
  if (!pbs) return HL_ERROR_PARAMETER;
  if (!hl) return HL_ERROR_HLNULL;
  pbs->hl = hl;
  return bs_get_device_info(pbs);
}

}  // namespace

extern "C" int bs_update(bs_handle* pbs) { return bs_update_report(pbs, nullptr); }

extern "C" int bs_update_report(bs_handle* pbs, int* poutcome) {
  int unused = 0;
  int& outcome = poutcome ? *poutcome : unused;
  if (!pbs) return HL_ERROR_PARAMETER;
  bs_device_setup* setup = choose_entry(pbs, true);
  if (!setup) {
    outcome = BS_UPDATE_SKIPPED;
    std::printf("\nSkipped %s\n", hl_support_devtype2string(pbs->devtype));
    return HL_OK;
  }
  std::printf("\n '%s' (%d) Current Firmware: %s\n", setup->name ? setup->name : "", pbs->serial,
              quelt::support::version_text(static_cast<unsigned>(pbs->version)).c_str());
  outcome = confirm(pbs);
  if (outcome != BS_UPDATE_PROGRAMMED) return HL_OK;
  return setup->update(pbs, setup, all_chips);
}

extern "C" int bs_update_device(bs_handle* pbs, hl_handle* hl) {
  if (const int res = attach_card(pbs, hl)) return res;
  bs_device_setup* setup = choose_entry(pbs, false);
  return setup ? setup->update(pbs, setup, all_chips) : HL_OK;
}

extern "C" int bs_update_device_chip(bs_handle* pbs, hl_handle* hl, unsigned int chipindex) {
  if (const int res = attach_card(pbs, hl)) return res;
  int result = HL_OK;
  for (unsigned int i = 0; i < pbs->cardcount && i < BS_TABLE_SIZE; ++i) {
    bs_device_setup& setup = pbs->cards[i];
    if (!serves(setup, pbs->devtype, false)) continue;
    unsigned int chipid = 0;
    if (bs_chipindex2chipid(&setup, chipindex, &chipid)) return setup.update(pbs, &setup, chipid);
    result = HL_ERROR_PARAMETER;
  }
  return result;
}
