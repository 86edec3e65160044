/** @file
 * @brief Public calls of the quelt device access library.
 *
 * This is the header a program includes; it brings quelt_setup.h (constants), quelt_driver.h
 * (request records) and quelt_handle.h (the handle) with it. Link with
 * `pkg-config --cflags --libs queltoem`; `quelt` adds the bootstrap calls of quelt_bootstrap.h.
 *
 * @section start Where to start
 *
 * Open a board with hl_openex(): it stores a new handle and says why an open failed. hl_open()
 * does the same open but returns NULL on any failure, without a reason. Pass the handle to every
 * other call and release it with hl_close().
 *
 * @code
 * hl_handle* hl = NULL;
 * int res = hl_openex(&hl, "PCI,card:0", HL_OPENPROGRAM_APPLICATION, HL_OPENTYPE_DEFAULT, 0, 0);
 * if (res != HL_OK) {
 *   fprintf(stderr, "%s\n", hl_geterrortext(res));
 *   return 1;
 * }
 * ...
 * hl_close(hl);
 * @endcode
 *
 * @section openstring The open string
 *
 * The open string names the kind of board, the card and options:
 *
 *     open-string = bus [ "," option { "," option } ]
 *     bus         = "PCI" | "EMB" | "RAW" | "USB"
 *     option      = "card" sep number          card number, default 0
 *                 | "channel" sep number       I/O channel
 *                 | "type" sep type-word       replaces the opentype argument
 *                 | "openprogram" sep number   replaces the openprogram argument
 *     type-word   = "input" | "output" | "noio" | "default" | "capture" | "waitforclose"
 *     sep         = any one character, usually ":"
 *
 * - The bus token is the first three characters. PCI searches the general PCI families
 *   (/dev/dremlo, wistan, ombra, q7n2, jpeg, tsln, then plenwork when none of those exist), EMB
 *   the emberkit families, RAW the breviraw family; USB is not served on this platform
 *   (#HL_ERROR_NOTIMPLEMENTED).
 * - Card numbers count the existing device nodes of all families of the bus in that order:
 *   with /dev/dremlo0 and /dev/wistan0 present, card 1 is /dev/wistan0.
 * - If the character after the bus token is not ",", the rest of the string is ignored.
 * - Each option is known by its leading word; what follows its value up to the next "," is
 *   skipped. Numbers are decimal; a missing number reads as 0.
 * - An unknown bus token, option or type word is a syntax error: #HL_ERROR_HLOPENSTRING.
 * - A program given as openprogram:N is N + #HL_OPENPROGRAM_FROMSTRING, which is always
 *   accepted and always subject to the driver version check.
 * - An empty or NULL open string takes the environment variable ORVEL when it is set (an empty
 *   ORVEL is a syntax error), else HARLO_CMD unless it begins with SHM, TCPIP, ETHER, SCSI or
 *   ASPI, else card 0 of the PCI families.
 *
 * Examples:
 *
 *     "PCI,card:0"                card 0 of the PCI families
 *     "PCI"                       the same
 *     "PCI,card:2,type:output"    card 2, open type HL_OPENTYPE_OUTPUT
 *     "PCI,card:1,channel:0"      card 1, I/O channel 0
 *     "EMB,card:0"                card 0 of the emberkit families
 *     "PCI,openprogram:14"        card 0, open program 14 + HL_OPENPROGRAM_FROMSTRING
 *     "PCI,colour:1"              syntax error: HL_ERROR_HLOPENSTRING
 *
 * @section common_results Results common to all calls
 *
 * Every call that takes a handle first answers #HL_ERROR_HLNULL for a NULL handle and
 * #HL_ERROR_HLMAGIC for a handle that is not open, and writes nothing then unless its reference
 * says so. Every call that exchanges a request with the driver can further give
 * #HL_ERROR_IOCTL_FAILED when the request cannot be delivered, #HL_ERROR_SLEEPING when the
 * driver stays asleep for about 15 seconds of retries, and any code that the driver answers,
 * unchanged (#HL_ERROR_NOTIMPLEMENTED for a request that it does not know, for example). The
 * reference of each call names the results of its own beyond these.
 *
 * @section threads Threads and ownership
 *
 * A handle may be used by several threads at once: the library serialises the exchanges with
 * the driver (synchronous DMA and captures have locks of their own, and a vertical sync wait
 * blocks no other request). A sequence of calls is not atomic, and a handle must not be in use
 * by another thread while it is closed. Buffers and records passed in stay the caller's; texts
 * that a call returns are constant data of the library, valid for the life of the program,
 * never to be changed or freed. Calls that take no handle keep no state and may be called from
 * any thread at any time. */
#ifndef QUELT_CLIB_H
#define QUELT_CLIB_H

#include <stdint.h>

#include "quelt_driver.h"
#include "quelt_handle.h"
#include "quelt_setup.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: exported, whatever the visibility
   that the including build sets by default. */
#pragma GCC visibility push(default)

/** @defgroup errors Error codes and texts
 * Texts of the result codes of quelt_setup.h. The calls take no handle, or do not examine it.
 * @{ */

/** One entry of the error text table. */
struct error {
  int code;         /**< the result code */
  const char* text; /**< its text: the code's name, a period, a blank and one sentence */
};

/** The error text table: ascending by code, from #HL_ACTIVE on; the last entry is
 * {#MAXERRCODE, "Sorry, no error text available."}. Constant data of the library. */
extern const struct error global_quelt_errors[];

/** @brief The text of a result code.
 * @param errorcode any code
 * @return the text from #global_quelt_errors, for example
 *         "HL_ERROR_DEVICENOTFOUND. The device could not be found."; for a code without an
 *         entry "Sorry, no error text available.". Never NULL; constant, not to be changed. */
char* hl_geterrortext(int errorcode);
/** @brief The text of a result code, as hl_geterrortext().
 * @param hl        not examined; may be NULL or closed
 * @param errorcode any code
 * @return the text; never NULL */
char* hl_errorstring(hl_handle* hl, int errorcode);
/** @brief The text of a VTR result code, as hl_geterrortext(): VTR control reports its failures
 * with the common codes (94 to 105, 140).
 * @param hl   not examined
 * @param code any code
 * @return the text; never NULL */
char* hl_vtrerror(hl_handle* hl, int code);
/** @brief Writes the text of a result code and a line feed to standard error.
 * @param hl        not examined
 * @param errorcode any code */
void hl_errorprint(hl_handle* hl, int errorcode);

/** @} */

/** @defgroup open Open and close
 * A board is opened by an open string (see @ref openstring) into a library handle.
 * @{ */

/** @name Open programs
 * The kind of application, passed to hl_openex() as `openprogram` and told to the driver. The
 * library accepts 1, 2, 3, 4, 7, 8, 11, 12, 13, 14 and 15 (what the others mean is the driver's
 * business), and any value with #HL_OPENPROGRAM_FROMSTRING set. The driver's version must be 6.0
 * except for 13, 14 and 15, and for 8 and 11 on the EMB bus. */
/** @{ */
#define HL_OPENPROGRAM_APPLICATION 1 /**< an ordinary application; what hl_open() uses */
/** A tool that must open boards whose driver may be of another version; the updater uses it. */
#define HL_OPENPROGRAM_UPDATER 14
/** Added to a program given in the open string (openprogram:N); such a program is always
 * accepted and never exempt from the driver version check. */
#define HL_OPENPROGRAM_FROMSTRING 0x1000000
/** @} */

/** @name Open types
 * What the handle is for, passed to hl_openex() as `opentype` or in the open string as
 * type:WORD. The driver decides what each type means; the library acts only on the bits of
 * #HL_OPENTYPE_VTRSLAVE. */
/** @{ */
#define HL_OPENTYPE_DEFAULT 0               /**< type:default */
#define HL_OPENTYPE_OUTPUT 3                /**< type:output */
#define HL_OPENTYPE_INPUT 12                /**< type:input */
#define HL_OPENTYPE_CAPTURE 0x10000         /**< type:capture */
#define HL_OPENTYPE_WAITFORCLOSE 0x20000    /**< type:waitforclose */
#define HL_OPENTYPE_NOIO ((int)0xA0000000u) /**< type:noio */
/** Any of these bits makes a VTR slave handle: the open maps the VDCP memory of the channel of
 * the open string and sets VTR slave parameter 46 to 1. */
#define HL_OPENTYPE_VTRSLAVE 0xF0
/** @} */

/** @brief Opens a board and creates its handle.
 *
 * Parses the open string, finds the card's device node, exchanges the open request with the
 * driver, maps the shared stream buffers and checks that driver and library fit together.
 * Nothing is printed. Not synchronised with other calls; different handles are independent.
 *
 * @param psv         receives the new handle on success, NULL on failure
 * @param setup       the open string (see @ref openstring); NULL or "" lets the environment
 *                    decide. Not changed, not kept.
 * @param openprogram the kind of application: #HL_OPENPROGRAM_APPLICATION for a program that
 *                    uses the board, #HL_OPENPROGRAM_UPDATER for one that must work with a driver
 *                    of any version (see @ref HL_OPENPROGRAM_APPLICATION "Open programs")
 * @param opentype    what the handle is for (HL_OPENTYPE_), #HL_OPENTYPE_DEFAULT if in doubt
 * @param timeout     not used
 * @param spare       flags of the USB transport; 0
 * @retval HL_OK                     `*psv` holds the open handle
 * @retval HL_ERROR_PARAMETER        `psv` is NULL, or the open program is not accepted
 * @retval HL_ERROR_HLOPENSTRING     the open string has a syntax error, or ORVEL is set but empty
 * @retval HL_ERROR_MALLOC           no memory for the handle
 * @retval HL_ERROR_NOTIMPLEMENTED   the USB bus token
 * @retval HL_ERROR_DEVICENOTFOUND   there is no card with this number (also card -1)
 * @retval HL_ERROR_DEVICEINUSE      the card's node exists but cannot be opened
 * @retval HL_ERROR_IOCTL_FAILED     the open request could not be delivered
 * @retval HL_ERROR_DRIVER_MISMATCH  the driver is not version 6.0 and the program is not exempt
 * @return otherwise the driver's refusal of the open request, for example
 *         #HL_ERROR_DRIVER_RESOURCES. After any failure nothing stays allocated. */
int hl_openex(hl_handle** psv, const char* setup, int openprogram, int opentype, int timeout,
              int spare);
/** @brief Opens a board as hl_openex() does with #HL_OPENPROGRAM_APPLICATION and open type 0.
 * @param setup the open string (see @ref openstring); NULL or "" lets the environment decide
 * @return the new handle, or NULL on any failure. The reason is lost: use hl_openex() to learn
 *         it. */
hl_handle* hl_open(const char* setup);
/** @brief Closes a handle: unmaps what the open mapped, closes the device node and frees the
 * handle. No request is sent; closing the node tells the driver. The handle must not be in use
 * by another thread, and must not be used again.
 * @param hl the handle
 * @retval HL_OK           closed
 * @retval HL_ERROR_HLNULL `hl` is NULL
 * @retval HL_ERROR_HLMAGIC `hl` is not open */
int hl_close(hl_handle* hl);
/** @brief The library's version and build date as texts.
 * @param hl      not examined
 * @param version receives "6.0.0.0"; at least 8 bytes, or NULL
 * @param date    receives the build date as "Mmm dd yyyy"; at least 12 bytes, or NULL
 * @return #HL_OK */
