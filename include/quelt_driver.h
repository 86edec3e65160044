/** @file
 * @brief Request records exchanged with the board driver.
 *
 * Every record starts with orvel_base. The library builds and sends these records itself for
 * every call of quelt_clib.h; a program needs them only to send a request of its own or to read
 * a field that no call reports. Fields marked "reply" are written by the driver; all fields are
 * in the machine's byte order. Each record is owned by its caller for the length of one
 * exchange. */
#ifndef QUELT_DRIVER_H
#define QUELT_DRIVER_H

#include <stddef.h>
#include <stdint.h>

#include "quelt_setup.h"

#ifdef __cplusplus
#define QUELT_LAYOUT(cond) static_assert(cond, #cond)
#else
/** Pins a record layout at compile time (static_assert in C++, _Static_assert in C). */
#define QUELT_LAYOUT(cond) _Static_assert(cond, #cond)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Header of every request record. The caller zero-fills the record, sets cmd_size and cmd_magic
 * and its own fields; the library writes cmd_code and passes the driver's cmd_reply back as the
 * call's result. */
typedef struct orvel_base {
  uint32_t cmd_size;  /**< size of the whole record in bytes */
  uint32_t cmd_magic; /**< #ORVEL_MAGIC in the caller's hands; the driver's magic while in flight */
  uint32_t cmd_code;  /**< request code (hl_request_code); written by the library */
  /** the driver's answer: a result code, -1 while an asynchronous request runs */
  uint32_t cmd_reply;
} orvel_base;
QUELT_LAYOUT(sizeof(orvel_base) == 16);
QUELT_LAYOUT(offsetof(orvel_base, cmd_reply) == 12);

/** Slot of a pending asynchronous request. Owned by whoever owns the hl_overlapped (or by the
 * handle); the library fills it when the request is issued and clears it when it is collected. */
typedef struct hl_overlapped_internal {
  void* Internal;      /**< request record of the pending request */
  void* InternalHigh;  /**< not used on this platform */
  uint32_t Offset;     /**< the driver's ticket; 0 when nothing is pending */
  uint32_t OffsetHigh; /**< cmd_size of the record when it was issued */
  void* Event;         /**< not used on this platform */
} hl_overlapped_internal;

/** An application's asynchronous transfer (DMA or capture). The caller owns it, zero-fills it
 * before the starting call and keeps it, untouched, until the transfer has been completed with
 * hl_memory_dma_ready(): the library builds the request record in temp. */
typedef struct hl_overlapped {
  hl_overlapped_internal overlapped; /**< the slot of the pending request */
  uint32_t temp[64];                 /**< room for the request record of the transfer */
} hl_overlapped;
QUELT_LAYOUT(sizeof(((hl_overlapped*)0)->temp) == 256);

/** Request #HL_CMD_CANCEL: cancels one pending asynchronous request, or all of the descriptor. */
typedef struct orvel_unixcancel {
  orvel_base base;     /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t cancel_all; /**< 1: every pending request of the descriptor, else 0 */
  uint32_t irpmagic;   /**< the ticket to cancel; 0 with cancel_all */
} orvel_unixcancel;
QUELT_LAYOUT(sizeof(orvel_unixcancel) == 24);

/** Request #HL_CMD_OPEN, sent by hl_openex(); the handle keeps a copy. */
typedef struct orvel_open {
  orvel_base base;        /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t openprogram;   /**< the open program (HL_OPENPROGRAM_) */
  uint32_t opentype;      /**< the open type (HL_OPENTYPE_) */
  uint32_t drivermagic;   /**< reply: the magic of every later request */
  uint32_t opened;        /**< reply: not read by the library */
  uint32_t queltoemtrace; /**< reply: the driver's trace setting */
  /** reply: the driver's version word (fix 31..24, major 23..16, minor 15..8, patch 7..0) */
  uint32_t driverversion;
  uint32_t serialnumber; /**< reply: the board's serial number */
  uint32_t cardtype;     /**< reply: the driver's card family code */
  uint32_t cardindex;    /**< the card number of the open string */
  uint32_t channelid;    /**< the channel of the open string + 1; 0 when it named none */
  uint32_t cardflags;    /**< zero */
  uint32_t pad;          /**< reserved; zero */
} orvel_open;
QUELT_LAYOUT(sizeof(orvel_open) == 64);
QUELT_LAYOUT(offsetof(orvel_open, openprogram) == 16);
QUELT_LAYOUT(offsetof(orvel_open, drivermagic) == 24);
QUELT_LAYOUT(offsetof(orvel_open, queltoemtrace) == 32);
QUELT_LAYOUT(offsetof(orvel_open, cardtype) == 44);
QUELT_LAYOUT(offsetof(orvel_open, cardindex) == 48);
QUELT_LAYOUT(offsetof(orvel_open, pad) == 60);

/** Request #HL_CMD_QUERY: one 32-bit value (hl_query()). */
typedef struct orvel_query {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t query;  /**< the query code (HL_QUERY_) */
  uint32_t param;  /**< its parameter; 0 where it takes none */
  uint32_t result; /**< reply: the value; 0 when the driver writes nothing */
} orvel_query;
QUELT_LAYOUT(sizeof(orvel_query) == 28);
QUELT_LAYOUT(offsetof(orvel_query, result) == 24);

/** Request #HL_CMD_VERSIONS: one module of the version status (hl_version_status()). */
typedef struct orvel_versions {
  orvel_base base;      /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t deviceid;    /**< device index */
  uint32_t moduleid;    /**< the driver's module index */
  uint32_t devicecount; /**< reply: number of devices */
  uint32_t modulecount; /**< reply: number of the driver's modules of the device */
  uint32_t version; /**< reply: version word (fix 31..24, major 23..16, minor 15..8, patch 7..0) */
  uint32_t date;    /**< reply: build date in BCD, as hl_version::date */
  uint32_t time;    /**< reply: build time in BCD, as hl_version::time */
  uint32_t flags;   /**< reply: the module's flags */
  char module[32];  /**< reply: module name */
  char comment[64]; /**< reply: describing text */
} orvel_versions;
QUELT_LAYOUT(sizeof(orvel_versions) == 144);
QUELT_LAYOUT(offsetof(orvel_versions, flags) == 44);
QUELT_LAYOUT(offsetof(orvel_versions, module) == 48);
QUELT_LAYOUT(offsetof(orvel_versions, comment) == 80);

