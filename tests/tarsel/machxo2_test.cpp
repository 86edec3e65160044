// machxo2_program against the emulated MachXO2 behind the main CPLD's window.
#include <numeric>

#include "boards/tarsel/tarsel_protocols.h"
#include "common/case_name.h"
#include "queltoem/clock.h"
#include "tarsel_fixture.h"

namespace quelt::emu {
void PrintTo(const MachXO2::Frame& f, std::ostream* os) {
  *os << "[";
  for (auto b : f.sent) *os << std::hex << int(b) << " ";
  *os << "/ " << std::dec << f.received << "]";
}
}  // namespace quelt::emu

namespace tarsel_test {
namespace {

using quelt::emu::MachXO2;
using Part = TarselModel::Part;
using Frame = MachXO2::Frame;

constexpr unsigned int kCpld = 0x150000;

Bytes image_of(std::size_t size) {
  Bytes image(size);
  std::iota(image.begin(), image.end(), std::uint8_t{0xA0});
  return image;
}

Frame frame(Bytes sent, unsigned received = 0) { return {std::move(sent), received}; }
Frame status_poll() { return frame({0x3C, 0, 0, 0}, 4); }
Frame page(const Bytes& image, std::size_t pos) {
  Bytes sent{0x70, 0, 0, 0};
  sent.insert(sent.end(), image.begin() + pos, image.begin() + pos + 16);
  return frame(sent);
}

class Machxo2Program : public TarselBoard {
 protected:
  void SetUp() override { open(); }
  MachXO2& device() { return *model().machxo2(Part::cpld); }
  int program(Bytes image, std::string* out = nullptr) {
    int result = 0;
    std::string o = printed([&] {
      result = machxo2_program(pbs, kCpld, 0x04010203, "cpld image", image.data(),
                               static_cast<unsigned>(image.size()));
    });
    if (out != nullptr) *out = o;
    return result;
  }
  std::vector<Frame> frames_with(std::uint8_t opcode) {
    std::vector<Frame> found;
    for (const Frame& f : device().frames()) {
      if (!f.sent.empty() && f.sent[0] == opcode) found.push_back(f);
    }
    return found;
  }
  // The frames, with each run of status polls as one: how many polls a command takes depends
  // on how long the device needs.
  std::vector<Frame> frames_polled_once() {
    std::vector<Frame> frames = device().frames();
    frames.erase(std::unique(frames.begin(), frames.end(),
                             [](const Frame& a, const Frame& b) {
                               return a == status_poll() && b == status_poll();
                             }),
                 frames.end());
    return frames;
  }
  // The device ends outside configuration mode, closed by ISC_DISABLE and a NOOP.
  void expect_closed() {
    const auto& frames = device().frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2], frame({0x26, 0, 0}));
    EXPECT_EQ(frames.back(), frame({0xFF, 0, 0, 0}));
    EXPECT_FALSE(device().configuration_mode());
  }
};

TEST_F(Machxo2Program, ThirtyTwoBytesGoAsTwoPagesAndComeBackTheSame) {
  Bytes image = image_of(32);
  std::string out;
  ASSERT_EQ(program(image, &out), HL_OK);
  std::vector<Frame> expected{frame({0xE0, 0, 0, 0}, 4),
                              frame({0x74, 0x08, 0, 0}),
                              status_poll(),
                              frame({0x0E, 0x04, 0, 0}),
                              status_poll(),
                              frame({0x46, 0, 0, 0}),
                              page(image, 0),
                              status_poll(),
                              page(image, 16),
                              status_poll(),
                              frame({0x46, 0, 0, 0}),
                              frame({0x73, 0x10, 0x00, 0x01}, 16),
                              frame({0x73, 0x10, 0x00, 0x01}, 16),
                              frame({0x5E, 0, 0, 0}),
                              status_poll(),
                              frame({0x26, 0, 0}),
                              frame({0xFF, 0, 0, 0})};
  EXPECT_EQ(frames_polled_once(), expected);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), device().flash().begin()));
  EXPECT_TRUE(device().done());
  EXPECT_EQ(out.rfind("  machxo2 1.2.3.4\t32\t'cpld image'\n\n", 0), 0u) << out;
  EXPECT_EQ(out.back(), '\n');
  expect_closed();
}

TEST_F(Machxo2Program, ShortLastPageIsFilledWithErasedFuses) {
  Bytes image = image_of(20);
  ASSERT_EQ(program(image), HL_OK);
  auto pages = frames_with(0x70);
  ASSERT_EQ(pages.size(), 2u);
  Bytes last{0x70, 0, 0, 0, 0xB0, 0xB1, 0xB2, 0xB3};
  last.resize(20, 0x00);
  EXPECT_EQ(pages[1].sent, last);
}

