/** @file
 * @brief The firmware bootstrap library: updater state, board table, image providers and board
 * programmers.
 *
 * What the queltflash updater is built on. A bs_handle holds a board table (which device types
 * can be programmed, with which images and by which programmer) and the card that is open. The
 * calls print their progress and their failures on standard output, as the updater shows them;
 * they return the result codes of quelt_setup.h. A handle is used by one thread; the progress
 * bar is shared by all handles of the process. */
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

/** @defgroup bootstrap Firmware bootstrap
 * @{ */

/* ---- updater state and board table ---- */

#define BS_CHIP_SLOTS 32        /**< chip image slots per table entry, indexed by chip id */
#define BS_TABLE_SIZE 16        /**< entries of the board table */
#define BS_CHIP_VERSIONS 32     /**< module versions kept for the open card */
#define BS_DESCRIPTION_SIZE 256 /**< bytes of an image description, terminator included */

/** The updater state (struct bs_handle). */
typedef struct bs_handle bs_handle;
/** One entry of the board table (struct bs_device_setup). */
typedef struct bs_device_setup bs_device_setup;

/** Image provider of a table entry: the image of one chip id. Returns 0, -1 when it has no image
 * for the chip id, or an error code. Writes only through the pointers it is given, each of which
 * may be NULL; `pdescription` holds #BS_DESCRIPTION_SIZE bytes. The image stays owned by the
 * provider. */
typedef int (*bs_bitfile_cb)(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                             unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                             unsigned int* pbuffersize);
/** Board programmer of a table entry: writes the images of `psetup` to the card open in `pbs`;
 * a `singlechipid` above the programmer's chip ids means every chip. Returns 0 or the first
 * error. */
typedef int (*bs_update_cb)(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid);
/** Progress observer (bs_progress_callback()): `current` of `maximum` units done. Its result
 * is ignored. */
typedef int (*bs_progress_cb)(bs_handle* pbs, size_t current, size_t maximum);

/** One chip image slot of a table entry; filled when buffer is not NULL and buffersize is not
 * 0. */
typedef struct bs_chip_image {
  unsigned char* buffer;   /**< the image, inside the owning handle's data copy */
  unsigned int buffersize; /**< bytes of the image */
  unsigned int version;    /**< version word: fix 31..24, major 23..16, minor 15..8, patch 7..0 */
  unsigned int type;       /**< 0 the chip programmer's own form, 1 an SVF file */
} bs_chip_image;

/** One entry of the board table: a device type, its images and its board programmer. */
struct bs_device_setup {
  const char* name;                  /**< name of the device type; static text, not owned */
  int devtype;                       /**< the device type; 0xFFF: any device type */
  bs_bitfile_cb bitfile;             /**< image provider; NULL for an entry without one */
  bs_update_cb update;               /**< board programmer; NULL for an entry without one */
  bs_chip_image data[BS_CHIP_SLOTS]; /**< images loaded from a blob, by chip id */
};

/** The version of one module of the open card. */
typedef struct bs_chip_version {
  char name[256]; /**< module name, terminated */
  int version;    /**< version word */
} bs_chip_version;

/** The updater state: the board table and the card that is open. Created by bs_init_data(),
 * bs_init() or bs_flash_chip(), released by bs_free(). */
struct bs_handle {
  hl_handle* hl; /**< library handle of the open card, NULL while none is open */
  int cardindex; /**< card number of the open card */
  int devtype;   /**< device type of the open card */
  int serial;    /**< serial number of the open card */
  int version;   /**< hardware (EPLD) version word of the open card */
  int bnoprompt; /**< non-zero: bs_update() does not ask */
  int bforce;    /**< non-zero: programmers do not skip parts that are up to date */
  bs_chip_version chipversions[BS_CHIP_VERSIONS]; /**< module versions of the open card */
  int chipversioncount;                           /**< entries in chipversions */
  bs_progress_cb progress;                        /**< progress observer, or NULL */
  unsigned int cardcount;                         /**< entries of the board table */
  bs_device_setup cards[BS_TABLE_SIZE];           /**< the board table */
  char* data; /**< own copy of the blob the table was loaded from; NULL for the built-in table */
};

