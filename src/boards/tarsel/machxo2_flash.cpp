// MachXO2 configuration flash programming through a board's command window.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "boards/tarsel/tarsel_protocols.h"
#include "queltoem/quelt_private_csr.h"

using quelt::tarsel::close_batch;
using quelt::tarsel::open_batch;
using quelt::tarsel::write_register;

namespace {

// Window registers, relative to the device's base.
constexpr unsigned int kFrameControl = 0x1C0;
constexpr unsigned int kTransmit = 0x1C4;
constexpr unsigned int kReceive = 0x1CC;
constexpr unsigned int kFrameOpen = 0x80;
constexpr unsigned int kFrameClose = 0;

enum Opcode : int {
  kIdcodePub = 0xE0,
  kReadStatus = 0x3C,
  kEnableTransparent = 0x74,
  kErase = 0x0E,
  kInitAddress = 0x46,
  kProgramIncrement = 0x70,
  kReadIncrement = 0x73,
  kProgramDone = 0x5E,
  kDisable = 0x26,
  kNoop = 0xFF,
  kUsercode = 0xC0,
  kCheckBusy = 0xF0,
  kReadTraceId = 0x19,
  kReadUniqueId = 0xE4,
  kRefresh = 0x79,
};

constexpr int kEnableOperand = 0x080000;
constexpr int kEraseConfigurationFlash = 0x040000;
constexpr int kReadOnePage = 0x100001;

constexpr unsigned int kPageSize = 16;
constexpr unsigned char kPageFill = 0x00;  // erased fuses: a short last page programs nothing more

// Status register bytes as read, most significant first.
constexpr unsigned char kStatusBusy = 0x10;  // byte 2: status bit 12
constexpr unsigned char kStatusFail = 0x20;  // byte 2: status bit 13

// The busy poll runs without a pause at first (pages program in well under a millisecond),
// then pauses; an erase of the largest device takes several seconds, so give up after ten.
constexpr int kFastPolls = 100;
constexpr int kSlowPolls = 10000;
constexpr int kPollPauseUs = 1000;

struct ReplyLength {
  int opcode;
  int count;
};
constexpr std::array<ReplyLength, 7> kReplyLengths{{
    {kReadTraceId, 4},
    {kReadStatus, 4},
    {kUsercode, 4},
    {kIdcodePub, 4},
    {kReadIncrement, 16},
    {kReadUniqueId, 8},
    {kCheckBusy, 1},
}};
constexpr int kMaxReply = 64;

struct WindowName {
  unsigned int base;
  const char* name;
};
constexpr std::array<WindowName, 3> kWindowNames{{
    {0x150000, "machxo2"},
    {0x8F000, "ral    "},
    {0xCF000, "sdi3g    "},
}};

const char* window_name(unsigned int addr) {
  for (const WindowName& w : kWindowNames) {
    if (w.base == addr) return w.name;
  }
  return "unknown";
}

int reply_length(int cmd) {
  for (const ReplyLength& r : kReplyLengths) {
    if (r.opcode == cmd) return r.count;
  }
  return 0;
}

bool has_short_operand(int cmd) { return cmd == kDisable || cmd == kRefresh; }

bool identity_ok(const unsigned char* idcode) {
  return idcode[0] == 0x01 && idcode[1] == 0x2B && (idcode[2] == 0xC0 || idcode[2] == 0xD0) &&
         idcode[3] == 0x43;
}

void write_operand(hl_handle* hl, unsigned int addr, int cmd, int offset) {
  unsigned int op = static_cast<unsigned int>(offset);
  if (!has_short_operand(cmd)) write_register(hl, addr + kTransmit, (op >> 16) & 0xFF);
  write_register(hl, addr + kTransmit, (op >> 8) & 0xFF);
  write_register(hl, addr + kTransmit, op & 0xFF);
}

}  // namespace

