/* Request records exchanged with the board driver. Every record starts with orvel_base. */
#ifndef QUELT_DRIVER_H
#define QUELT_DRIVER_H

#include <stddef.h>
#include <stdint.h>

#include "quelt_setup.h"

#ifdef __cplusplus
#define QUELT_LAYOUT(cond) static_assert(cond, #cond)
#else
#define QUELT_LAYOUT(cond) _Static_assert(cond, #cond)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: exported, whatever the visibility
   that the including build sets by default. */
#pragma GCC visibility push(default)

typedef struct orvel_base {
  uint32_t cmd_size;  /* size of the whole record in bytes */
  uint32_t cmd_magic; /* ORVEL_MAGIC in the caller's hands, the driver magic in flight */
  uint32_t cmd_code;
  uint32_t cmd_reply; /* the driver's answer; -1 while an asynchronous request runs */
} orvel_base;
QUELT_LAYOUT(sizeof(orvel_base) == 16);
QUELT_LAYOUT(offsetof(orvel_base, cmd_reply) == 12);

/* Slot of a pending asynchronous request. */
typedef struct hl_overlapped_internal {
  void* Internal;      /* request record of the pending request */
  void* InternalHigh;  /* unused on this platform */
  uint32_t Offset;     /* driver ticket; 0 when nothing is pending */
  uint32_t OffsetHigh; /* cmd_size of the record when it was issued */
  void* Event;         /* unused on this platform */
} hl_overlapped_internal;

/* An application's asynchronous transfer: the slot and the room for its request record. */
typedef struct hl_overlapped {
  hl_overlapped_internal overlapped;
  uint32_t temp[64];
} hl_overlapped;
QUELT_LAYOUT(sizeof(((hl_overlapped*)0)->temp) == 256);

struct hl_handle;

/* Sends one request record (zero-filled, cmd_size and cmd_magic ORVEL_MAGIC stamped by the
   caller) as request `code` and waits for the answer, under the request's lock and retrying
   while the driver sleeps. Returns the driver's answer unchanged, or 10, 11 (handle) or 166
   (record magic) before anything is sent. The record is the caller's again on return. */
int ov_driver_call(struct hl_handle* hl, int code, void* pointer);

typedef struct orvel_unixcancel {
  orvel_base base;
  uint32_t cancel_all; /* 1: every pending request of the descriptor */
  uint32_t irpmagic;   /* ticket to cancel */
} orvel_unixcancel;
QUELT_LAYOUT(sizeof(orvel_unixcancel) == 24);

/* Request 15. */
typedef struct orvel_open {
  orvel_base base;
  uint32_t openprogram;
  uint32_t opentype;
  uint32_t drivermagic; /* reply: magic for all later requests */
  uint32_t opened;
  uint32_t queltoemtrace;
  uint32_t driverversion;
  uint32_t serialnumber;
  uint32_t cardtype;
  uint32_t cardindex;
  uint32_t channelid;
  uint32_t cardflags;
  uint32_t pad;
} orvel_open;
QUELT_LAYOUT(sizeof(orvel_open) == 64);
QUELT_LAYOUT(offsetof(orvel_open, openprogram) == 16);
QUELT_LAYOUT(offsetof(orvel_open, drivermagic) == 24);
QUELT_LAYOUT(offsetof(orvel_open, queltoemtrace) == 32);
QUELT_LAYOUT(offsetof(orvel_open, cardtype) == 44);
QUELT_LAYOUT(offsetof(orvel_open, cardindex) == 48);
QUELT_LAYOUT(offsetof(orvel_open, pad) == 60);

/* Request 74. */
typedef struct orvel_query {
  orvel_base base;
  uint32_t query;
  uint32_t param;
  uint32_t result;
} orvel_query;
QUELT_LAYOUT(sizeof(orvel_query) == 28);
QUELT_LAYOUT(offsetof(orvel_query, result) == 24);

/* Request 63. */
typedef struct orvel_versions {
  orvel_base base;
  uint32_t deviceid;
  uint32_t moduleid;
  uint32_t devicecount;
  uint32_t modulecount;
  uint32_t version;
  uint32_t date;
  uint32_t time;
  uint32_t flags;
  char module[32];
  char comment[64];
} orvel_versions;
QUELT_LAYOUT(sizeof(orvel_versions) == 144);
QUELT_LAYOUT(offsetof(orvel_versions, flags) == 44);
QUELT_LAYOUT(offsetof(orvel_versions, module) == 48);
QUELT_LAYOUT(offsetof(orvel_versions, comment) == 80);

