/* Public calls of the quelt device access library. */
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

/* ---- error codes and texts ---- */

struct error {
  int code;
  const char* text;
};

/* Ascending by code; the last entry is {MAXERRCODE, "Sorry, no error text available."}. */
extern const struct error global_quelt_errors[];

char* hl_geterrortext(int errorcode);
char* hl_errorstring(hl_handle* hl, int errorcode);
char* hl_vtrerror(hl_handle* hl, int code);
void hl_errorprint(hl_handle* hl, int errorcode);

/* ---- open and close ---- */

int hl_openex(hl_handle** psv, char* setup, int openprogram, int opentype, int timeout, int spare);
hl_handle* hl_open(char* setup);
int hl_close(hl_handle* hl);
/* Writes the library version "6.0.0.0" and its build date ("Mmm dd yyyy", 12 bytes). */
int ov_dll_version(hl_handle* hl, char* version, char* date);
void queltlib_setup(hl_handle* hl, int cardtype);

/* ---- driver requests ---- */

int hl_usleep(hl_handle* hl, int usec);

/* ---- memory mapping ---- */

/* The status area; only bstatus may be set. Reference-counted by init and exit. */
int hl_mapmem_init(hl_handle* hl, int bvideo, int baudio, int bstatus);
int hl_mapmem_exit(hl_handle* hl, int bvideo, int baudio, int bstatus);
/* Address of byte `offset` (4096 or more) of the mapped status area. */
int hl_mapmem_headeroffset(hl_handle* hl, int offset, void** ptraddr);
int hl_shared_streambuffer_map(hl_handle* hl);
int hl_shared_streambuffer_unmap(hl_handle* hl);
int hl_vtrslave_vdcpmemory_map(hl_handle* hl, int iochannel);
int hl_vtrslave_vdcpmemory_unmap(hl_handle* hl);
int hl_vtrslave_vdcpmemory_get(hl_handle* hl, void** ppmem, int* psize);

/* ---- VTR slave option ---- */

int hl_vtrslave_set(hl_handle* hl, int option, int value);

/* ---- queries, versions, status ---- */

int hl_query(hl_handle* hl, int cmd, int par, int* presult);

/* One module of the version status. `release` holds the components as bytes patch, fix,
   major, minor from the lowest address; `date` and `time` are BCD. */
typedef struct hl_version {
  union {
    uint32_t version;
    struct {
      unsigned char patch;
      unsigned char fix;
      unsigned char major;
      unsigned char minor;
    } v;
  } release;
  int flags;
  int rbeta;
  union {
    int date; /* day in bits 31..24, month 23..16, year 15..0 */
    struct {
      short yyyy;
      char mm;
      char dd;
    } d;
  } date;
  union {
    int time; /* minutes in bits 23..16, hours 15..8 */
    struct {
      char nn;
      char hh;
      char mm;
      char ss;
    } t;
  } time;
  int devicecount;
  int modulecount; /* the library's own entry included */
  char comment[64];
  char module[32];
  char res1[20];
} hl_version;
QUELT_LAYOUT(sizeof(hl_version) == 144);
QUELT_LAYOUT(offsetof(hl_version, date) == 12);
QUELT_LAYOUT(offsetof(hl_version, devicecount) == 20);
QUELT_LAYOUT(offsetof(hl_version, comment) == 28);
QUELT_LAYOUT(offsetof(hl_version, module) == 92);
QUELT_LAYOUT(offsetof(hl_version, res1) == 124);

/* Module 0 of every device is the library; module m >= 1 is the driver's module m - 1. */
int hl_version_status(hl_handle* hl, hl_version* pversion, int versionsize, int deviceid,
                      int moduleid, int spare);
int hl_get_version(hl_handle* hl, hl_version* version, int id);
/* 0 when library and driver have exactly this release, 1 when not. */
int hl_version_check(hl_handle* hl, int major, int minor, int patch, int fix);
/* 0 when the firmware is the recommended one, 30 when not; both versions as text. */
int hl_version_check_firmware(hl_handle* hl, char* current, int current_size, char* recommended,
                              int recommended_size);
int hl_version_verify(hl_handle* hl, unsigned int spare, char* errorstring, int errorstringsize);

