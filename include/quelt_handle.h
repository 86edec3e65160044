/** @file
 * @brief The library handle: a public head of 16 words, then the library's private state.
 *
 * A handle is created by hl_openex() and released by hl_close(); the program holds a pointer to
 * it and passes it to every call. The program may read the public head and set hl_handle::vgui;
 * everything after the head belongs to the library. */
#ifndef QUELT_HANDLE_H
#define QUELT_HANDLE_H

#include <pthread.h>
#include <stdint.h>

#include "quelt_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @cond PRIVATE */
/* Types of the private part of hl_handle; not for programs. */
typedef struct hl_lockslot {
  pthread_mutex_t lock;
  hl_overlapped_internal overlapped;
  int initialized;
} hl_lockslot;

typedef struct hl_region {
  void* addr;
  int size;
} hl_region;

typedef struct hl_mapentry {
  int bstatusinfo; /* 1 once the driver has described the region */
  int bmapped;     /* 1 while mapped */
  int usagecount;
  void* bufferaddr; /* start of the region inside the mapping */
  int buffersize;
  int bufferoffset;
  int alignment;
  int minaddr;
  int maxaddr;
  void* mappedaddr;
  int mappedsize;
} hl_mapentry;

/** @endcond */

/** @brief One open board.
 *
 * Created by hl_openex() (or hl_open()), released by hl_close(); after the close the memory is
 * freed and the pointer must not be used again. A handle may be used by several threads at once;
 * it must not be in use by another thread while it is closed. */
typedef struct hl_handle {
  /* public head */
  int32_t magic;      /**< #HL_MAGIC while the handle is open, 0 once it is closed */
  int32_t size;       /**< 0; reserved */
  int32_t version;    /**< 0; reserved */
  int32_t vgui;       /**< set non-zero to have the VTR waits print the timecode as they poll */
  int32_t feltovideo; /**< 0; reserved */
  int32_t debug;      /**< 0; reserved */
  /** The rest of the head: the library's words, read-only for a program. */
  union {
    int32_t pad[10]; /**< the ten words as a whole */
    /** The ten words by name. */
    struct {
      int32_t trace;     /**< the driver's trace setting, from the open reply */
      int32_t id;        /**< the card number of the open string */
      int32_t usbdriver; /**< 1 for a handle on the USB transport, else 0 */
      int32_t pad2[7];   /**< reserved; zero */
    };
  };

  /** @cond PRIVATE */
  /* private part */
  int fd;
  void* usbhandle;
  int dmaback2back;

  struct {
    char devicename[64];
    int opentype;
    int drivermagic;
    int driverversion;
    int serialnumber;
    int cardtype;
    int cardflags;
    uint32_t openirp[16];
  } queltoem;

  struct {
    hl_lockslot dmaread;
    hl_lockslot dmawrite;
    hl_lockslot vsyncdis;
    hl_lockslot vsyncrec;
    hl_lockslot drivercall;
    hl_lockslot openirp;
    hl_lockslot capture;
    hl_lockslot rs422port;
    hl_lockslot fifo[16];
    hl_lockslot mmap;
    hl_lockslot membarrier;
    hl_lockslot audioapi;
    hl_lockslot direct[16];
  } locked;

  struct {
    hl_region map;
    hl_region audiomap;
    hl_region statusmap;
  } fifo;

  struct {
    int lastframe[3];
  } qmalloc[2];

  struct {
    hl_mapentry map[3]; /* 0 video, 1 audio, 2 status */
    struct {
      uint64_t addr;
      unsigned size;
      unsigned type;
    } vdcp;
    struct {
      unsigned buffer_cnt;
      struct {
        uint64_t addr;
        unsigned size;
      } buffer[8];
    } shared_streambuffer;
  } mapmem;

  struct {
    pthread_mutex_t issuelock;
    pthread_mutex_t lock;
    pthread_cond_t cond;
    int magic; /* ticket polled and not yet collected; 0 when none */
  } renderpoll;

  /* 1 from a post on the drivercall slot, which keeps the drivercall lock, to its ready call */
  int drivercall_held;
  /** @endcond */
} hl_handle;

QUELT_LAYOUT(offsetof(hl_handle, magic) == 0);
QUELT_LAYOUT(offsetof(hl_handle, vgui) == 12);
QUELT_LAYOUT(offsetof(hl_handle, debug) == 20);
QUELT_LAYOUT(offsetof(hl_handle, pad) == 24);
QUELT_LAYOUT(offsetof(hl_handle, trace) == 24);
QUELT_LAYOUT(offsetof(hl_handle, id) == 28);
QUELT_LAYOUT(offsetof(hl_handle, usbdriver) == 32);
QUELT_LAYOUT(offsetof(hl_handle, fd) == 64);
QUELT_LAYOUT(sizeof(((hl_handle*)0)->queltoem.openirp) == 64);

#ifdef __cplusplus
}
#endif

#endif