/* Request 18. */
typedef struct orvel_debug {
  orvel_base base;
  uint32_t debug;  /* debug id */
  uint32_t offset; /* register address or bridge register offset */
  uint32_t value;
  uint32_t result;
  uint32_t card;
  uint32_t resulthigh;
  uint32_t valuehigh;
  uint32_t datacount;
  unsigned char data[1024];
} orvel_debug;
QUELT_LAYOUT(sizeof(orvel_debug) == 1072);
QUELT_LAYOUT(offsetof(orvel_debug, debug) == 16);
QUELT_LAYOUT(offsetof(orvel_debug, result) == 28);
QUELT_LAYOUT(offsetof(orvel_debug, valuehigh) == 40);
QUELT_LAYOUT(offsetof(orvel_debug, data) == 48);

/* Sends one debug request (18): debug id `op` (HL_DEBUG_), register `offset`, `value`. The
   record's `result` lands in *result, when given, whatever the exchange returned. Returns 10
   or 11 (handle) before anything is sent, else the result of ov_driver_call. */
uint32_t ov_debug_call(struct hl_handle* handle, uint32_t op, uint32_t offset, uint32_t value,
                       uint32_t* result);

/* Requests 38 (debug text) and 39 (trace). */
typedef struct orvel_debugdump {
  orvel_base base;
  uint32_t size;
  uint32_t debugid;
  char buffer[512];
} orvel_debugdump;
QUELT_LAYOUT(sizeof(orvel_debugdump) == 536);
QUELT_LAYOUT(offsetof(orvel_debugdump, buffer) == 24);

/* Request 78: hand one firmware image to the driver. */
typedef struct orvel_jtag {
  orvel_base base;
  uint64_t data_addr;   /* staging buffer in the process */
  uint64_t description; /* 256-byte description buffer in the process */
  uint32_t data_size;   /* size of the staging buffer */
  uint32_t command;     /* flash command of the device type */
  uint32_t chip;        /* flash area */
  uint32_t version;
  uint32_t flashversion;
  uint32_t pad[3];
} orvel_jtag;
QUELT_LAYOUT(sizeof(orvel_jtag) == 64);
QUELT_LAYOUT(offsetof(orvel_jtag, data_addr) == 16);
QUELT_LAYOUT(offsetof(orvel_jtag, description) == 24);
QUELT_LAYOUT(offsetof(orvel_jtag, data_size) == 32);
QUELT_LAYOUT(offsetof(orvel_jtag, chip) == 40);
QUELT_LAYOUT(offsetof(orvel_jtag, flashversion) == 48);

/* Request 79: describe a board memory region. */
typedef struct orvel_mapmem {
  orvel_base base;
  uint64_t addr;
  uint32_t size;
  uint32_t command; /* 0 video/audio, 10 status, 14 VDCP, 16 stream buffer */
  uint32_t minaddr;
  uint32_t maxaddr;
  uint32_t alignment;
  uint32_t index;
} orvel_mapmem;
QUELT_LAYOUT(sizeof(orvel_mapmem) == 48);
QUELT_LAYOUT(offsetof(orvel_mapmem, addr) == 16);
QUELT_LAYOUT(offsetof(orvel_mapmem, size) == 24);
QUELT_LAYOUT(offsetof(orvel_mapmem, command) == 28);
QUELT_LAYOUT(offsetof(orvel_mapmem, index) == 44);

/* Request 156: number of shared stream buffers. */
typedef struct orvel_streambuffer_info {
  orvel_base base;
  uint32_t count;
  uint32_t pad[31];
} orvel_streambuffer_info;
QUELT_LAYOUT(sizeof(orvel_streambuffer_info) == 144);

/* ---- records of the option requests ---- */

/* Request 71: read or write an option (command 0..9). */
typedef struct orvel_option {
  orvel_base base;
  uint32_t command;
  uint32_t option;
  uint32_t value;
  uint32_t value_high;
} orvel_option;
QUELT_LAYOUT(sizeof(orvel_option) == 32);
QUELT_LAYOUT(offsetof(orvel_option, command) == 16);
QUELT_LAYOUT(offsetof(orvel_option, option) == 20);
QUELT_LAYOUT(offsetof(orvel_option, value) == 24);
QUELT_LAYOUT(offsetof(orvel_option, value_high) == 28);

/* ---- records of the status requests ---- */