/* Overall state of a board, combined from four driver answers. */
typedef struct hl_info {
  int size;
  int version;
  int config;
  int colormode;
  int xsize;
  int ysize;
  int sync;
  int nbit;
  struct {
    int timecode;
    int info;
    int error;
    int preset;
    int preroll;
    int postroll;
    int editlag;
    int parktime;
    int autopark;
    int timecodetype;
    int tolerance;
    int forcedropframe;
    int device;
    int inpoint;
    int nframes;
    int recoffset;
    int disoffset;
    int framerate;
    int debug;
    int flags;
    int infobits[4];
  } master;
  struct {
    int ramsize;
    int disksize;
    int nframes;
    int genlock;
    int ccube;
    int audio;
    int preset;
    int key;
    int mono;
    int compression;
    int rgbm;
    int flags;
    int reserved;
    int storagexsize;
    int storageysize;
    int pad[1];
  } setup;
  struct {
    int position;
    int inpoint;
    int outpoint;
    int speed;
    int speedbase;
    int slavemode;
    int state;
    int error;
    int sofdelay;
    int iomode;
    int clip_updateflag;
    int tl_position;
    int supervisorflag;
    int framerate_mHz;
    int positiontc;
    int flags;
  } video;
} hl_info;
QUELT_LAYOUT(sizeof(hl_info) == 64 * 4);
QUELT_LAYOUT(offsetof(hl_info, master) == 8 * 4);
QUELT_LAYOUT(offsetof(hl_info, setup) == 32 * 4);
QUELT_LAYOUT(offsetof(hl_info, video) == 48 * 4);

typedef struct hl_clock_info {
  int year;
  int month;
  int day;
  int weekday;
  int hours;
  int minutes;
  int seconds;
  int microseconds;
  int pad[8];
} hl_clock_info;
QUELT_LAYOUT(sizeof(hl_clock_info) == 64);

/* The timecodes of one direction, as in orvel_timecode_values. */
typedef struct hl_timecode_info {
  int size;
  int tick;
  int altc_tc;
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
  int tick_high;
  int pad[31];
} hl_timecode_info;
QUELT_LAYOUT(sizeof(hl_timecode_info) == 66 * 4);

typedef struct hl_hwverify_rec {
  int version;
  int queryindex;
  int queryparam;
  int expectedvalue;
  int actualvalue;
  int divisor;
  int pad[3];
} hl_hwverify_rec;
QUELT_LAYOUT(sizeof(hl_hwverify_rec) == 36);

int hl_status(hl_handle* hl, hl_info* info);
/* Copies min(rastersize, 332) bytes of the raster definition and zeroes the rest of raster. */
int hl_raster_status(hl_handle* hl, int rasterid, RM_HEAD* raster, int rastersize, int* nrasters,
                     int spare);
int hl_monitorinfo(hl_handle* hl, int map, char* buffer, int buffersize);
int hl_realtimeclock(hl_handle* hl, int clocktype, hl_clock_info* pclock, int flags);
int hl_timecode_feedback(hl_handle* hl, hl_timecode_info* input, hl_timecode_info* output);
int hl_hwverify(hl_handle* hl, hl_hwverify_rec* hwverify, int spare);

/* ---- registers, debug and trace ---- */

/* Hands one debug option text (at most 1023 characters) to the driver. */
int hl_debugoption(hl_handle* hl, char* option);
int hl_debugoption_clear(hl_handle* hl);
/* Copy the driver's debug text into buffer, never more than buffersize bytes. */
int hl_debugprint(hl_handle* hl, char* buffer, int buffersize, int* pbuffercount);
int hl_debugdump(hl_handle* hl, int debugid, char* buffer, int buffersize, int* pbuffercount,
                 int flags, int spare);
/* Writes one formatted line (at most 511 characters) into the driver's trace log. */
void hl_trace(hl_handle* hl, char* string, ...);
int hl_matrixfilter(hl_handle* hl, int inputfilter, int* pinputfilter, int inputdivisor,
                    int outputfilter, int* poutputfilter, int outputdivisor);

/* ---- timecode texts ---- */

int hl_tc2asc(hl_handle* hl, int timecode, char* str, int len);
int hl_asc2tc(hl_handle* hl, char* str, int* ptc);

/* ---- option and query value names ---- */

/* The text of an option value, or "?". hl is not used and may be null. */
char* hl_option_value2string(hl_handle* hl, int option, int value);
/* The text of a query value, or the name of the quantity the query measures, or "?". */
char* hl_query_value2string(hl_handle* hl, int query, int value);

/* ---- options ---- */