/** Request #HL_CMD_DEBUG: one register access or debug option; debug ids HL_DEBUG_. */
typedef struct orvel_debug {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t debug;  /**< the debug id (HL_DEBUG_) */
  uint32_t offset; /**< register address or bridge register offset */
  uint32_t value;  /**< value to write; for #HL_DEBUG_CSR_QUERY the low half of the reply address */
  uint32_t result; /**< reply: the value of the reading ids */
  uint32_t card;   /**< zero */
  uint32_t resulthigh; /**< zero; not read */
  uint32_t valuehigh;  /**< for #HL_DEBUG_CSR_QUERY the high half of the reply address, else 0 */
  uint32_t datacount;  /**< valid bytes in data (#HL_DEBUG_OPTION) */
  unsigned char data[1024]; /**< the option text of #HL_DEBUG_OPTION */
} orvel_debug;
QUELT_LAYOUT(sizeof(orvel_debug) == 1072);
QUELT_LAYOUT(offsetof(orvel_debug, debug) == 16);
QUELT_LAYOUT(offsetof(orvel_debug, result) == 28);
QUELT_LAYOUT(offsetof(orvel_debug, valuehigh) == 40);
QUELT_LAYOUT(offsetof(orvel_debug, data) == 48);

/** Requests #HL_CMD_DEBUGDUMP (the driver's debug texts) and #HL_CMD_TRACE (one line into its trace
 * log). */
typedef struct orvel_debugdump {
  orvel_base base;  /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t size;    /**< bytes asked for (at most 512); reply: bytes placed in buffer */
  uint32_t debugid; /**< which debug text: 0 the debug print text */
  char buffer[512]; /**< the text */
} orvel_debugdump;
QUELT_LAYOUT(sizeof(orvel_debugdump) == 536);
QUELT_LAYOUT(offsetof(orvel_debugdump, buffer) == 24);

/** Request #HL_CMD_JTAG: hands one firmware image to the driver, which writes it into a flash area
 * of the board. */
typedef struct orvel_jtag {
  orvel_base base;       /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint64_t data_addr;    /**< address of the staging buffer in the process */
  uint64_t description;  /**< address of a 256-byte description text in the process */
  uint32_t data_size;    /**< size of the staging buffer */
  uint32_t command;      /**< flash command of the device type */
  uint32_t chip;         /**< flash area */
  uint32_t version;      /**< version word of the image */
  uint32_t flashversion; /**< version of the flash layout */
  uint32_t pad[3];       /**< reserved; zero */
} orvel_jtag;
QUELT_LAYOUT(sizeof(orvel_jtag) == 64);
QUELT_LAYOUT(offsetof(orvel_jtag, data_addr) == 16);
QUELT_LAYOUT(offsetof(orvel_jtag, description) == 24);
QUELT_LAYOUT(offsetof(orvel_jtag, data_size) == 32);
QUELT_LAYOUT(offsetof(orvel_jtag, chip) == 40);
QUELT_LAYOUT(offsetof(orvel_jtag, flashversion) == 48);

/** Request #HL_CMD_MAPMEM: describes a region of board memory before it is mapped. */
typedef struct orvel_mapmem {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint64_t addr;   /**< reply: the region's address as the driver reports it */
  uint32_t size;   /**< 0, or -1 to ask for the mapping size; reply: the size in bytes */
  /** the region: 0 video or audio, 10 status area, 14 VDCP memory, 16 stream buffer */
  uint32_t command;
  uint32_t minaddr;   /**< reply: start of the usable part, as offset into the region */
  uint32_t maxaddr;   /**< reply: end of the usable part */
  uint32_t alignment; /**< reply: alignment */
  uint32_t index;     /**< stream buffer number for command 16, else 0 */
} orvel_mapmem;
QUELT_LAYOUT(sizeof(orvel_mapmem) == 48);
QUELT_LAYOUT(offsetof(orvel_mapmem, addr) == 16);
QUELT_LAYOUT(offsetof(orvel_mapmem, size) == 24);
QUELT_LAYOUT(offsetof(orvel_mapmem, command) == 28);
QUELT_LAYOUT(offsetof(orvel_mapmem, index) == 44);

/** Request #HL_CMD_STREAMBUFFER_INFO: the number of shared stream buffers. */
typedef struct orvel_streambuffer_info {
  orvel_base base;  /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t count;   /**< reply: the number of shared stream buffers */
  uint32_t pad[31]; /**< reserved; zero */
} orvel_streambuffer_info;
QUELT_LAYOUT(sizeof(orvel_streambuffer_info) == 144);

/* ---- records of the option requests ---- */

/** Request #HL_CMD_OPTION: read or write an option, a VTR parameter or a trace value. */
typedef struct orvel_option {
  orvel_base base;     /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;    /**< the operation (HL_OPTIONCMD_) */
  uint32_t option;     /**< the option code, VTR parameter or master opcode */
  uint32_t value;      /**< the value; reply: the value read */
  uint32_t value_high; /**< reply: high word of a VTR master parameter */
} orvel_option;
QUELT_LAYOUT(sizeof(orvel_option) == 32);
QUELT_LAYOUT(offsetof(orvel_option, command) == 16);
QUELT_LAYOUT(offsetof(orvel_option, option) == 20);
QUELT_LAYOUT(offsetof(orvel_option, value) == 24);
QUELT_LAYOUT(offsetof(orvel_option, value_high) == 28);

/* ---- records of the status requests ---- */

/** Request #HL_CMD_FIRMWARE_CHECK: the board's current and recommended firmware
 * (hl_version_check_firmware(), hl_version_verify()). */
typedef struct orvel_firmware_check {
  orvel_base base;            /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t version_major;     /**< reply: current firmware, major */
  uint32_t version_minor;     /**< reply: current firmware, minor */
  uint32_t version_patch;     /**< reply: current firmware, patch */
  uint32_t version_fix;       /**< reply: current firmware, fix */
  uint32_t recommended_major; /**< reply: recommended firmware, major */
  uint32_t recommended_minor; /**< reply: recommended firmware, minor */
  uint32_t recommended_patch; /**< reply: recommended firmware, patch */
  uint32_t recommended_fix;   /**< reply: recommended firmware, fix */
  uint32_t cardtype;          /**< reply: card family: selects the view of board */
  union {
    uint32_t words[16]; /**< the 16 words */
    /** The view of one card family: a current version, then its recommended one. */
    struct {
      uint32_t version_spartan, recommended_spartan;
    } ombra; /**< card family ombra */
    struct {
      uint32_t version_csrmux, recommended_csrmux, version_pixmux, recommended_pixmux;
    } mervo; /**< card family mervo */
    struct {
      uint32_t version_audio, recommended_audio, version_clock, recommended_clock;
    } wistan; /**< card family wistan */
    struct {
      uint32_t version_fx20, recommended_fx20;
    } jpeg; /**< card family jpeg */
    struct {
      uint32_t version_audio, recommended_audio, version_dviinput, recommended_dviinput,
          version_effects, recommended_effects;
    } dremlo; /**< card family dremlo */
    struct {
      uint32_t version_spartan, recommended_spartan;
    } brevix; /**< card family BreviX */
    struct {
      uint32_t version_machxo, recommended_machxo, version_plx, recommended_plx;
    } tarsel; /**< card family Tarsel */
  } board;    /**< reply: per-family versions: even words current, the next odd word recommended */
  uint32_t features;   /**< reply: not read by the library */
  uint32_t padding[7]; /**< reserved; zero */
} orvel_firmware_check;
QUELT_LAYOUT(sizeof(orvel_firmware_check) == 148);
QUELT_LAYOUT(offsetof(orvel_firmware_check, recommended_major) == 32);
QUELT_LAYOUT(offsetof(orvel_firmware_check, cardtype) == 48);
QUELT_LAYOUT(offsetof(orvel_firmware_check, board) == 52);
QUELT_LAYOUT(offsetof(orvel_firmware_check, features) == 116);
QUELT_LAYOUT(offsetof(orvel_firmware_check, padding) == 120);