/* Request 96: current and recommended firmware of the board. */
typedef struct orvel_firmware_check {
  orvel_base base;
  uint32_t version_major;
  uint32_t version_minor;
  uint32_t version_patch;
  uint32_t version_fix;
  uint32_t recommended_major;
  uint32_t recommended_minor;
  uint32_t recommended_patch;
  uint32_t recommended_fix;
  uint32_t cardtype; /* card family: selects the view of `board` */
  union {
    uint32_t words[16]; /* even words current, the following odd word recommended */
    struct {
      uint32_t version_spartan, recommended_spartan;
    } ombra;
    struct {
      uint32_t version_csrmux, recommended_csrmux, version_pixmux, recommended_pixmux;
    } mervo;
    struct {
      uint32_t version_audio, recommended_audio, version_clock, recommended_clock;
    } wistan;
    struct {
      uint32_t version_fx20, recommended_fx20;
    } jpeg;
    struct {
      uint32_t version_audio, recommended_audio, version_dviinput, recommended_dviinput,
          version_effects, recommended_effects;
    } dremlo;
    struct {
      uint32_t version_spartan, recommended_spartan;
    } brevix;
    struct {
      uint32_t version_machxo, recommended_machxo, version_plx, recommended_plx;
    } tarsel;
  } board;
  uint32_t features;
  uint32_t padding[7];
} orvel_firmware_check;
QUELT_LAYOUT(sizeof(orvel_firmware_check) == 148);
QUELT_LAYOUT(offsetof(orvel_firmware_check, recommended_major) == 32);
QUELT_LAYOUT(offsetof(orvel_firmware_check, cardtype) == 48);
QUELT_LAYOUT(offsetof(orvel_firmware_check, board) == 52);
QUELT_LAYOUT(offsetof(orvel_firmware_check, features) == 116);
QUELT_LAYOUT(offsetof(orvel_firmware_check, padding) == 120);

/* Request 21: video setup. */
typedef struct orvel_video {
  orvel_base base;
  uint32_t flags;
  uint32_t mode;
  uint32_t sync;
  uint32_t hdelay;
  uint32_t carrier;
  uint32_t svhs;
  uint32_t vdelay;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t nbits;
  uint32_t overlay;
  uint32_t inputport;
  uint32_t genlock;
  uint32_t format;
  uint32_t fps;
  uint32_t interlace;
  uint32_t streamer;
  uint32_t field1size;
  uint32_t field2size;
  uint32_t iomode;
  uint32_t dropframe;
  uint32_t syncout;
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
  uint32_t pad1;
  uint32_t syncoutvdelay;
  uint32_t syncstate;
  uint32_t pulldownfps;
} orvel_video;
QUELT_LAYOUT(sizeof(orvel_video) == 160);
QUELT_LAYOUT(offsetof(orvel_video, mode) == 20);
QUELT_LAYOUT(offsetof(orvel_video, fps) == 72);
QUELT_LAYOUT(offsetof(orvel_video, iomode) == 92);
QUELT_LAYOUT(offsetof(orvel_video, dropframe) == 96);
QUELT_LAYOUT(offsetof(orvel_video, pulldownfps) == 156);

/* Request 26: state of the VTR master. The 64-bit ticks are high << 32 | low. */
typedef struct orvel_masterinfo {
  orvel_base base;
  uint32_t vtr_flags;
  uint32_t vtr_error;
  uint32_t vtr_timecode;
  uint32_t vtr_tolerance;
  uint32_t vtr_parktime;
  uint32_t vtr_editlag;
  uint32_t vtr_preroll;
  uint32_t vtr_postroll;
  uint32_t vtr_device;
  uint32_t vtr_inpoint;
  uint32_t vtr_nframes;
  uint32_t vtr_mode;
  uint32_t vtr_state;
  uint32_t vtr_edittick_low;
  uint32_t vtr_info;
  uint32_t vtr_preset;
  uint32_t vtr_autopark;
  uint32_t vtr_editing;
  uint32_t vtr_timetick_low;
  uint32_t vtr_disoffset;
  uint32_t vtr_recoffset;
  uint32_t vtr_tctype;
  uint32_t vtr_devaction;
  uint32_t vtr_devactiontick_low;
  uint32_t vtr_infobits[4];
  uint32_t vtr_edittick_high;
  uint32_t vtr_timetick_high;
  uint32_t vtr_devactiontick_high;
  uint32_t pad[16];
} orvel_masterinfo;
QUELT_LAYOUT(sizeof(orvel_masterinfo) == 204);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_edittick_low) == 68);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_timetick_low) == 88);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_infobits) == 112);
QUELT_LAYOUT(offsetof(orvel_masterinfo, vtr_devactiontick_high) == 136);
QUELT_LAYOUT(offsetof(orvel_masterinfo, pad) == 140);

