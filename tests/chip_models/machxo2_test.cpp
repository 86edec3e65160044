#include "emulator/chips/machxo2.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelt::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;

class MachXO2Test : public ::testing::Test {
 protected:
  static constexpr std::size_t kPages = 4;

  // One frame through the window, as the programmer sends it; returns the bytes read.
  Bytes frame(const Bytes& sent, std::size_t reads = 0) {
    chip.write(MachXO2::kFrameControl, MachXO2::kFrameOpen);
    for (std::uint8_t byte : sent) chip.write(MachXO2::kTransmit, byte);
    Bytes reply;
    for (std::size_t i = 0; i < reads; ++i) {
      reply.push_back(static_cast<std::uint8_t>(chip.read(MachXO2::kReceive)));
    }
    chip.write(MachXO2::kFrameControl, 0);
    return reply;
  }
  std::uint32_t status() {
    Bytes b = frame({0x3C, 0, 0, 0}, 4);
    return std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3];
  }
  void enable() {
    frame({0x74, 0x08, 0, 0});
    settle();
  }
  void erase() {
    frame({0x0E, 0x04, 0, 0});
    settle();
  }
  // A page program frame: command 0x70, three operand bytes, one page of `fill`.
  static Bytes program_frame(std::uint8_t fill) {
    Bytes f(4 + MachXO2::kPageSize, fill);
    f[0] = 0x70;
    f[1] = f[2] = f[3] = 0;
    return f;
  }
  void program(std::uint8_t fill) {
    frame(program_frame(fill));
    settle();
  }
  Bytes read_page() { return frame({0x73, 0x10, 0x00, 0x01}, MachXO2::kPageSize); }

  // Commands that take time are given it before the next frame.
  void settle() { clock.advance(5'000'000'000); }

  EmulatedClock clock;
  Bytes flash = Bytes(kPages * MachXO2::kPageSize, 0x5A);
  MachXO2 chip{flash, clock};
};

TEST_F(MachXO2Test, IdcodeIsConfigurableAndAnsweredInAnyMode) {
  EXPECT_EQ(frame({0xE0, 0, 0, 0}, 4), (Bytes{0x01, 0x2B, 0xD0, 0x43}));
  chip.setup().idcode = 0x012BB043;
  EXPECT_EQ(frame({0xE0, 0, 0, 0}, 4), (Bytes{0x01, 0x2B, 0xB0, 0x43}));
  EXPECT_FALSE(chip.configuration_mode());
}

TEST_F(MachXO2Test, ProgramsReadsBackAndSetsDone) {
  enable();
  EXPECT_TRUE(status() & MachXO2::kStatusEnabled);
  erase();
  EXPECT_EQ(flash, Bytes(flash.size(), 0));
  frame({0x46, 0, 0, 0});
  program(0x11);
  program(0x22);
  frame({0x46, 0, 0, 0});
  EXPECT_EQ(read_page(), Bytes(16, 0x11));
  EXPECT_EQ(read_page(), Bytes(16, 0x22));
  EXPECT_EQ(read_page(), Bytes(16, 0x00));
  frame({0x5E, 0, 0, 0});
  settle();
  EXPECT_TRUE(chip.done());
  EXPECT_EQ(status() & MachXO2::kStatusFail, 0u);

  frame({0x26, 0, 0});
  EXPECT_FALSE(chip.configuration_mode());
  ASSERT_FALSE(chip.frames().empty());
  EXPECT_EQ(chip.frames().back().sent, (Bytes{0x26, 0, 0}));
}

TEST_F(MachXO2Test, ProgrammingWithoutEraseCanOnlySetBits) {
  enable();
  frame({0x46, 0, 0, 0});
  program(0x0F);
  EXPECT_EQ(flash[0], 0x5F);
}

TEST_F(MachXO2Test, RefusesFlashCommandsOutsideConfigurationMode) {
  for (const Bytes& f : {Bytes{0x0E, 0x04, 0, 0}, Bytes{0x46, 0, 0, 0}, Bytes{0x5E, 0, 0, 0}}) {
    frame(f);
    EXPECT_TRUE(status() & MachXO2::kStatusFail) << int(f[0]);
  }
  program(0x00);
  EXPECT_EQ(read_page(), Bytes(16, 0xFF));  // nothing driven
  EXPECT_EQ(flash, Bytes(flash.size(), 0x5A));
  EXPECT_FALSE(chip.done());
}

TEST_F(MachXO2Test, StaysBusyForItsTime) {
  frame({0x74, 0x08, 0, 0});
  clock.advance(chip.setup().enable_ns - 1);
  EXPECT_TRUE(status() & MachXO2::kStatusBusy);
  clock.advance(1);
  EXPECT_FALSE(status() & MachXO2::kStatusBusy);
}

// Commands a careless programmer sends without waiting for the busy flag to drop.
TEST_F(MachXO2Test, ABusyDeviceAnswersOnlyTheStatusAndDropsEveryOtherCommand) {
  enable();
  frame({0x0E, 0x04, 0, 0});
  frame({0x46, 0, 0, 0});
  frame(program_frame(0xFF));
  EXPECT_EQ(frame({0xE0, 0, 0, 0}, 4), Bytes(4, 0xFF));  // nothing driven
  EXPECT_TRUE(status() & MachXO2::kStatusBusy);
  EXPECT_EQ(chip.commands_while_busy(), 3u);
  settle();
  EXPECT_EQ(flash, Bytes(flash.size(), 0x00));  // erased, and nothing programmed after it
  EXPECT_EQ(status() & MachXO2::kStatusFail, 0u);
}

TEST_F(MachXO2Test, FeatureRowIsErasedAndProgrammedOnItsOwnInConfigurationMode) {
  const Bytes program_feature{0xE4, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  const Bytes feature(program_feature.begin() + 4, program_feature.end());
  frame(program_feature);  // outside configuration mode: refused
  EXPECT_TRUE(status() & MachXO2::kStatusFail);
  enable();
  frame({0x0E, 0x02, 0, 0});  // the feature row only
  settle();
  EXPECT_EQ(flash, Bytes(flash.size(), 0x5A));
  frame(program_feature);
  settle();
  frame({0xF8, 0, 0, 0, 0x40, 0x00});
  settle();
  EXPECT_EQ(frame({0xE7, 0, 0, 0}, 8), feature);
  EXPECT_EQ(frame({0xFB, 0, 0, 0}, 2), (Bytes{0x40, 0x00}));
}

TEST_F(MachXO2Test, InjectedEraseFailureRaisesFailAndLeavesTheArray) {
  chip.setup().fail_on = 0x0E;
  enable();
  erase();
  EXPECT_TRUE(status() & MachXO2::kStatusFail);
  EXPECT_EQ(flash, Bytes(flash.size(), 0x5A));
  frame({0x46, 0, 0, 0});  // the next command clears the flag
  EXPECT_FALSE(status() & MachXO2::kStatusFail);
}

TEST_F(MachXO2Test, DisableAndRefreshTakeTwoOperandBytes) {
  enable();
  // A third operand byte of ISC_DISABLE would be data; the command still runs.
  frame({0x26, 0, 0, 0});
  EXPECT_FALSE(chip.configuration_mode());
  enable();
  frame({0x79, 0, 0});  // the device loads its configuration afresh
  EXPECT_FALSE(chip.configuration_mode());
  EXPECT_TRUE(status() & MachXO2::kStatusBusy);
}

TEST_F(MachXO2Test, IgnoresBytesOutsideAFrameAndUnfinishedCommands) {
  chip.write(MachXO2::kTransmit, 0x74);
  EXPECT_EQ(chip.stray_accesses(), 1u);
  frame({0x74, 0x08});  // operand cut short
  EXPECT_FALSE(chip.configuration_mode());
  enable();
  frame({0x46, 0, 0, 0});
  frame({0x70, 0, 0, 0, 1, 2, 3});  // short page
  EXPECT_TRUE(status() & MachXO2::kStatusFail);
  EXPECT_EQ(flash[0], 0x5A);
}

}  // namespace
}  // namespace quelt::emu
