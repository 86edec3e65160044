/** @file
 * @brief Text conversions of the quelt enumerations and mode words.
 *
 * Names for device types, video modes, I/O modes, sync settings, audio settings and presets,
 * and parsers that read the text forms back; for display in tools and logs, and for settings
 * typed by a user.
 *
 * Functions that return a text return a constant string of the library: never NULL, never to be
 * freed or changed, valid for the life of the program. Functions that write into a caller's
 * buffer never write past the size given; a text longer than the buffer is cut to size - 1
 * characters and terminated, and a NULL buffer or a size below 1 gets nothing. The sizes named
 * below (HL_SUPPORT_ ... _SIZE) always receive the whole text. Parsers compare exactly, case
 * included, read a NULL text as unknown, and do not change the text. No function keeps state or
 * allocates memory; all may be called from any thread at any time. */
#ifndef QUELT_SUPPORT_H
#define QUELT_SUPPORT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Everything declared here is the library's interface: exported, whatever the visibility
   that the including build sets by default. */
#pragma GCC visibility push(default)

/** @defgroup support Enumeration and mode texts
 * @{ */

/** @name Buffer sizes
 * Bytes, terminator included, that always receive the whole text of a buffer-writing call. */
/** @{ */
#define HL_SUPPORT_PRESET_SIZE 20   /**< hl_support_preset2string() */
#define HL_SUPPORT_VTRINFO_SIZE 127 /**< hl_support_vtrinfo2string() */
#define HL_SUPPORT_ANALOG_SIZE 39   /**< hl_support_analog2string() */
#define HL_SUPPORT_IOMODE_SIZE 48   /**< hl_support_iomode2string() */
#define HL_SUPPORT_SYNC_SIZE 32 /**< hl_support_syncmode2string(), hl_support_syncout2string() */
/** @} */

/* ---- device type and simple enumerations ---- */

/** @brief The name of a device type (#HL_QUERY_DEVTYPE).
 * @param devtype the device type, 0 to 31
 * @return the name, for example "Velora HDMI" for 26; "Unknown" for 0, "Unknown card" for 30 and
 *         every value outside 0 to 31 */
char* hl_support_devtype2string(int devtype);
/** @brief The name of a device mode (hl_info::video.state).
 * @param devmode the device mode, 0 to 9
 * @return "Unknown", "Black", "Live", "Display", "Record", "VtrLoad", "VtrSave", "VtrEdit",
 *         "Timeline" or "Colorbar"; "Unknown" for any other value */
char* hl_support_devmode2string(int devmode);
/** @brief Writes the letter code of an edit preset: "V", "T", "12", "34", "56", "78", "9a", "bc",
 * "de", "fg", "K" for the bits set, in this order (HL_PRESET_).
 * @param preset  the preset bits; bit 0x20 and bits above 0x800 write nothing
 * @param tmp     receives the text, at most 19 characters
 * @param tmpsize room at `tmp`; #HL_SUPPORT_PRESET_SIZE holds every text */
void hl_support_preset2string(int preset, char* tmp, int tmpsize);
/** @brief Reads the letter code of an edit preset, letters in any order ("K12V" is 0xB).
 * @param preset the letters: V v T t K k S s, 1 to 9, a to g for the audio pairs, D (nothing)
 * @return the preset bits; 0 for ""; -1 at the first letter that is not one of these, or for
 *         NULL */
int hl_support_string2preset(const char* preset);
/** @brief The connection state of a channel.
 * @param channel the state word, compared as a whole
 * @return "disconnected" (0), "out" (0x80000000), "in" (0x80000001), "out2" (0x80000100),
 *         "in2" (0x80000101), or "unknown" */
char* hl_support_channel2string(int channel);
/** @brief The name of a memory mode.
 * @param mode the memory mode
 * @return "all" (0), "share_render" (1), "none" (2), or "unknown" */
char* hl_support_memorymode2string(int mode);
/** @brief A short label of a sync mode for user interfaces.
 * @param mode the sync mode word; only its low 16 bits count
 * @return "Freerun" (internal), "Video In" (external), "Ref In" (analog or digital genlock,
 *         bi-level, tri-level), or "unknown" */
char* hl_support_syncmode2guistring(int mode);
/** @brief Writes the VTR status words of the bits set in a VTR status word (hl_info::master.info),
 * each followed by a blank: "Offline Stop Play " for example; "" for 0. Note the order of the
 * arguments: buffer, size, value.
 * @param string receives the text, at most 126 characters
 * @param size   room at `string`; #HL_SUPPORT_VTRINFO_SIZE holds every text
 * @param info   the VTR status word */