/* Request 42: memory and clip state. */
typedef struct orvel_memoryinfo {
  orvel_base base;
  uint32_t inpoint;
  uint32_t outpoint;
  uint32_t nframes;
  uint32_t position;
  uint32_t speed;
  uint32_t speedbase;
  uint32_t compression;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t framesize;
  uint32_t memorysize_low;
  uint32_t format;
  uint32_t repeat;
  uint32_t slowmotion;
  uint32_t fastmotion;
  uint32_t loopmode;
  uint32_t nbits;
  uint32_t delay;
  uint32_t fps;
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
  uint32_t achannels;
  uint32_t afrequency;
  uint32_t memorysize_high;
} orvel_memoryinfo;
QUELT_LAYOUT(sizeof(orvel_memoryinfo) == 164);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, xsize) == 44);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, format) == 60);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, fps) == 88);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, achannels) == 152);
QUELT_LAYOUT(offsetof(orvel_memoryinfo, memorysize_high) == 160);

/* Request 17: board and driver version. */
typedef struct orvel_version {
  orvel_base base;
  uint32_t version_major;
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
  uint32_t devmode;
  uint32_t reserved;
  uint32_t version_fix;
} orvel_version;
QUELT_LAYOUT(sizeof(orvel_version) == 88);
QUELT_LAYOUT(offsetof(orvel_version, devmode) == 76);
QUELT_LAYOUT(offsetof(orvel_version, version_fix) == 84);

/* Definition of one video raster; the library copies it without reading it. */
typedef struct RM_HEAD {
  char id[8];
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
  int reserved1[16];
  int vmod;
  int svind;
  int shlen;
  int shdly;
  int sof[4];
  int options;
  int group;
  int reserved2[2];
  int disable;
  int clormap;
  int nbitmap;
  int abitmap;
  int index;
  int enable;
  int unused[2];
} RM_HEAD;
QUELT_LAYOUT(sizeof(RM_HEAD) == 332);
QUELT_LAYOUT(offsetof(RM_HEAD, name) == 12);
QUELT_LAYOUT(offsetof(RM_HEAD, vlen) == 108);
QUELT_LAYOUT(offsetof(RM_HEAD, reserved1) == 188);
QUELT_LAYOUT(offsetof(RM_HEAD, sof) == 268);
QUELT_LAYOUT(offsetof(RM_HEAD, disable) == 300);
QUELT_LAYOUT(offsetof(RM_HEAD, unused) == 324);

/* Request 64: one raster definition. */
typedef struct orvel_rasterinfo {
  orvel_base base;
  uint32_t rasterid;
  uint32_t nrasters; /* reply */
  uint32_t command;
  uint32_t spare[7];
  RM_HEAD rmhead;
} orvel_rasterinfo;
QUELT_LAYOUT(sizeof(orvel_rasterinfo) == 388);
QUELT_LAYOUT(offsetof(orvel_rasterinfo, rmhead) == 56);

/* Request 99: monitor information block. */
typedef struct orvel_monitorinfo {
  orvel_base base;
  uint32_t map;
  uint32_t pad[7];
  unsigned char buffer[256];
} orvel_monitorinfo;
QUELT_LAYOUT(sizeof(orvel_monitorinfo) == 304);
QUELT_LAYOUT(offsetof(orvel_monitorinfo, buffer) == 48);

/* Request 128: the board's real-time clock. */
typedef struct orvel_realtimeclock {
  orvel_base base;
  uint32_t command;
  uint32_t flags;
  uint32_t pad[6];
  uint32_t year;
  uint32_t month;
  uint32_t day;
  uint32_t weekday;
  uint32_t hours;
  uint32_t minutes;
  uint32_t seconds;
  uint32_t microseconds;
} orvel_realtimeclock;
QUELT_LAYOUT(sizeof(orvel_realtimeclock) == 80);
QUELT_LAYOUT(offsetof(orvel_realtimeclock, year) == 48);

/* One direction of the timecode feedback: the timecodes sent or received. */
typedef struct orvel_timecode_values {
  uint32_t size;
  uint32_t tick_low;
  uint32_t altc_tc;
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
  uint32_t tick_high;
  uint32_t pad[31];
} orvel_timecode_values;
QUELT_LAYOUT(sizeof(orvel_timecode_values) == 66 * 4);
QUELT_LAYOUT(offsetof(orvel_timecode_values, vtr_tc) == 17 * 4);
QUELT_LAYOUT(offsetof(orvel_timecode_values, tick_high) == 34 * 4);