int hl_option_get(hl_handle* hl, int option, int* pvalue);
int hl_option_set(hl_handle* hl, int option, int value);
int hl_option_setat(hl_handle* hl, int option, int value, int when);
int hl_option_setat64(hl_handle* hl, int option, int value, uint64_t when);
int hl_option_menu(hl_handle* hl, int menu, int submenu, int menulabel, char* plabel, int labelsize,
                   int* pvalue, int* pmask);
int hl_tracevalue_get(hl_handle* hl, int option, int* pvalue);
int hl_tracevalue_set(hl_handle* hl, int option, int value);
/* The driver's option store; where the driver has none, the option file. */
int hl_option_save(hl_handle* hl, int option, int value);
int hl_option_load(hl_handle* hl, int option, int* pvalue);
/* The option file: /etc/quelt.rc for the superuser, else $HOME/.quelt.rc; `card` is not used. */
int hl_option_file_write(hl_handle* hl, int card, int code, int value);
int hl_option_file_read(hl_handle* hl, int card, int set, int code, int* value);

/* ---- transport and video mode ---- */

int hl_goto(hl_handle* hl, int frame);
int hl_position(hl_handle* hl, int frame, int field, int repeat, int flags);
int hl_inpoint(hl_handle* hl, int frame);
int hl_outpoint(hl_handle* hl, int frame);
int hl_preset(hl_handle* hl, int preset);
int hl_pulldown(hl_handle* hl, int cmd, int param);
int hl_live(hl_handle* hl);
int hl_colorbar(hl_handle* hl);
int hl_black(hl_handle* hl);
int hl_stop(hl_handle* hl);
int hl_showinput(hl_handle* hl, int showinput, int spare);
int hl_sync(hl_handle* hl, int sync);
int hl_sync_output(hl_handle* hl, int syncout);
int hl_videomode(hl_handle* hl, int mode);
int hl_option(hl_handle* hl, int code, int value);

/* ---- jacks ---- */

typedef struct hl_jack_info {
  int size; /* 272 */
  int version;
  int channel;
  int card2host;
  int pad[64];
} hl_jack_info;
QUELT_LAYOUT(sizeof(hl_jack_info) == 272);

typedef struct hl_jack_memoryinfo {
  struct {
    int bytes;
    int percent;
    int pad[14];
  } usage;
  struct {
    int override;
    int storagemode;
    int xsize;
    int ysize;
    int audiochannels;
    int audiofreq;
    int audiobits;
    int pad[10];
  } limit;
  struct {
    int frames;
    int videosize;
    int audiosize;
    int pad[13];
  } info;
  int pad[32];
} hl_jack_memoryinfo;
QUELT_LAYOUT(sizeof(hl_jack_memoryinfo) == 324);
QUELT_LAYOUT(offsetof(hl_jack_memoryinfo, limit) == 64);
QUELT_LAYOUT(offsetof(hl_jack_memoryinfo, info) == 132);

typedef union hl_jack_matrixinfo {
  struct {
    double matrix[10];
    double inoffset[4];
    double outoffset[4];
    int flags;
    int matrixid;
  } v1;
  struct {
    int matrixtype_source;
    int matrixtype_dest;
    int flags;
    int matrixid;
  } v2;
} hl_jack_matrixinfo;
QUELT_LAYOUT(sizeof(hl_jack_matrixinfo) == 152);

int hl_jack_find(hl_handle* hl, int jack, char* pstring, int stringsize, int* pjack);
int hl_jack_status(hl_handle* hl, int jack, hl_jack_info* pinfo);
int hl_jack_query(hl_handle* hl, int jack, int query, int param, int* pvalue);
int hl_jack_option_get(hl_handle* hl, int jack, int option, int* pvalue);
int hl_jack_option_set(hl_handle* hl, int jack, int option, int value);
int hl_jack_assign(hl_handle* hl, int jack, int channel);
/* `info` points to one entry per jack; at most 16 jacks. */
int hl_jack_memorysetup(hl_handle* hl, int bquery, hl_jack_memoryinfo** info, int njacks, int* pjacks,
                        int flags);
int hl_jack_matrix(hl_handle* hl, int jack, int bquery, int version, int size, hl_jack_matrixinfo* pvalue);

/* ---- look-up tables ---- */

/* Loads a 1024-entry table (4096 for kind 5); lutid 0 through board memory, 1 direct. */
int hl_lut(hl_handle* hl, int command, int* ptable, int lutid);

/* ---- DMA and frame information ---- */

typedef struct hl_dmalist {
  int addr;
  int size;
  int offset;
} hl_dmalist;

