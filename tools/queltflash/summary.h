// The closing summary of a run that handled more than one card, on standard error.
#pragma once

#include "card_scan.h"

namespace queltflash {

void print_summary(const ScanResult& scan);

}  // namespace queltflash