/** Request #HL_CMD_VIDEO: the video setup as the driver reports it; hl_status() reads mode, sync,
 * hdelay, xsize, ysize, fps, iomode and dropframe. */
typedef struct orvel_video {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  uint32_t flags; /**< reply: a value of the video setup, named as the driver names it */
  uint32_t mode;  /**< reply: the video mode word */
  uint32_t sync;  /**< reply: the sync mode word */
  uint32_t hdelay;
  uint32_t carrier;
  uint32_t svhs;
  uint32_t vdelay;
  uint32_t xsize; /**< reply: width in pixels */
  uint32_t ysize; /**< reply: height in lines */
  uint32_t nbits;
  uint32_t overlay;
  uint32_t inputport;
  uint32_t genlock;
  uint32_t format;
  uint32_t fps; /**< reply: frames per second */
  uint32_t interlace;
  uint32_t streamer;
  uint32_t field1size;
  uint32_t field2size;
  uint32_t iomode;    /**< reply: the I/O mode word */
  uint32_t dropframe; /**< reply: non-zero: the rate is divided by 1.001 */
  uint32_t syncout;   /**< reply: the sync output word */
  uint32_t outduringrec;
  uint32_t fieldcount;
  uint32_t segmented;
  uint32_t syncoutdelay;
  uint32_t rasterid;
  uint32_t gamma;
  uint32_t gamma_red;
  uint32_t gamma_green;
  uint32_t gamma_blue;
  uint32_t matrix;
  uint32_t pad1; /**< reserved; zero */
  uint32_t syncoutvdelay;
  uint32_t syncstate;
  uint32_t pulldownfps;
  /** @} */
} orvel_video;
QUELT_LAYOUT(sizeof(orvel_video) == 160);
QUELT_LAYOUT(offsetof(orvel_video, mode) == 20);
QUELT_LAYOUT(offsetof(orvel_video, fps) == 72);
QUELT_LAYOUT(offsetof(orvel_video, iomode) == 92);
QUELT_LAYOUT(offsetof(orvel_video, dropframe) == 96);
QUELT_LAYOUT(offsetof(orvel_video, pulldownfps) == 156);

/** Request #HL_CMD_MASTERINFO: the state of the VTR master. The 64-bit ticks are high << 32 | low.
 */
typedef struct orvel_masterinfo {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  uint32_t vtr_flags;    /**< reply: a value of the VTR master, named as the driver names it */
  uint32_t vtr_error;    /**< reply: the VTR's error, 0 for none */
  uint32_t vtr_timecode; /**< reply: the VTR's timecode word */
  uint32_t vtr_tolerance;
  uint32_t vtr_parktime;
  uint32_t vtr_editlag;
  uint32_t vtr_preroll;
  uint32_t vtr_postroll;
  uint32_t vtr_device;
  uint32_t vtr_inpoint;
  uint32_t vtr_nframes;
  uint32_t vtr_mode; /**< reply: the VTR's mode (#HL_VTRMODE_CUED and others) */
  uint32_t vtr_state;
  uint32_t vtr_edittick_low; /**< reply: tick at which the current edit takes effect, low word */
  uint32_t vtr_info;
  uint32_t vtr_preset;
  uint32_t vtr_autopark;
  uint32_t vtr_editing;      /**< reply: non-zero while an edit runs */
  uint32_t vtr_timetick_low; /**< reply: tick of the current VTR time, low word */
  uint32_t vtr_disoffset;
  uint32_t vtr_recoffset;
  uint32_t vtr_tctype;
  uint32_t vtr_devaction;
  uint32_t vtr_devactiontick_low; /**< reply: tick of the last device action, low word */
  uint32_t vtr_infobits[4];
  /** @} */
  uint32_t vtr_edittick_high;      /**< reply: the same, high word */
  uint32_t vtr_timetick_high;      /**< reply: the same, high word */
  uint32_t vtr_devactiontick_high; /**< reply: the same, high word */
  uint32_t pad[16];                /**< reserved; zero */
} orvel_masterinfo;
QUELT_LAYOUT(sizeof(orvel_masterinfo) == 204);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_edittick_low) == 68);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_timetick_low) == 88);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_infobits) == 112);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_devactiontick_high) == 136);
QUELT_LAYOUT(offsetof(orvel_masterinfo, pad) == 140);

/** Request #HL_CMD_MEMORYINFO: the memory and clip state as the driver reports it; hl_status() and
 * hl_record() read it. */
typedef struct orvel_memoryinfo {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  /** reply: a value of the memory and clip state, named as the driver names it */
  uint32_t inpoint;
  uint32_t outpoint;
  uint32_t nframes;  /**< reply: frames in memory */
  uint32_t position; /**< reply: current frame */
  uint32_t speed;
  uint32_t speedbase;
  uint32_t compression;
  uint32_t xsize;          /**< reply: frame width in pixels */
  uint32_t ysize;          /**< reply: frame height in lines */
  uint32_t framesize;      /**< reply: bytes per frame */
  uint32_t memorysize_low; /**< reply: memory size in bytes, low word */
  uint32_t format;         /**< reply: memory format code */
  uint32_t repeat;
  uint32_t slowmotion;
  uint32_t fastmotion;
  uint32_t loopmode;
  uint32_t nbits;
  uint32_t delay;
  uint32_t fps; /**< reply: frames per second */
  uint32_t interlace;
  uint32_t posfield;
  uint32_t streamer;
  uint32_t dmahsw;
  uint32_t preset;
  uint32_t dropframe;
  uint32_t videoformat;
  uint32_t audioformat;
  uint32_t segmented;
  uint32_t fieldcount;
  uint32_t pulldown;
  uint32_t _nbit10type;
  uint32_t yuvmatrix;
  uint32_t nbittype;
  uint32_t abits;
  uint32_t achannels; /**< reply: audio channels */
  uint32_t afrequency;
  /** @} */
  uint32_t memorysize_high; /**< reply: the same, high word */
} orvel_memoryinfo;
QUELT_LAYOUT(sizeof(orvel_memoryinfo) == 164);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, xsize) == 44);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, format) == 60);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, fps) == 88);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, achannels) == 152);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, memorysize_high) == 160);

/** Request #HL_CMD_VERSION: board and driver version as the driver reports it; hl_status() reads
 * devmode. */