int machxo2_flashw(hl_handle* hl, unsigned int addr, int cmd, int offset, unsigned char* pdata,
                   int datasize) {
  open_batch(hl);
  write_register(hl, addr + kFrameControl, kFrameOpen);
  write_register(hl, addr + kTransmit, static_cast<unsigned int>(cmd));
  write_operand(hl, addr, cmd, offset);
  if (pdata != nullptr) {
    for (int i = 0; i < datasize; ++i) write_register(hl, addr + kTransmit, pdata[i]);
  }
  write_register(hl, addr + kFrameControl, kFrameClose);
  return close_batch(hl);
}

int machxo2_flashr(hl_handle* hl, unsigned int addr, int cmd, int offset, unsigned char* pdata) {
  int rcount = reply_length(cmd);
  if (rcount == 0) return HL_ERROR_PARAMETER;
  std::array<uint32_t, kMaxReply> tmpbuffer{};
  open_batch(hl);
  write_register(hl, addr + kFrameControl, kFrameOpen);
  write_register(hl, addr + kTransmit, static_cast<unsigned int>(cmd));
  // A read frame always carries three operand bytes.
  unsigned int op = static_cast<unsigned int>(offset);
  write_register(hl, addr + kTransmit, (op >> 16) & 0xFF);
  write_register(hl, addr + kTransmit, (op >> 8) & 0xFF);
  write_register(hl, addr + kTransmit, op & 0xFF);
  for (int i = 0; i < rcount; ++i) hl_csrq(hl, addr + kReceive, &tmpbuffer[i]);
  write_register(hl, addr + kFrameControl, kFrameClose);
  int result = close_batch(hl);
  if (result != HL_OK) return result;
  if (pdata != nullptr) {
    for (int i = 0; i < rcount; ++i) pdata[i] = static_cast<unsigned char>(tmpbuffer[i]);
  }
  return HL_OK;
}

int machxo2_wait_status(hl_handle* hl, unsigned int addr, unsigned char* status) {
  for (int poll = 0; poll < kFastPolls + kSlowPolls; ++poll) {
    int result = machxo2_flashr(hl, addr, kReadStatus, 0, status);
    if (result != HL_OK) {
      std::printf("machxo2_wait() machxo2_flashr() failed: '%s'\n", hl_geterrortext(result));
      return result;
    }
    if ((status[2] & kStatusBusy) == 0) return HL_OK;
    if (poll >= kFastPolls) hl_usleep(hl, kPollPauseUs);
  }
  return HL_ERROR_TIMEOUT;
}

