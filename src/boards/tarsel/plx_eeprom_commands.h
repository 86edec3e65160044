// The serial EEPROM controller of the PLX bridge, by PLX's numbers: its two registers, its
// busy flag and the commands it takes in bits 15..13 of the control register. The bridge model
// keeps its own table on purpose.
#pragma once

namespace quelt::tarsel::plx {

constexpr unsigned int kEepromControl = 0x260;
constexpr unsigned int kEepromData = 0x264;
constexpr unsigned int kEepromBusy = 1u << 18;

constexpr unsigned int kCommandWriteEnable = 0xC000;
constexpr unsigned int kCommandWrite = 0x4000;
constexpr unsigned int kCommandRead = 0x6000;
// The word address shares the control register with the command bits from bit 13 up.
constexpr unsigned int kEepromWords = 8192;

}  // namespace quelt::tarsel::plx