/** Header of an image entry in a blob or an upgrade configuration file; little-endian, each
 * header directly followed by its image bytes. */
typedef struct bs_file_entry {
  uint32_t magic;    /**< 0xDEA78000 | device type */
  uint32_t chipid;   /**< chip id, below #BS_CHIP_SLOTS */
  uint32_t version;  /**< version word of the image */
  uint32_t type;     /**< image type, as bs_chip_image::type */
  uint32_t checksum; /**< CRC-32 of the image bytes (polynomial 0x04C11DB7, initial 0, MSB first) */
  uint32_t datasize; /**< image bytes that follow the header */
} bs_file_entry;
QUELT_LAYOUT(sizeof(bs_file_entry) == 24);
QUELT_LAYOUT(offsetof(bs_file_entry, chipid) == 4);
QUELT_LAYOUT(offsetof(bs_file_entry, version) == 8);
QUELT_LAYOUT(offsetof(bs_file_entry, type) == 12);
QUELT_LAYOUT(offsetof(bs_file_entry, checksum) == 16);
QUELT_LAYOUT(offsetof(bs_file_entry, datasize) == 20);

/** @brief Creates a handle with a board table: the built-in one, or the entries of a blob.
 *
 * Entries of one device type are merged into one table entry; a later image of the same chip id
 * replaces an earlier one. Entries filed before a failing one stay in the table.
 * @param ppbs     receives the new handle; past its allocation also on failure, so free it with
 *                 bs_free() in every case
 * @param data     a blob of image entries (bs_file_entry headers, each followed by its image),
 *                 copied into the handle; NULL for the built-in table
 * @param datasize bytes of the blob; 0 for the built-in table
 * @retval HL_OK                   success
 * @retval HL_ERROR_PARAMETER      `ppbs` is NULL
 * @retval HL_ERROR_MALLOC         no memory
 * @retval HL_ERROR_FILEREAD       an entry with a wrong magic, or one that does not fit the blob
 * @retval HL_ERROR_FILEFORMAT     a second entry for the same device type and chip id, or an
 *                                 entry whose chip takes a .bit file and whose image is none
 * @retval HL_ERROR_UNKNOWNFLASH   a chip id beyond the chips of the entry's device type
 * @return otherwise a result of bs_add_bitfile(). */
int bs_init_data(bs_handle** ppbs, unsigned char* data, unsigned int datasize);
/** @brief Files one image entry into the board table.
 * @param pbs    the handle
 * @param pentry the entry header, directly followed by its `datasize` image bytes, at any byte
 *               offset; the slot points into it, so it must live as long as the handle
 * @retval HL_OK                  filed
 * @retval HL_ERROR_PARAMETER     `pbs` or `pentry` is NULL
 * @retval HL_ERROR_BUFFERSIZE    the table is full
 * @retval HL_ERROR_PROGRAM       the chip id is #BS_CHIP_SLOTS or more; no slot is touched
 * @retval HL_ERROR_CHECKWORD     the checksum does not match (the slot stays filled)
 * @retval HL_ERROR_NOTIMPLEMENTED no programmer is registered for the device type (the entry
 *                                stays, without name, provider or programmer) */
int bs_add_bitfile(bs_handle* pbs, bs_file_entry* pentry);
/** @brief Frees a handle and its copy of the blob. It does not close the card's library handle
 * (bs_close() does).
 * @param pbs the handle; NULL is ignored */
void bs_free(bs_handle* pbs);
/** @brief The number of chip ids written to a configuration file for a device type.
 * @param pbs     not used
 * @param devtype the device type
 * @return 3 for device types 24 to 26, 10 for 28, 30 and 31, else 0 */
unsigned int bs_get_chipcount(bs_handle* pbs, int devtype);

/* ---- upgrade configuration file ---- */

/** @brief What went wrong with an upgrade configuration file, beside the error code. */
typedef struct bs_file_report {
  int os_error;              /**< errno of the file operation that failed; 0 when none did */
  unsigned int entry;        /**< 1-based number of the entry at fault; 0 when no entry is */
  unsigned long long offset; /**< file offset of that entry's header */
  const char* reason;        /**< static text saying what is wrong, or NULL */
} bs_file_report;

