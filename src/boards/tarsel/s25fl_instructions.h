// The S25FL-S instructions and register bits that the Virtex-7 flash programmer uses, by
// Spansion's numbers, and the flash controller's command constants built on them. The chip
// model keeps its own table on purpose.
#pragma once

namespace quelt::tarsel::s25fl {

constexpr int kWriteRegisters = 0x01;  // WRR
constexpr int kReadStatus = 0x05;      // RDSR1
constexpr int kWriteEnable = 0x06;     // WREN
constexpr int kBankWrite = 0x17;       // BRWR
constexpr int kClearStatus = 0x30;     // CLSR
constexpr int kReadConfig = 0x35;      // RDCR
constexpr int kReadId = 0x9F;          // RDID
constexpr int kSoftwareReset = 0xF0;   // RESET

// Command constants of the flash controller: the opcode, with 0x800 for an all-chips
// instruction.
constexpr int TARSEL_SPIFLASH_ERASE_SECTOR = 220;   // 4SE, one chip
constexpr int TARSEL_SPIFLASH_PAGE_PROGRAM = 2100;  // 4QPP, all chips
constexpr int TARSEL_SPIFLASH_READ = 2284;          // 4QIOR, all chips
constexpr int kCommandMask = 0x8FF;

// RDID as the controller returns it: manufacturer in the low byte, then the device id.
constexpr unsigned int kExpectedId = 0x00190201;
// Status register 1.
constexpr unsigned int kStatusBusy = 0x01;
constexpr unsigned int kStatusWriteEnabled = 0x02;
constexpr unsigned int kStatusErrors = 0x60;  // erase error, program error
// Configuration register 1, and the bank register.
constexpr unsigned int kOtpBits = 0x3C;
constexpr unsigned int kQuadMode = 0x02;
constexpr unsigned int kFourByteAddresses = 0x80;

}  // namespace quelt::tarsel::s25fl
