#include "emulator/nv_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace quelt::emu {

namespace {

// The file: a header page, a directory of fixed entries, two slots for the values, then the
// memories, each from a page boundary.
constexpr std::array<char, 8> kMagic = {'Q', 'U', 'E', 'L', 'T', 'N', 'V', '2'};
constexpr std::uint32_t kVersion = 2;
constexpr std::uint64_t kPage = 4096;
constexpr std::uint32_t kEntries = 2048;
constexpr std::size_t kNameBytes = 40;
constexpr std::uint64_t kValuesSlot = 65536;

struct FileHeader {
  std::array<char, 8> magic;
  std::uint32_t version;
  std::uint32_t entries;
  std::array<char, 32> model;
  std::uint64_t values_slot;
  std::uint64_t digest;  // of the fields before it
};
static_assert(sizeof(FileHeader) == 64);
static_assert(offsetof(FileHeader, digest) == 56);

struct EntryRecord {
  std::array<char, kNameBytes> name;  // NUL-terminated; empty in a free entry
  std::uint64_t offset;
  std::uint64_t size;
  std::uint64_t digest;  // of the fields before it; 0 in a free entry
};
static_assert(sizeof(EntryRecord) == 64);
static_assert(offsetof(EntryRecord, digest) == 56);

struct ValuesHead {
  std::uint64_t sequence;  // 0: never written
  std::uint64_t length;
  std::uint64_t digest;  // of sequence, length and the bytes
};
static_assert(sizeof(ValuesHead) == 24);

constexpr std::uint64_t kDirectoryAt = kPage;
constexpr std::uint64_t kValuesAt = kDirectoryAt + kEntries * sizeof(EntryRecord);
constexpr std::uint64_t kDataAt = kValuesAt + 2 * kValuesSlot;
static_assert(kDataAt % kPage == 0);

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t fnv(std::uint64_t digest, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * kFnvPrime;
  return digest;
}

template <class Record>
std::uint64_t digest_of(const Record& record) {
  return fnv(kFnvStart, &record, offsetof(Record, digest));
}

std::uint64_t round_up(std::uint64_t n) { return (n + kPage - 1) / kPage * kPage; }

// All of `size` bytes at `at`, through pread or pwrite.
template <class Bytes, class Transfer>
bool whole(int fd, Bytes* bytes, std::size_t size, std::uint64_t at, Transfer transfer) {
  while (size > 0) {
    ssize_t n = transfer(fd, bytes, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool read_at(int fd, void* into, std::size_t size, std::uint64_t at) {
  return whole(fd, static_cast<std::uint8_t*>(into), size, at, ::pread);
}

bool write_at(int fd, const void* from, std::size_t size, std::uint64_t at) {
  return whole(fd, static_cast<const std::uint8_t*>(from), size, at, ::pwrite);
}

template <std::size_t N>
std::string_view text_of(const std::array<char, N>& field) {
  return {field.data(), strnlen(field.data(), N)};
}

template <std::size_t N>
void set_text(std::array<char, N>& field, std::string_view text) {
  field.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field.begin());
}

// Values as {u32 count, then per value u32 key length, key, u32 text length, text}.
void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  const auto* l = reinterpret_cast<const std::uint8_t*>(&length);
  out.insert(out.end(), l, l + sizeof length);
  out.insert(out.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> serialize(const NvValues& values) {
  std::vector<std::uint8_t> out(sizeof(std::uint32_t));
  const auto count = static_cast<std::uint32_t>(values.size());
  std::memcpy(out.data(), &count, sizeof count);
  for (const auto& [key, text] : values) {
    put_text(out, key);
    put_text(out, text);
  }
  return out;
}

std::optional<NvValues> parse_values(std::span<const std::uint8_t> bytes) {
  auto take = [&bytes](std::string& text) {
    std::uint32_t length = 0;
    if (bytes.size() < sizeof length) return false;
    std::memcpy(&length, bytes.data(), sizeof length);
    bytes = bytes.subspan(sizeof length);
    if (length > bytes.size()) return false;
    text.assign(reinterpret_cast<const char*>(bytes.data()), length);
    bytes = bytes.subspan(length);
    return true;
  };
  std::uint32_t count = 0;
  if (bytes.size() < sizeof count) return std::nullopt;
  std::memcpy(&count, bytes.data(), sizeof count);
  bytes = bytes.subspan(sizeof count);
  NvValues values;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string key, text;
    if (!take(key) || !take(text)) return std::nullopt;
    values[key] = std::move(text);
  }
  if (!bytes.empty()) return std::nullopt;
  return values;
}

enum class Slot { empty, valid, damaged };

struct SlotRead {
  Slot state = Slot::empty;
  std::uint64_t sequence = 0;
  NvValues values;
};

SlotRead read_slot(int fd, unsigned slot) {
  std::vector<std::uint8_t> bytes(kValuesSlot);
  SlotRead read;
  if (!read_at(fd, bytes.data(), bytes.size(), kValuesAt + slot * kValuesSlot)) {
    read.state = Slot::damaged;
    return read;
  }
  ValuesHead head;
  std::memcpy(&head, bytes.data(), sizeof head);
  if (head.sequence == 0 && head.length == 0 && head.digest == 0) return read;
  read.state = Slot::damaged;
  if (head.length > kValuesSlot - sizeof head) return read;
  const std::uint64_t digest = fnv(fnv(kFnvStart, &head, offsetof(ValuesHead, digest)),
                                   bytes.data() + sizeof head, head.length);
  if (digest != head.digest) return read;
  auto values =
      parse_values(std::span<const std::uint8_t>(bytes).subspan(sizeof head, head.length));
  if (!values) return read;
  read = {Slot::valid, head.sequence, std::move(*values)};
  return read;
}

}  // namespace

std::unique_ptr<NvStore> NvStore::make(const std::filesystem::path& file, std::string_view model,
                                       std::string& problem) {
  std::string temp = file.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  FileHeader header{};
  header.magic = kMagic;
  header.version = kVersion;
  header.entries = kEntries;
  set_text(header.model, model);
  header.values_slot = kValuesSlot;
  header.digest = digest_of(header);
  const bool ok = ::ftruncate(fd, static_cast<off_t>(kDataAt)) == 0 &&
                  write_at(fd, &header, sizeof header, 0) && ::fchmod(fd, 0644) == 0 &&
                  ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    problem = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  std::unique_ptr<NvStore> store(new NvStore(fd, true));
  store->file_size_ = kDataAt;
  return store;
}

std::unique_ptr<NvStore> NvStore::open(const std::filesystem::path& file, std::string_view model,
                                       std::string& problem) {
  problem.clear();
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) problem = std::strerror(errno);
    std::string made;
    auto store = make(file, model, made);
    if (!store) problem = made;
    return store;
  }
  std::unique_ptr<NvStore> store(new NvStore(fd, true));
  std::string wrong = store->load(model);
  if (wrong.empty()) return store;
  store.reset();
  problem = wrong;
  std::string made;
  store = make(file, model, made);
  if (!store) problem += "; " + made;
  return store;
}

