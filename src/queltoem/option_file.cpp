// The option file: options kept per card in a text file when the driver cannot store them.
#include "queltoem/option_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "queltoem/control_request.h"
#include "queltoem/option_file_text.h"

namespace quelt {
namespace {

constexpr std::size_t max_home = 255;
constexpr std::string_view user_file_name = "/.quelt.rc";
constexpr std::string_view lock_file_suffix = ".lock";
constexpr mode_t new_user_file_mode = 0600;
constexpr mode_t new_system_file_mode = 0644;  // every user reads it before their own
constexpr mode_t lock_file_mode = 0600;        // only writers open it

std::mutex places_lock;
std::optional<OptionFilePlaces> installed_places;

OptionFilePlaces current_places() {
  std::lock_guard guard(places_lock);
  return installed_places.value_or(OptionFilePlaces{});
}

bool is_superuser(const OptionFilePlaces& places) {
  return places.superuser.value_or(getuid() == 0);
}

// nullopt when HOME is unset, or too long: a cut HOME would name another folder.
std::optional<std::string> user_file() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || strnlen(home, max_home + 1) > max_home) return std::nullopt;
  return std::string(home).append(user_file_name);
}

// ---- files ----

// Serialises the read-modify-write of one option file between threads and processes. The lock
// lives on a file of its own beside the option file: the rewrite renames a new file over the
// option file, and a lock on the replaced inode would let the next writer read the old text.
class RewriteLock {
 public:
  explicit RewriteLock(const std::string& path)
      : fd_(::open((path + std::string(lock_file_suffix)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                   lock_file_mode)) {
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) release();
    }
  }
  ~RewriteLock() { release(); }
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  void release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
  }
  int fd_;
};

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> read_whole(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

// What the file holds before a rewrite: empty when it does not exist yet.
std::optional<std::string> contents_before_rewrite(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return std::string{};
  return read_whole(path);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// What a rename replaces: the file a link points to, not the link.
std::string link_target(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target(real);
  std::free(real);
  return target;
}

// Replaces the file in one step (temp file in the same folder, flushed, renamed over it), so a
// crash leaves either the old or the new contents. An existing file keeps its mode; a link
// stays and its target is replaced.
bool replace_file(const std::string& named, std::string_view text, mode_t new_mode) {
  const std::string path = link_target(named);
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && ::access(path.c_str(), W_OK) != 0) return false;
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, exists ? (existing.st_mode & 07777) : new_mode) == 0 &&
            write_all(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// ---- reading ----

struct ReadRequest {
  hl_handle* hl;
  bool set;
  int code;
  int* value;
};

// Takes the options of the handle's section from one file; `section` carries over between files.
bool read_file(const std::string& path, const ReadRequest& request, std::optional<int>& section) {
  const auto text = read_whole(path);
  if (!text) return false;
  for_each_option(*text, request.hl->id, section, [&request](const OptionLine& option) {
    if (option.code == request.code && request.value != nullptr) *request.value = option.value;
    if (request.set && (request.code == -1 || request.code == option.code)) {
      if (const int error = hl_option_set(request.hl, option.code, option.value)) {
        std::printf("this_code=%d this_value=%d err=%d\n", option.code, option.value, error);
      }
    }
  });
  return true;
}

}  // namespace

void set_option_file_places(std::optional<OptionFilePlaces> places) {
  std::lock_guard guard(places_lock);
  installed_places = std::move(places);
}

}  // namespace quelt

extern "C" {

int hl_option_file_write(hl_handle* hl, int /*card*/, int code, int value) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (code < 0) return HL_ERROR_PARAMETER;
  const auto places = quelt::current_places();
  const bool superuser = quelt::is_superuser(places);
  const auto path = superuser ? std::optional<std::string>{places.system_file} : quelt::user_file();
  if (!path) return HL_ERROR_FILEWRITE;
  const quelt::RewriteLock lock(*path);
  if (!lock.held()) return HL_ERROR_FILEWRITE;
  const auto old_text = quelt::contents_before_rewrite(*path);
  if (!old_text) return HL_ERROR_FILEWRITE;
  const std::string text = quelt::rewrite(*old_text, hl->id, code, value);
  const mode_t mode = superuser ? quelt::new_system_file_mode : quelt::new_user_file_mode;
  return quelt::replace_file(*path, text, mode) ? HL_OK : HL_ERROR_FILEWRITE;
}

int hl_option_file_read(hl_handle* hl, int /*card*/, int set, int code, int* value) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (code >= 0 && value == nullptr) return HL_ERROR_PARAMETER;
  const quelt::ReadRequest request{hl, set != 0, code, value};
  std::optional<int> section;
  const auto places = quelt::current_places();
  bool opened = quelt::read_file(places.system_file, request, section);
  const auto user = quelt::user_file();
  if (!user) return HL_ERROR_FILEREAD;
  opened = quelt::read_file(*user, request, section) || opened;
  return opened ? HL_OK : HL_ERROR_FILEREAD;
}

}  // extern "C"