void hl_support_vtrinfo2string(char* string, int size, int info);
/** @brief Writes the words of an analog port setting: source, standard forcing, black level and
 * signal format, each followed by a blank ("auto blacklevel7.5 YC " for 0). Here the value comes
 * first.
 * @param mode   the analog setting word
 * @param string receives the text, at most 38 characters
 * @param size   room at `string`; #HL_SUPPORT_ANALOG_SIZE holds every text */
void hl_support_analog2string(int mode, char* string, int size);

/* ---- video mode names ---- */

/** @brief The raster name of a video mode word: "PAL" for 0, "SMPTE274/25I" for 0x28.
 *
 * Only the raster bits count (#HL_MODE_RASTERNAMEMASK); the storage options are named by
 * hl_support_colormode2string_mode(), hl_support_bit2string_mode() and
 * hl_support_audiochannels2string().
 * @param videomode the video mode word
 * @return the name, or "?" for a raster without a name */
char* hl_support_videomode2string(int videomode);

/* ---- I/O mode, colour mode and bit depth ---- */

/** @brief Writes the text of an I/O mode word: the format, "/HEAD" or "/FULL", "/601" or "/274",
 * "/CLIP", then a second format with its range and matrix ("YUV422/FULL/601", "YUV422RGB").
 * @param iomode     the I/O mode word (HL_IOMODE_)
 * @param buffer     receives the text, at most 47 characters
 * @param buffersize room at `buffer`; #HL_SUPPORT_IOMODE_SIZE holds every text */
void hl_support_iomode2string(int iomode, char* buffer, int buffersize);
/** @brief The name of the format of an I/O mode word (its low byte).
 * @param iomode the I/O mode word
 * @return the name, for example "YUV422" or "RGB/12"; "unknown" for a format without one */
char* hl_support_iomode2string_mode(int iomode);
/** @brief Reads an I/O mode text such as "YUV422/12/FULL/601" into an I/O mode word.
 *
 * The first field is the format, for some formats followed by a depth "12" (or "8"); the further
 * fields are "HEAD", "FULL", "601", "274" and "CLIP". "" is 0 (YUV422). There is no syntax for a
 * second format.
 * @param string the text
 * @param offset 0, or where the modifier fields start (the format is then YUV422); an offset
 *               outside the text yields -1
 * @return the I/O mode word, or -1 for an unknown format or field (an empty one included) */
int hl_support_string2iomode(const char* string, int offset);
/** @brief The name of the colour mode field of a video mode word.
 * @param videomode the video mode word; only #HL_MODE_COLORMASK counts
 * @return the name, for example "YUV422" or "RGBA"; "?colormode?" for a value without one */
char* hl_support_colormode2string_mode(int videomode);
/** @brief The name of the bit depth field of a video mode word.
 * @param videomode the video mode word; only #HL_MODE_NBITMASK counts
 * @return the name, for example "8B" or "10B"; "?nbits?" for a value without one */
char* hl_support_bit2string_mode(int videomode);

/* ---- sync mode and sync output ---- */

/** @brief Writes the text of a sync mode word: "internal", "external", "genlock analog",
 * "genlock digital", "slave", "auto", "bilevel", "trilevel", "hvttl" with its edges ("hvttl
 * hrvr"), "ltc"; "sdtv-" in front for #HL_SYNC_SDTV. A mode without a name gives
 * "mode=6(00000006)": the mode in decimal, the word in hexadecimal.
 * @param syncmode   the sync mode word (HL_SYNC_)
 * @param buffer     receives the text, at most 20 characters
 * @param buffersize room at `buffer`; #HL_SUPPORT_SYNC_SIZE holds every text */
void hl_support_syncmode2string(int syncmode, char* buffer, int buffersize);
/** @brief Reads a sync mode from a name and an optional second word.
 *
 * Names: "internal" or "int", "external", "ext" or "device", "analog", "digital", "slave",
 * "auto", "bilevel", "trilevel", "hvttl", "ltc". A prefix "sdtv-", "ntsc-" or "pal-" sets
 * #HL_SYNC_SDTV; it is allowed for external, bilevel, trilevel, hvttl and ltc only. "hvttl" takes
 * its edges as the second word ("hfvf", "hrvf", "hfvr", "hrvr"); the other names with an SD-TV
 * form ignore it, the rest refuse a non-empty one.
 * @param svname  the name
 * @param postfix the second word, or NULL
 * @return the sync mode word, or -1 */