std::unique_ptr<NvStore> NvStore::inspect(const std::filesystem::path& file, std::string_view model,
                                          std::string& problem) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<NvStore> store(new NvStore(fd, false));
  problem = store->load(model);
  if (!problem.empty()) return nullptr;
  return store;
}

NvStore::~NvStore() {
  for (const auto& [name, mapping] : mapped_)
    if (mapping.address) ::munmap(mapping.address, mapping.length);
  ::close(fd_);
}

std::string NvStore::load(std::string_view model) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::strerror(errno);
  file_size_ = static_cast<std::uint64_t>(st.st_size);
  if (file_size_ < kDataAt) return "short or corrupt";
  FileHeader header;
  if (!read_at(fd_, &header, sizeof header, 0)) return "short or corrupt";
  if (header.magic != kMagic || header.version != kVersion || header.entries != kEntries ||
      header.values_slot != kValuesSlot || header.digest != digest_of(header))
    return "short or corrupt";
  if (text_of(header.model) != model)
    return "made for the " + std::string(text_of(header.model)) + " model";

  std::vector<EntryRecord> records(kEntries);
  if (!read_at(fd_, records.data(), records.size() * sizeof(EntryRecord), kDirectoryAt))
    return "short or corrupt";
  for (std::uint32_t slot = 0; slot < kEntries; ++slot) {
    const EntryRecord& r = records[slot];
    const std::string_view name = text_of(r.name);
    if (name.empty() && r.digest == 0) continue;
    const bool fits = r.offset % kPage == 0 && r.offset >= kDataAt && r.size <= file_size_ &&
                      r.offset <= file_size_ - r.size;
    if (r.digest != digest_of(r) || name.empty() || name.size() == kNameBytes || !fits)
      return "short or corrupt";
    for (const Entry& e : entries_)
      if (e.name == name) return "short or corrupt";
    entries_.push_back({std::string(name), r.offset, r.size, slot});
  }

  SlotRead slots[2] = {read_slot(fd_, 0), read_slot(fd_, 1)};
  if (slots[0].state == Slot::damaged && slots[1].state == Slot::damaged) return "short or corrupt";
  values_slot_ = slots[1].state == Slot::valid &&
                         (slots[0].state != Slot::valid || slots[1].sequence > slots[0].sequence)
                     ? 1
                     : 0;
  values_sequence_ = slots[values_slot_].sequence;
  values_ = std::move(slots[values_slot_].values);
  return {};
}

std::span<std::uint8_t> NvStore::map(const Entry& entry, std::string& problem) {
  Mapping mapping{nullptr, round_up(entry.size), entry.size};
  if (mapping.length > 0) {
    const int protection = writable_ ? PROT_READ | PROT_WRITE : PROT_READ;
    void* address = ::mmap(nullptr, mapping.length, protection, MAP_SHARED, fd_,
                           static_cast<off_t>(entry.offset));
    if (address == MAP_FAILED) {
      problem = std::strerror(errno);
      return {};
    }
    mapping.address = address;
  }
  mapped_[entry.name] = mapping;
  return {static_cast<std::uint8_t*>(mapping.address), mapping.size};
}

