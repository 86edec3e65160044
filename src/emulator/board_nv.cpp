// A board's non-volatile memories: in memory, or mapped from a file under QUELT_EMULATE_DIR,
// where every write is at once.
#include <cstdio>
#include <system_error>

#include "emulator/board_parts.h"

namespace quelt::emu {

namespace {

void warn(const std::filesystem::path& file, const std::string& problem) {
  std::fprintf(stderr, "queltoem emulator: %s: %s\n", file.c_str(), problem.c_str());
}

}  // namespace

// On first use, so that the model has settled the board's identity, which names the file.
void Board::load_nv() {
  Store& store = *store_;
  store.loaded = true;
  if (store.dir.empty()) return;
  store.file = store.dir / nv_file_name(model_->name(), serial, node);
  std::error_code error;
  std::filesystem::create_directories(store.dir, error);
  std::string problem;
  store.persisted = NvStore::open(store.file, model_->name(), problem);
  if (!problem.empty()) warn(store.file, problem + "; starting from erased memory");
  if (store.persisted) store.values = store.persisted->values();
}

// A memory keeps the size of its first claim in a run.
std::span<std::uint8_t> Board::nv(const std::string& name, std::size_t size, std::uint8_t fill) {
  if (!store_->loaded) load_nv();
  if (store_->persisted) {
    std::string problem;
    std::span<std::uint8_t> bytes = store_->persisted->memory(name, size, fill, problem);
    if (!problem.empty()) warn(store_->file, problem);
    if (!bytes.empty() || size == 0) return bytes;
  }
  auto [it, fresh] = store_->memories.try_emplace(name);
  if (fresh) it->second.assign(size, fill);
  return it->second;
}

NvValues& Board::nv_values() {
  if (!store_->loaded) load_nv();
  store_->values_touched = true;
  return store_->values;
}

void Board::save() {
  Store& store = *store_;
  if (!store.values_touched || !store.persisted) return;
  store.values_touched = false;
  if (store.values == store.persisted->values()) return;
  std::string problem;
  if (!store.persisted->save_values(store.values, problem))
    warn(store.file, "not saved: " + problem);
}

}  // namespace quelt::emu
