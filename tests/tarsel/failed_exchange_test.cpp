// A Tarsel update with every part present, on a fresh board each time, with one driver
// exchange failed: the update either reports the failure or leaves the board exactly as a clean
// update does.
#include <errno.h>

#include <functional>
#include <optional>

#include "tarsel_fixture.h"

namespace tarsel_test {
namespace {

using quelt::emu::Board;
using quelt::emu::Emulator;
using quelt::emu::PlxBridge;
using quelt::emu::SpiFlashController;
using Part = TarselModel::Part;

constexpr unsigned kAll = 0xFFFFFFFF;
constexpr int kErrorReply = HL_ERROR_NOTREADY;

// Small images for every part of the board that is programmed register by register.
struct Images {
  Bytes cpld = Bytes(32, 0x3C);
  Bytes fpga = fpga_image();
  Bytes plx = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  Bytes ral = Bytes(16, 0x70);
  Bytes sdi3g = Bytes(16, 0x90);

  static Bytes fpga_image() {
    Bytes image(300, 0x5A);
    const std::uint8_t sync[] = {0xAA, 0x99, 0x55, 0x66};
    std::copy(std::begin(sync), std::end(sync), image.begin() + 64);
    return image;
  }
};

const Images& images() {
  static const Images all;
  return all;
}

// The chips of the update and their images; the SVF parts have none, so the update completes.
int provider(bs_device_setup*, unsigned int chipid, unsigned int* ptype, unsigned int* pversion,
             char* pdescription, unsigned char** pbuffer, unsigned int* pbuffersize) {
  const Images& i = images();
  const Bytes* image = nullptr;
  switch (chipid) {
    case 0:
      image = &i.cpld;
      break;
    case 1:
      image = &i.fpga;
      break;
    case 2:
      image = &i.plx;
      break;
    case 7:
      image = &i.ral;
      break;
    case 9:
      image = &i.sdi3g;
      break;
    default:
      return -1;
  }
  *ptype = 0;
  *pversion = 0x00010000;
  std::snprintf(pdescription, BS_DESCRIPTION_SIZE, "chip %u", chipid);
  *pbuffer = const_cast<unsigned char*>(image->data());
  *pbuffersize = static_cast<unsigned int>(image->size());
  return 0;
}

// What the parts keep, as far as an update can change it.
struct PartsState {
  std::vector<Bytes> machxo2_flash;
  std::vector<bool> machxo2_done;
  std::vector<bool> machxo2_configuring;
  Bytes spi_flash;
  std::vector<std::uint32_t> spi_config;
  std::vector<std::uint32_t> eeprom;
  bool operator==(const PartsState&) const = default;
};

PartsState parts_of(Board& board) {
  auto& model = *board.model_as<TarselModel>();
  PartsState s;
  for (Part part : {Part::cpld, Part::ral, Part::sdi3g}) {
    const auto& device = *model.machxo2(part);
    s.machxo2_flash.emplace_back(device.flash().begin(), device.flash().end());
    s.machxo2_done.push_back(device.done());
    s.machxo2_configuring.push_back(device.configuration_mode());
  }
  // The image's sector group and a page group past it.
  s.spi_flash = model.flash().image(0, SpiFlashController::kPageBufferSize * 2);
  for (unsigned c = 0; c < SpiFlashController::kChips; ++c) {
    s.spi_config.push_back(model.flash().chip(c).config());
  }
  for (std::uint32_t w = 0; w < 4; ++w) s.eeprom.push_back(model.bridge().eeprom_word(w));
  return s;
}

// Fails the Nth debug request (1-based) by failing the ioctl itself.
struct IoctlFault {
  const ov_platform_ops* inner = nullptr;
  unsigned seen = 0;
  unsigned at = 0;
};
IoctlFault ioctl_fault;

int failing_ioctl(int fd, unsigned long request, void* record) {
  if (static_cast<orvel_base*>(record)->cmd_code == HL_CMD_DEBUG &&
      ++ioctl_fault.seen == ioctl_fault.at) {
    errno = EIO;
    return -1;
  }
  return ioctl_fault.inner->ioctl(fd, request, record);
}

enum class Fault { none, error_reply, ioctl_failure };

struct Outcome {
  int result = 0;
  PartsState parts;
  unsigned exchanges = 0;        // debug requests the board received
  std::vector<Access> accesses;  // what they carried, when the log was kept
  std::string out;
};

// What the board holds before the update.
enum class Before {
  erased,     // erased SPI flash
  old_image,  // an older image in the SPI flash, whose sector group needs an erase
};

// One update on a fresh board; `at` is the debug request (1-based) that fails.
Outcome update(Before before, Fault fault = Fault::none, unsigned at = 0, bool keep_log = false) {
  Emulator emulator;
  Board& board = emulator.add(quelt::emu::BoardConfig{"tarsel", {}});
  board.log_limit = keep_log ? 1u << 20 : 0;
  if (before == Before::old_image) {
    board.model_as<TarselModel>()->flash().load_image(0, Bytes(512, 0x00));
  }
  emulator.install();

  Outcome outcome;
  hl_handle* hl = nullptr;
  bs_handle* pbs = nullptr;
  char setup[] = "PCI,card:0";
  EXPECT_EQ(hl_openex(&hl, setup, 14, 0, 0, 0), HL_OK);
  EXPECT_EQ(bs_init_data(&pbs, nullptr, 0), HL_OK);
  pbs->hl = hl;
  const unsigned earlier = board.exchanges(HL_CMD_DEBUG);
  if (fault == Fault::error_reply)
    board.faults.fail.push_back({HL_CMD_DEBUG, earlier + at, kErrorReply});
  ov_platform_ops wrapped{};
  if (fault == Fault::ioctl_failure) {
    ioctl_fault = {nullptr, 0, at};
    wrapped = *ov_platform();
    wrapped.ioctl = failing_ioctl;
    ioctl_fault.inner = ov_platform_set(&wrapped);
  }

  bs_device_setup entry{};
  entry.name = "Tarsel";
  entry.devtype = TarselModel::kDevtype;
  entry.bitfile = provider;
  entry.update = tarsel_update;
  outcome.out = printed([&] { outcome.result = tarsel_update(pbs, &entry, kAll); });

  if (fault == Fault::ioctl_failure) ov_platform_set(ioctl_fault.inner);
  outcome.exchanges = board.exchanges(HL_CMD_DEBUG) - earlier;
  outcome.parts = parts_of(board);
  for (const auto& logged : board.log) {
    if (logged.code != HL_CMD_DEBUG) continue;
    orvel_debug record{};
    std::memcpy(&record, logged.record.data(), std::min(sizeof record, logged.record.size()));
    outcome.accesses.push_back({record.debug, record.offset, record.value});
  }
  hl_close(hl);
  bs_free(pbs);
  return outcome;
}

const Outcome& clean(Before before = Before::old_image) {
  static const Outcome from_old = update(Before::old_image, Fault::none, 0, true);
  static const Outcome from_erased = update(Before::erased, Fault::none, 0, true);
  return before == Before::old_image ? from_old : from_erased;
}

TEST(TarselCleanUpdate, ProgramsEveryPart) {
  const Outcome& run = clean();
  ASSERT_EQ(run.result, HL_OK) << run.out;
  EXPECT_TRUE(
      std::equal(images().cpld.begin(), images().cpld.end(), run.parts.machxo2_flash[0].begin()));
  EXPECT_EQ(run.parts.machxo2_done, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(run.parts.machxo2_configuring, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(std::equal(images().fpga.begin(), images().fpga.end(), run.parts.spi_flash.begin()));
  EXPECT_EQ(run.parts.eeprom[1], 0x88776655u);
}

// An exchange of a clean run, picked by what it carries.
struct Target {
  const char* name;
  std::uint32_t debug;
  std::uint32_t offset;
  std::optional<std::uint32_t> value;
  const char* message;  // what the failure prints; empty: nothing of its own
};

// Its place among the debug requests of a clean run, 1-based; 0 when it never comes.
unsigned place_of(const Target& t) {
  const std::vector<Access>& all = clean().accesses;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Access& a = all[i];
    if (a.debug == t.debug && a.offset == t.offset && (!t.value || a.value == *t.value)) {
      return static_cast<unsigned>(i + 1);
    }
  }
  return 0;
}

class TarselFailedExchange : public ::testing::TestWithParam<Target> {};

TEST_P(TarselFailedExchange, IsTheResultOfTheUpdate) {
  const Target& t = GetParam();
  unsigned at = place_of(t);
  ASSERT_NE(at, 0u);
  Outcome run = update(Before::old_image, Fault::error_reply, at);
  EXPECT_EQ(run.result, kErrorReply) << run.out;
  if (*t.message) {
    EXPECT_NE(run.out.find(std::string(t.message) + text(kErrorReply)), std::string::npos)
        << run.out;
  }
  EXPECT_NE(run.parts, clean().parts);
}

constexpr std::uint32_t kCpldTransmit = 0x150000 + 0x1C4;

INSTANTIATE_TEST_SUITE_P(
    Cases, TarselFailedExchange,
    ::testing::Values(
        Target{"BridgeRevision", HL_DEBUG_BRIDGE_READ, PlxBridge::kRevision, {}, ""},
        Target{"RalPresence", HL_DEBUG_CSR_READ, 0x80000, {}, ""},
        Target{"Sdi3gPresence", HL_DEBUG_CSR_READ, 0xC0000, {}, ""},
        Target{"CpldDoneFrame", HL_DEBUG_CSR_WRITE, kCpldTransmit, 0x5E,
               "machxo2_program() machxo2_flashw() failed: '"},
        Target{"CpldDisableFrame", HL_DEBUG_CSR_WRITE, kCpldTransmit, 0x26,
               "machxo2_program() machxo2_flashw() failed: '"},
        Target{"FlashStatus", HL_DEBUG_CSR_READ, SpiFlashController::kBase + 0x050, {}, ""},
        Target{"EepromStatus",
               HL_DEBUG_BRIDGE_READ,
               PlxBridge::kEepromControl,
               {},
               "plx_program() plx_eepromw() failed: '"},
        Target{"EepromData",
               HL_DEBUG_BRIDGE_READ,
               PlxBridge::kEepromData,
               {},
               "plx_program() plx_eepromr() failed: '"}),
    [](const auto& p) { return std::string(p.param.name); });

// Every debug request of the update in turn, failed once with an error reply and once with a
// failing ioctl, spread over shards that run side by side.
constexpr unsigned kShards = 4;

struct Matrix {
  Fault fault;
  int code;  // what the failed exchange answers
  unsigned shard;
};

class TarselFaultMatrix : public ::testing::TestWithParam<Matrix> {};

TEST_P(TarselFaultMatrix, EveryPointReportsItsFailure) {
  const Matrix& m = GetParam();
  // From erased flash: every point that follows an erase would wait out its real time.
  const Outcome& reference = clean(Before::erased);
  ASSERT_EQ(reference.result, HL_OK);
  unsigned points = 0, failed = 0, clean_board = 0;
  std::vector<unsigned> wrong;
  for (unsigned at = 1 + m.shard; at <= reference.exchanges; at += kShards) {
    Outcome run = update(Before::erased, m.fault, at);
    ++points;
    if (run.result == m.code) {
      ++failed;
    } else if (run.result == HL_OK && run.parts == reference.parts) {
      ++clean_board;
    } else {
      wrong.push_back(at);
    }
  }
  std::printf("%u points: %u failed with the exchange's code, %u left the board clean\n", points,
              failed, clean_board);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " points, the first at exchange " << wrong[0];
}

INSTANTIATE_TEST_SUITE_P(Points, TarselFaultMatrix, ::testing::ValuesIn([] {
                           std::vector<Matrix> all;
                           for (unsigned shard = 0; shard < kShards; ++shard) {
                             all.push_back({Fault::error_reply, kErrorReply, shard});
                             all.push_back({Fault::ioctl_failure, HL_ERROR_IOCTL_FAILED, shard});
                           }
                           return all;
                         }()),
                         [](const auto& p) {
                           return std::string(p.param.fault == Fault::error_reply
                                                  ? "ErrorReply"
                                                  : "IoctlFailure") +
                                  std::to_string(p.param.shard);
                         });

}  // namespace
}  // namespace tarsel_test
