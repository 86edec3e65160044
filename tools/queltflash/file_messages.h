// What the user reads on standard error when an upgrade configuration file cannot be used or
// written.
#pragma once

#include "quelt_bootstrap.h"

namespace queltflash {

// "Cannot use upgrade configuration file '<name>': <error text>", then the OS reason or the
// entry at fault.
void report_load_failure(const char* filename, int result, const bs_file_report& report);
// The same for a dump: "Cannot write upgrade configuration file '<name>': ...".
void report_dump_failure(const char* filename, int result, const bs_file_report& report);

}  // namespace queltflash