int hl_support_string2syncmode(const char* svname, const char* postfix);
/** @brief Writes the text of a sync output word: the signal ("off", "bilevel", "trilevel",
 * "hvttl hfvf", "user", "default", "automatic", ...), then " main", " module" or " green", then
 * the level (" 1.8v"): "bilevel green 1.8v" for 0x124001. A signal without a name gives
 * "mode=5(00000005)".
 * @param syncout    the sync output word (HL_SYNCOUT_)
 * @param buffer     receives the text, at most 31 characters
 * @param buffersize room at `buffer`; #HL_SUPPORT_SYNC_SIZE holds every text */
void hl_support_syncout2string(int syncout, char* buffer, int buffersize);
/** @brief Reads a sync output word from words of a command line, in order.
 *
 * Signal words ("default", "off", "bilevel", "trilevel", "user", "auto", "automatic", "hvttl"
 * with an optional edge word) set the signal and drop what came before; "green" or "ongreen",
 * "module" and "main" add where the signal goes; a number is the level in volts ("1.8"). A
 * modifier before any signal word leaves the result -1.
 * @param argc the number of words
 * @param argv the words; not changed
 * @return the sync output word, or -1 for no words, an unknown word or a level above 409.4 V */
int hl_support_string2syncout(int argc, char** argv);

/* ---- audio and I/O speed ---- */

/** @brief The name of an audio input.
 * @param input 0 or 1
 * @return "AIV" (0), "AES/EBU" (1), or "unknown" */
char* hl_support_audioinput2string(int input);
/** @brief The name of an audio channel field value, compared as a whole.
 * @param channels the value (HL_MODE_AUDIO_)
 * @return "NOAUDIO" (0), "8CH" (#HL_MODE_AUDIO_8CH), or "unknown" for every other value */
char* hl_support_audiochannels2string(int channels);
/** @brief The name of an audio sample frequency.
 * @param frequency in Hz
 * @return "48000 Hz", "96000 Hz", or "unknown" */
char* hl_support_audiofreq2string(int frequency);
/** @brief The name of an I/O speed (#HL_OPTION_IOSPEED).
 * @param iospeed 1 to 4 (HL_IOSPEED_)
 * @return "1GB5", "3GBA", "3GBB", "SDTV", or "unknown" */
char* hl_support_iospeed2string(int iospeed);
/** @brief Reads an audio input name.
 * @param inputString "AIV", "AES/EBU" or "AES"
 * @return 0, 1, or -1 for any other text */
int hl_support_string2audioinput(const char* inputString);
/** @brief Reads an audio channel name.
 * @param channelString "NOAUDIO" or "No Audio", "1CH", "2CH", "4CH", "6CH", "8CH" (each also
 *                      with "AUDIO" in front), "8 Stereo Channels"
 * @return the audio channel field value (HL_MODE_AUDIO_), or -1 for any other text */
int hl_support_string2audiochannels(const char* channelString);
/** @brief Reads an audio sample frequency.
 * @param freqString "48000", "48000 Hz", "96000" or "96000 Hz"
 * @return 48000, 96000, or 0 for any other text */
int hl_support_string2audiofreq(const char* freqString);
/** @brief Reads an I/O speed name.
 * @param iospeedString "1GB5", "3GBA", "3GBB" or "SDTV", in upper or lower case
 * @return 1 to 4 (HL_IOSPEED_), or 0 for any other text */
int hl_support_string2iospeed(const char* iospeedString);

/* ---- video mode text parser ---- */

/** @brief Reads a video mode text such as "SMPTE274/25I/YUV422A/10B" into a video mode word.
 *
 * The text is a raster name, optionally its rate ("25I", "24sF", "59P", ...), for SMPTE296 at
 * 24P, 71P or 72P optionally a pixel clock ("30MHZ", "74MHZ", "89MHZ"), then any number of
 * storage modifiers: a bit depth ("8B", "10B", "12B", ...), a colour mode ("YUV422", "RGBA",
 * ...), audio channels ("8CH", ...), "16" or "32" bits per audio sample, "FRAME" or "FIELD",
 * "BOTTOM2TOP", "PACKED". Fields are separated by "/", at most eight of them. A first field
 * that starts with a digit is the raster number in decimal. "" is 0 (PAL).
 * @param string the text
 * @param offset 0 for a whole text; above 0 the text from `string[offset]` on holds modifiers
 *               only, applied to a word of 0 (leading slashes skipped; nothing after them gives
 *               0); an offset outside the text yields -1
 * @return the video mode word, or -1 for an unknown name, rate or modifier, an empty field, or
 *         a word of all ones */
int hl_support_string2videomode(const char* string, int offset);

/** @} */

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