typedef struct orvel_version {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  uint32_t version_major; /**< reply: a value of the version, named as the driver names it */
  uint32_t version_minor;
  uint32_t command;
  uint32_t _videocards;
  uint32_t epldoptions;
  uint32_t version_patch;
  uint32_t loaderror;
  uint32_t serialnumber;
  uint32_t cardtype;
  uint32_t debugdriver;
  uint32_t cardoptions;
  uint32_t _audiocards;
  uint32_t cardversion;
  uint32_t epldversion;
  uint32_t epldloaderror;
  /** @} */
  uint32_t devmode;     /**< reply: the device mode (hl_support_devmode2string()) */
  uint32_t reserved;    /**< not read by the library */
  uint32_t version_fix; /**< reply: a value of the version, named as the driver names it */
} orvel_version;
QUELT_LAYOUT(sizeof(orvel_version) == 88);
QUELT_LAYOUT(offsetof(orvel_version, devmode) == 76);
QUELT_LAYOUT(offsetof(orvel_version, version_fix) == 84);

/** Definition of one video raster, as the driver keeps it; the library copies it without reading it
 * (hl_raster_status()). */
typedef struct RM_HEAD {
  /** @{ */
  char id[8]; /**< a value of the raster definition, named as the driver names it */
  int sdata;
  char name[48];
  int lines;
  int vrate;
  int ilace;
  int il_id;
  int dfreq;
  int dsout;
  int rfreq;
  int pels;
  int clen;
  int cdly;
  int hlen;
  int hdly;
  int vlen[4];
  int svlen[4];
  int vdly[4];
  int svdly[4];
  int dvihsoffset;
  int dvihswidth;
  int dvivsoffset;
  int dvivswidth;
  int reserved1[16]; /**< reserved; zero */
  int vmod;
  int svind;
  int shlen;
  int shdly;
  int sof[4];
  int options;
  int group;
  int reserved2[2]; /**< reserved; zero */
  int disable;
  int clormap;
  int nbitmap;
  int abitmap;
  int index;
  int enable;
  int unused[2]; /**< reserved; zero */
  /** @} */
} RM_HEAD;
QUELT_LAYOUT(sizeof(RM_HEAD) == 332);
QUELT_LAYOUT(offsetof(RM_HEAD, name) == 12);
QUELT_LAYOUT(offsetof(RM_HEAD, vlen) == 108);
QUELT_LAYOUT(offsetof(RM_HEAD, reserved1) == 188);
QUELT_LAYOUT(offsetof(RM_HEAD, sof) == 268);
QUELT_LAYOUT(offsetof(RM_HEAD, disable) == 300);
QUELT_LAYOUT(offsetof(RM_HEAD, unused) == 324);

/** Request #HL_CMD_RASTERINFO: one raster definition. */
typedef struct orvel_rasterinfo {
  orvel_base base;   /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t rasterid; /**< the raster asked for */
  uint32_t nrasters; /**< reply: number of rasters */
  uint32_t command;  /**< 0 */
  uint32_t spare[7]; /**< reserved; zero */
  RM_HEAD rmhead;    /**< reply: the raster definition */
} orvel_rasterinfo;
QUELT_LAYOUT(sizeof(orvel_rasterinfo) == 388);
QUELT_LAYOUT(offsetof(orvel_rasterinfo, rmhead) == 56);

/** Request #HL_CMD_MONITORINFO: the monitor information block of one map. */
typedef struct orvel_monitorinfo {
  orvel_base base;           /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t map;              /**< which block */
  uint32_t pad[7];           /**< reserved; zero */
  unsigned char buffer[256]; /**< reply: the block */
} orvel_monitorinfo;
QUELT_LAYOUT(sizeof(orvel_monitorinfo) == 304);
QUELT_LAYOUT(offsetof(orvel_monitorinfo, buffer) == 48);

/** Request #HL_CMD_REALTIMECLOCK: the board's real-time clock. */
typedef struct orvel_realtimeclock {
  orvel_base base;  /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command; /**< 0 */
  uint32_t flags;   /**< the caller's flags */
  uint32_t pad[6];  /**< reserved; zero */
  /** @{ */
  uint32_t year; /**< reply: the date and time, as hl_clock_info */
  uint32_t month;
  uint32_t day;
  uint32_t weekday;
  uint32_t hours;
  uint32_t minutes;
  uint32_t seconds;
  uint32_t microseconds;
  /** @} */
} orvel_realtimeclock;
QUELT_LAYOUT(sizeof(orvel_realtimeclock) == 80);
QUELT_LAYOUT(offsetof(orvel_realtimeclock, year) == 48);

/** One direction of the timecode feedback: the timecodes sent or received, as timecode words (tc)
 * and user bits (ub). */
typedef struct orvel_timecode_values {
  uint32_t size;     /**< not read by the library */
  uint32_t tick_low; /**< tick of the values, low word */
  /** @{ */
  uint32_t altc_tc; /**< a timecode word or its user bits, named as the driver names it */
  uint32_t altc_ub;
  uint32_t altc_received;
  uint32_t avitc_tc[2];
  uint32_t avitc_ub[2];
  uint32_t afilm_tc[2];
  uint32_t afilm_ub[2];
  uint32_t aprod_tc[2];
  uint32_t aprod_ub[2];
  uint32_t vtr_tc;
  uint32_t vtr_ub;
  uint32_t vtr_received;
  uint32_t dltc_tc;
  uint32_t dltc_ub;
  uint32_t dvitc_tc[2];
  uint32_t dvitc_ub[2];
  uint32_t dfilm_tc[2];
  uint32_t dfilm_ub[2];
  uint32_t dprod_tc[2];
  uint32_t dprod_ub[2];
  /** @} */
  uint32_t tick_high; /**< the same, high word */
  uint32_t pad[31];   /**< reserved; zero */
} orvel_timecode_values;
QUELT_LAYOUT(sizeof(orvel_timecode_values) == 66 * 4);
QUELT_LAYOUT(offsetof(orvel_timecode_values, vtr_tc) == 17 * 4);
QUELT_LAYOUT(offsetof(orvel_timecode_values, tick_high) == 34 * 4);

/** Request #HL_CMD_TIMECODE_FEEDBACK: the timecodes sent and received. */
typedef struct orvel_timecode_feedback {
  orvel_base base;              /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  orvel_timecode_values output; /**< reply: the timecodes sent */
  orvel_timecode_values input;  /**< reply: the timecodes received */
} orvel_timecode_feedback;
QUELT_LAYOUT(sizeof(orvel_timecode_feedback) == 544);
QUELT_LAYOUT(offsetof(orvel_timecode_feedback, input) == 280);

