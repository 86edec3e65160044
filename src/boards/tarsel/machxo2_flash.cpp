// MachXO2 configuration flash programming through a board's command window.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "boards/tarsel/machxo2_commands.h"
#include "boards/tarsel/tarsel_protocols.h"

using quelt::boards::PartState;
using quelt::boards::PollTiming;
using quelt::boards::RegisterBus;

namespace {

// Window registers, relative to the device's base.
constexpr unsigned int kFrameControl = 0x1C0;
constexpr unsigned int kTransmit = 0x1C4;
constexpr unsigned int kReceive = 0x1CC;
constexpr unsigned int kFrameOpen = 0x80;
constexpr unsigned int kFrameClose = 0;

using namespace quelt::tarsel::machxo2;

constexpr unsigned int kPageSize = 16;
constexpr unsigned char kPageFill = 0x00;  // erased fuses: a short last page programs nothing more

// Typical busy times of the data sheet after a command, those of the family's largest member:
// the first status read comes when the command should be done. The erase of the configuration
// flash takes seconds, so a wait gives up after ten.
constexpr std::uint64_t kLimitNs = 10'000'000'000;
constexpr PollTiming kEnableTiming{5'000, kLimitNs};
constexpr PollTiming kEraseTiming{4'000'000'000, kLimitNs};
constexpr PollTiming kPageTiming{200'000, kLimitNs};  // one page of the configuration flash
constexpr PollTiming kDoneTiming{200'000, kLimitNs};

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
    {kProgramFeature, 8},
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

// The accesses of one command frame, in one batch. A frame that lost a byte is never closed,
// so the device never acts on it.
class Frame {
 public:
  Frame(RegisterBus& bus, unsigned int addr) : batch_(bus), addr_(addr) {
    batch_.write(addr_ + kFrameControl, kFrameOpen);
  }
  void send(unsigned int byte) { batch_.write(addr_ + kTransmit, byte & 0xFF); }
  // The operand's low `bytes` bytes, most significant first.
  void send_operand(int offset, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
      send(static_cast<unsigned int>(offset) >> shift);
    }
  }
  void receive(std::uint32_t& word) { batch_.read(addr_ + kReceive, word); }
  int close() {
    batch_.write(addr_ + kFrameControl, kFrameClose);
    return batch_.close();
  }

 private:
  quelt::boards::Batch batch_;
  unsigned int addr_;
};

}  // namespace

int machxo2_flashw(RegisterBus& bus, unsigned int addr, int cmd, int offset,
                   const unsigned char* pdata, int datasize) {
  Frame frame(bus, addr);
  frame.send(static_cast<unsigned int>(cmd));
  frame.send_operand(offset, has_short_operand(cmd) ? 2 : 3);
  if (pdata != nullptr) {
    for (int i = 0; i < datasize; ++i) frame.send(pdata[i]);
  }
  return frame.close();
}

int machxo2_flashr(RegisterBus& bus, unsigned int addr, int cmd, int offset, unsigned char* pdata) {
  int rcount = reply_length(cmd);
  if (rcount == 0) return HL_ERROR_PARAMETER;
  std::array<uint32_t, kMaxReply> tmpbuffer{};
  Frame frame(bus, addr);
  frame.send(static_cast<unsigned int>(cmd));
  frame.send_operand(offset, 3);  // a read frame always carries three operand bytes
  for (int i = 0; i < rcount; ++i) frame.receive(tmpbuffer[i]);
  if (int result = frame.close(); result != HL_OK) return result;
  if (pdata != nullptr) {
    for (int i = 0; i < rcount; ++i) pdata[i] = static_cast<unsigned char>(tmpbuffer[i]);
  }
  return HL_OK;
}

int machxo2_wait_status(RegisterBus& bus, unsigned int addr, unsigned char* status,
                        const PollTiming& timing, std::uint64_t issued_ns) {
  auto read_status = [&]() -> quelt::boards::Reading {
    int result = machxo2_flashr(bus, addr, kReadStatus, 0, status);
    if (result != HL_OK) {
      std::printf("machxo2_wait() machxo2_flashr() failed: '%s'\n", hl_geterrortext(result));
    }
    return {result, status[2]};
  };
  auto busy = [](std::uint32_t byte2) {
    return (byte2 & kStatusBusy) != 0 ? PartState::busy : PartState::ready;
  };
  return quelt::boards::poll_until(read_status, busy, timing, issued_ns);
}

namespace {

struct Machxo2Job {
  bs_handle* pbs;
  RegisterBus& bus;
  unsigned int addr;
  const unsigned char* buffer;
  unsigned int buffersize;
  std::array<unsigned char, 4> status{};
  std::uint64_t issued_ns = 0;  // when the last command frame closed: the device acts then
};

int send(Machxo2Job& job, int cmd, int offset, const unsigned char* data = nullptr, int size = 0) {
  int result = machxo2_flashw(job.bus, job.addr, cmd, offset, data, size);
  job.issued_ns = ov_clock_now_ns();
  return result;
}

int write_frame(Machxo2Job& job, int cmd, int offset, const unsigned char* data = nullptr,
                int size = 0) {
  int result = send(job, cmd, offset, data, size);
  if (result != HL_OK) {
    std::printf("machxo2_program() machxo2_flashw() failed: '%s'\n", hl_geterrortext(result));
  }
  return result;
}

int wait(Machxo2Job& job, const PollTiming& timing) {
  int result = machxo2_wait_status(job.bus, job.addr, job.status.data(), timing, job.issued_ns);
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
  int result = machxo2_flashr(job.bus, job.addr, kIdcodePub, 0, idcode.data());
  if (result != HL_OK) {
    std::printf("machxo2_program() machxo2_flashr() failed: '%s'\n", hl_geterrortext(result));
  } else if (!identity_ok(idcode.data())) {
    result = HL_ERROR_UNKNOWNFLASH;
  }
  if (result != HL_OK) std::printf("machxo2_program() failed: '%s'\n", hl_geterrortext(result));
  return result;
}

int enter_and_erase(Machxo2Job& job) {
  int result = send(job, kEnableTransparent, kEnableOperand);
  if (result != HL_OK) {
    std::printf("machxo2_program() failed: '%s'\n", hl_geterrortext(result));
    return result;
  }
  if ((result = wait(job, kEnableTiming)) != HL_OK) return result;
  if ((result = write_frame(job, kErase, kEraseConfigurationFlash)) != HL_OK) return result;
  if ((result = wait(job, kEraseTiming)) != HL_OK) return result;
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
    if ((result = wait(job, kPageTiming)) != HL_OK) return result;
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
    result = machxo2_flashr(job.bus, job.addr, kReadIncrement, kReadOnePage, pflash.data());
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
  return result != HL_OK ? result : wait(job, kDoneTiming);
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
  RegisterBus bus(pbs->hl);
  Machxo2Job job{pbs, bus, addr, buffer, buffersize};
  int result = run_sequence(job);
  // Whatever happened, the device leaves configuration mode; a device that may not have left
  // it has not been updated.
  for (int cmd : {kDisable, kNoop}) {
    int closing = write_frame(job, cmd, 0);
    if (result == HL_OK) result = closing;
  }
  std::printf("\n");
  return result;
}
