// The register protocols of the Tarsel programmers that stay inside the library: MachXO2
// command frames, SPI flash instructions and the PLX bridge EEPROM commands, all on the
// register bus.
#pragma once

#include <cstdint>

#include "boards/register_bus.h"
#include "quelt_bootstrap.h"
#include "quelt_clib.h"

// MachXO2 command window at `addr`.
// One command frame with `datasize` bytes of `pdata`; the result of closing its batch.
int machxo2_flashw(quelt::boards::RegisterBus& bus, unsigned int addr, int cmd, int offset,
                   const unsigned char* pdata, int datasize);
// One frame that reads the fixed-length reply of `cmd` into `pdata`; 1 for an opcode without
// a known reply length (nothing sent). `pdata` is left alone on failure.
int machxo2_flashr(quelt::boards::RegisterBus& bus, unsigned int addr, int cmd, int offset,
                   unsigned char* pdata);
// Polls the status register into `status` (4 bytes) until the device is not busy after a
// command of `timing` sent at `issued_ns`; 88 when it stays busy past the limit.
int machxo2_wait_status(quelt::boards::RegisterBus& bus, unsigned int addr, unsigned char* status,
                        const quelt::boards::PollTiming& timing, std::uint64_t issued_ns);

// SPI flash chips 0 to 7 of the Virtex-7 configuration.
int virtex_wait_status(quelt::boards::RegisterBus& bus, int chip,
                       const quelt::boards::PollTiming& timing, std::uint64_t issued_ns);
int virtex_flash_we(quelt::boards::RegisterBus& bus, int chip);
int virtex_flashw(quelt::boards::RegisterBus& bus, int chip, int cmd, int offset,
                  const unsigned int* pdata);
int virtex_flashr(quelt::boards::RegisterBus& bus, int chip, int cmd, int offset,
                  unsigned char* pdata);
int virtex_program_sector(bs_handle* pbs, quelt::boards::RegisterBus& bus, int targetoffset,
                          const unsigned char* pflash, int offset, unsigned int size,
                          unsigned int totalsize);

// The PLX bridge's serial EEPROM.
int plx_eepromw(quelt::boards::RegisterBus& bus, int offset, unsigned int value, int boverride);
int plx_eepromr(quelt::boards::RegisterBus& bus, int offset, unsigned int* pvalue);

namespace quelt::tarsel {

// "  <kind> <major>.<minor>.<patch>.<fix>\t<size>\t'<description>'" and an empty line.
void print_chip_header(const char* kind, unsigned int version, unsigned int size,
                       const char* description);
// Prints the line end that closes a programmer's output; returns `result`, so that every
// return of a programmer can pass through it.
int print_newline(int result);

}  // namespace quelt::tarsel