TEST_F(Machxo2Program, WaitsOutABusyDeviceAndTakesEitherIdentification) {
  MachXO2::Setup& setup = device().setup();
  // Slower than the data sheet: every command is still running at its first status poll.
  setup.enable_ns = setup.erase_ns = setup.program_ns = setup.done_ns = 1'000'000;
  setup.idcode = 0x012BC043;
  ASSERT_EQ(program(image_of(16)), HL_OK);
  // Enable, erase, one page and DONE each keep the device busy for more than one poll.
  EXPECT_GT(frames_with(0x3C).size(), 4u * 2u);
}

struct Failure {
  const char* name;
  void (*arrange)(MachXO2::Setup&);
  int result;
  const char* message;  // empty: none
  bool pages_sent;
  bool stays_busy;  // the device drops the closing frames, as a busy part does
};

class Machxo2Failure : public Machxo2Program, public ::testing::WithParamInterface<Failure> {};

TEST_P(Machxo2Failure, EndsOutOfConfigurationMode) {
  const Failure& c = GetParam();
  c.arrange(device().setup());
  std::string out;
  std::uint64_t start = ov_clock_now_ns();
  EXPECT_EQ(program(image_of(32), &out), c.result);
  // A device that stays busy is given up after about ten seconds.
  if (c.result == HL_ERROR_TIMEOUT) {
    EXPECT_NEAR(static_cast<double>(ov_clock_now_ns() - start), 10e9, 0.1e9);
  }
  if (*c.message) {
    EXPECT_NE(out.find(std::string(c.message) + text(c.result) + "'\n"), std::string::npos) << out;
  } else {
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
  }
  EXPECT_EQ(frames_with(0x70).empty(), !c.pages_sent);
  if (!c.stays_busy) {
    expect_closed();
  } else {
    EXPECT_EQ(device().frames().back(), frame({0xFF, 0, 0, 0}));
    EXPECT_EQ(device().commands_while_busy(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Machxo2Failure,
    ::testing::Values(Failure{"OtherIdcode", [](MachXO2::Setup& s) { s.idcode = 0x012BB043; },
                              HL_ERROR_UNKNOWNFLASH, "machxo2_program() failed: '", false, false},
                      Failure{"EraseFails", [](MachXO2::Setup& s) { s.fail_on = 0x0E; },
                              HL_ERROR_FLASH_ERASEVERIFY, "", false, false},
                      Failure{"PageProgramFails", [](MachXO2::Setup& s) { s.fail_on = 0x70; },
                              HL_ERROR_FLASH_WRITE, "", true, false},
                      Failure{"BusyForever",
                              [](MachXO2::Setup& s) { s.enable_ns = MachXO2::kForever; },
                              HL_ERROR_TIMEOUT, "machxo2_program() machxo2_wait_status() failed: '",
                              false, true}),
    quelt::test::CaseName());

TEST_F(Machxo2Program, IdentificationFailureTouchesNothingButTheClosingFrames) {
  device().setup().idcode = 0x012BB043;
  Bytes before(device().flash().begin(), device().flash().end());
  program(image_of(32));
  ASSERT_EQ(device().frames().size(), 3u);
  EXPECT_EQ(device().frames()[0].sent[0], 0xE0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), device().flash().begin()));
}

TEST_F(Machxo2Program, LastByteDifferenceFailsVerifyAfterEarlierPagesReported) {
  Bytes image = image_of(48);
  device().setup().worn_byte = 47;
  EXPECT_EQ(program(image), HL_ERROR_FLASH_VERIFY);
  // Program 0, 16, 32 and its close; then Verify 0 and 16 only.
  std::vector<std::pair<std::size_t, std::size_t>> expected{{0, 48},  {16, 48}, {32, 48}, {48, 48},
                                                            {48, 48}, {0, 48},  {16, 48}};
  EXPECT_EQ(reports(), expected);
  expect_closed();
}

TEST_F(Machxo2Program, EmptyImageStillErasesAndProgramsDone) {
  ASSERT_EQ(program({}), HL_OK);
  EXPECT_EQ(frames_with(0x0E).size(), 1u);
  EXPECT_TRUE(frames_with(0x70).empty());
  EXPECT_TRUE(device().done());
}

TEST_F(Machxo2Program, ReadFrameOfUnknownOpcodeSendsNothing) {
  std::size_t before = debug_requests();
  unsigned char reply[16] = {0x55};
  quelt::boards::RegisterBus bus(hl);
  EXPECT_EQ(machxo2_flashr(bus, kCpld, 0x12, 0, reply), HL_ERROR_PARAMETER);
  EXPECT_EQ(debug_requests(), before);
  EXPECT_EQ(reply[0], 0x55);
}

}  // namespace
}  // namespace tarsel_test