int ov_dll_version(hl_handle* hl, char* version, char* date);
/** @brief Does nothing; kept for programs of other platforms.
 * @param hl       not examined
 * @param cardtype not used */
void queltlib_setup(hl_handle* hl, int cardtype);

/** @} */

/** @defgroup requests Driver requests
 * @{ */

/** @brief Pauses the calling thread.
 * @param hl   not examined
 * @param usec microseconds; 0 or less returns at once
 * @return #HL_OK */
int hl_usleep(hl_handle* hl, int usec);

/** @brief Sends one request record to the driver and waits for its answer.
 *
 * The exchange runs under the lock of the request's class and is tried again while the driver
 * sleeps. The record is the caller's again when the call returns.
 * @param hl      an open handle
 * @param code    the request code (HL_CMD_)
 * @param pointer the record: zero-filled, then cmd_size and cmd_magic (#ORVEL_MAGIC) set by the
 *                caller, with the request's own fields
 * @return the driver's answer, unchanged; before anything is sent #HL_ERROR_HLNULL,
 *         #HL_ERROR_HLMAGIC or #HL_ERROR_INTERNALMAGIC (record magic) */
int ov_driver_call(hl_handle* hl, int code, void* pointer);

/** @brief Sends one debug request (#HL_CMD_DEBUG), as the board programmers do for every
 * register access.
 * @param handle an open handle
 * @param op     the debug id (HL_DEBUG_)
 * @param offset register address or bridge register offset
 * @param value  value to write
 * @param result receives the record's result whatever the exchange returned, or NULL
 * @return #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC before anything is sent, else the result of
 *         ov_driver_call() */
uint32_t ov_debug_call(hl_handle* handle, uint32_t op, uint32_t offset, uint32_t value,
                       uint32_t* result);

/** @} */

/** @defgroup mapping Memory mapping
 * Board memory reached by mapping it into the process. The open maps the shared stream buffers
 * and, for a VTR slave handle, the VDCP memory; the close unmaps them. The stream buffer and
 * VDCP calls do not examine the handle's magic and take no lock: they are meant for open
 * handles that no other thread uses at the time.
 * @{ */

/** @brief Maps the board's status area, or counts one more use of it.
 *
 * Only the status area can be mapped this way. Each call with `bstatus` adds a use; the area is
 * unmapped with its last use (hl_mapmem_exit()). Runs under the handle's mapping lock.
 * @param hl      the handle
 * @param bvideo  must be 0
 * @param baudio  must be 0
 * @param bstatus non-zero: map the status area
 * @retval HL_OK               mapped, or the use counted
 * @retval HL_ERROR_PROGRAM    `bvideo` or `baudio` is set
 * @retval HL_ERROR_MMAPFAILED the area could not be mapped
 * @return otherwise a @ref common_results "common result". */
int hl_mapmem_init(hl_handle* hl, int bvideo, int baudio, int bstatus);
/** @brief Gives back one use of the status area; unmaps it with its last use.
 * @param hl      the handle
 * @param bvideo  ignored unless a video area is mapped (never on this platform)
 * @param baudio  ignored unless an audio area is mapped (never on this platform)
 * @param bstatus non-zero: one use of the status area
 * @retval HL_OK               done (also when the area is not mapped)
 * @retval HL_ERROR_MMAPFAILED the unmapping failed
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_mapmem_exit(hl_handle* hl, int bvideo, int baudio, int bstatus);
/** @brief The address of one byte of the mapped status area. The first 4096 bytes are not
 * handed out.
 * @param hl      the handle
 * @param offset  from 4096 to the area's size - 1
 * @param ptraddr receives the address; may be NULL. Valid while the area stays mapped.
 * @retval HL_OK              done
 * @retval HL_ERROR_PROGRAM   the status area is not mapped
 * @retval HL_ERROR_PARAMETER `offset` is below 4096 or not inside the area
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_mapmem_headeroffset(hl_handle* hl, int offset, void** ptraddr);
/** @brief Maps the board's shared stream buffers (at most four), each mirrored so that it can be
 * read across its end. The open calls it; a board without stream buffers maps nothing.
 * @param hl the handle
 * @retval HL_OK               mapped (or nothing to map)
 * @retval HL_ERROR_HLNULL     `hl` is NULL
 * @retval HL_ERROR_MMAPFAILED buffers are mapped already, or a buffer could not be mapped (the
 *                             buffers mapped before it stay mapped)
 * @retval HL_ERROR_PARAMETER  the board reports more than four buffers (none stays mapped)
 * @return otherwise a driver error; nothing stays mapped. */
int hl_shared_streambuffer_map(hl_handle* hl);
/** @brief Unmaps the shared stream buffers. The close calls it.
 * @param hl the handle
 * @retval HL_OK               done, also when none was mapped
 * @retval HL_ERROR_HLNULL     `hl` is NULL
 * @retval HL_ERROR_MMAPFAILED the last unmapping failed */
int hl_shared_streambuffer_unmap(hl_handle* hl);
/** @brief Maps the VDCP memory of a VTR slave channel. The open calls it for a VTR slave handle.
 * @param hl        the handle
 * @param iochannel 0 to 3
 * @retval HL_OK                  mapped
 * @retval HL_ERROR_HLNULL        `hl` is NULL
 * @retval HL_ERROR_ALREADY_OPENED the VDCP memory is mapped already
 * @retval HL_ERROR_PARAMETER     `iochannel` is not 0 to 3
 * @retval HL_ERROR_MMAPFAILED    the memory could not be mapped
 * @return otherwise the result of the memory request (@ref common_results). */
int hl_vtrslave_vdcpmemory_map(hl_handle* hl, int iochannel);
/** @brief Unmaps the VDCP memory. The close calls it.
 * @param hl the handle
 * @retval HL_OK               done, also when nothing was mapped
 * @retval HL_ERROR_HLNULL     `hl` is NULL
 * @retval HL_ERROR_MMAPFAILED the unmapping failed */
int hl_vtrslave_vdcpmemory_unmap(hl_handle* hl);
/** @brief The address and size of the mapped VDCP memory.
 * @param hl    the handle
 * @param ppmem receives the address, NULL when nothing is mapped; may be NULL
 * @param psize receives the size in bytes, 0 when nothing is mapped; may be NULL
 * @retval HL_OK           done
 * @retval HL_ERROR_HLNULL `hl` is NULL */
int hl_vtrslave_vdcpmemory_get(hl_handle* hl, void** ppmem, int* psize);

/** @} */

/** @defgroup queries Queries, versions and firmware checks
 * @{ */

/** @brief Reads one 32-bit value from the board or the driver.
 *
 * Codes #HL_QUERY_LIBVERSION and #HL_QUERY_PROBE are answered by the library; every other code
 * goes to the driver in one query request, and the driver decides whether it knows it.
 * hl_query_value2string() names some of the values.
 * @param hl      the handle
 * @param cmd     the query code: HL_QUERY_, or any code that the driver knows
 * @param par     the query's parameter; 0 where it takes none
 * @param presult receives the value; may be NULL. Written also after a failed exchange, with
 *                what the driver left (0 if nothing); not written for a NULL or closed handle.
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result"; a driver that does not know the code
 *         answers with its own error. */
int hl_query(hl_handle* hl, int cmd, int par, int* presult);

/** @brief One module of the version status (hl_version_status()). */
typedef struct hl_version {
  /** The release. */
  union {
    uint32_t version; /**< patch | fix << 8 | major << 16 | minor << 24 */
    /** The components, from the lowest address. */
    struct {
      unsigned char patch; /**< patch */
      unsigned char fix;   /**< fix */
      unsigned char major; /**< major */
      unsigned char minor; /**< minor */
    } v;
  } release;
  int flags; /**< the module's flags as the driver reports them */
  int rbeta; /**< 0 */
  /** Build date in BCD. */
  union {
    int date; /**< day in bits 31..24, month 23..16, year 15..0: 0x27102015 for Oct 27 2015 */
    /** The parts of the date. */
    struct {
      short yyyy; /**< year */
      char mm;    /**< month */
      char dd;    /**< day */
    } d;
  } date;
  /** Build time in BCD. */
  union {
    int time; /**< minutes in bits 23..16, hours 15..8 */
    /** The parts of the time. */
    struct {
      char nn; /**< 0 for the library's own entry */
      char hh; /**< hours */
      char mm; /**< minutes */
      char ss; /**< 0 for the library's own entry */
    } t;
  } time;
  int devicecount;  /**< number of devices of the board */
  int modulecount;  /**< number of modules of the device, the library's own entry included */
  char comment[64]; /**< describing text, terminated */
  char module[32];  /**< module name, terminated */
  char res1[20];    /**< 0 */
} hl_version;
QUELT_LAYOUT(sizeof(hl_version) == 144);
QUELT_LAYOUT(offsetof(hl_version, date) == 12);
QUELT_LAYOUT(offsetof(hl_version, devicecount) == 20);
QUELT_LAYOUT(offsetof(hl_version, comment) == 28);
QUELT_LAYOUT(offsetof(hl_version, module) == 92);
QUELT_LAYOUT(offsetof(hl_version, res1) == 124);

/** @brief One module of the board's version status: a grid of devices and modules.
 *
 * Module 0 of every device is the library itself ("clib-oem", release 6.0.0.0, the library's
 * build date and time); module m >= 1 is the driver's module m - 1 of the device. Loop over the
 * modules of device d with `for (m = 0; m < v.modulecount; m++)`; the counts come with every
 * answer.
 * @param hl          the handle
 * @param pversion    receives the module; at least 144 bytes. Zeroed first, and left zeroed
 *                    after a failed exchange.
 * @param versionsize not used
 * @param deviceid    device index, from 0
 * @param moduleid    module index, from 0
 * @param spare       not used
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `pversion` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_version_status(hl_handle* hl, hl_version* pversion, int versionsize, int deviceid,
                      int moduleid, int spare);
/** @brief Not implemented on this platform: use hl_version_status().
 * @param hl      not examined
 * @param version not written
 * @param id      not used
 * @return #HL_ERROR_NOTIMPLEMENTED */
int hl_get_version(hl_handle* hl, hl_version* version, int id);
/** @brief Whether library and driver have exactly the given release.
 *
 * Compares the library's release (module 0 of device 0) with major.minor.patch.fix, then the
 * driver's first module (module 1 of device 0) with the library's.
 * @param hl    the handle
 * @param major expected major
 * @param minor expected minor
 * @param patch expected patch
 * @param fix   expected fix
 * @retval HL_OK              both have this release
 * @retval 1                  one of them has another release
 * @return otherwise a @ref common_results "common result". */
int hl_version_check(hl_handle* hl, int major, int minor, int patch, int fix);
/** @brief The board's current and recommended firmware, as texts, and whether they agree.
 *
 * The driver reports both versions; their texts are "major.minor.patch.fix" followed by the
 * board words of the card family (for example "3.2.1.0-5" on family 6). Card families 4 to 10
 * have a text form. For any other family both texts are "---" (as a Velora HDMI board shows
 * them), and the result says only whether major, minor, patch and fix agree.
 * @param hl               the handle
 * @param current          receives the current version text; may be NULL
 * @param current_size     room at `current` in bytes; the text is cut to fit and terminated
 *                         (sizes of 128 or more, and negative sizes, count as 128)
 * @param recommended      receives the recommended version text; may be NULL
 * @param recommended_size room at `recommended`, as `current_size`
 * @retval HL_OK             the firmware is the recommended one
 * @retval HL_ERROR_FIRMWARE it is not
 * @return otherwise a @ref common_results "common result"; both texts are then "---". Nothing
 *         is written for a NULL or closed handle. */
