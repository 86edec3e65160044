// Talks to the emulator as the library does: through the platform table, with records.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/captured_output.h"
#include "common/emulated_card.h"
#include "common/scratch_dir.h"
#include "emulator/emulator.h"
#include "quelt_driver.h"
#include "quelt_platform.h"

namespace quelt::emu::testing {

template <class R>
R make_record(std::uint32_t code, std::uint32_t magic) {
  R record{};
  auto* header = reinterpret_cast<orvel_base*>(&record);
  header->cmd_size = sizeof(R);
  header->cmd_magic = magic;
  header->cmd_code = code;
  return record;
}

inline const orvel_base& header_of(const void* record) {
  return *static_cast<const orvel_base*>(record);
}

// A Velora HDMI program request (78) for `area` with the 8 MiB staging buffer and the
// description text the caller keeps.
inline orvel_jtag program_request(std::uint32_t area, std::vector<unsigned char>& staging,
                                  char* description, std::uint32_t version = 0) {
  orvel_jtag request{};
  request.data_addr = reinterpret_cast<std::uintptr_t>(staging.data());
  request.description = reinterpret_cast<std::uintptr_t>(description);
  request.data_size = static_cast<std::uint32_t>(staging.size());
  request.command = 15;
  request.chip = area;
  request.version = version;
  return request;
}

using quelt::test::CapturedOutput;
using quelt::test::ScratchDir;

class NodeTest : public quelt::test::EmulatedCard {
 protected:
  void start(std::string_view boards_text, std::filesystem::path nv_dir = {}) {
    EmulatedCard::start(boards_text, std::move(nv_dir));
    ops = ov_platform();
  }

  int open_node(const char* path = "/dev/dremlo0") { return ops->open(path, O_RDWR); }

  // Opens the node and sends the open request, as the library's open does.
  int open_board(const char* path = "/dev/dremlo0") {
    int fd = open_node(path);
    EXPECT_GE(fd, 0) << path;
    auto open = make_record<orvel_open>(HL_CMD_OPEN, ORVEL_MAGIC);
    EXPECT_EQ(ops->ioctl(fd, 0, &open), 0);
    magic = open.drivermagic;
    return fd;
  }

  // One request with the driver magic; the ioctl result, and the answer in the record.
  template <class R>
  int send(int fd, std::uint32_t code, R& record) {
    auto* header = reinterpret_cast<orvel_base*>(&record);
    header->cmd_size = sizeof(R);
    header->cmd_magic = magic;
    header->cmd_code = code;
    return ops->ioctl(fd, 0, &record);
  }

  // The answer of a request, or -1000 - errno when the driver refused the record.
  template <class R>
  int answer(int fd, std::uint32_t code, R& record) {
    if (send(fd, code, record) != 0) return -1000 - errno;
    return static_cast<int>(header_of(&record).cmd_reply);
  }

  const ov_platform_ops* ops = nullptr;
  std::uint32_t magic = 0;
};

}  // namespace quelt::emu::testing