/* Request 100: timecodes sent and received. */
typedef struct orvel_timecode_feedback {
  orvel_base base;
  orvel_timecode_values output;
  orvel_timecode_values input;
} orvel_timecode_feedback;
QUELT_LAYOUT(sizeof(orvel_timecode_feedback) == 544);
QUELT_LAYOUT(offsetof(orvel_timecode_feedback, input) == 280);

/* Request 108: the first hardware self-check that failed. */
typedef struct orvel_hwverify {
  orvel_base base;
  uint32_t queryindex;
  uint32_t queryparam;
  uint32_t expectedvalue;
  uint32_t actualvalue;
  uint32_t divisor;
  uint32_t pad[8];
} orvel_hwverify;
QUELT_LAYOUT(sizeof(orvel_hwverify) == 68);
QUELT_LAYOUT(offsetof(orvel_hwverify, divisor) == 32);

/* ---- records of the device control requests ---- */

/* ---- records of options, transport, jacks, VTR ---- */

/* Request 101: an option change scheduled for a driver time. */
typedef struct orvel_option_at {
  orvel_base base;
  uint32_t command; /* 0 */
  uint32_t option;
  uint32_t value;
  uint32_t when_low;
  uint32_t when_high;
  uint32_t pad[16];
} orvel_option_at;
QUELT_LAYOUT(sizeof(orvel_option_at) == 100);
QUELT_LAYOUT(offsetof(orvel_option_at, when_low) == 28);
QUELT_LAYOUT(offsetof(orvel_option_at, when_high) == 32);

/* Request 81: one entry of the driver's option menu. */
typedef struct orvel_menu {
  orvel_base base;
  uint32_t id; /* menu in bits 23..16, submenu 15..8, menulabel 7..0 */
  char label[64];
  uint32_t value;
  uint32_t mask;
  uint32_t pad[4];
} orvel_menu;
QUELT_LAYOUT(sizeof(orvel_menu) == 108);
QUELT_LAYOUT(offsetof(orvel_menu, label) == 20);
QUELT_LAYOUT(offsetof(orvel_menu, value) == 84);
QUELT_LAYOUT(offsetof(orvel_menu, mask) == 88);

/* Request 41: transport and memory control. */
typedef struct orvel_memory {
  orvel_base base;
  uint32_t command;
  uint32_t value;
  uint32_t flags;
  uint32_t value_high;
  uint32_t format;
} orvel_memory;
QUELT_LAYOUT(sizeof(orvel_memory) == 36);
QUELT_LAYOUT(offsetof(orvel_memory, command) == 16);
QUELT_LAYOUT(offsetof(orvel_memory, value_high) == 28);
QUELT_LAYOUT(offsetof(orvel_memory, format) == 32);

/* Request 23: what the output shows. */
typedef struct orvel_opmode {
  orvel_base base;
  uint32_t when_low;
  uint32_t opmode;
  uint32_t flags;
  uint32_t xscale;
  uint32_t yscale;
  uint32_t when_high;
  uint32_t pad[2];
} orvel_opmode;
QUELT_LAYOUT(sizeof(orvel_opmode) == 48);
QUELT_LAYOUT(offsetof(orvel_opmode, opmode) == 20);
QUELT_LAYOUT(offsetof(orvel_opmode, when_high) == 36);

/* Request 102: jack names, options, queries and status. */
typedef struct orvel_jack {
  orvel_base base;
  uint32_t command;
  uint32_t jack;
  uint32_t option;
  uint32_t param;
  uint32_t pad[4];
  uint32_t value;
  char string[32];
  uint32_t card2host;
  uint32_t channel;
} orvel_jack;
QUELT_LAYOUT(sizeof(orvel_jack) == 92);
QUELT_LAYOUT(offsetof(orvel_jack, param) == 28);
QUELT_LAYOUT(offsetof(orvel_jack, value) == 48);
QUELT_LAYOUT(offsetof(orvel_jack, string) == 52);
QUELT_LAYOUT(offsetof(orvel_jack, card2host) == 84);
QUELT_LAYOUT(offsetof(orvel_jack, channel) == 88);

#define ORVEL_JACKMEMORY_JACKS 16

typedef struct orvel_jackmemory_entry {
  uint32_t usage_bytes;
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
  uint32_t pad[11];
} orvel_jackmemory_entry;
QUELT_LAYOUT(sizeof(orvel_jackmemory_entry) == 96);
QUELT_LAYOUT(offsetof(orvel_jackmemory_entry, info_frames) == 36);
QUELT_LAYOUT(offsetof(orvel_jackmemory_entry, info_fieldcount) == 48);