int hl_version_check_firmware(hl_handle* hl, char* current, int current_size, char* recommended,
                              int recommended_size);
/** @brief Checks driver and firmware against what the library and the driver expect, with a text
 * that explains the first mismatch.
 *
 * In order: the driver's version must be 6.0.0.0; the firmware major must be the recommended one
 * (majors of 2 and below count as one); minor, patch and fix must be the recommended ones; then
 * the board words of card families 5, 6 and 9.
 * @param hl              the handle
 * @param spare           not used
 * @param errorstring     receives the explaining text, empty when all checks pass; may be NULL
 * @param errorstringsize room at `errorstring`; the text is cut to fit and terminated, 0 or less
 *                        writes nothing
 * @retval HL_OK                    all checks pass
 * @retval HL_ERROR_DRIVER_MISMATCH the driver is not version 6.0.0.0
 * @retval HL_ERROR_FIRMWARE        the firmware is not the recommended one
 * @retval 1                        the board words of card family 5 differ
 * @return otherwise a @ref common_results "common result". */
int hl_version_verify(hl_handle* hl, unsigned int spare, char* errorstring, int errorstringsize);

/** @} */

/** @defgroup status Card status and monitoring
 * The state of a board, read into records that the caller owns.
 * @{ */

/** @brief The overall state of a board (hl_status()). Every field is an int. */
typedef struct hl_info {
  int size;      /**< 256, set by hl_status() */
  int version;   /**< 0 */
  int config;    /**< the video mode word */
  int colormode; /**< the colour mode of the memory format (HL_MODE_COLOR_ values >> 16) */
  int xsize;     /**< width in pixels; 720 when the video setup cannot be read */
  int ysize;     /**< height in lines; 576 when the video setup cannot be read */
  int sync;      /**< the sync mode word; 0 when the video setup cannot be read */
  int nbit;      /**< bits per component; 8 when the video setup cannot be read */
  /** The state of the VTR master; left as it was when the driver cannot report it. */
  struct {
    int timecode;       /**< the VTR's timecode word */
    int info;           /**< status bits (hl_support_vtrinfo2string()) */
    int error;          /**< the VTR's error, 0 for none */
    int preset;         /**< edit preset bits (HL_PRESET_) */
    int preroll;        /**< preroll */
    int postroll;       /**< postroll */
    int editlag;        /**< edit lag */
    int parktime;       /**< park time */
    int autopark;       /**< auto park */
    int timecodetype;   /**< timecode type */
    int tolerance;      /**< tolerance */
    int forcedropframe; /**< 1 when drop frame is forced (bit 1 of flags) */
    int device;         /**< the VTR device */
    int inpoint;        /**< in point */
    int nframes;        /**< frame count */
    int recoffset;      /**< record offset */
    int disoffset;      /**< display offset */
    int framerate;      /**< frames per second of the video setup */
    int debug;          /**< 0 */
    int flags;          /**< the master's flags */
    int infobits[4];    /**< info bits */
  } master;
  /** The memory setup. */
  struct {
    int ramsize;      /**< frame memory in KiB: frames x frame size / 1024 */
    int disksize;     /**< board memory in MiB */
    int nframes;      /**< frames in memory */
    int genlock;      /**< 1 */
    int ccube;        /**< 0 */
    int audio;        /**< 1 when the memory carries audio channels */
    int preset;       /**< edit preset bits */
    int key;          /**< 1 when the memory format carries a key */
    int mono;         /**< 1 when the memory format is monochrome */
    int compression;  /**< compression */
    int rgbm;         /**< 1 */
    int flags;        /**< 0 */
    int reserved;     /**< 0 */
    int storagexsize; /**< width of a stored frame */
    int storageysize; /**< height of a stored frame */
    int pad[1];       /**< 0 */
  } setup;
  /** The clip state. */
  struct {
    int position;        /**< current frame */
    int inpoint;         /**< in point */
    int outpoint;        /**< out point */
    int speed;           /**< speed */
    int speedbase;       /**< speed base */
    int slavemode;       /**< 1 */
    int state;           /**< device mode (hl_support_devmode2string()) */
    int error;           /**< 0 */
    int sofdelay;        /**< start-of-frame delay of the video setup */
    int iomode;          /**< the I/O mode word */
    int clip_updateflag; /**< 0 */
    int tl_position;     /**< 0 */
    int supervisorflag;  /**< 0 */
    int framerate_mHz;   /**< frame rate in mHz: fps x 1000, or fps x 1000000 / 1001 with drop frame
                          */
    int positiontc;      /**< the position as a BCD timecode word, 0 without a frame rate */
    int flags;           /**< 0 */
  } video;
} hl_info;
QUELT_LAYOUT(sizeof(hl_info) == 64 * 4);
QUELT_LAYOUT(offsetof(hl_info, master) == 8 * 4);
QUELT_LAYOUT(offsetof(hl_info, setup) == 32 * 4);
QUELT_LAYOUT(offsetof(hl_info, video) == 48 * 4);

/** @brief The board's real-time clock (hl_realtimeclock()). */
typedef struct hl_clock_info {
  int year;         /**< year, four digits */
  int month;        /**< month, 1 to 12 */
  int day;          /**< day of the month */
  int weekday;      /**< day of the week */
  int hours;        /**< hours */
  int minutes;      /**< minutes */
  int seconds;      /**< seconds */
  int microseconds; /**< microseconds */
  int pad[8];       /**< 0 */
} hl_clock_info;
QUELT_LAYOUT(sizeof(hl_clock_info) == 64);

/** @brief The timecodes of one direction (hl_timecode_feedback()): timecode words (tc) and
 * their user bits (ub), as orvel_timecode_values. */
typedef struct hl_timecode_info {
  int size; /**< not written by the library */
  int tick; /**< tick of the values, low word */
  /** @{ */
  int altc_tc; /**< a timecode word or its user bits, named as the driver names it */
  int altc_ub;
  int altc_received;
  int avitc_tc[2];
  int avitc_ub[2];
  int afilm_tc[2];
  int afilm_ub[2];
  int aprod_tc[2];
  int aprod_ub[2];
  int vtr_tc;
  int vtr_ub;
  int vtr_received;
  int dltc_tc;
  int dltc_ub;
  int dvitc_tc[2];
  int dvitc_ub[2];
  int dfilm_tc[2];
  int dfilm_ub[2];
  int dprod_tc[2];
  int dprod_ub[2];
  /** @} */
  int tick_high; /**< tick of the values, high word */
  int pad[31];   /**< not written by the library */
} hl_timecode_info;
QUELT_LAYOUT(sizeof(hl_timecode_info) == 66 * 4);

/** @brief The first hardware self-check that failed (hl_hwverify()). */
typedef struct hl_hwverify_rec {
  int version;       /**< 1 */
  int queryindex;    /**< the query of the check (HL_QUERY_) */
  int queryparam;    /**< its parameter */
  int expectedvalue; /**< the value expected, scaled by divisor */
  int actualvalue;   /**< the value found, scaled by divisor */
  int divisor;       /**< the scale of both values */
  int pad[3];        /**< not written by the library */
} hl_hwverify_rec;
QUELT_LAYOUT(sizeof(hl_hwverify_rec) == 36);

/** @brief Reads the overall state of a board: video setup, VTR master, memory and clip state,
 * and board version, in four requests.
 *
 * Fields that the answers do not cover keep the caller's values; zero the record first.
 * @param hl   the handle
 * @param info receives the state (see hl_info for the defaults when a request fails)
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `info` is NULL
 * @return otherwise the first failure among memory state (then the clip and memory fields are
 *         not filled), VTR master, video setup and version, in that order (@ref common_results).
 */
int hl_status(hl_handle* hl, hl_info* info);
/** @brief Reads the definition of one video raster.
 * @param hl         the handle
 * @param rasterid   the raster
 * @param raster     receives min(`rastersize`, 332) bytes of the definition, also after a failed
 *                   exchange; the bytes from 332 up to `rastersize` are zeroed
 * @param rastersize room at `raster` in bytes; 0 or less receives nothing
 * @param nrasters   receives the number of rasters; may be NULL
 * @param spare      not used
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `raster` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_raster_status(hl_handle* hl, int rasterid, RM_HEAD* raster, int rastersize, int* nrasters,
                     int spare);
/** @brief Reads a monitor information block of the board.
 * @param hl         the handle
 * @param map        which block
 * @param buffer     receives min(`buffersize`, 256) bytes, also after a failed exchange
 * @param buffersize room at `buffer`; at least 128
 * @retval HL_OK               success
 * @retval HL_ERROR_BUFFERSIZE `buffersize` is below 128; nothing is sent
 * @retval HL_ERROR_PARAMETER  `buffer` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_monitorinfo(hl_handle* hl, int map, char* buffer, int buffersize);
/** @brief Reads the board's real-time clock.
 * @param hl        the handle
 * @param clocktype not used
 * @param pclock    receives the date and time; zeroed first (also for a closed handle)
 * @param flags     passed to the driver
 * @retval HL_OK              success
 * @retval HL_ERROR_WRONG_TIME the clock runs but its time is not valid; `pclock` holds what it
 *                             has
 * @retval HL_ERROR_PARAMETER `pclock` is NULL (tested before the handle's magic)
 * @return otherwise a @ref common_results "common result"; `pclock` stays zeroed. */
int hl_realtimeclock(hl_handle* hl, int clocktype, hl_clock_info* pclock, int flags);
/** @brief Reads the timecodes that the board receives and sends.
 *
 * Only the fields from `tick` to `tick_high` are written, and only after success.
 * @param hl     the handle
 * @param input  receives the timecodes received; may be NULL
 * @param output receives the timecodes sent; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_timecode_feedback(hl_handle* hl, hl_timecode_info* input, hl_timecode_info* output);
/** @brief Runs the board's hardware self-check and reports the first check that failed.
 * @param hl       the handle
 * @param hwverify receives the failed check (zeros when the driver reports none), also after a
 *                 failed exchange; `version` is 1
 * @param spare    not used
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `hwverify` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_hwverify(hl_handle* hl, hl_hwverify_rec* hwverify, int spare);

/** @} */

/** @defgroup debug Debug options, debug texts and tracing
 * @{ */