/** @brief Writes the images of the board table to an upgrade configuration file: for every
 * entry and chip id an entry header and its image. The file is replaced as a whole: the table
 * goes to a temporary file beside it, synced and renamed over it, so a failure leaves an
 * existing file as it was. Files that are not regular files (a device, a pipe) are written in
 * place.
 * @param pbs      the handle
 * @param filename the file, created or replaced
 * @retval HL_OK              written
 * @retval HL_ERROR_PARAMETER `pbs` or `filename` is NULL
 * @retval HL_ERROR_FILEWRITE the file cannot be created or written
 * @return otherwise an image provider's error. */
int bs_write_file(bs_handle* pbs, const char* filename);
/** @brief Creates a handle with the board table of an upgrade configuration file, as
 * bs_init_data() with the file's contents.
 * @param ppbs     receives the new handle once the whole file is read, as bs_init_data() does
 *                 (also when an entry fails); left as it was when the file cannot be opened,
 *                 measured or read whole, so that there is nothing to free then
 * @param filename the file
 * @retval HL_OK                   success
 * @retval HL_ERROR_FILEREAD       the file cannot be opened or read
 * @retval HL_ERROR_FILESEEK       the file's length cannot be found, or it is empty
 * @retval HL_ERROR_BUFFER_TOLARGE the file is 4 GiB or larger
 * @retval HL_ERROR_MALLOC         no memory
 * @return otherwise a result of bs_init_data(). */
int bs_init(bs_handle** ppbs, const char* filename);
/** @brief bs_write_file(), with what went wrong in `*report`.
 * @param pbs      the handle
 * @param filename the file, created or replaced
 * @param report   zeroed first, then filled on failure; NULL: not wanted
 * @return as bs_write_file() */
int bs_write_file_report(bs_handle* pbs, const char* filename, bs_file_report* report);
/** @brief bs_init(), with what went wrong in `*report`: the OS error, or the entry at fault.
 * @param ppbs     receives the new handle, as bs_init()
 * @param filename the file
 * @param report   zeroed first, then filled on failure; NULL: not wanted
 * @return as bs_init() */
int bs_init_report(bs_handle** ppbs, const char* filename, bs_file_report* report);

/* ---- card discovery ---- */

/** @brief Opens a card and reads its device type, serial number, hardware version and module
 * versions into the handle. A card left open by an earlier call is closed first.
 * @param pbs       the handle
 * @param cardindex the card number
 * @param cardtype  0 for the PCI families ("PCI,card:N", #HL_OPENPROGRAM_UPDATER)
 * @retval HL_OK                   the card is open
 * @retval HL_ERROR_PARAMETER      `pbs` is NULL
 * @retval HL_ERROR_DEVICENOTFOUND there is no such card (nothing is printed): the end of a scan
 * @return otherwise a result of hl_openex(), hl_query() or hl_version_status(), each printed;
 *         after a failed query the card stays open in the handle. */
int bs_open(bs_handle* pbs, unsigned int cardindex, unsigned int cardtype);
/** @brief Opens a card as bs_open() and tells which step failed.
 * @param pbs       the handle
 * @param cardindex the card number
 * @param cardtype  0 for the PCI families
 * @param pstep     on failure receives a static text naming the step that failed ("opening the
 *                  card", "reading the serial number", ...); NULL: not wanted
 * @return as bs_open() */
int bs_open_report(bs_handle* pbs, unsigned int cardindex, unsigned int cardtype,
                   const char** pstep);
/** @brief Closes the open card and clears its identity in the handle.
 * @param pbs the handle; NULL is ignored */
void bs_close(bs_handle* pbs);

/* ---- update ---- */

/** @brief Updates the open card: picks the table entry of its device type, shows the card, asks
 * on standard input unless bnoprompt is set ("a" sets it for the cards that follow), and runs the
 * entry's board programmer on every chip.
 * @param pbs the handle, with an open card
 * @retval HL_OK              updated, skipped (no entry serves the device type) or declined
 * @retval HL_ERROR_PARAMETER `pbs` is NULL
 * @return otherwise the board programmer's error. */
