// The VTR side of a memory recording or playback in step with a VTR: cue, start, wait for the
// end. The callers have checked the handle.
#pragma once

#include <cstdint>

#include "quelt_clib.h"

// Cues the VTR to `inpoint` for `nframes`; 22 when the VTR reports an error while cueing.
int ov_vtrpreroll(hl_handle* hl, int inpoint, int nframes);
// Starts the VTR (recording when `record`) and returns once its time is within 30 ticks of the
// edit, with the edit tick in `*pwhen`; the VTR's error when it reports one.
int ov_vtrstart(hl_handle* hl, int record, uint64_t* pwhen);
// Waits while the VTR runs the edit; the result of the last status exchange (a VTR error ends
// the wait but is not returned).
int ov_vtrwait(hl_handle* hl);