/** @brief Hands one debug option text to the driver.
 *
 * A text that contains "?" or "proxy" is not sent (the call answers #HL_OK).
 * @param hl     the handle
 * @param option the option text, at most 1023 characters; not changed
 * @retval HL_OK              sent, or not meant for the driver
 * @retval HL_ERROR_PARAMETER `option` is NULL or longer than 1023 characters; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_debugoption(hl_handle* hl, const char* option);
/** @brief Clears every debug option of the driver.
 * @param hl the handle
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_debugoption_clear(hl_handle* hl);
/** @brief Copies the driver's debug print text into a buffer, in chunks of at most 512 bytes,
 * never more than `buffersize` bytes; the text is not terminated.
 * @param hl           the handle
 * @param buffer       receives the text; NULL asks for nothing
 * @param buffersize   room at `buffer`; 0 or less asks for nothing
 * @param pbuffercount receives the number of bytes copied, 0 after a failure; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_debugprint(hl_handle* hl, char* buffer, int buffersize, int* pbuffercount);
/** @brief Copies one of the driver's debug texts into a buffer, as hl_debugprint().
 * @param hl           the handle
 * @param debugid      which text
 * @param buffer       receives the text; NULL asks for nothing
 * @param buffersize   room at `buffer`; 0 or less asks for nothing
 * @param pbuffercount receives the number of bytes copied, 0 after a failure; may be NULL
 * @param flags        not used
 * @param spare        not used
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_debugdump(hl_handle* hl, int debugid, char* buffer, int buffersize, int* pbuffercount,
                 int flags, int spare);
/** @brief Writes one formatted line, cut to 511 characters, into the driver's trace log.
 *
 * Nothing is reported: with a NULL or closed handle, or a driver that refuses, nothing is
 * logged.
 * @param hl     the handle
 * @param string a printf format; not changed. NULL logs nothing.
 * @param ...    its arguments */
void hl_trace(hl_handle* hl, const char* string, ...);
/** @brief Not implemented on this platform.
 * @param hl            not examined
 * @param inputfilter   not used
 * @param pinputfilter  not written
 * @param inputdivisor  not used
 * @param outputfilter  not used
 * @param poutputfilter not written
 * @param outputdivisor not used
 * @return #HL_ERROR_NOTIMPLEMENTED */
int hl_matrixfilter(hl_handle* hl, int inputfilter, int* pinputfilter, int inputdivisor,
                    int outputfilter, int* poutputfilter, int outputdivisor);

/** @} */

/** @defgroup texts Timecode texts and value names
 * Conversions that take no handle (or do not examine it) and keep no state.
 * @{ */

/** @brief Writes the text of a timecode word: "hh:mm:ss:ff", "." before the frames for a
 * drop-frame timecode, and a trailing "*" when a field flag is set (at most 12 characters).
 * @param hl       not examined
 * @param timecode the timecode word: BCD hours, minutes, seconds and frames from the top byte
 *                 down; bit 6 the drop-frame flag, bits 31 and 15 the field flags
 * @param str      receives the text, cut to `len` - 1 characters and terminated
 * @param len      room at `str`; 0 or less writes nothing
 * @return 0 */
int hl_tc2asc(hl_handle* hl, int timecode, char* str, int len);
/** @brief Reads a timecode text such as "10:00:00:00" into a timecode word.
 *
 * With a separator (":", ".", ";" or "+") the text is read as up to four groups, hours to
 * frames; a group keeps its first two digits ("1" is 01). Without one the first eight digits are
 * read as HHMMSSFF from the right ("123" is 0x00000123). No range is tested.
 * @param hl  not examined
 * @param str the text; NULL reads as empty. Not changed.
 * @param ptc receives the word; may be NULL
 * @return 0 */
int hl_asc2tc(hl_handle* hl, const char* str, int* ptc);

/** @brief The text of an option value, for display (HL_OPTION_ codes with value names).
 * @param hl     not used; may be NULL
 * @param option the option code
 * @param value  its value
 * @return the text, or "?" for an option or value without a text; never NULL, constant. */
char* hl_option_value2string(hl_handle* hl, int option, int value);
/** @brief The text of a query value, or the name of the quantity that a query measures
 * ("Temperature" for #HL_QUERY_TEMPERATURE, for example).
 * @param hl    not used; may be NULL
 * @param query the query code
 * @param value its value
 * @return the text, or "?"; never NULL, constant. */
char* hl_query_value2string(hl_handle* hl, int query, int value);

/** @} */

/** @defgroup options Options and the option file
 * Most settings of a board are options: an integer code with an integer value, kept by the
 * driver. Options can be kept across runs in the driver's option store or, where the driver has
 * none, in the option file: /etc/quelt.rc for the superuser, $HOME/.quelt.rc for every other
 * user. The file holds sections "[card0]" to "[card9]" (the card number of the open string) with
 * lines "code=value"; lines starting with "#" are comments. Reading takes /etc/quelt.rc first
 * and then the user's file, so that the user's values win.
 * @{ */

/** @brief Reads an option.
 * @param hl     the handle
 * @param option the option code
 * @param pvalue receives the value; may be NULL. Written whatever the result: 0 when the driver
 *               wrote nothing or the handle is closed.
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_option_get(hl_handle* hl, int option, int* pvalue);
/** @brief Writes an option.
 * @param hl     the handle
 * @param option the option code
 * @param value  the value
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_option_set(hl_handle* hl, int option, int value);
/** @brief Schedules an option change for a driver time, as hl_option_setat64() with `when`
 * widened with its sign.
 * @param hl     the handle
 * @param option the option code
 * @param value  the value
 * @param when   the driver time of the change
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_option_setat(hl_handle* hl, int option, int value, int when);
/** @brief Schedules an option change for a driver time.
 * @param hl     the handle
 * @param option the option code
 * @param value  the value
 * @param when   the driver time (tick) of the change
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_option_setat64(hl_handle* hl, int option, int value, uint64_t when);
/** @brief Reads one entry of the driver's option menu.
 * @param hl        the handle
 * @param menu      the menu, 0 to 255
 * @param submenu   the submenu, 0 to 255
 * @param menulabel the entry, 0 to 255
 * @param plabel    receives the entry's label, cut to `labelsize` - 1 characters and
 *                  terminated, whatever the result; may be NULL
 * @param labelsize room at `plabel`; 0 or less writes nothing
 * @param pvalue    receives the entry's value whatever the result; may be NULL
 * @param pmask     receives the entry's mask whatever the result; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_option_menu(hl_handle* hl, int menu, int submenu, int menulabel, char* plabel, int labelsize,
                   int* pvalue, int* pmask);
/** @brief Reads a driver trace value.
 * @param hl     the handle
 * @param option the trace value's code
 * @param pvalue receives the value whatever the result, as hl_option_get(); may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_tracevalue_get(hl_handle* hl, int option, int* pvalue);
/** @brief Writes a driver trace value.
 * @param hl     the handle
 * @param option the trace value's code
 * @param value  the value
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_tracevalue_set(hl_handle* hl, int option, int value);
/** @brief Keeps an option across runs: in the driver's option store, or in the option file
 * (hl_option_file_write()) when the driver has none.
 * @param hl     the handle
 * @param option the option code
 * @param value  the value
 * @retval HL_OK              kept
 * @retval HL_ERROR_FILEWRITE the driver has no store and the option file could not be written
 * @retval HL_ERROR_PARAMETER the driver has no store and `option` is negative
 * @return otherwise a @ref common_results "common result". */
int hl_option_save(hl_handle* hl, int option, int value);
/** @brief Reads an option kept by hl_option_save(): from the driver's option store, or from the
 * option file (hl_option_file_read()) when the driver has none.
 * @param hl     the handle
 * @param option the option code
 * @param pvalue receives the value; may be NULL. Not written when the value is not found.
 * @retval HL_OK              success (from the file: also when no file holds the option)
 * @retval HL_ERROR_FILEREAD  the driver has no store and no option file could be read
 * @retval HL_ERROR_PARAMETER the driver has no store and `pvalue` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_option_load(hl_handle* hl, int option, int* pvalue);
/** @brief Stores one option in the option file, in the section of the handle's card.
 *
 * The file of the current user is rewritten in one step: other lines stay as they are, the
 * section's lines for `code` get the new value (written as "code=value"), and a missing line is
 * added to the section, which is created when it does not exist. A new file gets mode 0600
 * ($HOME/.quelt.rc) or 0644 (/etc/quelt.rc). Not synchronised with other writers of the file.
 * @param hl    the handle
 * @param card  not used; the card number is the handle's
 * @param code  the option code, 0 or more
 * @param value the value
 * @retval HL_OK              written
 * @retval HL_ERROR_PARAMETER `code` is negative
 * @retval HL_ERROR_FILEWRITE HOME is not set (for a user other than the superuser), or the file
 *                            cannot be read or written
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_option_file_write(hl_handle* hl, int card, int code, int value);
/** @brief Looks an option up in the option files and, with `set`, applies options to the board.
 *
 * Reads /etc/quelt.rc, then $HOME/.quelt.rc, the lines of the handle's card only. With `set`,
 * every matching option is written with hl_option_set(); a failure is printed on standard output
 * as "this_code=C this_value=V err=E" and the reading goes on.
 * @param hl    the handle
 * @param card  not used; the card number is the handle's
 * @param set   non-zero: write the options found to the board
 * @param code  the option code, or -1 for every option of the section (with `set`)
 * @param value receives the value of `code`, the user's file winning; not written when no file
 *              holds it. May be NULL only with `code` -1.
 * @retval HL_OK              at least one file was read
 * @retval HL_ERROR_PARAMETER `code` is 0 or more and `value` is NULL
 * @retval HL_ERROR_FILEREAD  no file could be read, or HOME is not set
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_option_file_read(hl_handle* hl, int card, int set, int code, int* value);

/** @} */

/** @defgroup transport Transport, output and video mode
 * What the board plays from its memory, what its output shows, its video mode and sync.
 * @{ */

/** @brief Goes to a frame of the board's memory.
 * @param hl    the handle
 * @param frame the frame
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_goto(hl_handle* hl, int frame);
/** @brief Goes to a frame and sets the repeat mode; the repeat mode is not sent when the go-to
 * fails.
 * @param hl     the handle
 * @param frame  the frame
 * @param field  not used
 * @param repeat the repeat mode
 * @param flags  flags of the go-to, passed to the driver
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_position(hl_handle* hl, int frame, int field, int repeat, int flags);
/** @brief Sets the in point of the memory transport.
 * @param hl    the handle
 * @param frame the first frame
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_inpoint(hl_handle* hl, int frame);
/** @brief Sets the out point of the memory transport.
 * @param hl    the handle
 * @param frame the out point frame
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_outpoint(hl_handle* hl, int frame);
/** @brief Sets the edit preset.
 * @param hl     the handle
 * @param preset the preset bits (HL_PRESET_)
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_preset(hl_handle* hl, int preset);
/** @brief Gives a pull-down command: on card family 6 as a memory request, elsewhere as option
 * 212 + `cmd`.
 * @param hl    the handle
 * @param cmd   the pull-down command, 0 to 2
 * @param param its parameter
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `cmd` is not 0 to 2
 * @return otherwise a @ref common_results "common result". */
