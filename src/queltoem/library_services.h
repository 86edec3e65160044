// Small internal services of the library: format tables, console reports, other platforms.
#pragma once

#include "quelt_clib.h"

extern "C" {

// Driver memory format code to public colour mode, and back. Unknown codes give 2 and 0.
int ov_format_to_colormode(int format);
int ov_colormode_to_format(int colormode);

// Console reports; the program goes on.
void ov_assert_dialog(char* test, char* file, int line);
int ov_error_dialog(char* string, ...) __attribute__((format(printf, 1, 2)));

// The audio driver path of other platforms: 3 on this one.
int ov_audiodriver_call(hl_handle* hl, int code, void* pointer);
}