namespace {

struct Machxo2Job {
  bs_handle* pbs;
  hl_handle* hl;
  unsigned int addr;
  const unsigned char* buffer;
  unsigned int buffersize;
  std::array<unsigned char, 4> status{};
};

int write_frame(Machxo2Job& job, int cmd, int offset, unsigned char* data = nullptr, int size = 0) {
  int result = machxo2_flashw(job.hl, job.addr, cmd, offset, data, size);
  if (result != HL_OK) {
    std::printf("machxo2_program() machxo2_flashw() failed: '%s'\n", hl_geterrortext(result));
  }
  return result;
}

int wait(Machxo2Job& job) {
  int result = machxo2_wait_status(job.hl, job.addr, job.status.data());
  if (result != HL_OK) {
    std::printf("machxo2_program() machxo2_wait_status() failed: '%s'\n", hl_geterrortext(result));
  }
  return result;
}

bool failed(const Machxo2Job& job) { return (job.status[2] & kStatusFail) != 0; }

// The image page at `pos`; a short last page is filled with erased fuses.
std::array<unsigned char, kPageSize> image_page(const Machxo2Job& job, unsigned int pos) {
  std::array<unsigned char, kPageSize> page;
  page.fill(kPageFill);
  unsigned int n = std::min(kPageSize, job.buffersize - pos);
  std::memcpy(page.data(), job.buffer + pos, n);
  return page;
}

int check_identity(Machxo2Job& job) {
  std::array<unsigned char, 4> idcode{};
  int result = machxo2_flashr(job.hl, job.addr, kIdcodePub, 0, idcode.data());
  if (result != HL_OK) {
    std::printf("machxo2_program() machxo2_flashr() failed: '%s'\n", hl_geterrortext(result));
  } else if (!identity_ok(idcode.data())) {
    result = HL_ERROR_UNKNOWNFLASH;
  }
  if (result != HL_OK) std::printf("machxo2_program() failed: '%s'\n", hl_geterrortext(result));
  return result;
}

int enter_and_erase(Machxo2Job& job) {
  int result = machxo2_flashw(job.hl, job.addr, kEnableTransparent, kEnableOperand, nullptr, 0);
  if (result != HL_OK) {
    std::printf("machxo2_program() failed: '%s'\n", hl_geterrortext(result));
    return result;
  }
  if ((result = wait(job)) != HL_OK) return result;
  if ((result = write_frame(job, kErase, kEraseConfigurationFlash)) != HL_OK) return result;
  if ((result = wait(job)) != HL_OK) return result;
  return failed(job) ? HL_ERROR_FLASH_ERASEVERIFY : HL_OK;
}

int program_pages(Machxo2Job& job) {
  int result = write_frame(job, kInitAddress, 0);
  if (result != HL_OK) return result;
  for (unsigned int pos = 0; pos < job.buffersize; pos += kPageSize) {
    std::array<unsigned char, kPageSize> page = image_page(job, pos);
    if ((result = write_frame(job, kProgramIncrement, 0, page.data(), kPageSize)) != HL_OK) {
      return result;
    }
    if ((result = wait(job)) != HL_OK) return result;
    if (failed(job)) return HL_ERROR_FLASH_WRITE;
    bs_progress(job.pbs, "Program", pos, job.buffersize);
  }
  bs_progress_next(job.pbs, "Program", job.buffersize);
  return HL_OK;
}

int verify_pages(Machxo2Job& job) {
  int result = write_frame(job, kInitAddress, 0);
  if (result != HL_OK) return result;
  for (unsigned int pos = 0; pos < job.buffersize; pos += kPageSize) {
    std::array<unsigned char, kPageSize> pflash{};
    result = machxo2_flashr(job.hl, job.addr, kReadIncrement, kReadOnePage, pflash.data());
    if (result != HL_OK) {
      std::printf("machxo2_program() machxo2_flashr() failed: '%s'\n", hl_geterrortext(result));
      return result;
    }
    if (pflash != image_page(job, pos)) return HL_ERROR_FLASH_VERIFY;
    bs_progress(job.pbs, "Verify", pos, job.buffersize);
  }
  bs_progress_next(job.pbs, "Verify", job.buffersize);
  return HL_OK;
}

int program_done(Machxo2Job& job) {
  int result = write_frame(job, kProgramDone, 0);
  return result != HL_OK ? result : wait(job);
}

int run_sequence(Machxo2Job& job) {
  int result = check_identity(job);
  if (result == HL_OK) result = enter_and_erase(job);
  if (result == HL_OK) result = program_pages(job);
  if (result == HL_OK) result = verify_pages(job);
  if (result == HL_OK) result = program_done(job);
  return result;
}

}  // namespace

int machxo2_program(bs_handle* pbs, unsigned int addr, unsigned int version,
                    const char* description, const unsigned char* buffer, unsigned int buffersize) {
  if (pbs == nullptr || (buffer == nullptr && buffersize != 0)) return HL_ERROR_PARAMETER;
  quelt::tarsel::print_chip_header(window_name(addr), version, buffersize, description);
  Machxo2Job job{pbs, pbs->hl, addr, buffer, buffersize};
  int result = run_sequence(job);
  // Whatever happened, the device leaves configuration mode.
  machxo2_flashw(job.hl, addr, kDisable, 0, nullptr, 0);
  machxo2_flashw(job.hl, addr, kNoop, 0, nullptr, 0);
  std::printf("\n");
  return result;
}
