/* The firmware bootstrap library: updater state, board table, image providers, programmers. */
#ifndef QUELT_BOOTSTRAP_H
#define QUELT_BOOTSTRAP_H

#include "quelt_clib.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