/* Request 106: division of the frame memory among the jacks. */
typedef struct orvel_jackmemory {
  orvel_base base;
  uint32_t bquery;
  uint32_t njacks;
  uint32_t pad[10];
  orvel_jackmemory_entry jack[ORVEL_JACKMEMORY_JACKS];
} orvel_jackmemory;
QUELT_LAYOUT(sizeof(orvel_jackmemory) == 1600);
QUELT_LAYOUT(offsetof(orvel_jackmemory, njacks) == 20);
QUELT_LAYOUT(offsetof(orvel_jackmemory, jack) == 64);

/* Request 153: colour conversion matrix of a jack, 16 fraction bits per coefficient. */
typedef struct orvel_jack_matrix {
  orvel_base base;
  uint32_t command; /* 1 load numbers, 2 select by type, 3 read */
  uint32_t jack;
  uint32_t matrixid;
  uint32_t matrixtype_source;
  uint32_t matrixtype_dest;
  int32_t matrix[18]; /* 10 coefficients, 4 input offsets, 4 output offsets */
  uint32_t flags;
  uint32_t pad[31];
} orvel_jack_matrix;
QUELT_LAYOUT(sizeof(orvel_jack_matrix) == 236);
QUELT_LAYOUT(offsetof(orvel_jack_matrix, matrixtype_dest) == 32);
QUELT_LAYOUT(offsetof(orvel_jack_matrix, matrix) == 36);
QUELT_LAYOUT(offsetof(orvel_jack_matrix, flags) == 108);

/* Request 28: VTR slave mode. */
typedef struct orvel_slave {
  orvel_base base;
  uint32_t command;
  uint32_t value;
} orvel_slave;
QUELT_LAYOUT(sizeof(orvel_slave) == 24);

/* Request 24: timecode of the VTR master. */
typedef struct orvel_mastertcinfo {
  orvel_base base;
  uint32_t timecode;
  uint32_t userbytes;
  uint32_t tick_low;
  uint32_t clock_low;
  uint32_t clock_high;
  unsigned char infobits[16];
  uint32_t tick_high;
  uint32_t pad[16];
} orvel_mastertcinfo;
QUELT_LAYOUT(sizeof(orvel_mastertcinfo) == 120);
QUELT_LAYOUT(offsetof(orvel_mastertcinfo, clock_high) == 32);
QUELT_LAYOUT(offsetof(orvel_mastertcinfo, infobits) == 36);
QUELT_LAYOUT(offsetof(orvel_mastertcinfo, tick_high) == 52);

#define ORVEL_VTR_DATA 16

/* Request 103: one raw command to the VTR and its reply. */
typedef struct orvel_masterraw {
  orvel_base base;
  uint32_t backnowledge; /* 1: a reply is wanted */
  uint32_t pad[8];
  uint32_t vtr_command;
  uint32_t vtr_length;
  unsigned char vtr_data[ORVEL_VTR_DATA];
  uint32_t reply_command;
  uint32_t reply_length;
  unsigned char reply_data[ORVEL_VTR_DATA];
} orvel_masterraw;
QUELT_LAYOUT(sizeof(orvel_masterraw) == 100);
QUELT_LAYOUT(offsetof(orvel_masterraw, vtr_command) == 52);
QUELT_LAYOUT(offsetof(orvel_masterraw, vtr_data) == 60);
QUELT_LAYOUT(offsetof(orvel_masterraw, reply_command) == 76);
QUELT_LAYOUT(offsetof(orvel_masterraw, reply_data) == 84);

/* Requests 29 (read) and 30 (write): what the VTR slave side received and shows. */
typedef struct orvel_slaveinfo {
  orvel_base base;
  uint32_t command_cmd;
  uint32_t command_tick_low;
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
  uint32_t unused2;
  uint32_t command_lost;
  uint32_t command_tick_high;
  uint32_t pad[7];
} orvel_slaveinfo;
QUELT_LAYOUT(sizeof(orvel_slaveinfo) == 156);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, command_data) == 28);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, status_data) == 44);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, flags) == 72);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, setup_devicetype) == 96);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, command_lost) == 120);
QUELT_LAYOUT(offsetof(orvel_slaveinfo, command_tick_high) == 124);

#define ORVEL_DISPLAYLIST_ENTRIES 64

