// Replacing a file through a temporary file beside it and a rename.
#include "bootstrap/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "quelt_setup.h"

namespace quelt::bootstrap {
namespace {

constexpr int temp_name_attempts = 100;
// Of the target's name in the temporary one: room for the rest within a name's 255 bytes.
constexpr std::size_t temp_name_base = 200;

struct Target {
  std::string path;
  bool in_place = false;  // not a regular file: written where it is
  bool keep_mode = false;
  mode_t mode = 0;
};

Target resolve(const char* filename) {
  Target target{filename};
  struct stat st {};
  if (stat(filename, &st) != 0) return target;  // a new file
  if (!S_ISREG(st.st_mode)) {
    target.in_place = true;
    return target;
  }
  target.keep_mode = true;
  target.mode = st.st_mode & 07777;
  if (char* real = realpath(filename, nullptr)) {
    target.path = real;
    std::free(real);
  }
  return target;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh file beside the target, created with the mode a new file would get; -1 and errno.
int create_temp(const Target& target, std::string& temp) {
  const std::string stem = folder_of(target.path) + "/." +
                           base_of(target.path).substr(0, temp_name_base) + "." +
                           std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < temp_name_attempts; ++attempt) {
    temp = stem + std::to_string(attempt) + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The result of a step: 0, or HL_ERROR_FILEWRITE with errno kept in *os_error.
int os_failure(int* os_error) {
  *os_error = errno;
  return HL_ERROR_FILEWRITE;
}

int write_in_place(const char* filename, const StreamWriter& write, int* os_error) {
  std::FILE* f = std::fopen(filename, "wb");
  if (!f) return os_failure(os_error);
  int res = write(f);
  if (res == HL_ERROR_FILEWRITE) *os_error = errno;
  // Buffered bytes that cannot be written out are a short write too.
  if (std::fclose(f) != 0 && res == HL_OK) res = os_failure(os_error);
  return res;
}

int write_synced(int fd, const Target& target, const StreamWriter& write, int* os_error) {
  if (target.keep_mode && fchmod(fd, target.mode) != 0) {
    const int res = os_failure(os_error);
    close(fd);
    return res;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    const int res = os_failure(os_error);
    close(fd);
    return res;
  }
  int res = write(f);
  if (res == HL_ERROR_FILEWRITE) *os_error = errno;
  if (res == HL_OK && (std::fflush(f) != 0 || fsync(fileno(f)) != 0)) res = os_failure(os_error);
  if (std::fclose(f) != 0 && res == HL_OK) res = os_failure(os_error);
  return res;
}

}  // namespace

int replace_file(const char* filename, const StreamWriter& write, int* os_error) {
  *os_error = 0;
  const Target target = resolve(filename);
  if (target.in_place) return write_in_place(filename, write, os_error);
  // The rename would replace a file that the user may not write, as a plain open would not.
  if (target.keep_mode && faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
    return os_failure(os_error);
  std::string temp;
  const int fd = create_temp(target, temp);
  if (fd < 0) return os_failure(os_error);
  int res = write_synced(fd, target, write, os_error);
  if (res == HL_OK && std::rename(temp.c_str(), target.path.c_str()) != 0)
    res = os_failure(os_error);
  if (res != HL_OK) unlink(temp.c_str());
  return res;
}

}  // namespace quelt::bootstrap
