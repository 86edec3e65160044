// The node search: card numbers count the existing nodes of all families in search order.
#include <array>
#include <cstdio>
#include <span>

#include "queltoem/open.h"
#include "queltoem/open_string.h"
#include "queltoem/platform_unix.h"

namespace {

// Family stems of the nodes /dev/<stem><n>, in search order.
constexpr std::array<const char*, 6> pci_families = {"dremlo", "wistan", "ombra",
                                                     "q7n2",   "jpeg",   "tsln"};
// Searched only when none of the PCI families has a node.
constexpr const char* pci_fallback_family = "plenwork";
constexpr std::array<const char*, 2> emberkit_families = {"emberkit", "emberkitx"};
constexpr std::array<const char*, 1> breviraw_families = {"breviraw"};

std::span<const char* const> families_of(int devtype) {
  switch (devtype) {
    case ov_devtype_pci:
      return pci_families;
    case ov_devtype_emberkit:
      return emberkit_families;
    case ov_devtype_breviraw:
      return breviraw_families;
    default:
      return {};
  }
}

// Probes node 0, 1, ... of one family up to the card number; true on the card's node.
bool search_family(hl_handle* hl, const char* stem, int& cards) {
  for (int current = 0; current <= hl->id;) {
    std::snprintf(hl->queltoem.devicename, sizeof hl->queltoem.devicename, "/dev/%s%d", stem,
                  current);
    if (ov_check_card_unix(hl, &cards, &current)) return true;
    if (current >= hl->id) break;
    ++current;
  }
  return false;
}

bool search(hl_handle* hl, int devtype) {
  int cards = 0;
  for (const char* stem : families_of(devtype)) {
    if (search_family(hl, stem, cards)) return true;
  }
  return devtype == ov_devtype_pci && cards == 0 && search_family(hl, pci_fallback_family, cards);
}

}  // namespace

extern "C" int ov_check_card_unix(hl_handle* hl, int* cards, int* current) {
  switch (ov_driver_unix_probe(hl->queltoem.devicename)) {
    case ov_node_probe::absent:
      *current = hl->id;
      return 0;
    case ov_node_probe::present:
    case ov_node_probe::busy:
      break;
  }
  const bool match = *cards == hl->id;
  ++*cards;
  return match ? 1 : 0;
}

extern "C" int ov_driver_open_unix(hl_handle* hl, int /*card*/, int /*opentype*/, int devtype) {
  if (hl->id == -1) return HL_ERROR_DEVICENOTFOUND;
  search(hl, devtype);
  // Nothing probed (negative card number, unknown bus): there is no node to open.
  if (hl->queltoem.devicename[0] == '\0') return HL_ERROR_DEVICENOTFOUND;
  return ov_driver_unix_opennode(hl->queltoem.devicename, &hl->fd);
}