int hl_pulldown(hl_handle* hl, int cmd, int param);
/** @brief Shows the live input on the output.
 * @param hl the handle
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_live(hl_handle* hl);
/** @brief Shows colour bars on the output.
 * @param hl the handle
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_colorbar(hl_handle* hl);
/** @brief Shows black on the output.
 * @param hl the handle
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_black(hl_handle* hl);
/** @brief Stops the output; stopping shows black, as hl_black().
 * @param hl the handle
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_stop(hl_handle* hl);
/** @brief Shows the input on the output.
 * @param hl        the handle
 * @param showinput by its low byte: 0 or 1 the live input (#HL_OPMODE_LIVE), 2 the second form
 *                  (#HL_OPMODE_SHOWINPUT)
 * @param spare     not used
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER any other low byte; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_showinput(hl_handle* hl, int showinput, int spare);
/** @brief Sets the sync mode (option 64).
 * @param hl   the handle
 * @param sync the sync mode word (HL_SYNC_)
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_sync(hl_handle* hl, int sync);
/** @brief Sets the sync output (option 66).
 * @param hl      the handle
 * @param syncout the sync output word (HL_SYNCOUT_)
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_sync_output(hl_handle* hl, int syncout);
/** @brief Sets the video mode, with the audio format that the word carries.
 *
 * Writes option 68 with the word without its audio fields, option 63 with the channel count of
 * its audio channel field (#HL_MODE_AUDIOMASK; 0 for a value without a count) and option 33
 * with the sample width, 16 with #HL_MODE_AUDIO16BIT, else 32. All three are written.
 * @param hl   the handle
 * @param mode the video mode word (HL_MODE_, hl_support_string2videomode())
 * @retval HL_OK success
 * @return otherwise the first failure of the three writes (@ref common_results). */
int hl_videomode(hl_handle* hl, int mode);
/** @brief Sets an option; the video mode (code 68) goes through hl_videomode().
 * @param hl    the handle
 * @param code  the option code
 * @param value the value
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_option(hl_handle* hl, int code, int value);

/** @} */

/** @defgroup jacks Jacks
 * A jack is one video input or output path of a board; the driver numbers and names them. What
 * jack options, queries and matrices mean is the driver's business.
 * @{ */

/** @brief The status of a jack (hl_jack_status()). */
typedef struct hl_jack_info {
  int size;      /**< 272 */
  int version;   /**< 0 */
  int channel;   /**< the jack's channel */
  int card2host; /**< non-zero when the jack's data go from the board to the host */
  int pad[64];   /**< not written */
} hl_jack_info;
QUELT_LAYOUT(sizeof(hl_jack_info) == 272);

/** @brief One jack's share of the frame memory (hl_jack_memorysetup()). */
typedef struct hl_jack_memoryinfo {
  /** What the jack uses. */
  struct {
    int bytes;   /**< bytes of frame memory */
    int percent; /**< percent of the frame memory */
    int pad[14]; /**< not used */
  } usage;
  /** Limits of the jack's frames. */
  struct {
    int override;      /**< override flag */
    int storagemode;   /**< storage mode (video mode word) */
    int xsize;         /**< width */
    int ysize;         /**< height */
    int audiochannels; /**< audio channels */
    int audiofreq;     /**< audio sample frequency */
    int audiobits;     /**< audio sample width */
    int pad[10];       /**< not used */
  } limit;
  /** What the share holds, as the driver reports it. */
  struct {
    int frames;    /**< frames */
    int videosize; /**< bytes of video per frame */
    int audiosize; /**< bytes of audio per frame */
    int pad[13];   /**< not used */
  } info;
  int pad[32]; /**< not used */
} hl_jack_memoryinfo;
QUELT_LAYOUT(sizeof(hl_jack_memoryinfo) == 324);
QUELT_LAYOUT(offsetof(hl_jack_memoryinfo, limit) == 64);
QUELT_LAYOUT(offsetof(hl_jack_memoryinfo, info) == 132);

/** @brief The colour conversion matrix of a jack (hl_jack_matrix()), in one of two forms. */
typedef union hl_jack_matrixinfo {
  /** Form 1: the numbers. */
  struct {
    double matrix[10];   /**< coefficients */
    double inoffset[4];  /**< input offsets */
    double outoffset[4]; /**< output offsets */
    int flags;           /**< flags, passed to the driver when loading */
    int matrixid;        /**< matrix id, passed to the driver when loading */
  } v1;
  /** Form 2: a matrix chosen by its types. */
  struct {
    int matrixtype_source; /**< source matrix type */
    int matrixtype_dest;   /**< destination matrix type */
    int flags;             /**< flags, passed to the driver when loading */
    int matrixid;          /**< matrix id, passed to the driver when loading */
  } v2;
} hl_jack_matrixinfo;
QUELT_LAYOUT(sizeof(hl_jack_matrixinfo) == 152);

/** @brief Translates between a jack's name and its number.
 *
 * With `jack` -1 the name in `pstring` is looked up and its number stored at `pjack`; else the
 * name of jack `jack` is written into `pstring`. The outputs are written also after a failed
 * exchange, with what the record then holds.
 * @param hl         the handle
 * @param jack       a jack number, or -1 to look up the name in `pstring`
 * @param pstring    with `jack` -1: the name (up to 31 characters are sent), else receives the
 *                   name: `stringsize` bytes are cleared and at most `stringsize` - 1 characters
 *                   written. May be NULL.
 * @param stringsize room at `pstring` when a name is written; 0 or less writes nothing
 * @param pjack      with `jack` -1: receives the jack number; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_jack_find(hl_handle* hl, int jack, char* pstring, int stringsize, int* pjack);
/** @brief Reads the status of a jack.
 * @param hl    the handle
 * @param jack  the jack number
 * @param pinfo receives the status after success; may be NULL. Only size, version, channel and
 *              card2host are written.
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_jack_status(hl_handle* hl, int jack, hl_jack_info* pinfo);
/** @brief A query of one jack.
 * @param hl     the handle
 * @param jack   the jack number
 * @param query  the query code
 * @param param  its parameter
 * @param pvalue receives the value whatever the result (0 for a closed handle); may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_jack_query(hl_handle* hl, int jack, int query, int param, int* pvalue);
/** @brief Reads an option of one jack.
 * @param hl     the handle
 * @param jack   the jack number
 * @param option the option code
 * @param pvalue receives the value whatever the result (0 for a closed handle); may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_jack_option_get(hl_handle* hl, int jack, int option, int* pvalue);
/** @brief Writes an option of one jack.
 * @param hl     the handle
 * @param jack   the jack number
 * @param option the option code
 * @param value  the value
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_jack_option_set(hl_handle* hl, int jack, int option, int value);
/** @brief No longer supported; nothing is sent.
 * @param hl      the handle
 * @param jack    not used
 * @param channel not used
 * @retval HL_ERROR_OBSOLETE for an open handle
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_jack_assign(hl_handle* hl, int jack, int channel);
/** @brief Reads or sets the division of the board's frame memory among the jacks.
 *
 * Setting with `info`: usage bytes and percent and the limits of each of the `njacks` entries are
 * sent; setting without `info` gives every one of the `njacks` jacks the whole memory (100
 * percent, shared evenly). After success the reply's usage, limits and frames, video and audio
 * sizes are copied back into the entries, for the jacks that the driver reports but never more
 * than `njacks` (or 16 when `njacks` is 0).
 * @param hl     the handle
 * @param bquery non-zero: read, 0: set
 * @param info   an array of `njacks` pointers to the caller's entries, one per jack; may be
 *               NULL only when setting
 * @param njacks the number of jacks, 0 to 16
 * @param pjacks receives the number of jacks that the driver reports; may be NULL
 * @param flags  not used
 * @retval HL_OK                success
 * @retval HL_ERROR_BUFFER_NULL reading without `info`, or an entry that is NULL
 * @retval HL_ERROR_JACK_INVALID `njacks` is negative or above 16
 * @return otherwise a @ref common_results "common result". */
int hl_jack_memorysetup(hl_handle* hl, int bquery, hl_jack_memoryinfo** info, int njacks,
                        int* pjacks, int flags);
/** @brief Reads or loads the colour conversion matrix of a jack.
 *
 * The numbers travel to the driver in fixed point with 16 fraction bits, rounded half away from
 * zero. Reading form 1 fills the numbers and leaves `flags` and `matrixid` alone; reading form 2
 * fills the two matrix types.
 * @param hl      the handle
 * @param jack    the jack number
 * @param bquery  non-zero: read, 0: load
 * @param version the form: 1 numbers (`v1`), 2 matrix types (`v2`)
 * @param size    not used
 * @param pvalue  the matrix to load, or receives the matrix read
 * @retval HL_OK                  success
 * @retval HL_ERROR_BUFFER_NULL   `pvalue` is NULL
 * @retval HL_ERROR_NOTIMPLEMENTED `version` is not 1 or 2 (when loading nothing is sent)
 * @return otherwise a @ref common_results "common result". */
int hl_jack_matrix(hl_handle* hl, int jack, int bquery, int version, int size,
                   hl_jack_matrixinfo* pvalue);

/** @} */

/** @defgroup lut Look-up tables
 * @{ */

/** @brief Loads a look-up table into the board.
 *
 * The command word: bits 7..0 the table kind (0 the three colour components, 5 one table of 4096
 * entries, 6 no data: the table is only switched on, any other value one table of 1024 entries),
 * bits 19..16 the value format (0 or 0x10000), the other bits go to the driver as they are.
 * With `lutid` 0 the driver names where each table lives in board memory, the library writes it
 * there by DMA (spreading the entries over the board's table size) and then switches the table
 * on; with `lutid` 1 the table goes to the driver in requests of 128 entries. After a failure no
 * further component is loaded and the table is not switched on.
 * @param hl      the handle
 * @param command the command word
 * @param ptable  1024 values (4096 for kind 5); not changed. May be NULL for kind 6.
 * @param lutid   0 through board memory, 1 directly
 * @retval HL_OK                      loaded
 * @retval HL_ERROR_PARAMETER         `lutid` is not 0 or 1, the value format is unknown, or
 *                                    `ptable` is NULL for a kind with data
 * @retval HL_ERROR_MALLOC            no memory for the transfer buffer
 * @retval HL_ERROR_DRIVER_MEMORYMATCH the board's table is smaller than the caller's
 * @return otherwise a @ref common_results "common result" of a request or of the DMA. */
int hl_lut(hl_handle* hl, int command, int* ptable, int lutid);

/** @} */

/** @defgroup dma DMA transfers, frame information, clocks and vertical sync
 * Moving data between host memory and board memory. A transfer runs synchronously (the call
 * returns when it is done; one transfer per direction at a time per handle) or asynchronously
 * with an hl_overlapped of the caller's (the call returns #HL_ACTIVE at once and
 * hl_memory_dma_ready() completes it).
 * @{ */

/** @brief Accepted by hl_memory_dmalist() and not used. */
typedef struct hl_dmalist {
  int addr;   /**< not used */
  int size;   /**< not used */
  int offset; /**< not used */
} hl_dmalist;

/** @brief The sync state at a vertical sync (hl_vsyncwait()). Every field is an int. */
typedef struct hl_vsyncwait_info {
  int size;             /**< set by the caller: above 72 the high words are filled too */
  int elements;         /**< fields filled: 12, or 17 with the high words */
  int tick;             /**< tick of the sync, low word */
  int recordtick;       /**< tick of the record side, low word */
  int displaytick;      /**< tick of the display side, low word */
  int recordaddr;       /**< board address of the record side, low word */
  int displayaddr;      /**< board address of the display side, low word */
  int recordframe;      /**< frame of the record side */
  int displayframe;     /**< frame of the display side */
  int openprogram;      /**< the open program */
  int opentick;         /**< tick of the open, low word */
  int closetick;        /**< tick of the close, low word */
  int recordaddr_high;  /**< board address of the record side, high word */
  int displayaddr_high; /**< board address of the display side, high word */
  int tick_high;        /**< high words of the ticks above (size above 72 only) */
  int recordtick_high;  /**< high word of recordtick */
  int displaytick_high; /**< high word of displaytick */
  int opentick_high;    /**< high word of opentick */
  int closetick_high;   /**< high word of closetick */
  int pad[16];          /**< not written */
} hl_vsyncwait_info;
QUELT_LAYOUT(offsetof(hl_vsyncwait_info, tick_high) == 56);
QUELT_LAYOUT(offsetof(hl_vsyncwait_info, closetick_high) == 72);
QUELT_LAYOUT(sizeof(hl_vsyncwait_info) == 140);

