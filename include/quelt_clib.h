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

/* ---- options ---- */

/* ---- transport and video mode ---- */

/* ---- jacks ---- */

/* ---- look-up tables ---- */

/* ---- DMA and frame information ---- */

/* ---- capture ---- */

/* ---- record, play and display ---- */

/* ---- VTR control ---- */

#ifdef __cplusplus
}
#endif

#endif
