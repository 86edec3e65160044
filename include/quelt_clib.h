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

/* ---- registers, debug and trace ---- */

/* ---- timecode texts ---- */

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

/* ---- DMA and frame information ---- */

/* ---- capture ---- */

/* ---- record, play and display ---- */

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

#ifdef __cplusplus
}
#endif

#endif