int bs_update(bs_handle* pbs);
/** @name Outcomes of bs_update_report()
 * @{ */
#define BS_UPDATE_PROGRAMMED 1  /**< the board programmer ran; the result is its result */
#define BS_UPDATE_SKIPPED 2     /**< no table entry serves the card's device type */
#define BS_UPDATE_DECLINED 3    /**< the user did not confirm */
#define BS_UPDATE_INTERRUPTED 4 /**< the wait for the answer was ended by bs_interrupt_input() */
/** @} */
/** @brief bs_update(), and what it did with the card.
 * @param pbs       the handle, with an open card
 * @param poutcome  receives one of the BS_UPDATE_ outcomes; NULL: not wanted
 * @return as bs_update() */
int bs_update_report(bs_handle* pbs, int* poutcome);
/** @brief bs_get_input() ended by bs_interrupt_input(). */
#define BS_INPUT_INTERRUPTED (-2)
/** @brief Reads the user's answer line from standard input.
 * @return its first character; EOF when the input ends before a line end;
 *         #BS_INPUT_INTERRUPTED when bs_interrupt_input() ended the wait */
int bs_get_input(void);
/** @brief Ends a wait of bs_get_input() that is in progress; async-signal-safe, for a signal
 * handler.
 * @return 1 when a wait was ended; 0, doing nothing, when no wait is in progress */
int bs_interrupt_input(void);
/** @brief Updates a card opened by the caller, without asking: reads its identity into the
 * handle and runs the board programmer of its device type on every chip.
 * @param pbs the handle; it takes `hl` as its open card
 * @param hl  the card's library handle, still owned by the caller
 * @retval HL_OK              updated, or no entry serves the device type
 * @retval HL_ERROR_PARAMETER `pbs` is NULL
 * @retval HL_ERROR_HLNULL    `hl` is NULL
 * @return otherwise a result of reading the identity, or the board programmer's error. */
int bs_update_device(bs_handle* pbs, hl_handle* hl);
/** @brief Updates one chip of a card opened by the caller, as bs_update_device().
 * @param pbs       the handle
 * @param hl        the card's library handle
 * @param chipindex the position of the chip among the filled image slots of the entry
 * @retval HL_OK              updated, or no entry serves the device type
 * @retval HL_ERROR_PARAMETER `pbs` is NULL, or no filled slot has this position
 * @retval HL_ERROR_HLNULL    `hl` is NULL
 * @return otherwise the board programmer's error. */
int bs_update_device_chip(bs_handle* pbs, hl_handle* hl, unsigned int chipindex);
/** @brief Creates a handle whose table holds one .bit or .svf file as chip `chipid` of any
 * device type, version 9.9.9.9.
 * @param ppbs     receives the new handle (see bs_init_data())
 * @param filename the file; its name must end in .bit, .BIT, .svf or .SVF
 * @param chipid   the chip id
 * @retval HL_OK                  success
 * @retval HL_ERROR_NOTIMPLEMENTED another file name ending (printed)
 * @return otherwise a result of bs_init(). */
int bs_flash_chip(bs_handle** ppbs, const char* filename, int chipid);

/* ---- progress ---- */

/** @brief Reports progress of a programming phase as a text bar on standard output, redrawn in
 * place when it grows (at most 51 times per phase), and to the handle's observer on each redraw.
 * @param pbs     the handle, or NULL for no observer
 * @param name    the phase ("Program", "Verify"); kept until the next call
 * @param current units done
 * @param maximum units of the phase */
void bs_progress(bs_handle* pbs, const char* name, size_t current, size_t maximum);
/** @brief Reports a phase as complete: draws the bar full, tells the observer, ends the line.
 * @param pbs     the handle, or NULL for no observer
 * @param name    the phase
 * @param maximum units of the phase */
