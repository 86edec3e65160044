// The MachXO2 configuration commands that the programmer sends, by Lattice's numbers, and the
// flags it reads in the status register. The chip model keeps its own table on purpose.
#pragma once

namespace quelt::tarsel::machxo2 {

enum Opcode : int {
  kIdcodePub = 0xE0,          // IDCODE_PUB
  kReadStatus = 0x3C,         // LSC_READ_STATUS
  kEnableTransparent = 0x74,  // ISC_ENABLE_X
  kErase = 0x0E,              // ISC_ERASE
  kInitAddress = 0x46,        // LSC_INIT_ADDRESS
  kProgramIncrement = 0x70,   // LSC_PROG_INCR_NV
  kReadIncrement = 0x73,      // LSC_READ_INCR_NV
  kProgramDone = 0x5E,        // ISC_PROGRAM_DONE
  kDisable = 0x26,            // ISC_DISABLE
  kNoop = 0xFF,               // ISC_NOOP
  kUsercode = 0xC0,           // USERCODE
  kCheckBusy = 0xF0,          // LSC_CHECK_BUSY
  kReadTraceId = 0x19,        // UIDCODE_PUB
  kProgramFeature = 0xE4,     // LSC_PROG_FEATURE; the read frame takes it with a reply of 8
  kRefresh = 0x79,            // LSC_REFRESH
};

constexpr int kEnableOperand = 0x080000;            // ISC_ENABLE_X: transparent mode
constexpr int kEraseConfigurationFlash = 0x040000;  // ISC_ERASE: the configuration flash
constexpr int kReadOnePage = 0x100001;              // LSC_READ_INCR_NV: one page

// Status register bytes as read, most significant first.
constexpr unsigned char kStatusBusy = 0x10;  // byte 2: status bit 12
constexpr unsigned char kStatusFail = 0x20;  // byte 2: status bit 13

}  // namespace quelt::tarsel::machxo2
