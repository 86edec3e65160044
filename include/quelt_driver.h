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

/* ---- records of the device control requests ---- */

#ifdef __cplusplus
}
#endif

#endif
