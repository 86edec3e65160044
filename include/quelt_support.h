/* Text conversions of the quelt enumerations and mode words.
 *
 * Functions that return a text return a constant string of the library: never null, never to be
 * freed or changed, valid for the life of the program. Functions that write into a caller's
 * buffer never write past the size given; a text longer than the buffer is cut to size - 1
 * characters and terminated, and a null buffer or a size below 1 gets nothing. The sizes named
 * below always receive the whole text. No function keeps state or allocates memory. */
#ifndef QUELT_SUPPORT_H
#define QUELT_SUPPORT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: exported, whatever the visibility
   that the including build sets by default. */
#pragma GCC visibility push(default)

/* Whole-text buffer sizes, terminator included. */
#define HL_SUPPORT_PRESET_SIZE 20
#define HL_SUPPORT_VTRINFO_SIZE 127
#define HL_SUPPORT_ANALOG_SIZE 39
#define HL_SUPPORT_IOMODE_SIZE 48
#define HL_SUPPORT_SYNC_SIZE 32

/* ---- device type and simple enumerations ---- */

char* hl_support_devtype2string(int devtype);
char* hl_support_devmode2string(int devmode);
void hl_support_preset2string(int preset, char* tmp, int tmpsize);
/* The preset bits of a letter code, or -1 at the first letter that is not one. */
int hl_support_string2preset(char* preset);
char* hl_support_channel2string(int channel);
char* hl_support_memorymode2string(int mode);
char* hl_support_syncmode2guistring(int mode);
void hl_support_vtrinfo2string(char* string, int size, int info);
void hl_support_analog2string(int mode, char* string, int size);

/* ---- video mode names ---- */

/* The raster name of a video mode word, or "?". */
char* hl_support_videomode2string(int videomode);

/* ---- I/O mode, colour mode and bit depth ---- */

void hl_support_iomode2string(int iomode, char* buffer, int buffersize);
char* hl_support_iomode2string_mode(int iomode);
/* The I/O mode word of a text, or -1. With an offset the fields after the format start at
 * string[offset]; an offset outside the text yields -1. */
int hl_support_string2iomode(char* string, int offset);
char* hl_support_colormode2string_mode(int videomode);
char* hl_support_bit2string_mode(int videomode);

/* ---- sync mode and sync output ---- */

void hl_support_syncmode2string(int syncmode, char* buffer, int buffersize);
/* The sync mode word of a name and an optional second word (postfix may be null), or -1. */
int hl_support_string2syncmode(char* svname, char* postfix);
void hl_support_syncout2string(int syncout, char* buffer, int buffersize);
/* The sync output word of argc words, or -1. */
int hl_support_string2syncout(int argc, char** argv);

/* ---- audio and I/O speed ---- */

char* hl_support_audioinput2string(int input);
char* hl_support_audiochannels2string(int channels);
char* hl_support_audiofreq2string(int frequency);
char* hl_support_iospeed2string(int iospeed);
int hl_support_string2audioinput(char* inputString);       /* 0, 1 or -1 */
int hl_support_string2audiochannels(char* channelString);  /* audio channel field or -1 */
int hl_support_string2audiofreq(char* freqString);         /* 48000, 96000 or 0 */
int hl_support_string2iospeed(char* iospeedString);        /* 1 to 4 or 0 */

/* ---- video mode text parser ---- */

/* The video mode word of a text such as "SMPTE274/25I/YUV422A/10B", or -1. With an offset above
 * 0, string[offset] on holds modifiers only, applied to a word of 0; an offset outside the text
 * yields -1. */
int hl_support_string2videomode(char* string, int offset);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
