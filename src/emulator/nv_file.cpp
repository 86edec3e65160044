#include "emulator/nv_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

namespace quelt::emu {

namespace {

// "QNV1", then the memory count and the value count, then each memory and each value as
// {u32 name length, name, u32 data length, data}, then a 64-bit FNV-1a digest of all before it.
constexpr std::array<char, 4> kMagic = {'Q', 'N', 'V', '1'};
constexpr std::uint32_t kMaxName = 4096;
constexpr std::size_t kMaxFile = std::size_t{1} << 32;

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t fnv(std::uint64_t digest, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) digest = (digest ^ byte) * kFnvPrime;
  return digest;
}

// Streams the file through the digest and, when it has a descriptor, into the file.
class Writer {
 public:
  explicit Writer(int fd = -1) : fd_(fd) {}
  void put(const void* data, std::size_t size) {
    auto bytes = std::span(static_cast<const std::uint8_t*>(data), size);
    digest_ = fnv(digest_, bytes);
    if (fd_ < 0) return;
    while (!bytes.empty()) {
      std::size_t room = std::min(bytes.size(), buffer_.size() - used_);
      std::memcpy(buffer_.data() + used_, bytes.data(), room);
      used_ += room;
      bytes = bytes.subspan(room);
      if (used_ == buffer_.size()) flush();
    }
  }
  void put_u32(std::uint32_t value) { put(&value, sizeof value); }
  void put_entry(std::string_view name, const void* data, std::size_t size) {
    put_u32(static_cast<std::uint32_t>(name.size()));
    put(name.data(), name.size());
    put_u32(static_cast<std::uint32_t>(size));
    put(data, size);
  }
  bool flush() {
    std::size_t done = 0;
    while (ok_ && done < used_) {
      ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok_ = false;
      else done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return ok_;
  }
  std::uint64_t digest() const { return digest_; }

 private:
  int fd_;
  std::uint64_t digest_ = kFnvStart;
  std::array<std::uint8_t, 65536> buffer_{};
  std::size_t used_ = 0;
  bool ok_ = true;
};

void write_contents(Writer& out, const NvContents& contents) {
  out.put(kMagic.data(), kMagic.size());
  out.put_u32(static_cast<std::uint32_t>(contents.memories.size()));
  out.put_u32(static_cast<std::uint32_t>(contents.values.size()));
  for (const auto& [name, bytes] : contents.memories) out.put_entry(name, bytes.data(), bytes.size());
  for (const auto& [name, text] : contents.values) out.put_entry(name, text.data(), text.size());
}

// Reads the fields of a file in memory, never past its end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}
  bool take(void* out, std::size_t size) {
    if (size > rest_.size()) return false;
    std::memcpy(out, rest_.data(), size);
    rest_ = rest_.subspan(size);
    return true;
  }
  bool take_u32(std::uint32_t& value) { return take(&value, sizeof value); }
  bool take_entry(std::string& name, std::span<const std::uint8_t>& data) {
    std::uint32_t name_size = 0, data_size = 0;
    if (!take_u32(name_size) || name_size > kMaxName || name_size > rest_.size()) return false;
    name.assign(reinterpret_cast<const char*>(rest_.data()), name_size);
    rest_ = rest_.subspan(name_size);
    if (!take_u32(data_size) || data_size > rest_.size()) return false;
    data = rest_.first(data_size);
    rest_ = rest_.subspan(data_size);
    return true;
  }
  bool at_end() const { return rest_.empty(); }

 private:
  std::span<const std::uint8_t> rest_;
};

std::optional<std::vector<std::uint8_t>> read_whole(const std::filesystem::path& file,
                                                    std::string& problem) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) problem = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  while (true) {
    ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = std::strerror(errno);
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    if (bytes.size() > kMaxFile) problem = "too large";
    if (!problem.empty()) break;
  }
  ::close(fd);
  if (!problem.empty()) return std::nullopt;
  return bytes;
}

std::optional<NvContents> parse(std::span<const std::uint8_t> bytes) {
  std::uint64_t stored = 0;
  if (bytes.size() < kMagic.size() + 2 * sizeof(std::uint32_t) + sizeof stored) return std::nullopt;
  std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
  bytes = bytes.first(bytes.size() - sizeof stored);
  if (fnv(kFnvStart, bytes) != stored) return std::nullopt;

  Reader in(bytes);
  std::array<char, 4> magic{};
  std::uint32_t memory_count = 0, value_count = 0;
  if (!in.take(magic.data(), magic.size()) || magic != kMagic) return std::nullopt;
  if (!in.take_u32(memory_count) || !in.take_u32(value_count)) return std::nullopt;
  NvContents contents;
  std::string name;
  std::span<const std::uint8_t> data;
  for (std::uint32_t i = 0; i < memory_count; ++i) {
    if (!in.take_entry(name, data)) return std::nullopt;
    contents.memories[name].assign(data.begin(), data.end());
  }
  for (std::uint32_t i = 0; i < value_count; ++i) {
    if (!in.take_entry(name, data)) return std::nullopt;
    contents.values[name].assign(data.begin(), data.end());
  }
  if (!in.at_end()) return std::nullopt;
  return contents;
}

}  // namespace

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

std::optional<NvContents> nv_read(const std::filesystem::path& file, std::string& problem) {
  problem.clear();
  auto bytes = read_whole(file, problem);
  if (!bytes) return std::nullopt;
  auto contents = parse(*bytes);
  if (!contents) problem = "short or corrupt";
  return contents;
}

std::uint64_t nv_digest(const NvContents& contents) {
  Writer digest_only;
  write_contents(digest_only, contents);
  return digest_only.digest();
}

bool nv_write(const std::filesystem::path& file, const NvContents& contents, std::string& problem) {
  std::string temp = file.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  Writer out(fd);
  write_contents(out, contents);
  std::uint64_t digest = out.digest();
  out.put(&digest, sizeof digest);
  bool ok = out.flush() && ::fsync(fd) == 0;
  if (!ok) problem = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    problem = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    problem = std::strerror(errno);
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace quelt::emu
