// A board's non-volatile memories: in memory, and under QUELT_EMULATE_DIR between runs.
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
  std::string problem;
  if (auto contents = nv_read(store.file, problem)) {
    store.contents = std::move(*contents);
    store.saved_digest = nv_digest(store.contents);
  } else if (!problem.empty()) {
    warn(store.file, problem + "; starting from erased memory");
  }
}

std::vector<std::uint8_t>& Board::nv(const std::string& name, std::size_t size, std::uint8_t fill) {
  if (!store_->loaded) load_nv();
  auto& memories = store_->contents.memories;
  auto it = memories.find(name);
  bool first_claim = store_->claimed.insert(name).second;
  if (it == memories.end()) {
    it = memories.emplace(name, std::vector<std::uint8_t>(size, fill)).first;
  } else if (first_claim && it->second.size() != size) {
    // The file's sizes are not trusted: a memory saved with another size starts erased.
    warn(store_->file, "memory \"" + name + "\" has " + std::to_string(it->second.size()) +
                           " bytes instead of " + std::to_string(size) + "; starting erased");
    it->second.assign(size, fill);
  } else if (it->second.size() != size) {
    it->second.resize(size, fill);
  }
  return it->second;
}

std::map<std::string, std::string>& Board::nv_values() {
  if (!store_->loaded) load_nv();
  return store_->contents.values;
}

void Board::save() {
  if (store_->dir.empty() || !store_->loaded) return;
  std::uint64_t digest = nv_digest(store_->contents);
  std::error_code error;
  if (digest == store_->saved_digest && std::filesystem::exists(store_->file, error)) return;
  std::filesystem::create_directories(store_->dir, error);
  std::string problem;
  if (nv_write(store_->file, store_->contents, problem))
    store_->saved_digest = digest;
  else
    warn(store_->file, "not saved: " + problem);
}

}  // namespace quelt::emu