void bs_progress_next(bs_handle* pbs, const char* name, size_t maximum);
/** @brief Registers the progress observer of a handle; there is no call that removes it.
 * @param pbs      the handle
 * @param callback the observer
 * @retval HL_OK              registered
 * @retval HL_ERROR_PARAMETER `pbs` or `callback` is NULL */
int bs_progress_callback(bs_handle* pbs, bs_progress_cb callback);

/* ---- supported-device queries ---- */

/** @brief The number of entries of the board table.
 * @param pbs the handle, or NULL
 * @return the entries; 0 for NULL */
unsigned int bs_get_supported_count(bs_handle* pbs);
/** @brief The name and device type of one entry of the board table.
 * @param pbs      the handle
 * @param index    the entry, below bs_get_supported_count()
 * @param pname    receives the name, terminated; room for the longest registered name ("Velora
 *                 HDMI"), 64 bytes hold it. May be NULL.
 * @param pdevtype receives the device type; may be NULL
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `pbs` is NULL or `index` is out of range */
int bs_get_supported_info(bs_handle* pbs, unsigned int index, char* pname, int* pdevtype);
/** @brief The number of filled image slots of one entry of the board table.
 * @param pbs         the handle
 * @param deviceindex the entry
 * @return the filled slots; 0 for the built-in table, a NULL handle or an index out of range */
unsigned int bs_get_supported_chip_count(bs_handle* pbs, unsigned int deviceindex);
/** @brief The version and description of one image of an entry of the board table.
 * @param pbs          the handle
 * @param deviceindex  the entry
 * @param chipindex    the position among the entry's filled slots
 * @param pversion     receives the version word; may be NULL
 * @param pdescription receives the description; #BS_DESCRIPTION_SIZE bytes. May be NULL.
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `pbs` is NULL or an index is out of range
 * @retval HL_ERROR_NODATA    the entry has no image provider, or it has no image for the chip
 * @return otherwise the image provider's error. */
int bs_get_supported_chip_info(bs_handle* pbs, unsigned int deviceindex, unsigned int chipindex,
                               unsigned int* pversion, char* pdescription);
/** @brief The version word of a module of the open card, by its name.
 * @param pbs  the handle
 * @param name the module name
 * @return the version word, or 0 when the card has no such module (or for NULL) */
unsigned int bs_get_chip_version(bs_handle* pbs, const char* name);

/* ---- JEDEC fuse map ---- */

/** @brief Packs the fuses of the first fuse block of a JEDEC file into bytes, first fuse in the
 * top bit.
 * @param input            the file's contents
 * @param input_size       bytes of `input`
 * @param output           receives the packed fuses
 * @param output_allocated room at `output`; never written past
 * @param output_filled    receives the bytes produced, 0 when no closed fuse block was found */
void bs_jed_to_bit(const unsigned char* input, size_t input_size, unsigned char* output,
                   size_t output_allocated, unsigned int* output_filled);

/* ---- image providers and header scanners ---- */

/** @brief Image provider of the built-in table (#bs_bitfile_cb): the images linked into the
 * program, chip id 0 the main FPGA bitstream, 1 the clock FPGA bitstream, 2 the board controller
 * firmware. Returns #HL_ERROR_UNKNOWNFLASH for any other chip id.
 * @param psetup      not used
 * @param chipid      the chip id
 * @param ptype       receives 0
 * @param pversion    receives the version word
 * @param pdescription receives the description
 * @param pbuffer     receives the image, read-only static data
 * @param pbuffersize receives its size */
int velorahdmi_bitfile(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                       unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                       unsigned int* pbuffersize);
/** @brief Image provider of a loaded table (#bs_bitfile_cb): the images of the entry's slots,
 * chip ids 0 to 2. Returns #HL_ERROR_UNKNOWNFLASH for a NULL entry or any other chip id.
 * @param psetup      the entry
 * @param chipid      the chip id
 * @param ptype       receives 0
 * @param pversion    receives the slot's version word
 * @param pdescription receives "virtex", "spartan" or "firmware"
 * @param pbuffer     receives the slot's image (NULL for an empty slot)
 * @param pbuffersize receives its size */
