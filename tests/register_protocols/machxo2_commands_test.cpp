// The MachXO2 configuration commands of the programmer and of the chip model, each against
// Lattice's programming guide: a number both sides got wrong alike passes every other test.
#include "boards/tarsel/machxo2_commands.h"

#include "data_sheet.h"
#include "emulator/chips/machxo2.h"

namespace {

TEST(MachXO2Commands, BothTablesHoldTheProgrammingGuidesNumbers) {
  namespace programmer = quelt::tarsel::machxo2;
  using Model = quelt::emu::MachXO2;
  constexpr std::uint32_t busy = 1u << 12;  // status register bit 12, BUSY
  constexpr std::uint32_t fail = 1u << 13;  // bit 13, FAIL

  const Pinned programmer_side[] = {
      {"IDCODE_PUB", 0xE0, programmer::kIdcodePub},
      {"LSC_READ_STATUS", 0x3C, programmer::kReadStatus},
      {"ISC_ENABLE_X", 0x74, programmer::kEnableTransparent},
      {"ISC_ERASE", 0x0E, programmer::kErase},
      {"LSC_INIT_ADDRESS", 0x46, programmer::kInitAddress},
      {"LSC_PROG_INCR_NV", 0x70, programmer::kProgramIncrement},
      {"LSC_READ_INCR_NV", 0x73, programmer::kReadIncrement},
      {"ISC_PROGRAM_DONE", 0x5E, programmer::kProgramDone},
      {"ISC_DISABLE", 0x26, programmer::kDisable},
      {"ISC_NOOP", 0xFF, programmer::kNoop},
      {"USERCODE", 0xC0, programmer::kUsercode},
      {"LSC_CHECK_BUSY", 0xF0, programmer::kCheckBusy},
      {"UIDCODE_PUB", 0x19, programmer::kReadTraceId},
      {"LSC_PROG_FEATURE", 0xE4, programmer::kProgramFeature},
      {"LSC_REFRESH", 0x79, programmer::kRefresh},
      {"ISC_ENABLE_X operand: transparent", 0x080000, programmer::kEnableOperand},
      {"ISC_ERASE operand: configuration flash", 0x040000, programmer::kEraseConfigurationFlash},
      {"LSC_READ_INCR_NV operand: one page", 0x100001, programmer::kReadOnePage},
      // The programmer reads the register most significant byte first: bits 15..8 in byte 2.
      {"BUSY", busy, std::uint32_t{programmer::kStatusBusy} << 8},
      {"FAIL", fail, std::uint32_t{programmer::kStatusFail} << 8},
  };
  expect_data_sheet("programmer", programmer_side);

  const Pinned model_side[] = {
      {"IDCODE_PUB", 0xE0, Model::kIdcodePub},
      {"LSC_READ_STATUS", 0x3C, Model::kReadStatus},
      {"USERCODE", 0xC0, Model::kUsercode},
      {"LSC_CHECK_BUSY", 0xF0, Model::kCheckBusy},
      {"UIDCODE_PUB", 0x19, Model::kUniqueId},
      {"LSC_READ_FEATURE", 0xE7, Model::kReadFeature},
      {"LSC_READ_FEABITS", 0xFB, Model::kReadFeatureBits},
      {"ISC_ENABLE_X", 0x74, Model::kEnableTransparent},
      {"ISC_ERASE", 0x0E, Model::kErase},
      {"LSC_INIT_ADDRESS", 0x46, Model::kInitAddress},
      {"LSC_PROG_INCR_NV", 0x70, Model::kProgramIncrement},
      {"LSC_PROG_FEATURE", 0xE4, Model::kProgramFeature},
      {"LSC_PROG_FEABITS", 0xF8, Model::kProgramFeatureBits},
      {"LSC_READ_INCR_NV", 0x73, Model::kReadIncrement},
      {"ISC_PROGRAM_DONE", 0x5E, Model::kProgramDone},
      {"ISC_DISABLE", 0x26, Model::kDisable},
      {"LSC_REFRESH", 0x79, Model::kRefresh},
      {"ISC_NOOP", 0xFF, Model::kNoop},
      {"DONE", 1u << 8, Model::kStatusDone},
      {"ENAB", 1u << 9, Model::kStatusEnabled},
      {"BUSY", busy, Model::kStatusBusy},
      {"FAIL", fail, Model::kStatusFail},
  };
  expect_data_sheet("model", model_side);
}

}  // namespace
