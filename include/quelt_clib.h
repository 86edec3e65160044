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

/* ---- driver requests ---- */

int hl_usleep(hl_handle* hl, int usec);

/* ---- memory mapping ---- */

/* ---- queries, versions, status ---- */

/* ---- registers, debug and trace ---- */

/* ---- timecode texts ---- */

/* ---- option and query value names ---- */

/* The text of an option value, or "?". hl is not used and may be null. */
char* hl_option_value2string(hl_handle* hl, int option, int value);
/* The text of a query value, or the name of the quantity the query measures, or "?". */
char* hl_query_value2string(hl_handle* hl, int query, int value);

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