/** Request #HL_CMD_HWVERIFY: the first hardware self-check that failed. */
typedef struct orvel_hwverify {
  orvel_base base;        /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t queryindex;    /**< reply: the query of the check (HL_QUERY_) */
  uint32_t queryparam;    /**< reply: its parameter */
  uint32_t expectedvalue; /**< reply: the value expected */
  uint32_t actualvalue;   /**< reply: the value found */
  uint32_t divisor;       /**< reply: the scale of both values */
  uint32_t pad[8];        /**< reserved; zero */
} orvel_hwverify;
QUELT_LAYOUT(sizeof(orvel_hwverify) == 68);
QUELT_LAYOUT(offsetof(orvel_hwverify, divisor) == 32);

/* ---- records of options, transport, jacks, VTR ---- */

/** Request #HL_CMD_OPTION_AT: an option change scheduled for a driver time. */
typedef struct orvel_option_at {
  orvel_base base;    /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;   /**< 0 */
  uint32_t option;    /**< the option code */
  uint32_t value;     /**< the value */
  uint32_t when_low;  /**< the time, low word */
  uint32_t when_high; /**< the time, high word */
  uint32_t pad[16];   /**< reserved; zero */
} orvel_option_at;
QUELT_LAYOUT(sizeof(orvel_option_at) == 100);
QUELT_LAYOUT(offsetof(orvel_option_at, when_low) == 28);
QUELT_LAYOUT(offsetof(orvel_option_at, when_high) == 32);

/** Request #HL_CMD_MENU: one entry of the driver's option menu. */
typedef struct orvel_menu {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t id;     /**< menu in bits 23..16, submenu 15..8, menulabel 7..0 */
  char label[64];  /**< reply: the entry's label; not always terminated */
  uint32_t value;  /**< reply: the entry's value */
  uint32_t mask;   /**< reply: the entry's mask */
  uint32_t pad[4]; /**< reserved; zero */
} orvel_menu;
QUELT_LAYOUT(sizeof(orvel_menu) == 108);
QUELT_LAYOUT(offsetof(orvel_menu, label) == 20);
QUELT_LAYOUT(offsetof(orvel_menu, value) == 84);
QUELT_LAYOUT(offsetof(orvel_menu, mask) == 88);

/** Request #HL_CMD_MEMORY: transport and memory control. */
typedef struct orvel_memory {
  orvel_base base;     /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;    /**< the command (HL_MEMCMD_) */
  uint32_t value;      /**< its value, or the low word of a tick */
  uint32_t flags;      /**< flags of #HL_MEMCMD_GOTO, else 0 */
  uint32_t value_high; /**< high word of a tick */
  uint32_t format;     /**< 0 */
} orvel_memory;
QUELT_LAYOUT(sizeof(orvel_memory) == 36);
QUELT_LAYOUT(offsetof(orvel_memory, command) == 16);
QUELT_LAYOUT(offsetof(orvel_memory, value_high) == 28);
QUELT_LAYOUT(offsetof(orvel_memory, format) == 32);

/** Request #HL_CMD_OPMODE: what the output shows. */
typedef struct orvel_opmode {
  orvel_base base;    /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t when_low;  /**< time of the change, low word; 0 at once */
  uint32_t opmode;    /**< the operation mode (HL_OPMODE_) */
  uint32_t flags;     /**< 0 */
  uint32_t xscale;    /**< 0 */
  uint32_t yscale;    /**< 0 */
  uint32_t when_high; /**< time of the change, high word */
  uint32_t pad[2];    /**< reserved; zero */
} orvel_opmode;
QUELT_LAYOUT(sizeof(orvel_opmode) == 48);
QUELT_LAYOUT(offsetof(orvel_opmode, opmode) == 20);
QUELT_LAYOUT(offsetof(orvel_opmode, when_high) == 36);

/** Request #HL_CMD_JACK: jack names, options, queries and status. */
typedef struct orvel_jack {
  orvel_base base;    /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;   /**< the command (HL_JACKCMD_) */
  uint32_t jack;      /**< the jack number */
  uint32_t option;    /**< the option or query code */
  uint32_t param;     /**< the query's parameter */
  uint32_t pad[4];    /**< reserved; zero */
  uint32_t value;     /**< the option value; reply: a value or a jack number */
  char string[32];    /**< a jack name (in or out) */
  uint32_t card2host; /**< reply: the jack's direction (status) */
  uint32_t channel;   /**< reply: the jack's channel (status) */
} orvel_jack;
QUELT_LAYOUT(sizeof(orvel_jack) == 92);
QUELT_LAYOUT(offsetof(orvel_jack, param) == 28);
QUELT_LAYOUT(offsetof(orvel_jack, value) == 48);
QUELT_LAYOUT(offsetof(orvel_jack, string) == 52);
QUELT_LAYOUT(offsetof(orvel_jack, card2host) == 84);
QUELT_LAYOUT(offsetof(orvel_jack, channel) == 88);

/** Jacks in request #HL_CMD_JACKMEMORY. */
#define ORVEL_JACKMEMORY_JACKS 16

/** One jack of request #HL_CMD_JACKMEMORY, as hl_jack_memoryinfo. */
typedef struct orvel_jackmemory_entry {
  /** @{ */
  uint32_t usage_bytes; /**< a value of the jack's share, as in hl_jack_memoryinfo */
  uint32_t usage_percent;
  uint32_t limit_override;
  uint32_t limit_storagemode;
  uint32_t limit_xsize;
  uint32_t limit_ysize;
  uint32_t limit_audiochannels;
  uint32_t limit_audiofreq;
  uint32_t limit_audiobits;
  uint32_t info_frames;
  uint32_t info_videosize;
  uint32_t info_audiosize;
  uint32_t info_fieldcount;
  /** @} */
  uint32_t pad[11]; /**< reserved; zero */
} orvel_jackmemory_entry;
QUELT_LAYOUT(sizeof(orvel_jackmemory_entry) == 96);
QUELT_LAYOUT(offsetof(orvel_jackmemory_entry, info_frames) == 36);
QUELT_LAYOUT(offsetof(orvel_jackmemory_entry, info_fieldcount) == 48);

/** Request #HL_CMD_JACKMEMORY: the division of the frame memory among the jacks. */
typedef struct orvel_jackmemory {
  orvel_base base;  /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t bquery;  /**< non-zero: read the division, 0: set it */
  uint32_t njacks;  /**< jacks in the request; reply: jacks of the board */
  uint32_t pad[10]; /**< reserved; zero */
  orvel_jackmemory_entry jack[ORVEL_JACKMEMORY_JACKS]; /**< one entry per jack */
} orvel_jackmemory;
QUELT_LAYOUT(sizeof(orvel_jackmemory) == 1600);
QUELT_LAYOUT(offsetof(orvel_jackmemory, njacks) == 20);
QUELT_LAYOUT(offsetof(orvel_jackmemory, jack) == 64);

/** Request #HL_CMD_JACK_MATRIX: the colour conversion matrix of a jack, 16 fraction bits per
 * number. */