/** @brief A linear DMA transfer between host memory and board memory.
 * @param hl          the handle
 * @param btomemory   non-zero: from host memory to board memory; 0: from the board
 * @param memoryaddr  the host memory, `memorysize` bytes; the caller's, and for an asynchronous
 *                    transfer kept until it is completed
 * @param offseth     board offset bits 47..32 in bits 15..0; bits above 15 set give the DMA
 *                    type with it, and the word goes to the driver unchanged
 * @param offsetl     board offset bits 31..0
 * @param memorysize  bytes to move
 * @param poverlapped NULL for a synchronous transfer, or the caller's hl_overlapped for an
 *                    asynchronous one
 * @retval HL_OK     done (synchronous)
 * @retval HL_ACTIVE started and still running (asynchronous): complete it with
 *                   hl_memory_dma_ready()
 * @retval HL_ERROR_PARAMETER_NEGATIVE `memorysize` is negative; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_memory_dmax(hl_handle* hl, int btomemory, char* memoryaddr, int offseth, int offsetl,
                   int memorysize, hl_overlapped* poverlapped);
/** @brief A linear DMA transfer at a 32-bit board offset, as hl_memory_dmax() with `offseth` 0.
 * @param hl          the handle
 * @param btomemory   non-zero: from host memory to board memory; 0: from the board
 * @param memoryaddr  the host memory, `memorysize` bytes
 * @param offset      board offset
 * @param memorysize  bytes to move
 * @param poverlapped NULL, or the caller's hl_overlapped for an asynchronous transfer
 * @retval HL_OK     done (synchronous)
 * @retval HL_ACTIVE started (asynchronous)
 * @retval HL_ERROR_PARAMETER_NEGATIVE `memorysize` is negative; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_memory_dma(hl_handle* hl, int btomemory, char* memoryaddr, int offset, int memorysize,
                  hl_overlapped* poverlapped);
/** @brief A DMA transfer of `linecount` lines of `linesize` bytes, with separate line pitches in
 * host and board memory.
 * @param hl               the handle
 * @param btomemory        non-zero: from host memory to board memory; 0: from the board
 * @param memoryaddr       the host memory
 * @param memorysize       bytes of host memory
 * @param memoryoffset     offset of the first line in host memory
 * @param memorylineoffset line pitch in host memory
 * @param cardoffset       board offset of the first line, bits 31..0
 * @param cardlineoffset   line pitch in board memory
 * @param linesize         bytes per line
 * @param linecount        lines
 * @param cardoffsethigh   board offset bits 47..32, as `offseth` of hl_memory_dmax()
 * @param poverlapped      NULL, or the caller's hl_overlapped for an asynchronous transfer
 * @retval HL_OK     done (synchronous)
 * @retval HL_ACTIVE started (asynchronous)
 * @retval HL_ERROR_PARAMETER_NEGATIVE `memorysize` is negative; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_memory_dmaex(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize,
                    int memoryoffset, int memorylineoffset, int cardoffset, int cardlineoffset,
                    int linesize, int linecount, int cardoffsethigh, hl_overlapped* poverlapped);
/** @brief A DMA transfer of a rectangle of an image in board memory.
 * @param hl          the handle
 * @param btomemory   non-zero: from host memory to board memory; 0: from the board
 * @param memoryaddr  the host memory
 * @param memorysize  bytes of host memory
 * @param offset      board offset of the image
 * @param xoffset     left edge of the rectangle
 * @param yoffset     top edge of the rectangle
 * @param xsize       width of the rectangle
 * @param ysize       height of the rectangle
 * @param lineoffset  line pitch
 * @param spare       not used
 * @param poverlapped NULL, or the caller's hl_overlapped for an asynchronous transfer
 * @retval HL_OK     done (synchronous)
 * @retval HL_ACTIVE started (asynchronous)
 * @retval HL_ERROR_PARAMETER_NEGATIVE `memorysize` is negative; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_memory_dmarect(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize, int offset,
                      int xoffset, int yoffset, int xsize, int ysize, int lineoffset, int spare,
                      hl_overlapped* poverlapped);
/** @brief Completes an asynchronous DMA transfer or capture: waits until it has finished and
 * collects its result. Afterwards the hl_overlapped may be used again.
 * @param hl          the handle
 * @param poverlapped the hl_overlapped given to the starting call
 * @param resorg      what the starting call returned
 * @retval HL_OK                 the transfer is done
 * @retval HL_ERROR_PARAMETER    `poverlapped` is NULL
 * @retval HL_ERROR_ASYNCNOTFOUND `resorg` is #HL_ACTIVE but nothing is pending in `poverlapped`
 * @retval HL_ERROR_CANCELED     the transfer was cancelled
 * @return otherwise `resorg` when it is not #HL_ACTIVE (nothing is exchanged), or the
 *         transfer's own failure (@ref common_results). */
int hl_memory_dma_ready(hl_handle* hl, hl_overlapped* poverlapped, int resorg);
/** @brief Not implemented.
 * @param hl          the handle
 * @param btomemory   not used
 * @param memoryaddr  not used
 * @param memorysize  not used
 * @param count       not used
 * @param plist       not used
 * @param flags       not used
 * @param poverlapped not used
 * @retval HL_ERROR_NOTIMPLEMENTED for an open handle
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_memory_dmalist(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize, int count,
                      hl_dmalist* plist, int flags, hl_overlapped* poverlapped);
/** @brief A synchronous linear transfer to or from the start of frame 0 (field 1 of channel 1;
 * on card family 10 a fixed scratch area).
 * @param hl         the handle
 * @param bhost2card non-zero: from host memory to board memory
 * @param memoryaddr the host memory
 * @param memorysize bytes to move
 * @retval HL_OK done
 * @retval HL_ERROR_PARAMETER_NEGATIVE `memorysize` is negative; no transfer is started
 * @return otherwise a result of hl_memory_frameinfoex() or of the transfer. */
int hl_memory_dma_dummy(hl_handle* hl, int bhost2card, char* memoryaddr, int memorysize);

/** @brief Where the two fields of a frame lie in board memory.
 * @param hl          the handle
 * @param frame       the frame, 0 or more; a negative value names a jack in bits 19..16 and
 *                    its frame in bits 15..0
 * @param channel     which frame store: 0, 1, 2, 4, 8, 16, 64, 128, 256, 512, 1024 or 2048
 *                    (8 and 16 not with a jack)
 * @param pfield1addr receives the board address of field 1; may be NULL
 * @param pfield1size receives its size in bytes; may be NULL
 * @param pfield2addr receives the board address of field 2; may be NULL
 * @param pfield2size receives its size in bytes; may be NULL
 * @retval HL_OK              success; nothing is written after a failure
 * @retval HL_ERROR_PARAMETER `channel` is not one of the values above; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_memory_frameinfoex(hl_handle* hl, int frame, int channel, uint64_t* pfield1addr,
                          int* pfield1size, uint64_t* pfield2addr, int* pfield2size);
/** @brief Where the two fields of a frame lie, with 32-bit addresses; as hl_memory_frameinfoex().
 * @param hl          the handle
 * @param frame       the frame, or a jack and its frame
 * @param channel     which frame store
 * @param pfield1addr receives the low 32 bits of field 1's address; may be NULL
 * @param pfield1size receives its size; may be NULL
 * @param pfield2addr receives the low 32 bits of field 2's address; may be NULL
 * @param pfield2size receives its size; may be NULL
 * @retval HL_OK                 success
 * @retval HL_ERROR_32BITOVERFLOW an address lies above 4 GiB; the low words are stored
 * @return otherwise a result of hl_memory_frameinfoex(). */
int hl_memory_frameinfo(hl_handle* hl, int frame, int channel, int* pfield1addr, int* pfield1size,
                        int* pfield2addr, int* pfield2size);

/** @brief The board's current tick and clock of one kind.
 * @param hl     the handle
 * @param type   the clock kind, as the driver knows it
 * @param ptick  receives the tick whatever the result; may be NULL
 * @param pclock receives the clock whatever the result; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_currenttime64(hl_handle* hl, int type, uint64_t* ptick, uint64_t* pclock);
/** @brief The board's current tick and clock, with a 32-bit tick; as hl_currenttime64().
 * @param hl         the handle
 * @param type       the clock kind
 * @param ptick      receives the low 32 bits of the tick after success; may be NULL
 * @param pclockhigh receives the high half of the clock, when both clock pointers are given
 * @param pclocklow  receives the low half of the clock, when both clock pointers are given
 * @retval HL_OK                 success
 * @retval HL_ERROR_32BITOVERFLOW the tick has bits above 31; the low bits are stored
 * @return otherwise a @ref common_results "common result"; nothing is written. */
int hl_currenttime(hl_handle* hl, int type, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow);

/** @brief Waits for a vertical sync, or reads the sync state, and reports the record and display
 * positions.
 *
 * The waits take no lock of the handle: other threads' requests go on while one thread waits.
 * @param hl        the handle
 * @param operation 0 and 1 wait for the next sync (two kinds), 2 and 3 read the sync state
 * @param pinfo     receives the state whatever the exchange returned; `pinfo->size` must be set
 *                  by the caller (sizeof(hl_vsyncwait_info) for all fields). May be NULL.
 * @retval HL_OK                 success
 * @retval HL_ERROR_PARAMETER    `operation` is not 0 to 3; nothing is sent
 * @retval HL_ERROR_32BITOVERFLOW `pinfo->size` is 72 or less and a tick has a high word
 * @return otherwise a @ref common_results "common result". */
int hl_vsyncwait(hl_handle* hl, int operation, hl_vsyncwait_info* pinfo);

/** @} */

/** @defgroup capture Capture
 * One input frame into a host buffer, with its size, timing and timecodes. A synchronous
 * capture returns with the frame in the buffer; an asynchronous one (with an hl_overlapped of
 * the caller's) returns #HL_ACTIVE at once, is completed with hl_memory_dma_ready() and read
 * with hl_capture_ready64(). When the board delivers the picture in another colour matrix than
 * the input is set to, a synchronous capture converts 8-bit 4:2:2 data in place.
 * @{ */

/** @brief The board's capture capabilities and current frame size (hl_capture_status()). */
typedef struct hl_capture_info {
  int version;       /**< record version, 1 */
  int storagemode;   /**< storage mode of the captured data (video mode word) */
  int maxbuffersize; /**< bytes a capture buffer needs at most */
  int maxxsize;      /**< largest width */
  int maxysize;      /**< largest height */
  int xsize;         /**< current width in pixels */
  int ysize;         /**< current height in lines */
  int lineoffset;    /**< bytes per line */
  int pad[7];        /**< not written */
} hl_capture_info;
QUELT_LAYOUT(sizeof(hl_capture_info) == 60);

