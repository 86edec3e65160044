// A Tarsel update with every part present, on a fresh board each time, with one driver
// exchange failed: the update either reports the failure or leaves the board exactly as a clean
// update does.
#include <errno.h>

#include <functional>
#include <optional>

#include "common/case_name.h"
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

// What the parts hold, as far as an update can change it.
struct PartsState {
  std::vector<Bytes> machxo2_flash;
  std::vector<bool> machxo2_done;
  std::vector<bool> machxo2_configuring;  // the one state of these that a power cycle ends
  Bytes spi_flash;
  std::vector<std::uint32_t> spi_config;
  std::vector<std::uint32_t> eeprom;
  bool operator==(const PartsState&) const = default;

  // The same after a power cycle.
  bool kept_alike(const PartsState& other) const {
    PartsState powered_up = other;
    powered_up.machxo2_configuring = machxo2_configuring;
    return *this == powered_up;
  }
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

enum class Fault {
  none,
  error_reply,    // the board answers the debug request `at` with an error
  ioctl_failure,  // the ioctl of the debug request `at` fails
  power_cut,      // the board loses power after `at` register writes
};

struct Run {
  Fault fault = Fault::none;
  unsigned at = 0;
  bool keep_log = false;
  bool rerun = false;  // after the fault, the update once more on the same board, powered
};

struct Outcome {
  int result = 0;
  int rerun_result = 0;
  PartsState parts;
  unsigned exchanges = 0;        // debug requests the board received
  unsigned writes = 0;           // register writes among them
  std::vector<Access> accesses;  // what they carried, when the log was kept
  std::string out;
};

int run_update(bs_handle* pbs, std::string& out) {
  bs_device_setup entry{};
  entry.name = "Tarsel";
  entry.devtype = TarselModel::kDevtype;
  entry.bitfile = provider;
  entry.update = tarsel_update;
  int result = 0;
  out += printed([&] { result = tarsel_update(pbs, &entry, kAll); });
  return result;
}

// One update on a fresh board whose SPI flash holds an older image, so that its sector group
// needs an erase.
Outcome update(const Run& run = {}) {
  Emulator emulator;
  Board& board = emulator.add(quelt::emu::BoardConfig{"tarsel", {}});
  board.log_limit = run.keep_log ? 1u << 20 : 0;
  board.model_as<TarselModel>()->flash().load_image(0, Bytes(512, 0x00));
  emulator.install();

  Outcome outcome;
  hl_handle* hl = nullptr;
  bs_handle* pbs = nullptr;
  char setup[] = "PCI,card:0";
  EXPECT_EQ(hl_openex(&hl, setup, 14, 0, 0, 0), HL_OK);
  EXPECT_EQ(bs_init_data(&pbs, nullptr, 0), HL_OK);
  pbs->hl = hl;
  const unsigned exchanges = board.exchanges(HL_CMD_DEBUG);
  const unsigned writes = board.register_writes();
  ov_platform_ops wrapped{};
  switch (run.fault) {
    case Fault::none:
      break;
    case Fault::error_reply:
      board.faults.fail.push_back({HL_CMD_DEBUG, exchanges + run.at, kErrorReply});
      break;
    case Fault::ioctl_failure:
      ioctl_fault = {nullptr, 0, run.at};
      wrapped = *ov_platform();
      wrapped.ioctl = failing_ioctl;
      ioctl_fault.inner = ov_platform_set(&wrapped);
      break;
    case Fault::power_cut:
      board.faults.power_cut_after_writes = writes + run.at;
      break;
  }
  outcome.result = run_update(pbs, outcome.out);
  if (run.fault == Fault::ioctl_failure) ov_platform_set(ioctl_fault.inner);
  outcome.exchanges = board.exchanges(HL_CMD_DEBUG) - exchanges;
  outcome.writes = board.register_writes() - writes;
  if (run.rerun) {
    board.faults = {};
    outcome.rerun_result = run_update(pbs, outcome.out);
  }
  outcome.parts = parts_of(board);
  for (const auto& logged : board.log) {
    if (logged.code != HL_CMD_DEBUG) continue;
    const auto record = quelt::test::record_of<orvel_debug>(logged);
    outcome.accesses.push_back({record.debug, record.offset, record.value});
  }
  hl_close(hl);
  bs_free(pbs);
  return outcome;
}

const Outcome& clean() {
  static const Outcome run = update({.keep_log = true});
  return run;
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
  Outcome run = update({Fault::error_reply, at});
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
    quelt::test::CaseName());

// Every debug request of the update in turn, failed once with an error reply and once with a
// failing ioctl, and a power cut after every register write of the update; spread over shards
// that run side by side.
constexpr unsigned kShards = 4;

struct Matrix {
  Fault fault;
  unsigned shard;
};

class TarselFaultMatrix : public ::testing::TestWithParam<Matrix> {};

TEST_P(TarselFaultMatrix, EveryPointReportsFailureOrLeavesTheBoardClean) {
  const Matrix& m = GetParam();
  const Outcome& reference = clean();
  ASSERT_EQ(reference.result, HL_OK);
  // A failed exchange is the update's result. A power cut may go unseen, as the board takes
  // no more writes but still answers; once the power is back, the board must be as after a
  // clean update.
  const bool cut = m.fault == Fault::power_cut;
  const int code = m.fault == Fault::error_reply ? kErrorReply : HL_ERROR_IOCTL_FAILED;
  const unsigned points_of_fault = cut ? reference.writes : reference.exchanges;
  unsigned points = 0, failed = 0, clean_board = 0;
  std::vector<unsigned> wrong;
  for (unsigned at = m.shard + (cut ? 0 : 1); at < points_of_fault + (cut ? 0 : 1); at += kShards) {
    Outcome run = update({m.fault, at});
    ++points;
    if (run.result != HL_OK && (cut || run.result == code)) {
      ++failed;
    } else if (run.result == HL_OK &&
               (cut ? run.parts.kept_alike(reference.parts) : run.parts == reference.parts)) {
      ++clean_board;
    } else {
      wrong.push_back(at);
    }
  }
  std::printf("%u points: %u reported failure, %u left the board as a clean update\n", points,
              failed, clean_board);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " points, the first at " << wrong[0];
}

const char* fault_name(Fault fault) {
  switch (fault) {
    case Fault::error_reply:
      return "ErrorReply";
    case Fault::ioctl_failure:
      return "IoctlFailure";
    case Fault::power_cut:
      return "PowerCut";
    case Fault::none:
      break;
  }
  return "None";
}

INSTANTIATE_TEST_SUITE_P(
    Points, TarselFaultMatrix, ::testing::ValuesIn([] {
      std::vector<Matrix> all;
      for (Fault fault : {Fault::error_reply, Fault::ioctl_failure, Fault::power_cut}) {
        for (unsigned shard = 0; shard < kShards; ++shard) {
          all.push_back({fault, shard});
        }
      }
      return all;
    }()),
    [](const auto& p) { return fault_name(p.param.fault) + std::to_string(p.param.shard); });

// Power lost after so many register writes of the update; once it is back, a second update
// brings every part to what a clean update leaves.
class TarselPowerCut : public ::testing::TestWithParam<unsigned> {};

TEST_P(TarselPowerCut, RerunLeavesTheBoardAsACleanUpdate) {
  const unsigned share = GetParam();
  Outcome run = update({Fault::power_cut, clean().writes * share / 8, false, true});
  EXPECT_NE(run.result, HL_OK);
  EXPECT_EQ(run.rerun_result, HL_OK) << run.out;
  EXPECT_EQ(run.parts, clean().parts);
}

// In eighths of the update's register writes: the CPLD, the SPI flash set-up, erase and
// programming, the two further MachXO2 parts.
INSTANTIATE_TEST_SUITE_P(Eighths, TarselPowerCut, ::testing::Range(0u, 8u));

}  // namespace
}  // namespace tarsel_test