int brevix_bitfile_data(bs_device_setup* psetup, unsigned int chipid, unsigned int* ptype,
                        unsigned int* pversion, char* pdescription, unsigned char** pbuffer,
                        unsigned int* pbuffersize);
/** @brief The build date of a bitstream header.
 * @param p    the bitstream
 * @param size bytes at `p`
 * @return the date YYYYMMDD of the first "YYYY/MM/DD" among its first 265 bytes, or 0 */
int brevix_scan_date(const unsigned char* p, unsigned int size);
/** @brief The version word of a dotted version text "major.minor.patch.fix".
 * @param version the text
 * @return the version word, or 0 for NULL or a text that does not start with a number */
int brevix_scan_version(const char* version);
/** @brief The version word of a JEDEC version text of one to four digits, one per component.
 * @param version the text
 * @return the version word, or 0 for NULL, "" or more than four characters */
int jedec_scan_version(const char* version);

/* ---- brevix programmer ---- */

/** @brief Board programmer of the BreviX family (#bs_update_cb): hands each image to the
 * driver, which writes a whole flash area in one request, refreshes the flash information and
 * verifies the new version; then asks for a power cycle.
 * @param pbs         the handle, with an open card
 * @param psetup      the table entry
 * @param singlechipid a chip id 0 to 2, or above 2 for every chip
 * @retval HL_OK              programmed and verified
 * @retval HL_ERROR_PARAMETER `pbs` or `psetup` is NULL
 * @retval HL_ERROR_NODATA    the entry has no image provider
 * @return otherwise the first failure of brevix_program(), brevix_flash_info() or
 *         brevix_verify(). */
int brevix_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid);
/** @brief Hands one image to the driver, which writes it into a flash area.
 * @param pbs         the handle, with an open card
 * @param flashmap    the flash area
 * @param version     the image's version word
 * @param description its description; cut to 255 characters
 * @param buffer      the image
 * @param buffersize  its size, 1 to 8 MiB
 * @retval HL_OK                 written
 * @retval HL_ERROR_PARAMETER    `pbs` is NULL
 * @retval HL_ERROR_NODATA       no image
 * @retval HL_ERROR_BUFFER_TOLARGE the image is larger than 8 MiB
 * @retval HL_ERROR_MALLOC       no memory for the staging buffer
 * @return otherwise the driver's answer. */
int brevix_program(bs_handle* pbs, unsigned int flashmap, unsigned int version,
                   const char* description, const unsigned char* buffer, unsigned int buffersize);
/** @brief Asks the driver to refresh its flash information (debug id #HL_DEBUG_FLASH_REFRESH).
 * @param pbs the handle, with an open card
 * @retval HL_OK              done
 * @retval HL_ERROR_PARAMETER `pbs` is NULL
 * @return otherwise the driver's answer. */
int brevix_flash_info(bs_handle* pbs);
/** @brief Checks through the version status that the flash module described by `description`
 * has the version `version`.
 * @param pbs         the handle, with an open card
 * @param description text that the module's comment contains
 * @param version     the expected version word
 * @retval HL_OK                 every matching module has the version
 * @retval HL_ERROR_PARAMETER    `pbs` or `description` is NULL
 * @retval HL_ERROR_FLASH_VERIFY a matching module has another version
 * @return otherwise a result of hl_version_status(). */
int brevix_verify(bs_handle* pbs, const char* description, unsigned int version);

/* ---- tarsel programmers ---- */

/** @brief Board programmer of the Tarsel family (#bs_update_cb): chips 0 to 9 (CPLD windows,
 * Virtex-7 flash, PLX bridge EEPROM), or one of them. A part whose version is already current is
 * skipped unless bforce is set.
 * @param pbs         the handle, with an open card
 * @param psetup      the table entry
 * @param singlechipid a chip id 0 to 9, or above 9 for every chip
 * @retval HL_OK                programmed
 * @retval HL_ERROR_PARAMETER   `pbs` or `psetup` is NULL, or the entry has no image provider
 * @retval HL_ERROR_UNKNOWNFLASH the PLX bridge has an unknown revision
 * @return otherwise the first failure of a chip programmer. */
