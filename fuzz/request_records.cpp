// Request records of any code, size and content, sent to emulated boards of every model
// through the platform table, as the library sends them: the driver never trusts a record.
//
// Each record lies in a heap block of exactly its cmd_size (at least a header; less for sizes
// the driver refuses), so that a read or write past it is caught. The host addresses some records
// carry (a firmware image and its description, a DMA or capture buffer) are null or point at a
// block of exactly the size the record gives for it (that size is first cut to at most 1 MiB),
// kept until the boards are gone, as requests may complete later.
//
// Input: a list of operations, each led by one byte: bits 1..0 the board, bits 3..2 the kind
// (0 and 1 a request record, 2 a poll, 3 a ticket read).
//   record: cmd_size (4 bytes); code (1; 255: the code is in the next 4 bytes); the magic (1:
//           0 the board's, 1 the record magic, else the next 4 bytes); cmd_reply (4: the ticket
//           of the requests that collect one); whether each address is null (1, a bit each);
//           then the record's bytes after its header (as many as remain, up to cmd_size; the
//           rest is zero)
//   poll:   ticket (4 bytes), time limit in ms (1, at most 3)
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "check.h"
#include "emulator/emulator.h"
#include "quelt_driver.h"
#include "quelt_platform.h"
#include "quelt_setup.h"

