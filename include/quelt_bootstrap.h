/* The firmware bootstrap library: updater state, board table, image providers, programmers. */
#ifndef QUELT_BOOTSTRAP_H
#define QUELT_BOOTSTRAP_H

#include <stddef.h>
#include <stdint.h>

#include "quelt_clib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: exported, whatever the visibility
   that the including build sets by default. */
#pragma GCC visibility push(default)

/* ---- updater state and board table ---- */

#define BS_CHIP_SLOTS 32     /* chip image slots per table entry, indexed by chip id */
#define BS_TABLE_SIZE 16     /* entries of the board table */
#define BS_CHIP_VERSIONS 32  /* module versions kept for the open card */
#define BS_DESCRIPTION_SIZE 256

typedef struct bs_handle bs_handle;
typedef struct bs_device_setup bs_device_setup;

/* Image provider: 0, -1 when it has no image for the chip id, or an error code. Writes only
   through the pointers it is given; pdescription holds BS_DESCRIPTION_SIZE bytes. */
typedef int (*bs_bitfile_cb)(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                             unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                             unsigned int* pbuffersize);
/* Board programmer: writes the images of psetup to the card open in pbs; a singlechipid above
   the programmer's chip ids means every chip. 0 or the first error. */
typedef int (*bs_update_cb)(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid);
/* Progress observer; its result is ignored. */
typedef int (*bs_progress_cb)(bs_handle* pbs, size_t current, size_t maximum);

/* One chip image; filled when buffer is not null and buffersize is not 0. */
typedef struct bs_chip_image {
  unsigned char* buffer; /* points into the owning handle's data copy */
  unsigned int buffersize;
  unsigned int version; /* version word: fix 31..24, major 23..16, minor 15..8, patch 7..0 */
  unsigned int type;    /* 0 the chip programmer's own form, 1 an SVF file */
} bs_chip_image;

struct bs_device_setup {
  const char* name; /* static text, not owned */
  int devtype;      /* 0xFFF: any device type */
  bs_bitfile_cb bitfile;
  bs_update_cb update;
  bs_chip_image data[BS_CHIP_SLOTS];
};

typedef struct bs_chip_version {
  char name[256];
  int version;
} bs_chip_version;

struct bs_handle {
  hl_handle* hl; /* library handle of the open card, null while none is open */
  int cardindex;
  int devtype;
  int serial;
  int version; /* hardware (EPLD) version word */
  int bnoprompt;
  int bforce;
  bs_chip_version chipversions[BS_CHIP_VERSIONS];
  int chipversioncount;
  bs_progress_cb progress;
  unsigned int cardcount;
  bs_device_setup cards[BS_TABLE_SIZE];
  char* data; /* own copy of the blob the table was loaded from; null for the built-in table */
};

/* Header of an image entry in a blob or an upgrade configuration file (little-endian). */
typedef struct bs_file_entry {
  uint32_t magic; /* 0xDEA78000 | device type */
  uint32_t chipid;
  uint32_t version;
  uint32_t type;
  uint32_t checksum; /* CRC-32 of the image bytes */
  uint32_t datasize; /* image bytes that follow the header */
} bs_file_entry;
QUELT_LAYOUT(sizeof(bs_file_entry) == 24);
QUELT_LAYOUT(offsetof(bs_file_entry, chipid) == 4);
QUELT_LAYOUT(offsetof(bs_file_entry, version) == 8);
QUELT_LAYOUT(offsetof(bs_file_entry, type) == 12);
QUELT_LAYOUT(offsetof(bs_file_entry, checksum) == 16);
QUELT_LAYOUT(offsetof(bs_file_entry, datasize) == 20);

/* A new handle in *ppbs: the built-in table when data is null or datasize 0, else the entries
   of the blob. Past the allocation a handle is stored even on failure; free it with bs_free. */
int bs_init_data(bs_handle** ppbs, unsigned char* data, unsigned int datasize);
/* Files one entry (header followed by datasize image bytes) into the table. */
int bs_add_bitfile(bs_handle* pbs, bs_file_entry* pentry);
void bs_free(bs_handle* pbs);
/* Chip ids written to a configuration file for a device type; pbs is not used. */
unsigned int bs_get_chipcount(bs_handle* pbs, int devtype);

/* ---- upgrade configuration file ---- */

