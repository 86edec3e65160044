// The serial EEPROM controller of the PLX bridge as the programmer and the bridge model know
// it, each against PLX's data book: a number both sides got wrong alike passes every other
// test.
#include "boards/tarsel/plx_eeprom_commands.h"

#include "data_sheet.h"
#include "emulator/chips/plx_bridge.h"

namespace {

TEST(PlxEepromCommands, BothSidesHoldTheDataBooksNumbers) {
  namespace programmer = quelt::tarsel::plx;
  using Model = quelt::emu::PlxBridge;
  constexpr unsigned command_shift = 13;  // the command field is bits 15..13

  const Pinned programmer_side[] = {
      {"EEPROM control and status register", 0x260, programmer::kEepromControl},
      {"EEPROM data buffer", 0x264, programmer::kEepromData},
      {"command in progress, bit 18", 1u << 18, programmer::kEepromBusy},
      {"write data buffer to EEPROM, 010b", 0b010, programmer::kCommandWrite >> command_shift},
      {"read EEPROM to data buffer, 011b", 0b011, programmer::kCommandRead >> command_shift},
      {"write enable latch, 110b", 0b110, programmer::kCommandWriteEnable >> command_shift},
      {"word address, bits 12..0", 1u << command_shift, programmer::kEepromWords},
  };
  expect_data_sheet("programmer", programmer_side);

  const Pinned model_side[] = {
      {"EEPROM control and status register", 0x260, Model::kEepromControl},
      {"EEPROM data buffer", 0x264, Model::kEepromData},
      {"command in progress, bit 18", 1u << 18, Model::kEepromBusy},
      {"command field, bits 15..13", command_shift, Model::kCommandShift},
      {"write data buffer to EEPROM, 010b", 0b010, Model::kWrite},
      {"read EEPROM to data buffer, 011b", 0b011, Model::kRead},
      {"write enable latch, 110b", 0b110, Model::kWriteEnable},
      {"word address, bits 12..0", 1u << command_shift, Model::kEepromWords},
  };
  expect_data_sheet("model", model_side);
}

}  // namespace