typedef struct orvel_slaveinfolist_entry {
  int32_t frame;
  int32_t speed;    /* in 1/65536 frames per frame */
  uint32_t preset;
  uint32_t apreset;
  uint32_t fieldpos; /* position within the frame in 1/65536 */
  uint32_t pad;
  uint32_t clipid_high;
  uint32_t clipid_low;
} orvel_slaveinfolist_entry;
QUELT_LAYOUT(sizeof(orvel_slaveinfolist_entry) == 32);
QUELT_LAYOUT(offsetof(orvel_slaveinfolist_entry, fieldpos) == 16);
QUELT_LAYOUT(offsetof(orvel_slaveinfolist_entry, clipid_low) == 28);

/* Request 93: what the VTR slave side displays from now on. */
typedef struct orvel_slaveinfolistv3 {
  orvel_base base;
  uint32_t version; /* 3 */
  uint32_t tick_low;
  uint32_t editlag;
  uint32_t count; /* sent as the room in list, returned as the valid entries */
  uint32_t timecode;
  uint32_t userbytes;
  uint32_t clock_high;
  uint32_t clock_low;
  uint32_t position_high;
  uint32_t position_low;
  unsigned char infobits[16];
  uint32_t tick_high;
  uint32_t pad;
  orvel_slaveinfolist_entry list[ORVEL_DISPLAYLIST_ENTRIES];
} orvel_slaveinfolistv3;
QUELT_LAYOUT(sizeof(orvel_slaveinfolistv3) == 2128);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, count) == 28);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, clock_high) == 40);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, infobits) == 56);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, tick_high) == 72);
QUELT_LAYOUT(offsetof(orvel_slaveinfolistv3, list) == 80);

#define ORVEL_VDCP_CLIPID 253

/* Request 136: clip and speed of a VDCP slave. */
typedef struct orvel_slaveinfo_vdcp {
  orvel_base base;
  uint32_t version; /* 1 */
  uint32_t tick_low;
  uint32_t clock_high;
  uint32_t clock_low;
  unsigned char cliplength;
  char clipidstr[ORVEL_VDCP_CLIPID];
  uint32_t loopcount;
  int32_t speed;
  uint32_t tick_high;
  uint32_t pad[457];
} orvel_slaveinfo_vdcp;
QUELT_LAYOUT(sizeof(orvel_slaveinfo_vdcp) == 2128);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, cliplength) == 32);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, clipidstr) == 33);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, loopcount) == 288);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, tick_high) == 296);
QUELT_LAYOUT(offsetof(orvel_slaveinfo_vdcp, pad) == 300);

/* ---- records of LUT, DMA, capture, record ---- */

/* Request 104: where a LUT lives in board memory, or switch it on. */
typedef struct orvel_lutoffset {
  orvel_base base;
  uint32_t command;
  uint32_t issue;        /* 0 ask for the location, 1 switch the table on */
  uint32_t offset_low;   /* reply */
  uint32_t dmaalignment; /* reply: alignment of the DMA buffer in bytes */
  uint32_t entries;      /* reply: table entries in board memory */
  uint32_t offset_high;  /* reply */
  uint32_t pad[3];
} orvel_lutoffset;
QUELT_LAYOUT(sizeof(orvel_lutoffset) == 52);
QUELT_LAYOUT(offsetof(orvel_lutoffset, issue) == 20);
QUELT_LAYOUT(offsetof(orvel_lutoffset, entries) == 32);
QUELT_LAYOUT(offsetof(orvel_lutoffset, offset_high) == 36);

/* Request 131: one chunk of a direct LUT. */
typedef struct orvel_lutdata {
  orvel_base base;
  uint32_t command;
  uint32_t offset; /* first entry of this chunk */
  uint32_t entries;
  uint32_t lutid;
  uint32_t pad[8];
  uint32_t lut[128];
} orvel_lutdata;
QUELT_LAYOUT(sizeof(orvel_lutdata) == 576);
QUELT_LAYOUT(offsetof(orvel_lutdata, lutid) == 28);
QUELT_LAYOUT(offsetof(orvel_lutdata, lut) == 64);

/* Request 77. */
typedef struct orvel_dma {
  orvel_base base;
  uint64_t addr; /* host memory */
  uint32_t size;
  uint32_t bcard2host;
  uint32_t flags; /* 0 linear, 1 rectangle, 2 line list */
  uint32_t offsetl;
  uint32_t lineoffset;
  uint32_t xoffset;
  uint32_t yoffset;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t skiplines;
  uint32_t offseth; /* bits 15..0 board offset bits 47..32, bits 31..16 DMA type */
  uint32_t pad[3];
} orvel_dma;
QUELT_LAYOUT(sizeof(orvel_dma) == 80);
QUELT_LAYOUT(offsetof(orvel_dma, addr) == 16);
QUELT_LAYOUT(offsetof(orvel_dma, bcard2host) == 28);
QUELT_LAYOUT(offsetof(orvel_dma, offsetl) == 36);
QUELT_LAYOUT(offsetof(orvel_dma, ysize) == 56);
QUELT_LAYOUT(offsetof(orvel_dma, offseth) == 64);

