// The register protocols of the Tarsel programmers that stay inside the library: MachXO2
// command frames, SPI flash instructions and the PLX bridge EEPROM commands.
#pragma once

#include <cstdint>
#include <cstdio>

#include "quelt_bootstrap.h"
#include "quelt_clib.h"

// MachXO2 command window at `addr`.
// One command frame with `datasize` bytes of `pdata`; the result of closing its batch.
int machxo2_flashw(hl_handle* hl, unsigned int addr, int cmd, int offset, unsigned char* pdata,
                   int datasize);
// One frame that reads the fixed-length reply of `cmd` into `pdata`; 1 for an opcode without
// a known reply length (nothing sent). `pdata` is left alone on failure.
int machxo2_flashr(hl_handle* hl, unsigned int addr, int cmd, int offset, unsigned char* pdata);
// Polls the status register into `status` (4 bytes) until the device is not busy; 88 when it
// stays busy for several seconds.
int machxo2_wait_status(hl_handle* hl, unsigned int addr, unsigned char* status);

// SPI flash chips 0 to 7 of the Virtex-7 configuration.
int virtex_wait_status(hl_handle* hl, int chip);
int virtex_flash_we(hl_handle* hl, int chip);
int virtex_flashw(hl_handle* hl, int chip, int cmd, int offset, unsigned int* pdata);
int virtex_flashr(hl_handle* hl, int chip, int cmd, int offset, unsigned char* pdata);
int virtex_program_sector(bs_handle* pbs, int targetoffset, const unsigned char* pflash, int offset,
                          unsigned int size, unsigned int totalsize);

// PLX bridge registers and its serial EEPROM.
unsigned int plx_rw(hl_handle* hl, int bread, unsigned int offset, unsigned int value);
int plx_eepromw(hl_handle* hl, int offset, unsigned int value, int boverride);
int plx_eepromr(hl_handle* hl, int offset, unsigned int* pvalue);

namespace quelt::tarsel {

// Board register write (debug id 54); the exchange's result.
int write_register(hl_handle* hl, std::uint32_t addr, std::uint32_t value);
// Batch brackets around a run of register accesses; closing yields the batch's status.
int open_batch(hl_handle* hl);
int close_batch(hl_handle* hl);

// "  <kind> <major>.<minor>.<patch>.<fix>\t<size>\t'<description>'" and an empty line.
void print_chip_header(const char* kind, unsigned int version, unsigned int size,
                       const char* description);
// Ends a programmer's output with a line end; returns `result`.
int with_newline(int result);

}  // namespace quelt::tarsel