typedef struct orvel_jack_matrix {
  orvel_base base;            /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;           /**< 1 load numbers, 2 select by type, 3 read */
  uint32_t jack;              /**< the jack number */
  uint32_t matrixid;          /**< the matrix id */
  uint32_t matrixtype_source; /**< source matrix type (select) */
  uint32_t matrixtype_dest;   /**< destination matrix type (select) */
  int32_t matrix[18];         /**< 10 coefficients, 4 input offsets, 4 output offsets */
  uint32_t flags;             /**< the caller's flags */
  uint32_t pad[31];           /**< reserved; zero */
} orvel_jack_matrix;
QUELT_LAYOUT(sizeof(orvel_jack_matrix) == 236);
QUELT_LAYOUT(offsetof(orvel_jack_matrix, matrixtype_dest) == 32);
QUELT_LAYOUT(offsetof(orvel_jack_matrix, matrix) == 36);
QUELT_LAYOUT(offsetof(orvel_jack_matrix, flags) == 108);

/** Request #HL_CMD_SLAVE: the VTR slave mode. */
typedef struct orvel_slave {
  orvel_base base;  /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command; /**< the slave mode command */
  uint32_t value;   /**< 0 */
} orvel_slave;
QUELT_LAYOUT(sizeof(orvel_slave) == 24);

/** Request #HL_CMD_MASTERTCINFO: the timecode of the VTR master. */
typedef struct orvel_mastertcinfo {
  orvel_base base;            /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t timecode;          /**< reply: the timecode word */
  uint32_t userbytes;         /**< reply: the user bits */
  uint32_t tick_low;          /**< reply: tick, low word */
  uint32_t clock_low;         /**< reply: clock, low word */
  uint32_t clock_high;        /**< reply: clock, high word */
  unsigned char infobits[16]; /**< reply: the VTR's info bytes */
  uint32_t tick_high;         /**< reply: tick, high word */
  uint32_t pad[16];           /**< reserved; zero */
} orvel_mastertcinfo;
QUELT_LAYOUT(sizeof(orvel_mastertcinfo) == 120);
QUELT_LAYOUT(offsetof(orvel_mastertcinfo, clock_high) == 32);
QUELT_LAYOUT(offsetof(orvel_mastertcinfo, infobits) == 36);
QUELT_LAYOUT(offsetof(orvel_mastertcinfo, tick_high) == 52);

/** Data bytes of a raw VTR command and of its reply. */
#define ORVEL_VTR_DATA 16

/** Request #HL_CMD_MASTERRAW: one raw command to the VTR and its reply. */
typedef struct orvel_masterraw {
  orvel_base base;       /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t backnowledge; /**< 1: a reply is wanted */
  uint32_t pad[8];       /**< reserved; zero */
  uint32_t vtr_command;  /**< the command (12 bits) */
  uint32_t vtr_length;   /**< data bytes of the command */
  unsigned char vtr_data[ORVEL_VTR_DATA];   /**< the command's data */
  uint32_t reply_command;                   /**< reply: the reply command */
  uint32_t reply_length;                    /**< reply: data bytes of the reply */
  unsigned char reply_data[ORVEL_VTR_DATA]; /**< reply: the reply's data */
} orvel_masterraw;
QUELT_LAYOUT(sizeof(orvel_masterraw) == 100);
QUELT_LAYOUT(offsetof(orvel_masterraw, vtr_command) == 52);
QUELT_LAYOUT(offsetof(orvel_masterraw, vtr_data) == 60);
QUELT_LAYOUT(offsetof(orvel_masterraw, reply_command) == 76);
QUELT_LAYOUT(offsetof(orvel_masterraw, reply_data) == 84);

/** Requests #HL_CMD_SLAVEINFO_GET and #HL_CMD_SLAVEINFO_SET: what the VTR slave side received and
 * shows; the fields are those of hl_slaveinfo. */
typedef struct orvel_slaveinfo {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  uint32_t command_cmd;      /**< a value of the slave state, as in hl_slaveinfo */
  uint32_t command_tick_low; /**< tick of the command, low word */
  uint32_t command_length;
  unsigned char command_data[16];
  unsigned char status_data[16];
  uint32_t status_timecode;
  uint32_t status_speed;
  uint32_t status_userbytes;
  uint32_t flags;
  uint32_t edit_preset;
  uint32_t edit_inpoint;
  uint32_t edit_outpoint;
  uint32_t edit_ainpoint;
  uint32_t edit_aoutpoint;
  uint32_t setup_devicetype;
  uint32_t setup_preroll;
  uint32_t setup_recinhibit;
  uint32_t setup_timermode;
  uint32_t setup_postroll;
  /** @} */
  uint32_t unused2;           /**< not read by the library */
  uint32_t command_lost;      /**< a value of the slave state, as in hl_slaveinfo */
  uint32_t command_tick_high; /**< the same, high word */
  uint32_t pad[7];            /**< reserved; zero */
} orvel_slaveinfo;
QUELT_LAYOUT(sizeof(orvel_slaveinfo) == 156);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, command_data) == 28);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, status_data) == 44);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, flags) == 72);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, setup_devicetype) == 96);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, command_lost) == 120);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, command_tick_high) == 124);

/** Entries of the VTR slave's display list. */
#define ORVEL_DISPLAYLIST_ENTRIES 64

/** One entry of the VTR slave's display list. */
typedef struct orvel_slaveinfolist_entry {
  int32_t frame;        /**< the frame */
  int32_t speed;        /**< in 1/65536 frames per frame */
  uint32_t preset;      /**< the edit preset */
  uint32_t apreset;     /**< the audio preset */
  uint32_t fieldpos;    /**< position within the frame in 1/65536 */
  uint32_t pad;         /**< reserved; zero */
  uint32_t clipid_high; /**< clip id, high word */
  uint32_t clipid_low;  /**< clip id, low word */
} orvel_slaveinfolist_entry;
QUELT_LAYOUT(sizeof(orvel_slaveinfolist_entry) == 32);
QUELT_LAYOUT(offsetof(orvel_slaveinfolist_entry, fieldpos) == 16);
QUELT_LAYOUT(offsetof(orvel_slaveinfolist_entry, clipid_low) == 28);

/** Request #HL_CMD_DISPLAYLIST: what the VTR slave side displays from now on. */
typedef struct orvel_slaveinfolistv3 {
  orvel_base base;            /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t version;           /**< 3 */
  uint32_t tick_low;          /**< reply: tick, low word */
  uint32_t editlag;           /**< reply: the edit lag */
  uint32_t count;             /**< sent as the room in list, returned as the valid entries */
  uint32_t timecode;          /**< reply: the timecode word */
  uint32_t userbytes;         /**< reply: the user bits */
  uint32_t clock_high;        /**< reply: clock, high word */
  uint32_t clock_low;         /**< reply: clock, low word */
  uint32_t position_high;     /**< reply: position, high word */
  uint32_t position_low;      /**< reply: position, low word */
  unsigned char infobits[16]; /**< reply: info bytes */
  uint32_t tick_high;         /**< reply: tick, high word */
  uint32_t pad;               /**< reserved; zero */
  orvel_slaveinfolist_entry list[ORVEL_DISPLAYLIST_ENTRIES]; /**< reply: the entries */
} orvel_slaveinfolistv3;
QUELT_LAYOUT(sizeof(orvel_slaveinfolistv3) == 2128);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, count) == 28);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, clock_high) == 40);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, infobits) == 56);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, tick_high) == 72);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, list) == 80);