enum { ORVEL_DMATYPE_TOCARD = 2, ORVEL_DMATYPE_FROMCARD = 4 };

/* Request 49: where a frame of a channel lies in board memory. */
typedef struct orvel_memorysetup {
  orvel_base base;
  uint32_t command;
  uint32_t value;
  uint32_t param;
  uint32_t addr_low[2];
  uint32_t size[2];
  uint32_t addr_high[2];
  uint32_t pad[4];
} orvel_memorysetup;
QUELT_LAYOUT(sizeof(orvel_memorysetup) == 68);
QUELT_LAYOUT(offsetof(orvel_memorysetup, addr_low) == 28);
QUELT_LAYOUT(offsetof(orvel_memorysetup, size) == 36);
QUELT_LAYOUT(offsetof(orvel_memorysetup, addr_high) == 44);

/* Request 107: where a frame of a jack lies. Sent with cmd_size ORVEL_JACKOFFSET_SENTSIZE. */
typedef struct orvel_jackoffset {
  orvel_base base;
  uint32_t jack;
  uint32_t range;
  uint32_t frame;
  uint32_t value;
  uint32_t addr_low[2];
  uint32_t size[2];
  uint32_t addr_high[2];
  uint32_t pad[4];
} orvel_jackoffset;
QUELT_LAYOUT(sizeof(orvel_jackoffset) == 72);
QUELT_LAYOUT(offsetof(orvel_jackoffset, addr_low) == 32);
QUELT_LAYOUT(offsetof(orvel_jackoffset, size) == 40);
QUELT_LAYOUT(offsetof(orvel_jackoffset, addr_high) == 48);
#define ORVEL_JACKOFFSET_SENTSIZE 68

/* Request 61. */
typedef struct orvel_clock {
  orvel_base base;
  uint32_t command;
  uint32_t tick_low;
  uint32_t clock_high;
  uint32_t clock_low;
  uint32_t tick_high;
  uint32_t pad[16];
} orvel_clock;
QUELT_LAYOUT(sizeof(orvel_clock) == 100);
QUELT_LAYOUT(offsetof(orvel_clock, tick_high) == 32);

/* Request 16: vertical sync wait and sync state. */
typedef struct orvel_tick {
  orvel_base base;
  uint32_t tick_low;
  uint32_t command; /* 5 and 6 wait for the next sync */
  uint32_t value;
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
  uint32_t pad[11];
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

/* Request 95: one frame into a host buffer. */
typedef struct orvel_capture {
  orvel_base base;
  uint64_t addr;
  uint32_t size;
  uint32_t flags;
  uint32_t offset_low;
  uint32_t tick_low;
  uint32_t clock_high;
  uint32_t clock_low;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t storagemode;
  uint32_t xoffset;
  uint32_t yoffset;
  uint32_t dataoffset;
  uint32_t lineoffset;
  uint32_t cookie_low;
  uint32_t matrixtype;   /* colour matrix of the data in the buffer */
  uint32_t iomatrixtype; /* colour matrix the input is set to */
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
  uint32_t audiooffset; /* byte offset of the audio data in the buffer */
  uint32_t audiosize;
  uint32_t usercookie_high;
  uint32_t usercookie_low;
  uint32_t audiomute; /* bit i: silence audio channel i */
  uint32_t proxyid_low;
  uint32_t proxyid_high;
  uint32_t offset_high;
  uint32_t cookie_high;
  uint32_t tick_high;
  uint32_t pad[4];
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

/* Request 146, sent before a capture. */
typedef struct orvel_capture_wait {
  orvel_base base;
  uint32_t pad[16];
} orvel_capture_wait;
QUELT_LAYOUT(sizeof(orvel_capture_wait) == 80);

/* Request 105. */
typedef struct orvel_captureinfo {
  orvel_base base;
  uint32_t version;
  uint32_t storagemode;
  uint32_t maxbuffersize;
  uint32_t maxxsize;
  uint32_t maxysize;
  uint32_t xsize;
  uint32_t ysize;
  uint32_t lineoffset;
  uint32_t pad[7];
} orvel_captureinfo;
QUELT_LAYOUT(sizeof(orvel_captureinfo) == 76);
QUELT_LAYOUT(offsetof(orvel_captureinfo, lineoffset) == 44);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
