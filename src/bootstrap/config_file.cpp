// The upgrade configuration file: the board table's images, entry after entry.
#include "bootstrap/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "bootstrap/atomic_file.h"
#include "bootstrap/board_table.h"
#include "bootstrap/crc32.h"

namespace quelt::bootstrap {
namespace {

int write_entry(std::FILE* f, int devtype, unsigned int chipid, const TableImage& image) {
  const bs_file_entry entry = {file_magic | static_cast<std::uint32_t>(devtype),
                               chipid,
                               image.version,
                               image.type,
                               crc32(image.start, image.length),
                               image.length};
  unsigned char header[entry_header_size];
  encode_entry(entry, header);
  if (std::fwrite(header, 1, sizeof header, f) != sizeof header) return HL_ERROR_FILEWRITE;
  if (image.length && std::fwrite(image.start, 1, image.length, f) != image.length)
    return HL_ERROR_FILEWRITE;
  return HL_OK;
}

int write_table_entry(std::FILE* f, bs_device_setup& setup) {
  return for_each_image(setup, [&](unsigned int chipid, const TableImage& image) {
    return write_entry(f, setup.devtype, chipid, image);
  });
}

// An OS failure: the error code, with errno as the reason.
int os_failure(int result, bs_file_report& report) {
  report.os_error = errno;
  return result;
}

// Opened without waiting: a pipe without a writer would hold the open up for good, with
// the interrupt keys ignored, and cannot be read as a file anyway. Null with errno.
std::FILE* open_for_reading(const char* filename) {
  const int fd = open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* f = nullptr;
  if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) f = fdopen(fd, "rb");
  if (!f) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return f;
}

}  // namespace

int read_file(const char* filename, unsigned int prefix, FileBytes& out, bs_file_report& report) {
  File f(filename ? open_for_reading(filename) : nullptr);
  if (!f) return os_failure(HL_ERROR_FILEREAD, report);
  // A folder opens and even seeks; its length is nonsense.
  struct stat st {};
  if (fstat(fileno(f.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
    report.os_error = EISDIR;
    return HL_ERROR_FILEREAD;
  }
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return os_failure(HL_ERROR_FILESEEK, report);
  const long end = std::ftell(f.get());
  if (end < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
    return os_failure(HL_ERROR_FILESEEK, report);
  // Lengths are 32-bit numbers from here on, the prefix included; nothing may be cut off.
  if (static_cast<std::uint64_t>(end) > std::uint64_t{UINT32_MAX} - prefix) {
    report.reason = "the file is 4 GiB or larger";
    return HL_ERROR_BUFFER_TOLARGE;
  }
  const auto length = static_cast<std::uint32_t>(end);
  if (length == 0) {
    report.reason = "the file is empty";
    return HL_ERROR_FILESEEK;
  }
  const std::uint64_t total = std::uint64_t{prefix} + length;
  out.bytes.reset(new (std::nothrow) unsigned char[total]);
  if (!out.bytes) return HL_ERROR_MALLOC;
  if (std::fread(out.bytes.get() + prefix, 1, length, f.get()) != length) {
    if (std::ferror(f.get())) return os_failure(HL_ERROR_FILEREAD, report);
    report.reason = "the file is shorter than its length";
    return HL_ERROR_FILEREAD;
  }
  out.length = length;
  return HL_OK;
}

}  // namespace quelt::bootstrap

using namespace quelt::bootstrap;

namespace {

bs_file_report& report_or(bs_file_report* report, bs_file_report& fallback) {
  bs_file_report& r = report ? *report : fallback;
  r = {};
  return r;
}

}  // namespace

extern "C" int bs_write_file(bs_handle* pbs, const char* filename) {
  return bs_write_file_report(pbs, filename, nullptr);
}

extern "C" int bs_write_file_report(bs_handle* pbs, const char* filename, bs_file_report* report) {
  bs_file_report unused;
  bs_file_report& r = report_or(report, unused);
  if (!pbs || !filename) return HL_ERROR_PARAMETER;
  return replace_file(
      filename,
      [pbs](std::FILE* f) -> int {
        for (unsigned int i = 0; i < pbs->cardcount; ++i)
          if (const int res = write_table_entry(f, pbs->cards[i])) return res;
        return HL_OK;
      },
      &r.os_error);
}

extern "C" int bs_init(bs_handle** ppbs, const char* filename) {
  return bs_init_report(ppbs, filename, nullptr);
}

extern "C" int bs_init_report(bs_handle** ppbs, const char* filename, bs_file_report* report) {
  bs_file_report unused;
  bs_file_report& r = report_or(report, unused);
  FileBytes file;
  if (const int res = read_file(filename, 0, file, r)) return res;
  return load_blob(ppbs, file.bytes.get(), file.length, r);
}