int bs_write_file(bs_handle* pbs, const char* filename);
int bs_init(bs_handle** ppbs, const char* filename);

/* ---- card discovery ---- */

/* Opens card cardindex (cardtype 0: PCI) and reads its identity into pbs. */
int bs_open(bs_handle* pbs, unsigned int cardindex, unsigned int cardtype);
void bs_close(bs_handle* pbs);

/* ---- update ---- */

/* Shows the open card, asks unless bnoprompt is set, runs the entry's board programmer. */
int bs_update(bs_handle* pbs);
/* First character of the user's answer line; EOF when the input ends before a line end. */
int bs_get_input(void);
int bs_update_device(bs_handle* pbs, hl_handle* hl);
int bs_update_device_chip(bs_handle* pbs, hl_handle* hl, unsigned int chipindex);
/* A handle whose table holds the one .bit or .svf file filename as chip chipid. */
int bs_flash_chip(bs_handle** ppbs, const char* filename, int chipid);

/* ---- progress ---- */

void bs_progress(bs_handle* pbs, const char* name, size_t current, size_t maximum);
void bs_progress_next(bs_handle* pbs, const char* name, size_t maximum);
int bs_progress_callback(bs_handle* pbs, bs_progress_cb callback);

/* ---- supported-device queries ---- */

unsigned int bs_get_supported_count(bs_handle* pbs);
int bs_get_supported_info(bs_handle* pbs, unsigned int index, char* pname, int* pdevtype);
unsigned int bs_get_supported_chip_count(bs_handle* pbs, unsigned int deviceindex);
int bs_get_supported_chip_info(bs_handle* pbs, unsigned int deviceindex, unsigned int chipindex,
                               unsigned int* pversion, char* pdescription);
/* Version word of the module name of the open card, 0 when it has none. */
unsigned int bs_get_chip_version(bs_handle* pbs, const char* name);

/* ---- JEDEC fuse map ---- */

/* Packs the fuses of the first block of a JEDEC file, first fuse in the top bit; the outcome is
   *output_filled, 0 when no closed block was found. */
void bs_jed_to_bit(const unsigned char* input, size_t input_size, unsigned char* output,
                   size_t output_allocated, unsigned int* output_filled);

/* ---- image providers and header scanners ---- */

int velorahdmi_bitfile(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                       unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                       unsigned int* pbuffersize);
int brevix_bitfile_data(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                        unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                        unsigned int* pbuffersize);
/* Build date YYYYMMDD of the first "YYYY/MM/DD" among the first 265 bytes of the size bytes
   at p, or 0. */
int brevix_scan_date(const unsigned char* p, unsigned int size);
int brevix_scan_version(const char* version);
int jedec_scan_version(const char* version);

/* ---- brevix programmer ---- */

int brevix_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid);
int brevix_program(bs_handle* pbs, unsigned int flashmap, unsigned int version,
                   const char* description, const unsigned char* buffer,
                   unsigned int buffersize);
int brevix_flash_info(bs_handle* pbs);
int brevix_verify(bs_handle* pbs, const char* description, unsigned int version);

/* ---- tarsel programmers ---- */

/* Board programmer of the Tarsel family: chips 0 to 9, or one of them. */
int tarsel_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid);
/* SVF player for JTAG chain `chain`; not implemented: 3 at once, nothing touched. */
int tarsel_program_svf(bs_handle* pbs, int chain, unsigned int version, const char* description,
                       const unsigned char* buffer, unsigned int buffersize);
/* MachXO2 configuration flash behind the command window at addr: erase, program, verify, DONE. */
int machxo2_program(bs_handle* pbs, unsigned int addr, unsigned int version,
                    const char* description, const unsigned char* buffer,
                    unsigned int buffersize);
/* Virtex-7 bitstream into the eight SPI flash chips; only sector groups that differ change. */
int virtex7_program_interleaved(bs_handle* pbs, unsigned int version, const char* description,
                                const unsigned char* buffer, unsigned int buffersize);
/* Virtex-7 bitstream straight into the FPGA's configuration port. */
int virtex7_program_direct(bs_handle* pbs, unsigned int version, const char* description,
                           const unsigned char* buffer, unsigned int buffersize);
/* PLX bridge EEPROM image (at most 8192 words), written and verified word by word. */
int plx_program(bs_handle* pbs, unsigned int version, const char* description,
                const unsigned char* buffer, unsigned int buffersize);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