namespace {

// One of each model, and a small-framed one whose captures carry audio, ramps and later DMA.
constexpr const char* boards =
    "generic;velorahdmi;tarsel;"
    "generic:xsize=64,ysize=8,audiosize=256,input=ramp,dmatime=2,capturetime=1,streambuffers=2";
constexpr unsigned kBoards = 4;                    // two bits of each operation choose one
constexpr std::uint32_t kLargestBuffer = 1 << 20;  // for the sizes records give their addresses
constexpr std::uint32_t kDescription = 256;        // the text a firmware image names
constexpr std::uint8_t kWideCode = 0xFF;           // the request code follows in four bytes

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
  bool empty() const { return left_ == 0; }
  template <class T>
  T take() {
    T value{};
    std::size_t n = std::min(sizeof value, left_);
    std::memcpy(&value, data_, n);
    data_ += n;
    left_ -= n;
    return value;
  }
  // Up to `n` bytes into `out`; what the input lacks stays as it was.
  void take_bytes(std::uint8_t* out, std::size_t n) {
    n = std::min(n, left_);
    std::memcpy(out, data_, n);
    data_ += n;
    left_ -= n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

// A host address field of a record and the size field that bounds it (none: `fixed` bytes).
struct AddressField {
  std::uint32_t code;
  std::size_t address;
  std::size_t size;  // 0: the block has `fixed` bytes
  std::uint32_t fixed;
};

constexpr AddressField address_fields[] = {
    {HL_CMD_JTAG, offsetof(orvel_jtag, data_addr), offsetof(orvel_jtag, data_size), 0},
    {HL_CMD_JTAG, offsetof(orvel_jtag, description), 0, kDescription},
    {HL_CMD_DMA, offsetof(orvel_dma, addr), offsetof(orvel_dma, size), 0},
    {HL_CMD_CAPTURE, offsetof(orvel_capture, addr), offsetof(orvel_capture, size), 0},
};

struct Session {
  const ov_platform_ops* ops;
  int fd[kBoards];
  std::uint32_t magic[kBoards];
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks;  // outlive the emulator's tickets
};

// Points the record's address fields at blocks of their own, or at nothing.
void place_addresses(Session& s, std::vector<std::uint8_t>& record, std::uint32_t code,
                     std::uint8_t nulls) {
  unsigned bit = 0;
  for (const AddressField& field : address_fields) {
    if (field.code != code) continue;
    const bool is_null = (nulls >> bit++) & 1;
    if (field.address + sizeof(std::uint64_t) > record.size()) continue;
    std::uint64_t address = 0;
    if (!is_null) {
      std::uint32_t length = field.fixed;
      if (field.size != 0 && field.size + sizeof length <= record.size()) {
        std::memcpy(&length, record.data() + field.size, sizeof length);
        length %= kLargestBuffer + 1;
        std::memcpy(record.data() + field.size, &length, sizeof length);
      }
      auto block = std::make_unique<std::uint8_t[]>(std::max<std::uint32_t>(length, 1));
      std::memset(block.get(), 0x5A, length);
      address = reinterpret_cast<std::uintptr_t>(block.get());
      s.blocks.push_back(std::move(block));
    }
    std::memcpy(record.data() + field.address, &address, sizeof address);
  }
}

void send_record(Session& s, unsigned board, Input& in) {
  const auto size = in.take<std::uint32_t>();
  std::uint32_t code = in.take<std::uint8_t>();
  if (code == kWideCode) code = in.take<std::uint32_t>();
  const auto magic_kind = in.take<std::uint8_t>();
  std::uint32_t magic = magic_kind == 0   ? s.magic[board]
                        : magic_kind == 1 ? ORVEL_MAGIC
                                          : in.take<std::uint32_t>();
  const auto reply = in.take<std::uint32_t>();
  const auto nulls = in.take<std::uint8_t>();

  // A cmd_size above what the driver takes comes with less room than it claims: the driver
  // must refuse it before it reads past the header.
  const std::size_t room = std::min<std::size_t>(size, quelt::emu::Emulator::kMaxRecord + 64);
  std::vector<std::uint8_t> record(std::max(room, sizeof(orvel_base)));
  const orvel_base header = {size, magic, code, reply};
  std::memcpy(record.data(), &header, sizeof header);
  in.take_bytes(record.data() + sizeof header, record.size() - sizeof header);
  place_addresses(s, record, code, nulls);
  // An exact block: the vector's spare capacity would hide a write past cmd_size.
  auto exact = std::make_unique<std::uint8_t[]>(record.size());
  std::memcpy(exact.get(), record.data(), record.size());
  const int result = s.ops->ioctl(s.fd[board], 0, exact.get());
  FUZZ_CHECK(result == 0 || result == -1);
}

void poll(Session& s, unsigned board, Input& in) {
  const std::int32_t message[2] = {in.take<std::int32_t>(), in.take<std::uint8_t>() % 4};
  s.ops->pwrite(s.fd[board], message, sizeof message, 0);
}

void read_ticket(Session& s, unsigned board) {
  std::uint32_t ticket = 0;
  s.ops->pread(s.fd[board], &ticket, sizeof ticket, 0);
}

// Opens each board as the library does, learning the magic of its later requests.
void open_boards(Session& s, quelt::emu::Emulator& emulator) {
  for (unsigned b = 0; b < kBoards; ++b) {
    s.fd[b] = s.ops->open(emulator.board(b).node.c_str(), 0);
    FUZZ_CHECK(s.fd[b] >= 0);
    orvel_open request{};
    request.base = {sizeof request, ORVEL_MAGIC, HL_CMD_OPEN, 0};
    FUZZ_CHECK(s.ops->ioctl(s.fd[b], 0, &request) == 0);
    s.magic[b] = request.drivermagic;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quelt::fuzz::use_virtual_time();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Session s{};
  {
    quelt::emu::Emulator emulator(boards);
    FUZZ_CHECK(emulator.error().empty() && emulator.size() == kBoards);
    emulator.install();
    s.ops = ov_platform();
    open_boards(s, emulator);
    Input in(data, size);
    while (!in.empty()) {
      const auto op = in.take<std::uint8_t>();
      const unsigned board = op & 3u;
      switch ((op >> 2) & 3u) {
        case 2:
          poll(s, board, in);
          break;
        case 3:
          read_ticket(s, board);
          break;
        default:
          send_record(s, board, in);
      }
    }
    for (int fd : s.fd) FUZZ_CHECK(s.ops->close(fd) == 0);
    FUZZ_CHECK(emulator.open_descriptors() == 0);
  }
  return 0;
}
