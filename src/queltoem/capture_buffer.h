// In-place work on a captured buffer (internal to the library).
#pragma once

#include <cstdint>

#include "quelt_clib.h"

// Converts the 8-bit 4:2:2 picture at the start of `buffer` from colour matrix `fromtype` to
// `totype` (1 RGB full, 2 RGB video, 3/4 BT.601 full/video, 5/6 BT.709 full/video). Only the
// 4-byte groups that start inside 2 * xsize * ysize and end inside `buffersize` are touched.
// Returns the matrix type the data now have: `totype`, or `fromtype` when the pair has no
// conversion.
int hl_capture_convertbuffer(hl_handle* hl, unsigned char* buffer, int buffersize, int xsize,
                             int ysize, int fromtype, int totype);

// Audio format of 16 channels of 32-bit samples, 64 bytes per sample frame.
inline constexpr std::uint32_t ov_audioformat_16ch32 = 1632;

// Zeroes sample i of every 64-byte sample frame of the audio at `audiooffset` for each bit i of
// `audiomute`. Nothing is done unless the audio is of ov_audioformat_16ch32 and lies wholly
// inside `buffersize`; a trailing partial frame keeps the samples it does not hold.
void ov_capture_silence_audio(unsigned char* buffer, int buffersize, std::uint32_t audioformat,
                              std::uint32_t audiooffset, std::uint32_t audiosize,
                              std::uint32_t audiomute);