int tarsel_update(bs_handle* pbs, bs_device_setup* psetup, unsigned int singlechipid);
/** @brief SVF player for a JTAG chain; not implemented: nothing is touched.
 * @param pbs         not used
 * @param chain       not used
 * @param version     not used
 * @param description not used
 * @param buffer      not used
 * @param buffersize  not used
 * @return #HL_ERROR_NOTIMPLEMENTED */
int tarsel_program_svf(bs_handle* pbs, int chain, unsigned int version, const char* description,
                       const unsigned char* buffer, unsigned int buffersize);
/** @brief Programs the MachXO2 configuration flash behind the command window at `addr`: check the
 * device, erase, program, verify, set DONE; the device leaves configuration mode in every case.
 * @param pbs         the handle, with an open card
 * @param addr        the command window
 * @param version     the image's version word (shown)
 * @param description its description (shown)
 * @param buffer      the fuse image
 * @param buffersize  its size
 * @retval HL_OK                   programmed and verified
 * @retval HL_ERROR_PARAMETER      `pbs` is NULL, or `buffer` is NULL with a size
 * @retval HL_ERROR_UNKNOWNFLASH   the device is not the expected one
 * @retval HL_ERROR_FLASH_ERASEVERIFY the erase failed
 * @retval HL_ERROR_FLASH_WRITE    a page could not be programmed
 * @retval HL_ERROR_FLASH_VERIFY   a page reads back different
 * @retval HL_ERROR_TIMEOUT        the device stayed busy
 * @return otherwise a register access failure. */
int machxo2_program(bs_handle* pbs, unsigned int addr, unsigned int version,
                    const char* description, const unsigned char* buffer, unsigned int buffersize);
/** @brief Writes a Virtex-7 bitstream into the eight SPI flash chips; only sector groups that
 * differ are erased and programmed, and each is read back.
 * @param pbs         the handle, with an open card
 * @param version     the image's version word (shown)
 * @param description its description (shown)
 * @param buffer      the bitstream
 * @param buffersize  its size
 * @retval HL_OK                 programmed and verified
 * @retval HL_ERROR_PARAMETER    `pbs` is NULL, or `buffer` is NULL with a size
 * @retval HL_ERROR_UNKNOWNFLASH a flash chip is not the expected one
 * @retval HL_ERROR_FLASH_VERIFY a sector group reads back different
 * @retval HL_ERROR_TIMEOUT      a flash chip stayed busy
 * @return otherwise a register access failure. */
int virtex7_program_interleaved(bs_handle* pbs, unsigned int version, const char* description,
                                const unsigned char* buffer, unsigned int buffersize);
/** @brief Loads a Virtex-7 bitstream straight into the FPGA's configuration port.
 * @param pbs         the handle, with an open card
 * @param version     the image's version word (shown)
 * @param description its description (shown)
 * @param buffer      the bitstream
 * @param buffersize  its size
 * @retval HL_OK                 the FPGA reports DONE
 * @retval HL_ERROR_PARAMETER    `pbs` is NULL, or `buffer` is NULL with a size
 * @retval HL_ERROR_FLASH_VERIFY the writes failed or the FPGA does not report DONE */
int virtex7_program_direct(bs_handle* pbs, unsigned int version, const char* description,
                           const unsigned char* buffer, unsigned int buffersize);
/** @brief Writes a PLX bridge EEPROM image and verifies it word by word.
 * @param pbs         the handle, with an open card
 * @param version     the image's version word (shown)
 * @param description its description (shown)
 * @param buffer      the image
 * @param buffersize  its size, at most 8192 words of 4 bytes
 * @retval HL_OK                 written and verified
 * @retval HL_ERROR_PARAMETER    `pbs` is NULL, or `buffer` is NULL with a size
 * @retval HL_ERROR_BUFFER_TOLARGE the image is larger than the EEPROM
 * @retval HL_ERROR_TIMEOUT      the EEPROM controller did not answer
 * @retval HL_ERROR_FLASH_VERIFY a word reads back different */
int plx_program(bs_handle* pbs, unsigned int version, const char* description,
                const unsigned char* buffer, unsigned int buffersize);

/** @} */

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