/** @brief The description of a captured frame (hl_captureex()). Every field is an int; which
 * fields are written depends on the record version that the caller asks for. */
typedef struct hl_capturebuffer {
  int cookie;         /**< the driver's cookie of the frame, low word (every version) */
  int tick;           /**< tick of the frame, low word (every version) */
  int clockhigh;      /**< clock of the frame, high word (every version) */
  int clocklow;       /**< clock of the frame, low word (every version) */
  int xsize;          /**< width in pixels (every version) */
  int ysize;          /**< height in lines (every version) */
  int lineoffset;     /**< bytes per line (every version) */
  int storagemode;    /**< storage mode (every version) */
  int matrixtype;     /**< colour matrix of the data in the buffer, after any conversion */
  int buffertype;     /**< buffer type (version 2 and up) */
  int timecode;       /**< timecode word (version 2 and up) */
  int framenumber;    /**< frame number (version 2 and up) */
  int ltc;            /**< LTC timecode (version 2 and up) */
  int vitc;           /**< VITC timecode (version 2 and up) */
  int vtrslave;       /**< VTR slave timecode (version 2 and up) */
  int vtrmaster;      /**< VTR master timecode (version 2 and up) */
  int dltc;           /**< digital LTC timecode (version 2 and up) */
  int dvitc;          /**< digital VITC timecode (version 2 and up) */
  int eyemode;        /**< eye of a stereo frame (version 3 and up) */
  int audioformat;    /**< audio format code, 1632 for 16 channels of 32 bits (version 4 and up) */
  int audiooffset;    /**< byte offset of the audio data in the buffer (version 4 and up) */
  int audiosize;      /**< bytes of audio data (version 4 and up) */
  int usercookiehigh; /**< the caller's cookie, high word (version 5 and up) */
  int usercookielow;  /**< the caller's cookie, low word (version 5 and up) */
  int proxyid;        /**< proxy id, low word (version 6 and up) */
  int proxyid_high;   /**< proxy id, high word (version 7 and up) */
  int cookie_high;    /**< the driver's cookie, high word (version 7 and up) */
  int tick_high;      /**< tick of the frame, high word (version 7 and up) */
  int pad[4];         /**< not written */
} hl_capturebuffer;
QUELT_LAYOUT(offsetof(hl_capturebuffer, eyemode) == 72);
QUELT_LAYOUT(offsetof(hl_capturebuffer, tick_high) == 108);
QUELT_LAYOUT(sizeof(hl_capturebuffer) == 128);

/** @name Capture flags
 * Flags of hl_capture() and hl_captureex() that the library acts on; all flags also go to the
 * driver as they are. */
/** @{ */
#define HL_CAPTURE_FLAG_WAIT 0x2      /**< wait for the next frame first (synchronous only) */
#define HL_CAPTURE_FLAG_NOCONVERT 0x8 /**< leave the buffer as the driver delivered it */
#define HL_CAPTURE_FLAG_AUDIOMUTE                                 \
  0x10 /**< silence the channels the board names (hl_captureex()) \
        */
/** @} */

/** @brief Captures one input frame into a host buffer.
 *
 * Synchronous captures of one handle run one at a time; they do not block DMA or other requests.
 * The outputs are written once the capture has been exchanged, whatever its result; the buffer
 * is converted only after success. A refused `buffersize` writes nothing.
 * @param hl          the handle
 * @param buffer      the host buffer, `buffersize` bytes (hl_capture_status() tells the size)
 * @param buffersize  room at `buffer`
 * @param lineoffset  bytes per line, passed to the driver
 * @param pxsize      receives the width; may be NULL
 * @param pysize      receives the height; may be NULL
 * @param ptick       receives the low word of the frame's tick; may be NULL
 * @param pclockhigh  receives the clock, high word; may be NULL
 * @param pclocklow   receives the clock, low word; may be NULL
 * @param flags       capture flags (HL_CAPTURE_FLAG_ and the driver's)
 * @param poverlapped NULL for a synchronous capture, or the caller's hl_overlapped: then the call
 *                    returns at once and no output is written (see hl_capture_ready64())
 * @retval HL_OK     the frame is in the buffer (synchronous)
 * @retval HL_ACTIVE started (asynchronous): complete it with hl_memory_dma_ready()
 * @retval HL_ERROR_PARAMETER_NEGATIVE `buffersize` is negative; nothing is sent
 * @return otherwise a @ref common_results "common result" of the wait or of the capture. */
int hl_capture(hl_handle* hl, char* buffer, int buffersize, int lineoffset, int* pxsize,
               int* pysize, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow, int flags,
               hl_overlapped* poverlapped);
/** @brief Captures one input frame into a host buffer and describes it.
 *
 * As hl_capture(); with #HL_CAPTURE_FLAG_AUDIOMUTE the audio channels that the board marks are
 * silenced in the buffer (16 channels of 32 bits only).
 * @param hl          the handle
 * @param buffer      the host buffer
 * @param buffersize  room at `buffer`
 * @param pcapture    receives the description whatever the driver answered; may be NULL
 * @param version     the record version: 0 to 6 fill the fields of that version and below,
 *                    7 and above (and negative values) all fields
 * @param flags       capture flags
 * @param poverlapped NULL for a synchronous capture, or the caller's hl_overlapped (nothing is
 *                    described then)
 * @retval HL_OK                 the frame is in the buffer
 * @retval HL_ACTIVE             started (asynchronous)
 * @retval HL_ERROR_32BITOVERFLOW `version` is 6 or less (or negative) and a high word is not 0;
 *                               the fields are still written, the buffer is left unconverted
 * @retval HL_ERROR_PARAMETER_NEGATIVE `buffersize` is negative; nothing is sent or written
 * @return otherwise a @ref common_results "common result". */
int hl_captureex(hl_handle* hl, char* buffer, int buffersize, hl_capturebuffer* pcapture,
                 int version, int flags, hl_overlapped* poverlapped);
/** @brief Reads the result of an asynchronous capture that hl_memory_dma_ready() has completed.
 * It does not wait.
 * @param hl          the handle
 * @param poverlapped the hl_overlapped of the capture
 * @param pxsize      receives the width; may be NULL
 * @param pysize      receives the height; may be NULL
 * @param ptick       receives the frame's tick; may be NULL
 * @param pclock      receives the frame's clock; may be NULL
 * @retval HL_OK              done
 * @retval HL_ERROR_PARAMETER `poverlapped` is NULL or does not hold a capture
 * @return otherwise #HL_ERROR_HLNULL or #HL_ERROR_HLMAGIC. */
int hl_capture_ready64(hl_handle* hl, hl_overlapped* poverlapped, int* pxsize, int* pysize,
                       uint64_t* ptick, uint64_t* pclock);
/** @brief Reads the result of an asynchronous capture, with a 32-bit tick; as
 * hl_capture_ready64().
 * @param hl          the handle
 * @param poverlapped the hl_overlapped of the capture
 * @param pxsize      receives the width; may be NULL
 * @param pysize      receives the height; may be NULL
 * @param ptick       receives the low 32 bits of the tick; may be NULL
 * @param pclockhigh  receives the clock's high half, when both clock pointers are given
 * @param pclocklow   receives the clock's low half, when both clock pointers are given
 * @retval HL_OK                 done
 * @retval HL_ERROR_32BITOVERFLOW the tick has bits above 31; the low bits are stored
 * @return otherwise a result of hl_capture_ready64(). */
int hl_capture_ready(hl_handle* hl, hl_overlapped* poverlapped, int* pxsize, int* pysize,
                     int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow);
/** @brief The board's capture capabilities and current frame size.
 * @param hl    the handle
 * @param pinfo receives them; when the driver does not answer, one PAL frame: 720 x 576,
 *              1440 bytes per line, 829440 bytes, storage mode 0x40000000
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `pinfo` is NULL
 * @return otherwise a @ref common_results "common result", with the defaults in `pinfo`. */
int hl_capture_status(hl_handle* hl, hl_capture_info* pinfo);

/** @} */

/** @defgroup record Record, play and display
 * Recording into and playing from board memory. With a timecode the board works in step with
 * an external VTR that it controls as VTR master: the VTR is cued, started, and the memory
 * operation starts at the tick at which the VTR's edit takes effect; the call then waits until
 * the VTR has finished (at least about a second, with no time limit of its own). The sequences
 * are not atomic: another thread that uses the handle meanwhile can disturb them, and a failure
 * undoes nothing that was already set.
 * @{ */

/** @brief Records into board memory from `inpoint` to `outpoint`.
 *
 * With a timecode: shows the live input, cues the VTR to `tc`, sets the points, starts the VTR
 * and records from its edit tick, then waits for the VTR.
 * @param hl       the handle
 * @param inpoint  the first frame, or -1 to keep the in point
 * @param outpoint the out point, or -1 to keep it
 * @param speed    the speed, 1.0 normal (sent in steps of 1/65536, cut toward zero)
 * @param tc       the VTR timecode to start from, or 0 to record at once without a VTR
 * @param flags    not used
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `speed` is not a number
 * @retval HL_ERROR_MASTER    the VTR reported an error while it was cued
 * @return otherwise the VTR's error at the start, or a @ref common_results "common result". */
int hl_memory_record(hl_handle* hl, int inpoint, int outpoint, double speed, int tc, int flags);
/** @brief Plays from board memory, from `inpoint` to `outpoint`.
 *
 * With a timecode: shows black, cues and starts the VTR (which records), then sets the points
 * and plays from the VTR's edit tick, then waits for the VTR.
 * @param hl       the handle
 * @param inpoint  the first frame, or -1 to keep the in point
 * @param outpoint the out point, or -1 to keep it
 * @param speed    the speed, 1.0 normal, negative backwards
 * @param tc       the VTR timecode to start from, or 0 to play at once without a VTR
 * @param flags    not used
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `speed` is not a number
 * @retval HL_ERROR_MASTER    the VTR reported an error while it was cued
 * @return otherwise the VTR's error at the start, or a @ref common_results "common result". */
int hl_memory_play(hl_handle* hl, int inpoint, int outpoint, double speed, int tc, int flags);
/** @brief Records `nframes` frames into board memory from frame `start` at normal speed and
 * reports the frame size.
 * @param hl      the handle
 * @param memp    must be NULL: recording into host memory is not offered
 * @param memsize not used
 * @param pxsize  receives the frame width (0 when the memory state cannot be read), in every case
 *                after the handle check; may be NULL
 * @param pysize  receives the frame height likewise; may be NULL
 * @param start   the first frame
 * @param nframes the number of frames
 * @param tc      the VTR timecode to start from, or 0 without a VTR
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `memp` is not NULL (the frame size is still reported)
 * @retval HL_ERROR_MASTER    the VTR reported an error while it was cued
 * @return otherwise a @ref common_results "common result". */
int hl_record(hl_handle* hl, char* memp, int memsize, int* pxsize, int* pysize, int start,
              int nframes, int tc);
/** @brief Plays `nframes` frames from frame `start` of board memory.
 * @param hl      the handle
 * @param memp    must be NULL: playing from host memory is not offered
 * @param memsize not used
 * @param xsize   not used
 * @param ysize   not used
 * @param start   the first frame
 * @param nframes the number of frames, or -1 for no end (not with a timecode)
 * @param tc      the VTR timecode to start from, or 0 without a VTR
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `memp` is not NULL, or a timecode with a negative `nframes`;
 *                            nothing is sent
 * @retval HL_ERROR_MASTER    the VTR reported an error while it was cued
 * @return otherwise a @ref common_results "common result". */