typedef struct hl_vsyncwait_info {
  int size; /* set by the caller; above 72 the high words are filled too */
  int elements;
  int tick;
  int recordtick;
  int displaytick;
  int recordaddr;
  int displayaddr;
  int recordframe;
  int displayframe;
  int openprogram;
  int opentick;
  int closetick;
  int recordaddr_high;
  int displayaddr_high;
  int tick_high;
  int recordtick_high;
  int displaytick_high;
  int opentick_high;
  int closetick_high;
  int pad[16];
} hl_vsyncwait_info;
QUELT_LAYOUT(offsetof(hl_vsyncwait_info, tick_high) == 56);
QUELT_LAYOUT(offsetof(hl_vsyncwait_info, closetick_high) == 72);
QUELT_LAYOUT(sizeof(hl_vsyncwait_info) == 140);

/* btomemory not 0: host memory to board memory. A non-null poverlapped makes the transfer
   asynchronous; it is completed with hl_memory_dma_ready. */
int hl_memory_dmax(hl_handle* hl, int btomemory, char* memoryaddr, int offseth, int offsetl,
                   int memorysize, hl_overlapped* poverlapped);
int hl_memory_dma(hl_handle* hl, int btomemory, char* memoryaddr, int offset, int memorysize,
                  hl_overlapped* poverlapped);
int hl_memory_dmaex(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize,
                    int memoryoffset, int memorylineoffset, int cardoffset, int cardlineoffset,
                    int linesize, int linecount, int cardoffsethigh, hl_overlapped* poverlapped);
int hl_memory_dmarect(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize, int offset,
                      int xoffset, int yoffset, int xsize, int ysize, int lineoffset, int spare,
                      hl_overlapped* poverlapped);
int hl_memory_dma_ready(hl_handle* hl, hl_overlapped* poverlapped, int resorg);
int hl_memory_dmalist(hl_handle* hl, int btomemory, char* memoryaddr, int memorysize, int count,
                      hl_dmalist* plist, int flags, hl_overlapped* poverlapped);
int hl_memory_dma_dummy(hl_handle* hl, int bhost2card, char* memoryaddr, int memorysize);

int hl_memory_frameinfoex(hl_handle* hl, int frame, int channel, uint64_t* pfield1addr,
                          int* pfield1size, uint64_t* pfield2addr, int* pfield2size);
int hl_memory_frameinfo(hl_handle* hl, int frame, int channel, int* pfield1addr, int* pfield1size,
                        int* pfield2addr, int* pfield2size);

int hl_currenttime64(hl_handle* hl, int type, uint64_t* ptick, uint64_t* pclock);
int hl_currenttime(hl_handle* hl, int type, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow);

/* operation 0 and 1 wait for a sync, 2 and 3 read the sync state. */
int hl_vsyncwait(hl_handle* hl, int operation, hl_vsyncwait_info* pinfo);

/* ---- capture ---- */

typedef struct hl_capture_info {
  int version;
  int storagemode;
  int maxbuffersize;
  int maxxsize;
  int maxysize;
  int xsize;
  int ysize;
  int lineoffset;
  int pad[7];
} hl_capture_info;
QUELT_LAYOUT(sizeof(hl_capture_info) == 60);

typedef struct hl_capturebuffer {
  int cookie;
  int tick;
  int clockhigh;
  int clocklow;
  int xsize;
  int ysize;
  int lineoffset;
  int storagemode;
  int matrixtype;
  int buffertype;
  int timecode;
  int framenumber;
  int ltc;
  int vitc;
  int vtrslave;
  int vtrmaster;
  int dltc;
  int dvitc;
  int eyemode;
  int audioformat;
  int audiooffset;
  int audiosize;
  int usercookiehigh;
  int usercookielow;
  int proxyid;
  int proxyid_high;
  int cookie_high;
  int tick_high;
  int pad[4];
} hl_capturebuffer;
QUELT_LAYOUT(offsetof(hl_capturebuffer, eyemode) == 72);
QUELT_LAYOUT(offsetof(hl_capturebuffer, tick_high) == 108);
QUELT_LAYOUT(sizeof(hl_capturebuffer) == 128);

/* Capture flags the library acts on; the others go to the driver as they are. */
#define HL_CAPTURE_FLAG_WAIT 0x2      /* capture wait request first (synchronous only) */
#define HL_CAPTURE_FLAG_NOCONVERT 0x8 /* leave the buffer as the driver delivered it */
#define HL_CAPTURE_FLAG_AUDIOMUTE 0x10 /* silence the channels of audiomute (hl_captureex) */

