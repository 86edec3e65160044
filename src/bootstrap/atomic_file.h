// Replacing a file as a whole: a reader finds either the old contents or the new ones.
#pragma once

#include <cstdio>
#include <functional>

namespace quelt::bootstrap {

// Fills the stream; 0 or an error code. HL_ERROR_FILEWRITE leaves the stream's errno.
using StreamWriter = std::function<int(std::FILE*)>;

// Writes filename through `write` into a temporary file in the same folder, then flushes,
// syncs and renames it over filename; on any failure the temporary file is removed and an
// existing file stays as it was. A link is replaced at its target, with the target's mode; a
// file the user may not write is refused; what is not a regular file (a device, a pipe) is
// written in place. Returns 0, the writer's error, or HL_ERROR_FILEWRITE with the OS reason in
// *os_error.
int replace_file(const char* filename, const StreamWriter& write, int* os_error);

}  // namespace quelt::bootstrap
