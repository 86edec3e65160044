// The S25FL-S instructions and register bits of the Virtex-7 flash programmer and of the chip
// model, each against Spansion's data sheet: a number both sides got wrong alike passes every
// other test.
#include "boards/tarsel/s25fl_instructions.h"

#include "data_sheet.h"
#include "emulator/chips/s25fl.h"

namespace {

TEST(S25flInstructions, BothTablesHoldTheDataSheetsNumbers) {
  namespace programmer = quelt::tarsel::s25fl;
  using Model = quelt::emu::S25fl;
  constexpr std::uint32_t all_chips = 0x800;  // the controller's mark, not the part's
  constexpr std::uint32_t otp_bits = 0x3C;    // CR1 bits 5..2: TBPROT, RFU, BPNV, TBPARM

  const Pinned programmer_side[] = {
      {"WRR", 0x01, programmer::kWriteRegisters},
      {"RDSR1", 0x05, programmer::kReadStatus},
      {"WREN", 0x06, programmer::kWriteEnable},
      {"BRWR", 0x17, programmer::kBankWrite},
      {"CLSR", 0x30, programmer::kClearStatus},
      {"RDCR", 0x35, programmer::kReadConfig},
      {"RDID", 0x9F, programmer::kReadId},
      {"RESET", 0xF0, programmer::kSoftwareReset},
      {"4SE", 0xDC, programmer::TARSEL_SPIFLASH_ERASE_SECTOR},
      {"4QPP, all chips", 0x34 | all_chips, programmer::TARSEL_SPIFLASH_PAGE_PROGRAM},
      {"4QIOR, all chips", 0xEC | all_chips, programmer::TARSEL_SPIFLASH_READ},
      {"manufacturer", 0x01, programmer::kExpectedId & 0xFF},
      {"device id", 0x1902, programmer::kExpectedId >> 8},
      {"SR1 WIP", 0x01, programmer::kStatusBusy},
      {"SR1 WEL", 0x02, programmer::kStatusWriteEnabled},
      {"SR1 E_ERR and P_ERR", 0x20 | 0x40, programmer::kStatusErrors},
      {"CR1 QUAD", 0x02, programmer::kQuadMode},
      {"CR1 one-time programmable bits", otp_bits, programmer::kOtpBits},
      {"bank register EXTADD", 0x80, programmer::kFourByteAddresses},
  };
  expect_data_sheet("programmer", programmer_side);

  const Pinned model_side[] = {
      {"WRR", 0x01, Model::kWriteRegisters},
      {"PP", 0x02, Model::kPageProgram},
      {"READ", 0x03, Model::kRead},
      {"RDSR1", 0x05, Model::kReadStatus},
      {"WREN", 0x06, Model::kWriteEnable},
      {"RDSR2", 0x07, Model::kReadStatus2},
      {"4PP", 0x12, Model::kPageProgram4},
      {"4READ", 0x13, Model::kRead4},
      {"BRRD", 0x16, Model::kBankRead},
      {"BRWR", 0x17, Model::kBankWrite},
      {"CLSR", 0x30, Model::kClearStatus},
      {"QPP", 0x32, Model::kQuadProgram},
      {"4QPP", 0x34, Model::kQuadProgram4},
      {"RDCR", 0x35, Model::kReadConfig},
      {"RDID", 0x9F, Model::kReadId},
      {"SE", 0xD8, Model::kSectorErase},
      {"4SE", 0xDC, Model::kSectorErase4},
      {"QIOR", 0xEB, Model::kQuadRead},
      {"4QIOR", 0xEC, Model::kQuadRead4},
      {"RESET", 0xF0, Model::kSoftwareReset},
      {"manufacturer", 0x01, Model::Setup{}.rdid & 0xFF},
      {"device id", 0x1902, Model::Setup{}.rdid >> 8},
      {"SR1 WIP", 0x01, Model::kBusy},
      {"SR1 WEL", 0x02, Model::kWriteEnableLatch},
      {"SR1 E_ERR", 0x20, Model::kEraseError},
      {"SR1 P_ERR", 0x40, Model::kProgramError},
      {"CR1 FREEZE", 0x01, Model::kFreeze},
      {"CR1 QUAD", 0x02, Model::kQuad},
      {"CR1 one-time programmable bits", otp_bits, Model::kOtpBits},
      {"bank register EXTADD", 0x80, Model::kExtendedAddress},
      {"bank register BA24", 0x01, Model::kBank24},
  };
  expect_data_sheet("model", model_side);
}

}  // namespace