/** Room for the clip id of a VDCP slave. */
#define ORVEL_VDCP_CLIPID 253

/** Request #HL_CMD_SLAVEINFO_VDCP: clip and speed of a VDCP slave. */
typedef struct orvel_slaveinfo_vdcp {
  orvel_base base;          /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t version;         /**< 1 */
  uint32_t tick_low;        /**< reply: tick, low word */
  uint32_t clock_high;      /**< reply: clock, high word */
  uint32_t clock_low;       /**< reply: clock, low word */
  unsigned char cliplength; /**< reply: length of the clip id */
  char clipidstr[ORVEL_VDCP_CLIPID]; /**< reply: the clip id, not terminated */
  uint32_t loopcount;                /**< reply: the loop count */
  int32_t speed;                     /**< reply: the speed */
  uint32_t tick_high;                /**< reply: tick, high word */
  uint32_t pad[457];                 /**< reserved; zero */
} orvel_slaveinfo_vdcp;
QUELT_LAYOUT(sizeof(orvel_slaveinfo_vdcp) == 2128);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, cliplength) == 32);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, clipidstr) == 33);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, loopcount) == 288);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, tick_high) == 296);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, pad) == 300);

/* ---- records of LUT, DMA, capture, record ---- */

/** Request #HL_CMD_LUTOFFSET: where a look-up table lives in board memory, or switch it on. */
typedef struct orvel_lutoffset {
  orvel_base base;       /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;      /**< the look-up table command word (hl_lut()) */
  uint32_t issue;        /**< 0 ask for the location, 1 switch the table on */
  uint32_t offset_low;   /**< reply */
  uint32_t dmaalignment; /**< reply: alignment of the DMA buffer in bytes */
  uint32_t entries;      /**< reply: table entries in board memory */
  uint32_t offset_high;  /**< reply */
  uint32_t pad[3];       /**< reserved; zero */
} orvel_lutoffset;
QUELT_LAYOUT(sizeof(orvel_lutoffset) == 52);
QUELT_LAYOUT(offsetof(orvel_lutoffset, issue) == 20);
QUELT_LAYOUT(offsetof(orvel_lutoffset, entries) == 32);
QUELT_LAYOUT(offsetof(orvel_lutoffset, offset_high) == 36);

/** Request #HL_CMD_LUTDATA: one chunk of 128 entries of a direct look-up table. */
typedef struct orvel_lutdata {
  orvel_base base;   /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;  /**< the look-up table command word (hl_lut()) */
  uint32_t offset;   /**< first entry of this chunk */
  uint32_t entries;  /**< 128 */
  uint32_t lutid;    /**< 1 */
  uint32_t pad[8];   /**< reserved; zero */
  uint32_t lut[128]; /**< the entries */
} orvel_lutdata;
QUELT_LAYOUT(sizeof(orvel_lutdata) == 576);
QUELT_LAYOUT(offsetof(orvel_lutdata, lutid) == 28);
QUELT_LAYOUT(offsetof(orvel_lutdata, lut) == 64);

/** Request #HL_CMD_DMA: one DMA transfer between host memory and board memory. */
typedef struct orvel_dma {
  orvel_base base;     /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint64_t addr;       /**< host memory */
  uint32_t size;       /**< bytes to move */
  uint32_t bcard2host; /**< 1 from the board to the host, else 0 */
  uint32_t flags;      /**< 0 linear, 1 rectangle, 2 line list */
  uint32_t offsetl;    /**< board memory offset, bits 31..0 */
  uint32_t lineoffset; /**< host line pitch or first host offset, by shape */
  uint32_t xoffset;    /**< by shape: x offset or host line pitch */
  uint32_t yoffset;    /**< by shape: y offset or board line pitch */
  uint32_t xsize;      /**< by shape: width or line size */
  uint32_t ysize;      /**< by shape: height or line count */
  uint32_t skiplines;  /**< 0 */
  uint32_t offseth;    /**< bits 15..0 board offset bits 47..32, bits 31..16 DMA type */
  uint32_t pad[3];     /**< reserved; zero */
} orvel_dma;
QUELT_LAYOUT(sizeof(orvel_dma) == 80);
QUELT_LAYOUT(offsetof(orvel_dma, addr) == 16);
QUELT_LAYOUT(offsetof(orvel_dma, bcard2host) == 28);
QUELT_LAYOUT(offsetof(orvel_dma, offsetl) == 36);
QUELT_LAYOUT(offsetof(orvel_dma, ysize) == 56);
QUELT_LAYOUT(offsetof(orvel_dma, offseth) == 64);

/** DMA types in the high half of orvel_dma::offseth. */
enum { ORVEL_DMATYPE_TOCARD = 2, ORVEL_DMATYPE_FROMCARD = 4 };

/** Request #HL_CMD_MEMORYSETUP: where a frame of a channel lies in board memory. */
typedef struct orvel_memorysetup {
  orvel_base base;       /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;      /**< by channel (hl_memory_frameinfoex()) */
  uint32_t value;        /**< the frame */
  uint32_t param;        /**< 0 */
  uint32_t addr_low[2];  /**< reply: address of each field, low words */
  uint32_t size[2];      /**< reply: size of each field */
  uint32_t addr_high[2]; /**< reply: address of each field, high words */
  uint32_t pad[4];       /**< reserved; zero */
} orvel_memorysetup;
QUELT_LAYOUT(sizeof(orvel_memorysetup) == 68);
QUELT_LAYOUT(offsetof(orvel_memorysetup, addr_low) == 28);
QUELT_LAYOUT(offsetof(orvel_memorysetup, size) == 36);
QUELT_LAYOUT(offsetof(orvel_memorysetup, addr_high) == 44);

/** Request #HL_CMD_JACKOFFSET: where a frame of a jack lies in board memory. Sent with cmd_size
 * #ORVEL_JACKOFFSET_SENTSIZE. */
typedef struct orvel_jackoffset {
  orvel_base base;       /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t jack;         /**< the jack */
  uint32_t range;        /**< by channel (hl_memory_frameinfoex()) */
  uint32_t frame;        /**< the frame */
  uint32_t value;        /**< by channel */
  uint32_t addr_low[2];  /**< reply: address of each field, low words */
  uint32_t size[2];      /**< reply: size of each field */
  uint32_t addr_high[2]; /**< reply: address of each field, high words */
  uint32_t pad[4];       /**< reserved; zero */
} orvel_jackoffset;
QUELT_LAYOUT(sizeof(orvel_jackoffset) == 72);
QUELT_LAYOUT(offsetof(orvel_jackoffset, addr_low) == 32);
QUELT_LAYOUT(offsetof(orvel_jackoffset, size) == 40);
QUELT_LAYOUT(offsetof(orvel_jackoffset, addr_high) == 48);
/** The cmd_size that request #HL_CMD_JACKOFFSET is sent with. */
#define ORVEL_JACKOFFSET_SENTSIZE 68