int hl_display(hl_handle* hl, char* memp, int memsize, int xsize, int ysize, int start, int nframes,
               int tc);

/** @} */

/** @defgroup vtr VTR master and slave control
 * The board drives an external VTR over its serial control port (VTR master), or answers a
 * controlling editor as if it were a VTR (VTR slave). The driver runs both protocols and keeps
 * their state; these calls set and read it. What opcodes, parameters, modes and info bits mean
 * is the driver's business.
 * @{ */

/** @brief What the VTR slave side received and shows (hl_slaveinfo_get(), hl_slaveinfo_set()).
 */
typedef struct hl_slaveinfo {
  int flags;                      /**< flags, sent with the request */
  int command_cmd;                /**< the last command received */
  int command_tick;               /**< its tick, low word */
  int command_length;             /**< its data bytes */
  unsigned char command_data[16]; /**< its data */
  int command_lost;               /**< commands lost */
  unsigned char status_data[16];  /**< the status bytes the slave answers with */
  int status_timecode;            /**< the timecode it answers with */
  int status_speed;               /**< the speed it answers with */
  int status_userbytes;           /**< the user bits it answers with */
  int edit_preset;                /**< edit preset */
  int edit_inpoint;               /**< edit in point */
  int edit_outpoint;              /**< edit out point */
  int edit_ainpoint;              /**< audio in point */
  int edit_aoutpoint;             /**< audio out point */
  int setup_devicetype;           /**< the device type the slave reports */
  int setup_preroll;              /**< preroll */
  int setup_recinhibit;           /**< record inhibit */
  int setup_timermode;            /**< timer mode */
  int setup_postroll;             /**< postroll */
  int command_tick_high;          /**< tick of the last command, high word */
  int pad[14];                    /**< not written */
} hl_slaveinfo;
QUELT_LAYOUT(sizeof(hl_slaveinfo) == 164);
QUELT_LAYOUT(offsetof(hl_slaveinfo, command_lost) == 32);
QUELT_LAYOUT(offsetof(hl_slaveinfo, status_timecode) == 52);
QUELT_LAYOUT(offsetof(hl_slaveinfo, command_tick_high) == 104);

/** @brief Gives a VTR master command, or sets a master parameter.
 * @param hl     the handle
 * @param opcode the opcode (HL_VTRMASTER_ and the driver's)
 * @param value  its value
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_vtrmaster(hl_handle* hl, int opcode, int value);
/** @brief Reads a VTR master parameter.
 * @param hl          the handle
 * @param opcode      the parameter
 * @param pvalue      receives the value whatever the result (0 for a closed handle); may be NULL
 * @param pvalue_high receives its high word likewise; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_vtrmaster_get(hl_handle* hl, int opcode, int* pvalue, int* pvalue_high);
/** @brief Reads a VTR slave parameter.
 * @param hl     the handle
 * @param option the parameter
 * @param pvalue receives the value whatever the result (0 for a closed handle); may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_vtrslave_get(hl_handle* hl, int option, int* pvalue);
/** @brief Sets a VTR slave parameter. The open of a VTR slave handle sets parameter 46 to 1.
 * @param hl     the handle
 * @param option the parameter
 * @param value  its value
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_vtrslave_set(hl_handle* hl, int option, int value);
/** @brief Sets the VTR slave mode.
 * @param hl   the handle
 * @param mode 0, 4 or 5
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER any other mode; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_slave(hl_handle* hl, int mode);
/** @brief Starts a VTR edit, or polls the running one.
 *
 * Start an edit with `init` 1, then poll with `init` 0 until the result is #HL_ERROR_NOTRUNNING.
 * Starting cues the VTR to `tc` (#HL_VTRMASTER_INPOINT) and gives the start opcode with
 * `nframes`: #HL_VTRMASTER_START_INPUT with `binput`, else by `flags` & 7.
 * @param hl      the handle
 * @param binput  non-zero: an input edit (the board takes the VTR's picture)
 * @param init    non-zero: start the edit first
 * @param tc      the in point timecode (with `init`)
 * @param nframes the frames of the edit (with `init`)
 * @param pwhen   receives the tick of the VTR's last device action, also after a failed
 *                exchange; may be NULL
 * @param pvtrtc  receives the VTR's timecode likewise; may be NULL
 * @param flags   the start mode in bits 2..0 (must be 0 with `binput`)
 * @retval HL_OK              the edit runs
 * @retval HL_ERROR_NOTRUNNING the edit has ended
 * @retval HL_ERROR_PARAMETER `binput` with a start mode; the in point has been sent already
 * @return otherwise the VTR's error, or a @ref common_results "common result". */
int hl_vtrcontrol64(hl_handle* hl, int binput, int init, int tc, int nframes, uint64_t* pwhen,
                    int* pvtrtc, int flags);
/** @brief Starts a VTR edit, or polls it, with a 32-bit tick; as hl_vtrcontrol64().
 * @param hl      the handle
 * @param binput  non-zero: an input edit
 * @param init    non-zero: start the edit first
 * @param tc      the in point timecode
 * @param nframes the frames of the edit
 * @param pwhen   in: read and sign-extended; out: the low 32 bits of the tick (0 for a closed
 *                handle); may be NULL
 * @param pvtrtc  receives the VTR's timecode; may be NULL
 * @param flags   the start mode in bits 2..0
 * @retval HL_OK                 the edit runs
 * @retval HL_ERROR_32BITOVERFLOW the edit runs and the tick has bits above 31
 * @return otherwise a result of hl_vtrcontrol64(). */
int hl_vtrcontrol(hl_handle* hl, int binput, int init, int tc, int nframes, int* pwhen, int* pvtrtc,
                  int flags);
/** @brief Starts a VTR edit from `tc` for `nframes` frames in the default start mode; as
 * hl_vtrcontrol64() with `init` 1 and `flags` 0.
 * @param hl      the handle
 * @param tc      the in point timecode
 * @param nframes the frames of the edit
 * @retval HL_OK the edit runs
 * @return otherwise a result of hl_vtrcontrol64(). */
int hl_vtredit(hl_handle* hl, int tc, int nframes);
/** @brief The VTR master's timecode, user bits, info bytes, tick and clock.
 *
 * The outputs are written whatever the result (zeros for a closed handle).
 * @param hl         the handle
 * @param ptimecode  receives the timecode word; may be NULL
 * @param puserbytes receives the user bits; may be NULL
 * @param pinfobits  receives 16 info bytes; may be NULL
 * @param ptick      receives the tick; may be NULL
 * @param pclock     receives the clock; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_vtrmaster_info(hl_handle* hl, int* ptimecode, int* puserbytes, char* pinfobits,
                      uint64_t* ptick, uint64_t* pclock);
/** @brief Sends one raw VTR command written in hexadecimal and returns the reply as text.
 *
 * Only hexadecimal digits count; the first three are the command (12 bits), the following pairs
 * its data bytes, at most 16; a last unpaired digit is dropped. "2001" sends command 0x200 with
 * no data; "12 34 56" sends command 0x123 with the byte 0x45.
 * @param hl       the handle
 * @param cmdstr   the command text; not changed
 * @param replystr receives the reply: three digits of command, then " xx" per data byte
 *                 ("101 0a ff"), or "" after a failure; at least 52 bytes. NULL asks for no
 *                 reply.
 * @retval HL_OK              success
 * @retval HL_ERROR_PARAMETER `cmdstr` is NULL, empty, has no digit or more than 16 data bytes
 * @return otherwise a @ref common_results "common result". */
int hl_vtrmaster_raw(hl_handle* hl, const char* cmdstr, char* replystr);
/** @brief Reads what the VTR slave side received and shows.
 * @param hl          the handle
 * @param slaveinfo   its `flags` go with the request; receives every field, also after a failed
 *                    exchange
 * @param poverlapped must be NULL: there is no asynchronous form
 * @retval HL_OK                success
 * @retval HL_ERROR_PARAMETER   `poverlapped` is not NULL
 * @retval HL_ERROR_BUFFER_NULL `slaveinfo` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_slaveinfo_get(hl_handle* hl, hl_slaveinfo* slaveinfo, hl_overlapped* poverlapped);
/** @brief Writes the VTR slave state.
 * @param hl        the handle
 * @param slaveinfo every field is sent; not changed
 * @retval HL_OK                success
 * @retval HL_ERROR_BUFFER_NULL `slaveinfo` is NULL
 * @return otherwise a @ref common_results "common result". */
int hl_slaveinfo_set(hl_handle* hl, hl_slaveinfo* slaveinfo);
/** @brief The clip, loop count and speed of a VDCP slave. The outputs are written whatever the
 * result.
 * @param hl               the handle
 * @param ptick            receives the tick; may be NULL
 * @param pclock           receives the clock; may be NULL
 * @param pclipidstr       receives the clip id, not terminated; at least 253 bytes. Written only
 *                         together with `pclipidstrlength`.
 * @param pclipidstrlength receives the length of the clip id
 * @param ploopcount       receives the loop count; may be NULL
 * @param pspeed           receives the speed; may be NULL
 * @retval HL_OK success
 * @return otherwise a @ref common_results "common result". */
int hl_slaveinfo_vdcp(hl_handle* hl, uint64_t* ptick, uint64_t* pclock, char* pclipidstr,
                      unsigned char* pclipidstrlength, int* ploopcount, int* pspeed);
/** @brief What the VTR slave side displays from now on, `*pcount` entries long.
 *
 * The driver's list (at most 64 entries) is copied; the remaining entries are predicted from
 * the last one at its speed. A last speed beyond about 1.5 frames per frame is not predicted:
 * `*pcount` is lowered to the entries copied. An empty driver list gives entries of frame 0,
 * speed 0 and audio preset 0xFFFF. The outputs are written whatever the result.
 * @param hl               the handle
 * @param ptick            receives the tick; may be NULL
 * @param pclock           receives the clock; may be NULL
 * @param pframelist       receives `*pcount` frames
 * @param pfieldlist       receives `*pcount` positions within the frame, in 1/65536
 * @param pspeedlist       receives `*pcount` speeds, in 1/65536 frames per frame
 * @param ppresetlist      receives `*pcount` edit presets
 * @param pclipidlist      receives `*pcount` clip ids; may be NULL
 * @param pcount           in: the room of each list, 0 or more; out: the entries written
 * @param ptimecode        receives the timecode word; may be NULL
 * @param puserbytes       receives the user bits; may be NULL
 * @param pinfobits        receives 16 info bytes; may be NULL
 * @param paudiopresetlist receives `*pcount` audio presets
 * @retval HL_OK            success
 * @retval HL_ERROR_PROGRAM a list or `pcount` is NULL, or `*pcount` is negative; nothing is sent
 * @return otherwise a @ref common_results "common result". */
int hl_slaveinfo_displaylist(hl_handle* hl, uint64_t* ptick, uint64_t* pclock, int* pframelist,
                             int* pfieldlist, int* pspeedlist, int* ppresetlist,
                             uint64_t* pclipidlist, int* pcount, int* ptimecode, int* puserbytes,
                             char* pinfobits, int* paudiopresetlist);

/** @} */

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
