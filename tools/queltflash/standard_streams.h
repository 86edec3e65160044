// Standard input, output and error as the run relies on them.
#pragma once

namespace queltflash {

// Opens /dev/null on each of standard input, output and error that the caller left closed,
// before any other file is opened: else the next file opened (the lock file, an upgrade file,
// a board's device node) would take that number, the run's output would be written into it
// and the prompt would read its answer from it.
void open_missing_standard_streams();

}  // namespace queltflash