/** Request #HL_CMD_CLOCK: the board's current tick and clock of one kind. */
typedef struct orvel_clock {
  orvel_base base;     /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t command;    /**< the clock kind */
  uint32_t tick_low;   /**< reply: tick, low word */
  uint32_t clock_high; /**< reply: clock, high word */
  uint32_t clock_low;  /**< reply: clock, low word */
  uint32_t tick_high;  /**< reply: tick, high word */
  uint32_t pad[16];    /**< reserved; zero */
} orvel_clock;
QUELT_LAYOUT(sizeof(orvel_clock) == 100);
QUELT_LAYOUT(offsetof(orvel_clock, tick_high) == 32);

/** Request #HL_CMD_TICK: vertical sync wait and sync state; hl_vsyncwait() reports it in
 * hl_vsyncwait_info. */
typedef struct orvel_tick {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  uint32_t tick_low; /**< reply: a value of the sync state, named as in hl_vsyncwait_info */
  uint32_t command;  /**< commands 5 and 6 wait for the next sync; 7 and 0 read the state */
  uint32_t value;    /**< 0 */
  uint32_t recordvsync;
  uint64_t recordclock;
  uint64_t displayclock;
  uint32_t recordlost;
  uint32_t displaylost;
  uint32_t recordaddr_low;
  uint32_t displayaddr_low;
  uint32_t recordframe;
  uint32_t displayframe;
  uint32_t recordtick_low;
  uint32_t displaytick_low;
  uint32_t openprogram;
  uint32_t opentick_low;
  uint32_t closetick_low;
  uint32_t clock_low;
  uint32_t clock_high;
  uint32_t recordaddr_high;
  uint32_t displayaddr_high;
  uint32_t tick_high;
  uint32_t recordtick_high;
  uint32_t displaytick_high;
  uint32_t opentick_high;
  uint32_t closetick_high;
  /** @} */
  uint32_t pad[11]; /**< reserved; zero */
} orvel_tick;
QUELT_LAYOUT(sizeof(orvel_tick) == 176);
QUELT_LAYOUT(offsetof(orvel_tick, command) == 20);
QUELT_LAYOUT(offsetof(orvel_tick, recordclock) == 32);
QUELT_LAYOUT(offsetof(orvel_tick, recordaddr_low) == 56);
QUELT_LAYOUT(offsetof(orvel_tick, openprogram) == 80);
QUELT_LAYOUT(offsetof(orvel_tick, clock_high) == 96);
QUELT_LAYOUT(offsetof(orvel_tick, tick_high) == 108);
QUELT_LAYOUT(offsetof(orvel_tick, closetick_high) == 124);
QUELT_LAYOUT(offsetof(orvel_tick, pad) == 128);

/** Request #HL_CMD_CAPTURE: one input frame into a host buffer; hl_capture() and hl_captureex()
 * report it. */
typedef struct orvel_capture {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint64_t addr;   /**< the host buffer */
  uint32_t size;   /**< its size in bytes */
  uint32_t flags;  /**< capture flags (HL_CAPTURE_FLAG_ and the driver's) */
  /** @{ */
  uint32_t offset_low; /**< reply: a value of the captured frame, as in hl_capturebuffer */
  uint32_t tick_low;
  uint32_t clock_high;
  uint32_t clock_low;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t storagemode;
  uint32_t xoffset;
  uint32_t yoffset;
  uint32_t dataoffset;
  uint32_t lineoffset; /**< line pitch (hl_capture() only); reply: the line pitch */
  uint32_t cookie_low;
  uint32_t matrixtype;   /**< reply: colour matrix of the data in the buffer */
  uint32_t iomatrixtype; /**< reply: colour matrix the input is set to */
  uint32_t timecode;
  uint32_t framenumber;
  uint32_t buffertype;
  uint32_t ltc;
  uint32_t vitc;
  uint32_t vtrslave;
  uint32_t vtrmaster;
  uint32_t dltc;
  uint32_t dvitc;
  uint32_t eyemode;
  uint32_t audioformat;
  uint32_t audiooffset; /**< reply: byte offset of the audio data in the buffer */
  uint32_t audiosize;
  uint32_t usercookie_high;
  uint32_t usercookie_low;
  uint32_t audiomute; /**< reply: bit i set: audio channel i is to be silenced */
  uint32_t proxyid_low;
  uint32_t proxyid_high;
  uint32_t offset_high;
  uint32_t cookie_high;
  uint32_t tick_high;
  /** @} */
  uint32_t pad[4]; /**< reserved; zero */
} orvel_capture;
QUELT_LAYOUT(sizeof(orvel_capture) == 192);
QUELT_LAYOUT(offsetof(orvel_capture, size) == 24);
QUELT_LAYOUT(offsetof(orvel_capture, xsize) == 48);
QUELT_LAYOUT(offsetof(orvel_capture, lineoffset) == 72);
QUELT_LAYOUT(offsetof(orvel_capture, matrixtype) == 80);
QUELT_LAYOUT(offsetof(orvel_capture, eyemode) == 124);
QUELT_LAYOUT(offsetof(orvel_capture, audiomute) == 148);
QUELT_LAYOUT(offsetof(orvel_capture, tick_high) == 168);
QUELT_LAYOUT(offsetof(orvel_capture, pad) == 172);

/** Request #HL_CMD_CAPTURE_WAIT, sent before a capture with #HL_CAPTURE_FLAG_WAIT. */
typedef struct orvel_capture_wait {
  orvel_base base;  /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  uint32_t pad[16]; /**< reserved; zero */
} orvel_capture_wait;
QUELT_LAYOUT(sizeof(orvel_capture_wait) == 80);

/** Request #HL_CMD_CAPTUREINFO: the board's capture capabilities and current frame size, as
 * hl_capture_info. */
typedef struct orvel_captureinfo {
  orvel_base base; /**< request header: cmd_size, cmd_magic, cmd_code, cmd_reply */
  /** @{ */
  uint32_t version; /**< reply: a value of the capture capabilities, as in hl_capture_info */
  uint32_t storagemode;
  uint32_t maxbuffersize;
  uint32_t maxxsize;
  uint32_t maxysize;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t lineoffset;
  /** @} */
  uint32_t pad[7]; /**< reserved; zero */
} orvel_captureinfo;
QUELT_LAYOUT(sizeof(orvel_captureinfo) == 76);
QUELT_LAYOUT(offsetof(orvel_captureinfo, lineoffset) == 44);

#ifdef __cplusplus
}
#endif

#endif
