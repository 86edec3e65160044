// The text progress bar of the block-by-block programmers, redrawn in place.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quelt_bootstrap.h"

namespace {

constexpr int progress_width = 50;

// What the last bar showed; shared by every handle, as there is one terminal.
const char* progress_name_old = "";
int progress_blocks_old = -1;

int percentage(std::size_t current, std::size_t maximum) {
  if (maximum == 0) return 0;
  return static_cast<int>(std::uint64_t{current} * 100 / std::uint64_t{maximum});
}

void draw(int blocks, int percent, const char* name) {
  char bar[progress_width + 1];
  const int filled = blocks < progress_width ? blocks : progress_width;
  std::memset(bar, '#', static_cast<std::size_t>(filled));
  std::memset(bar + filled, '.', static_cast<std::size_t>(progress_width - filled));
  bar[progress_width] = '\0';
  std::printf("\r  [%s] %d%% %s", bar, percent, name);
}

}  // namespace

extern "C" void bs_progress(bs_handle* pbs, const char* name, std::size_t current,
                            std::size_t maximum) {
  const int percent = percentage(current, maximum);
  const int blocks = percent / 2;
  if (std::strcmp(name, progress_name_old) != 0) progress_blocks_old = -1;
  progress_name_old = name;
  if (blocks > progress_blocks_old) {
    progress_blocks_old = blocks;
    draw(blocks, percent, name);
    if (pbs && pbs->progress) pbs->progress(pbs, current, maximum);
  }
  std::fflush(stdout);
}

extern "C" void bs_progress_next(bs_handle* pbs, const char* name, std::size_t maximum) {
  if (pbs && pbs->progress) pbs->progress(pbs, maximum, maximum);
  bs_progress(pbs, name, maximum, maximum);
  progress_blocks_old = -1;
  progress_name_old = "";
  std::printf("\n");
}

extern "C" int bs_progress_callback(bs_handle* pbs, bs_progress_cb callback) {
  if (!pbs || !callback) return HL_ERROR_PARAMETER;
  pbs->progress = callback;
  return HL_OK;
}