int hl_capture(hl_handle* hl, char* buffer, int buffersize, int lineoffset, int* pxsize,
               int* pysize, int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow, int flags,
               hl_overlapped* poverlapped);
int hl_captureex(hl_handle* hl, char* buffer, int buffersize, hl_capturebuffer* pcapture,
                 int version, int flags, hl_overlapped* poverlapped);
int hl_capture_ready64(hl_handle* hl, hl_overlapped* poverlapped, int* pxsize, int* pysize,
                       uint64_t* ptick, uint64_t* pclock);
int hl_capture_ready(hl_handle* hl, hl_overlapped* poverlapped, int* pxsize, int* pysize,
                     int* ptick, uint32_t* pclockhigh, uint32_t* pclocklow);
int hl_capture_status(hl_handle* hl, hl_capture_info* pinfo);

/* ---- record, play and display ---- */

int hl_memory_record(hl_handle* hl, int inpoint, int outpoint, double speed, int tc, int flags);
int hl_memory_play(hl_handle* hl, int inpoint, int outpoint, double speed, int tc, int flags);
int hl_record(hl_handle* hl, char* memp, int memsize, int* pxsize, int* pysize, int start,
              int nframes, int tc);
int hl_display(hl_handle* hl, char* memp, int memsize, int xsize, int ysize, int start,
               int nframes, int tc);

/* ---- VTR control ---- */

typedef struct hl_slaveinfo {
  int flags;
  int command_cmd;
  int command_tick;
  int command_length;
  unsigned char command_data[16];
  int command_lost;
  unsigned char status_data[16];
  int status_timecode;
  int status_speed;
  int status_userbytes;
  int edit_preset;
  int edit_inpoint;
  int edit_outpoint;
  int edit_ainpoint;
  int edit_aoutpoint;
  int setup_devicetype;
  int setup_preroll;
  int setup_recinhibit;
  int setup_timermode;
  int setup_postroll;
  int command_tick_high;
  int pad[14];
} hl_slaveinfo;
QUELT_LAYOUT(sizeof(hl_slaveinfo) == 164);
QUELT_LAYOUT(offsetof(hl_slaveinfo, command_lost) == 32);
QUELT_LAYOUT(offsetof(hl_slaveinfo, status_timecode) == 52);
QUELT_LAYOUT(offsetof(hl_slaveinfo, command_tick_high) == 104);

int hl_vtrmaster(hl_handle* hl, int opcode, int value);
int hl_vtrmaster_get(hl_handle* hl, int opcode, int* pvalue, int* pvalue_high);
int hl_vtrslave_get(hl_handle* hl, int option, int* pvalue);
int hl_slave(hl_handle* hl, int mode);
/* Starts an edit (init) and polls it: 0 while it runs, 110 once it has ended. */
int hl_vtrcontrol64(hl_handle* hl, int binput, int init, int tc, int nframes, uint64_t* pwhen, int* pvtrtc,
                    int flags);
int hl_vtrcontrol(hl_handle* hl, int binput, int init, int tc, int nframes, int* pwhen, int* pvtrtc,
                  int flags);
int hl_vtredit(hl_handle* hl, int tc, int nframes);
int hl_vtrmaster_info(hl_handle* hl, int* ptimecode, int* puserbytes, char* pinfobits, uint64_t* ptick,
                      uint64_t* pclock);
/* `cmdstr`: three hex digits of command, then up to 16 data bytes; `replystr` needs 52 bytes. */
int hl_vtrmaster_raw(hl_handle* hl, char* cmdstr, char* replystr);
int hl_slaveinfo_get(hl_handle* hl, hl_slaveinfo* slaveinfo, hl_overlapped* poverlapped);
int hl_slaveinfo_set(hl_handle* hl, hl_slaveinfo* slaveinfo);
/* `pclipidstr` needs 253 bytes; the clip id is not terminated. */
int hl_slaveinfo_vdcp(hl_handle* hl, uint64_t* ptick, uint64_t* pclock, char* pclipidstr,
                      unsigned char* pclipidstrlength, int* ploopcount, int* pspeed);
int hl_slaveinfo_displaylist(hl_handle* hl, uint64_t* ptick, uint64_t* pclock, int* pframelist,
                             int* pfieldlist, int* pspeedlist, int* ppresetlist, uint64_t* pclipidlist,
                             int* pcount, int* ptimecode, int* puserbytes, char* pinfobits,
                             int* paudiopresetlist);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
