// The files in which emulated boards keep their memories, with any contents: a board reads
// whatever file it finds when it starts and still answers the updater's discovery.
//
// The file names are learnt from a first run, so that they follow the emulator's own naming.
// With QUELT_FUZZ_SEED_DIR set, the files of that first run are copied there as seeds.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check.h"
#include "emulator/emulator.h"
#include "quelt_bootstrap.h"

namespace {

namespace fs = std::filesystem;
using quelt::fuzz::scratch_dir;

constexpr const char* boards = "velorahdmi:serial=21";
constexpr unsigned int cards = 1;

// Opens and reads every card, as the updater does before it programs anything; whatever the
// files hold, every board is still there.
void discover() {
  bs_handle* pbs = nullptr;
  FUZZ_CHECK(bs_init_data(&pbs, nullptr, 0) == HL_OK);
  for (unsigned int card = 0; card < cards; ++card) {
    FUZZ_CHECK(bs_open(pbs, card, 0) == HL_OK);
    bs_close(pbs);
  }
  bs_free(pbs);
}

void run_boards() {
  quelt::emu::Emulator emulator(boards, scratch_dir());
  FUZZ_CHECK(emulator.error().empty());
  emulator.install();
  discover();
  FUZZ_CHECK(emulator.open_descriptors() == 0);
}

std::vector<fs::path>& board_files() {
  static std::vector<fs::path> files;
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quelt::fuzz::use_virtual_time();
  run_boards();
  for (const auto& entry : fs::directory_iterator(scratch_dir()))
    board_files().push_back(entry.path());
  FUZZ_CHECK(!board_files().empty());
  if (const char* seeds = std::getenv("QUELT_FUZZ_SEED_DIR")) {
    for (const fs::path& file : board_files())
      fs::copy_file(file, fs::path(seeds) / file.filename(), fs::copy_options::overwrite_existing);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const fs::path& file : board_files()) quelt::fuzz::write_file(file, data, size);
  run_boards();
  return 0;
}