std::optional<std::uint32_t> NvStore::free_slot() const {
  for (std::uint32_t slot = 0; slot < kEntries; ++slot) {
    bool used = std::any_of(entries_.begin(), entries_.end(),
                            [slot](const Entry& e) { return e.slot == slot; });
    if (!used) return slot;
  }
  return std::nullopt;
}

bool NvStore::write_entry(const Entry& entry, std::string& problem) {
  EntryRecord record{};
  set_text(record.name, entry.name);
  record.offset = entry.offset;
  record.size = entry.size;
  record.digest = digest_of(record);
  if (write_at(fd_, &record, sizeof record, kDirectoryAt + entry.slot * sizeof record)) return true;
  problem = std::strerror(errno);
  return false;
}

std::span<std::uint8_t> NvStore::memory(std::string_view name, std::size_t size, std::uint8_t fill,
                                        std::string& problem) {
  if (auto it = mapped_.find(name); it != mapped_.end())
    return {static_cast<std::uint8_t*>(it->second.address), it->second.size};
  auto entry = std::find_if(entries_.begin(), entries_.end(),
                            [name](const Entry& e) { return e.name == name; });
  if (entry != entries_.end() && entry->size == size) return map(*entry, problem);
  if (entry != entries_.end())
    problem = "memory \"" + std::string(name) + "\" has " + std::to_string(entry->size) +
              " bytes instead of " + std::to_string(size) + "; starting erased";
  if (!writable_) return {};
  if (name.empty() || name.size() >= kNameBytes) {
    problem = "memory name \"" + std::string(name) + "\" does not fit";
    return {};
  }
  const auto slot = entry != entries_.end() ? std::optional(entry->slot) : free_slot();
  if (!slot) {
    problem = "no room for memory \"" + std::string(name) + "\"";
    return {};
  }
  // Room at the end of the file, filled, and only then named in the directory: a process that
  // ends in between leaves the memory as it was.
  Entry made{std::string(name), round_up(file_size_), size, *slot};
  if (::ftruncate(fd_, static_cast<off_t>(made.offset + round_up(size))) != 0) {
    problem = std::strerror(errno);
    return {};
  }
  file_size_ = made.offset + round_up(size);
  std::span<std::uint8_t> bytes = map(made, problem);
  if (bytes.size() != size) return {};
  std::fill(bytes.begin(), bytes.end(), fill);
  if (!write_entry(made, problem)) return bytes;
  if (entry != entries_.end()) {
    *entry = made;
  } else {
    entries_.push_back(made);
  }
  return bytes;
}

std::optional<std::span<const std::uint8_t>> NvStore::find(std::string_view name) {
  if (auto it = mapped_.find(name); it != mapped_.end())
    return std::span<const std::uint8_t>(static_cast<std::uint8_t*>(it->second.address),
                                         it->second.size);
  auto entry = std::find_if(entries_.begin(), entries_.end(),
                            [name](const Entry& e) { return e.name == name; });
  if (entry == entries_.end()) return std::nullopt;
  std::string problem;
  std::span<std::uint8_t> bytes = map(*entry, problem);
  if (bytes.size() != entry->size) return std::nullopt;
  return bytes;
}

bool NvStore::save_values(const NvValues& values, std::string& problem) {
  if (!writable_) return false;
  const std::vector<std::uint8_t> bytes = serialize(values);
  if (bytes.size() > kValuesSlot - sizeof(ValuesHead)) {
    problem = "the values take " + std::to_string(bytes.size()) + " bytes, more than " +
              std::to_string(kValuesSlot - sizeof(ValuesHead));
    return false;
  }
  ValuesHead head{values_sequence_ + 1, bytes.size(), 0};
  head.digest =
      fnv(fnv(kFnvStart, &head, offsetof(ValuesHead, digest)), bytes.data(), bytes.size());
  std::vector<std::uint8_t> slot(sizeof head + bytes.size());
  std::memcpy(slot.data(), &head, sizeof head);
  std::copy(bytes.begin(), bytes.end(), slot.begin() + sizeof head);
  const unsigned older = 1 - values_slot_;
  if (!write_at(fd_, slot.data(), slot.size(), kValuesAt + older * kValuesSlot)) {
    problem = std::strerror(errno);
    return false;
  }
  values_ = values;
  values_sequence_ = head.sequence;
  values_slot_ = older;
  return true;
}

std::string nv_file_name(std::string_view model, std::uint32_t serial, std::string_view node) {
  std::string name = std::string(model) + "-" + std::to_string(serial) + "-" + std::string(node);
  for (char& c : name) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_';
    if (!safe) c = '_';
  }
  constexpr std::size_t kMaxStem = 200;
  if (name.size() > kMaxStem) name.resize(kMaxStem);
  return name + ".nv";
}

}  // namespace quelt::emu
